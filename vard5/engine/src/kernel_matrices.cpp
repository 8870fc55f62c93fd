#include <algorithm>
#include <cstddef>
#include <vector>

#include "pipeline_steps.hpp"
#include "numerics/basis_function.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

void build_kernel_matrix(vard_data& problem, vard_dataset& dataset, int& status) {
    dataset.kernel_matrix.resize(0, 0);
    dataset.weighted_kernel_matrix.resize(0, 0);

    const auto rows = static_cast<Eigen::Index>(dataset.s.size());
    const int columns = std::max(problem.free_point_count(), 0);
    const int first = problem.first_free_point();
    matrix& k = dataset.kernel_matrix;
    // Zeros, so that the rows after a stop hold no undefined values.
    k.setZero(rows, columns);

    // r^m of every free r point, the same for every row.
    std::vector<double> power_of_r(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const double x = problem.r[static_cast<std::size_t>(i + first)];
        power_of_r[static_cast<std::size_t>(i)] = numerics::integer_power(x, problem.system->power);
    }
    const double dr = problem.dr;

    // Row by row: check_abort may stop the construction after any row.
    const experimental_setup& setup = *dataset.setup;
    const system_type& system = *problem.system;
    for (Eigen::Index j = 0; j < rows; ++j) {
        const double s = dataset.s[static_cast<std::size_t>(j)];
        for (int i = 0; i < columns; ++i) {
            const double x = problem.r[static_cast<std::size_t>(i + first)];
            k(j, i) = setup.kernel_value(system, s, x) * dr * power_of_r[static_cast<std::size_t>(i)];
        }
        if (problem.check_abort(s) != 0) {
            status = aborted;
            break;
        }
    }

    // Trapezoid end weights of the ends that are solved for.
    if (columns > 0) {
        if (!problem.force_zero_rmin) k.col(0) *= 0.5;
        if (!problem.force_zero_rmax) k.col(columns - 1) *= 0.5;
    }
    dataset.point_count = static_cast<int>(rows);
}

int build_kernel_matrices(vard_data& problem) {
    int status = ok;
    for (vard_dataset& dataset : problem.datasets) build_kernel_matrix(problem, dataset, status);
    return status;
}

}  // namespace vard5
