#include "error_estimate.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine_console.hpp"
#include "error_estimate_plot.hpp"
#include "job_failure.hpp"
#include "keyword_table.hpp"
#include "numerics/basis_function.hpp"
#include "numerics/noise.hpp"
#include "numerics/rg_i0.hpp"
#include "solution_evaluation.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "vard/platform/clock.hpp"

namespace vard {

namespace {

// The answer does not begin with "N" or "n".
bool not_declined(std::string_view keyword) {
    int flag = 0;
    const std::string answer = ctable(keyword, flag);
    return answer.empty() || (answer.front() != 'N' && answer.front() != 'n');
}

// Sums of the squared deviations of the simulated solutions from the final one.
struct Deviations {
    std::vector<double> p;
    double rg = 0.0;
    double i0 = 0.0;
};

// The noisy copies are made in turn, solved together as one block (each copy gets the solution
// its own solve would give it) and compared with the final solution in turn.
void simulate(SolveContext& context, int seed, Deviations& deviations) {
    const Problem& problem = context.problem;
    const Curve& curve = context.curve;
    const SolutionState& state = context.state;
    const std::size_t copies = monte_carlo_copies;
    std::vector<double> noisy(curve.size());
    std::vector<double> weighted(curve.size() * copies);
    for (std::size_t k = 0; k < copies; ++k) {
        numerics::random(curve.intensity, noisy, curve.err, next_noise_start(seed));
        for (std::size_t i = 0; i < noisy.size(); ++i) weighted[i * copies + k] = noisy[i] * state.weights[i];
    }
    const auto free_knots = static_cast<std::size_t>(problem.nf);
    const auto first_free = static_cast<std::size_t>(context.zero.izmin - 1);
    std::vector<double> solutions(free_knots * copies);
    detail::solve_block(context, weighted, monte_carlo_copies, state.alpha, solutions);
    // Knots fixed to 0 by an end condition stay 0 in every simulation, as in p.
    std::vector<double> simulated(problem.r.size(), 0.0);
    for (std::size_t k = 0; k < copies; ++k) {
        for (std::size_t j = 0; j < free_knots; ++j) simulated[first_free + j] = solutions[j * copies + k];
        for (std::size_t j = 0; j < simulated.size(); ++j) {
            const double d = state.p[j] - simulated[j];
            deviations.p[j] += d * d;
        }
        // A distribution over a user-supplied form factor has no Rg and I(0).
        if (problem.job == 2) continue;
        double rg = 0.0;
        double i0 = 0.0;
        numerics::rgyri0(problem.job, context.form.ipow, problem.r, simulated, rg, i0);
        i0 *= shell_factor(problem) * problem.imax;
        deviations.rg += (state.rg_real - rg) * (state.rg_real - rg);
        deviations.i0 += (state.i0_real - i0) * (state.i0_real - i0);
    }
}

}  // namespace

bool errors_certainly_finite(const SolveContext& context) {
    // The polar method's deviates are u sqrt(-2 ln s / s) with u^2 <= s <= 1: at most
    // sqrt(-2 ln s) <= 38.6 for any positive double s (the generator's states from its fixed
    // start never reach 0 or 1/2, which would give s = 0; see the tests).
    constexpr double largest_deviate = 38.6;
    // Far inside the doubles: bounds this small stay finite through the squares and sums of
    // the estimate, whatever the rounding of the bounds themselves.
    constexpr double safe = 1e100;
    // Transformed data below this never reach the solver's 1e30 guards, so each copy's solution
    // is the linear image of its data.
    constexpr double unguarded = 1e25;
    const Problem& problem = context.problem;
    const Curve& curve = context.curve;
    const SolutionState& state = context.state;

    // The copy's data differ from the curve by a deviate times err(i) (absolute errors), times
    // y(i) err(0) (one relative error) or times sqrt|y(i)| (counting statistics), by the seed.
    double noise = 0.0;
    double data = 0.0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double spread = std::max({std::abs(curve.err[i]), std::abs(curve.intensity[i] * curve.err[0]),
                                        std::sqrt(std::abs(curve.intensity[i]))});
        const double weighted = largest_deviate * spread * std::abs(state.weights[i]);
        noise += weighted * weighted;
        data += state.weighted_data[i] * state.weighted_data[i];
    }
    noise = std::sqrt(noise);
    data = std::sqrt(data);
    // The solution map S^-1 P (B^T B + shift)^-1 B^T Q^T has norm at most 1 / (2 sqrt(shift)):
    // Q and P are orthogonal, the Tikhonov factor sigma / (sigma^2 + shift) is at most that, and
    // S^-1 at most 1 since the stabiliser S^T S is the identity plus a positive semidefinite part.
    // The rounding of the two solves is covered by a generous share of the data's size.
    const numerics::SolverBounds bounds = detail::solver_bounds(context);
    const double hr = (bounds.r_last - bounds.r_first) / (problem.nf - 1);
    const double hs = (bounds.s_last - bounds.s_first) / (static_cast<double>(curve.size()) - 1);
    const double gain = 1.0 / (2.0 * std::sqrt(state.alpha * hr / hs));
    const double deviation = 2.0 * gain * (noise + 1e-6 * (2.0 * data + noise));
    if (!(data + noise < unguarded) || !(gain * (data + noise) < unguarded) || !(deviation < safe)) return false;

    // Every knot of a copy is then within `deviation` of p, and its Rg and I(0) within the
    // bounds of rgyri0's sums over such values.
    double largest_p = 0.0;
    for (const double value : state.p) largest_p = std::max(largest_p, std::abs(value));
    const double knot = largest_p + deviation;
    if (!(knot * problem.imax < safe) || !(deviation * problem.imax < safe)) return false;
    if (problem.job == 2) return true;
    const int power = context.form.ipow;
    double zeroth = 0.5 * knot;
    double second = 0.0;
    for (std::size_t i = 1; i < problem.r.size(); ++i) {
        zeroth += knot * std::abs(numerics::integer_power(problem.r[i], power));
        second += knot * std::abs(numerics::integer_power(problem.r[i], power + 2));
    }
    const double rg = std::sqrt(second * 1e20) + std::abs(state.rg_real);
    const double i0 = std::abs(problem.r[1] - problem.r[0]) * zeroth * 13.0 * shell_factor(problem) * problem.imax +
                      std::abs(state.i0_real);
    return rg < safe && i0 < safe;
}

int monte_carlo_seed(std::string_view stamp) {
    const std::string padded = util::fixed_text(stamp, 24);
    const std::string text{padded[19], padded[20], padded[22], padded[23]};
    for (const char c : text) {
        if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c))) return 0;
    }
    std::int32_t seed = 0;
    if (util::read_record(text, "(I4)", {&seed}) != 0) return 0;
    return seed;
}

int next_noise_start(int& seed) {
    seed = (106 * seed + 1283) % 6075;
    return (-6000 * seed) / 6075;
}

void estimate_errors(SolveContext& context) {
    std::string stamp(24, ' ');
    s_stamp(stamp);
    estimate_errors(context, stamp);
}

void estimate_errors(SolveContext& context, std::string_view stamp) {
    if (!not_declined("EVAERR")) return;
    detail::console_record("(' Monte-Carlo simulations. Please wait...')");
    SolutionState& state = context.state;
    const double imax = context.problem.imax;
    Deviations deviations;
    deviations.p.assign(context.problem.r.size(), 0.0);
    simulate(context, monte_carlo_seed(stamp), deviations);
    state.p_error.resize(deviations.p.size());
    for (std::size_t j = 0; j < deviations.p.size(); ++j) {
        state.p_error[j] = std::sqrt(deviations.p[j] / monte_carlo_copies) * imax;
    }
    state.rg_error = std::sqrt(deviations.rg / monte_carlo_copies);
    state.i0_error = std::sqrt(deviations.i0 / monte_carlo_copies);
    const std::string_view not_finite =
        "the Monte-Carlo errors are not finite numbers: the data or the range of sizes lie beyond the range of the "
        "computation";
    detail::require_finite(state.p_error, detail::NotFinite::Source::results, not_finite);
    detail::require_finite(state.rg_error, detail::NotFinite::Source::results, not_finite);
    detail::require_finite(state.i0_error, detail::NotFinite::Source::results, not_finite);
    detail::console_list({});
    if (not_declined("PLOERR")) detail::plot_errors(context);
}

}  // namespace vard
