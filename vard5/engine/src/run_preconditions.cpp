#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "extrapolation_count.hpp"
#include "pipeline_steps.hpp"
#include "point_checks.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

namespace {

// The criteria fit lines through the last five r points before rmax; the solver's steps
// divide by the number of free points less one.
constexpr int criteria_real_space_points = 6;
constexpr int solver_free_points = 2;

int check_real_space(const vard_data& problem) {
    if (!problem.system) return real_space_range_unusable;
    const double rmin = problem.system->rmin;
    const double rmax = problem.system->rmax;
    // Kernel arguments s r must not be negative, and the grid must have a positive step.
    if (!std::isfinite(rmin) || !std::isfinite(rmax) || rmin < 0.0 || !(rmax > rmin)) {
        return real_space_range_unusable;
    }
    if (problem.nr < criteria_real_space_points ||
        problem.free_point_count() < solver_free_points) {
        return too_few_real_space_points;
    }
    return ok;
}

int check_dataset(const vard_dataset& dataset) {
    const std::size_t n = dataset.s.size();
    if (n < 2) return dataset_too_short;
    if (dataset.intensity.size() != n || dataset.errors.size() != n) return unusable_data;
    if (!usable_spacing(dataset.s) || dataset.s.front() < 0.0 || !all_finite(dataset.intensity) ||
        !all_finite(dataset.errors)) {
        return unusable_data;
    }
    if (!dataset.setup) return setup_unusable;
    return ok;
}

// The merged curve is all datasets' points in order of s; its first two points are the two
// smallest s of all.
int check_merged_curve(const vard_data& problem) {
    std::size_t n = 0;
    double s1 = std::numeric_limits<double>::infinity();
    double s2 = s1;
    for (const vard_dataset& dataset : problem.datasets) {
        n += dataset.s.size();
        for (double s : dataset.s) {
            if (s < s1) {
                s2 = s1;
                s1 = s;
            } else if (s < s2) {
                s2 = s;
            }
        }
    }
    // The reduction needs at least as many rows as free r points.
    if (n < static_cast<std::size_t>(problem.free_point_count())) return merged_curve_unusable;
    if (!(s2 > s1)) return merged_curve_unusable;
    const double steps = extrapolation_count(s1, s2);
    if (!(steps <= extrapolation_count_limit)) return merged_curve_unusable;
    // A curve that starts at 0 gives its own first points to the Guinier line.
    if (s1 <= start_at_zero && static_cast<double>(n) < std::max(3.0, steps)) {
        return merged_curve_unusable;
    }
    return ok;
}

}  // namespace

int check_run_preconditions(const vard_data& problem) {
    const auto weighted = [](const vard_dataset& dataset) { return dataset.weighted(); };
    if (std::any_of(problem.datasets.begin(), problem.datasets.end(), weighted)) {
        return weighted_twice;
    }
    if (const int status = check_real_space(problem); status != ok) return status;
    if (problem.datasets.empty()) return merged_curve_unusable;
    for (const vard_dataset& dataset : problem.datasets) {
        if (const int status = check_dataset(dataset); status != ok) return status;
    }
    return check_merged_curve(problem);
}

}  // namespace vard5
