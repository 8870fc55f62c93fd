#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

#include "extrapolation_count.hpp"
#include "pipeline_steps.hpp"

namespace vard5 {

namespace {

// Points of the regularised intensity below the first measured s.
constexpr double low_grid_limit = 28.0;

}  // namespace

void compute_rg_i0(vard_data& problem) {
    const system_type& system = *problem.system;
    const double s1 = problem.s[0];
    const double steps = extrapolation_count(s1, problem.s[1]);
    assert(std::isfinite(steps) && steps <= extrapolation_count_limit);
    std::size_t n = static_cast<std::size_t>(std::max(3.0, steps));

    std::vector<double> s_near_zero;
    std::vector<double> i_near_zero;
    if (s1 > start_at_zero) {
        // The model curve from 0 up to one step below s1; only its points below about
        // s = 2/rmax enter the Guinier line, and always at least 3. Points beyond that
        // count are not needed, so they are not transformed.
        const double ds = s1 / static_cast<double>(n);
        const double guinier_points = std::max(3.0, std::ceil((2.0 / system.rmax) / ds));
        n = static_cast<std::size_t>(std::min(guinier_points, static_cast<double>(n)));
        s_near_zero.resize(n);
        i_near_zero.assign(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) s_near_zero[i] = static_cast<double>(i) * ds;
        system.transform(problem.r, problem.p, s_near_zero, i_near_zero);
    } else {
        // The curve starts at 0 already: its first points, back on the absolute scale.
        assert(n <= problem.s.size());
        s_near_zero.assign(problem.s.begin(), problem.s.begin() + static_cast<std::ptrdiff_t>(n));
        i_near_zero.resize(n);
        for (std::size_t i = 0; i < n; ++i) i_near_zero[i] = problem.j_exp[i] * system.norm;
    }

    const rg_i0 reciprocal = system.reciprocal_space_rg(s_near_zero, i_near_zero);
    problem.rg_reciprocal = reciprocal.rg;
    problem.i0_reciprocal = reciprocal.i0;
    const rg_i0 real = system.real_space_rg(problem.r, problem.p);
    problem.rg_real = real.rg;
    problem.i0_real = real.i0;
}

void compute_i_reg(vard_data& problem) {
    const system_type& system = *problem.system;
    const double s1 = problem.s[0];
    const double steps = extrapolation_count(s1, problem.s[1]);
    if (steps > 1.0) {
        const auto m = static_cast<std::size_t>(std::min(steps, low_grid_limit));
        const double ds = s1 / static_cast<double>(m);
        problem.s_low.resize(m);
        problem.i_reg_low.assign(m, 0.0);
        for (std::size_t i = 0; i < m; ++i) problem.s_low[i] = static_cast<double>(i) * ds;
        system.transform(problem.r, problem.p, problem.s_low, problem.i_reg_low);
    }
    problem.i_reg.assign(problem.s.size(), 0.0);
    system.transform(problem.r, problem.p, problem.s, problem.i_reg);
}

}  // namespace vard5
