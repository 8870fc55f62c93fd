#include "vard5/vard_dataset.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "point_checks.hpp"
#include "vard5/constants.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

namespace {

// Spacing weights: w(i)^2 is the trapezoid weight of point i over the mean spacing, so an
// even grid gives 1 inside and sqrt(0.5) at both ends.
void spacing_weights(const std::vector<double>& s, std::vector<double>& w) {
    const std::size_t n = s.size();
    const double twice_mean_spacing = 2.0 * (s[n - 1] - s[0]) / static_cast<double>(n - 1);
    w[0] = std::sqrt((s[1] - s[0]) / twice_mean_spacing);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        w[i] = std::sqrt((s[i + 1] - s[i - 1]) / twice_mean_spacing);
    }
    w[n - 1] = std::sqrt((s[n - 1] - s[n - 2]) / twice_mean_spacing);
}

// The errors weight the points only when every one of them is usable: a single zero (or NaN)
// error leaves the whole dataset weighted by its spacing alone.
bool errors_usable(const std::vector<double>& errors) {
    for (double e : errors) {
        if (!(e > zero_threshold)) return false;
    }
    return true;
}

}  // namespace

int vard_dataset::prepare_weights() {
    if (weighted_) return weighted_twice;
    const std::size_t n = s.size();
    if (n < 2) return dataset_too_short;
    if (intensity.size() != n || errors.size() != n ||
        static_cast<std::size_t>(kernel_matrix.rows()) != n || !usable_spacing(s)) {
        return unusable_data;
    }

    weights.assign(n, 0.0);
    spacing_weights(s, weights);
    if (errors_usable(errors)) {
        for (std::size_t i = 0; i < n; ++i) weights[i] /= errors[i];
    }

    weighted_data.resize(n);
    for (std::size_t i = 0; i < n; ++i) weighted_data[i] = weights[i] * intensity[i];
    const Eigen::Map<const Eigen::VectorXd> w(weights.data(), static_cast<Eigen::Index>(n));
    weighted_kernel_matrix = w.asDiagonal() * kernel_matrix;
    weighted_ = true;
    return ok;
}

void vard_dataset::release() {
    if (setup) {
        setup->release();
        setup.reset();
    }
    for (std::vector<double>* array : {&s, &intensity, &errors, &weights, &weighted_data}) {
        std::vector<double>().swap(*array);
    }
    // Resizing an Eigen matrix to nothing frees its storage.
    kernel_matrix.resize(0, 0);
    weighted_kernel_matrix.resize(0, 0);
    weighted_ = false;
}

}  // namespace vard5
