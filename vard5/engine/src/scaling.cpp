#include <algorithm>
#include <cstddef>
#include <vector>

#include "pipeline_steps.hpp"
#include "numerics/svd.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

namespace {

using vector_map = Eigen::Map<Eigen::VectorXd>;
using const_vector_map = Eigen::Map<const Eigen::VectorXd>;

const_vector_map intensities(const vard_dataset& dataset) {
    return {dataset.intensity.data(), static_cast<Eigen::Index>(dataset.intensity.size())};
}

// Singular values below a millionth of the largest are left out of the solution, so that
// directions of p which the data do not determine stay out of it.
void cut_small_singular_values(std::vector<double>& w) {
    const double threshold = *std::max_element(w.begin(), w.end()) / 1e6;
    for (double& value : w) {
        if (value < threshold) value = 0.0;
    }
}

}  // namespace

int estimate_scaling_coefficients(vard_data& problem) {
    std::vector<vard_dataset>& datasets = problem.datasets;
    if (datasets.size() < 2) return ok;
    // A further dataset of zero intensities fits every scale equally well (0/0 below).
    for (std::size_t k = 1; k < datasets.size(); ++k) {
        if (intensities(datasets[k]).squaredNorm() == 0.0) return zero_dataset;
    }

    // The joint unregularised least squares for p: the first dataset as it stands, every
    // further one after its best scale factor for that p, which leaves the residual
    // p^T (K^T K - g g^T / (I.I)) p with g = K^T I.
    const Eigen::Index m = datasets.front().kernel_matrix.cols();
    matrix a = matrix::Zero(m, m);
    Eigen::VectorXd b;
    for (std::size_t k = 0; k < datasets.size(); ++k) {
        const matrix& kernel = datasets[k].kernel_matrix;
        const const_vector_map intensity = intensities(datasets[k]);
        if (k == 0) b = kernel.transpose() * intensity;
        a.noalias() += kernel.transpose() * kernel;
        if (k > 0) {
            const Eigen::VectorXd g = kernel.transpose() * intensity;
            a.noalias() -= g * g.transpose() / intensity.squaredNorm();
        }
    }

    const auto size = static_cast<std::size_t>(m);
    std::vector<double> w(size);
    std::vector<double> v(size * size);
    std::vector<double> x(size);
    const int order = static_cast<int>(m);
    numerics::svdcmp(column_major(a), order, order, w, v);
    cut_small_singular_values(w);
    numerics::svbksb(column_major(a), w, v, order, order, {b.data(), size}, x);

    // Each further dataset takes the scale at which it best matches the model x.
    const const_vector_map solution(x.data(), m);
    for (std::size_t k = 1; k < datasets.size(); ++k) {
        vard_dataset& dataset = datasets[k];
        vector_map intensity(dataset.intensity.data(),
                             static_cast<Eigen::Index>(dataset.intensity.size()));
        const Eigen::VectorXd predicted = dataset.kernel_matrix * solution;
        const double coefficient = intensity.dot(predicted) / intensity.squaredNorm();
        intensity *= coefficient;
        dataset.scaling_coefficient = coefficient;
    }
    return ok;
}

}  // namespace vard5
