#include "vard5/criteria_table.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "numerics/numerical_helpers.hpp"
#include "vard5/constants.hpp"

namespace vard5 {

namespace {

// The values OSCILL and SYSDEV must both reach for a solution to be vetoed.
constexpr double oscillation_veto = 13.0;
constexpr double deviation_veto = 0.5;

double sum_of_squares(std::span<const double> x) {
    double sum = 0.0;
    for (const double value : x) sum += value * value;
    return sum;
}

// DISCRP: the part of the misfit that depends on alpha, per unit of s.
double fit_discrepancy(double discrepancy, std::span<const double> s) {
    return std::sqrt(std::abs(discrepancy / (s.back() - s.front())));
}

// OSCILL: the norm of the derivative relative to that of p, in units of the same ratio for
// half a sine wave over the interval, which has no other oscillation.
double oscillation(std::span<const double> dp, std::span<const double> r, double norm2) {
    return std::sqrt(sum_of_squares(dp) / norm2) / (pi / (r.back() - r.front()));
}

// STABIL: the change, in per cent, of the solution at 1.01 alpha.
double stability(std::span<const double> p, std::span<const double> p_shifted, double norm2) {
    double change2 = 0.0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        change2 += (p_shifted[k] - p[k]) * (p_shifted[k] - p[k]);
    }
    return 100 * std::sqrt(change2 / norm2);
}

// SYSDEV: the share of consecutive residuals that change sign, doubled so that random
// residuals score 1. A zero residual counts with the non-negative ones.
double systematic_deviation(std::span<const double> j_exp, std::span<const double> j_reg) {
    int changes = 0;
    for (std::size_t i = 0; i + 1 < j_exp.size(); ++i) {
        const bool negative = j_exp[i] - j_reg[i] < 0;
        const bool next_negative = j_exp[i + 1] - j_reg[i + 1] < 0;
        if (negative != next_negative) ++changes;
    }
    return 2.0 * changes / static_cast<double>(j_exp.size() - 1);
}

// POSITV: the share of the norm that the positive values carry.
double positivity(std::span<const double> p, double norm2) {
    double positive2 = 0.0;
    for (const double value : p) {
        if (value > 0) positive2 += value * value;
    }
    return std::sqrt(positive2 / norm2);
}

// VALCEN: the share of the norm in the heaviest run of one sign on the central stretch, the
// 1-based points a = nr/4 to b = 3a. A p that fills the chosen interval well keeps one sign
// there. Zero counts with the negative values; a run starting at b itself is not taken.
double central_value(std::span<const double> p, double norm2) {
    const std::size_t a = p.size() / 4;
    const std::size_t b = 3 * a;
    const auto positive = [&](std::size_t point) { return p[point - 1] > 0; };
    double heaviest = 0.0;
    std::size_t point = a;
    while (point < b) {
        const bool run_sign = positive(point);
        double run = 0.0;
        for (; point <= b && positive(point) == run_sign; ++point) run += p[point - 1] * p[point - 1];
        heaviest = std::max(heaviest, run);
    }
    return std::sqrt(heaviest / norm2);
}

// SMOOTH: how steeply the normalised p still falls just before rmax, the largest absolute
// slope of the lines through the last 2, 3, 4 and 5 points before the last one. Slopes that
// are not numbers are passed over; when all are, so is the result.
double end_steepness(std::span<const double> r, std::span<const double> p) {
    const double r_max = *std::max_element(r.begin(), r.end());
    const double p_max = *std::max_element(p.begin(), p.end());
    std::vector<double> x(r.size());
    std::vector<double> y(p.size());
    for (std::size_t k = 0; k < r.size(); ++k) {
        x[k] = r[k] / r_max;
        y[k] = p[k] / p_max;
    }
    const auto last = static_cast<int>(p.size()) - 1;
    double steepest = std::numeric_limits<double>::quiet_NaN();
    for (int points = 2; points <= 5; ++points) {
        const double slope = std::abs(numerics::alin(points, last - points, x, y).slope);
        if (std::isnan(slope)) continue;
        if (std::isnan(steepest) || slope > steepest) steepest = slope;
    }
    return steepest;
}

}  // namespace

void criteria_table::init() {
    records = {{
        {"DISCRP", 0.7, 0.3, 1.0, 0.0, 0.0},
        {"OSCILL", 1.1, 0.6, 3.0, 0.0, 0.0},
        {"STABIL", 0.0, 0.12, 3.0, 0.0, 0.0},
        {"SYSDEV", 1.0, 0.12, 3.0, 0.0, 0.0},
        {"POSITV", 1.0, 0.12, 1.0, 0.0, 0.0},
        {"VALCEN", 0.95, 0.12, 1.0, 0.0, 0.0},
        {"SMOOTH", 0.0, 0.12, 3.0, 0.0, 0.0},
        {"TOTAL ", 0.0, 1.0, 0.0, 0.0, 0.0},
    }};
}

void criteria_table::evaluate(std::span<const double> s, std::span<const double> j_exp,
                              std::span<const double> j_reg, double discrepancy,
                              std::span<const double> r, std::span<const double> p,
                              std::span<const double> p_shifted, std::span<const double> dp) {
    assert(s.size() >= 2 && j_exp.size() == s.size() && j_reg.size() == s.size());
    assert(p.size() >= 6 && r.size() == p.size() && p_shifted.size() == p.size() &&
           dp.size() + 1 == p.size());
    const double norm2 = sum_of_squares(p);
    records[discrp].value = fit_discrepancy(discrepancy, s);
    records[oscill].value = oscillation(dp, r, norm2);
    records[stabil].value = stability(p, p_shifted, norm2);
    records[sysdev].value = systematic_deviation(j_exp, j_reg);
    records[positv].value = positivity(p, norm2);
    records[valcen].value = central_value(p, norm2);
    records[smooth].value = end_steepness(r, p);

    for (int k = 0; k < criteria_count; ++k) {
        criterion& c = records[static_cast<std::size_t>(k)];
        const double distance = (c.ideal - c.value) / c.sigma;
        c.estimate = std::exp(-distance * distance);
    }
    // The sign changes of N - 1 random pairs scatter by about 1/sqrt(N - 1): that close below
    // the ideal, or anywhere above it, the residuals show no systematic deviation.
    const double scatter = 1 / std::sqrt(static_cast<double>(s.size() - 1));
    if (scatter > records[sysdev].ideal - records[sysdev].value) records[sysdev].estimate = 1.0;

    // A solution that both oscillates and deviates systematically is no candidate; a value
    // that is not a number passes neither test.
    if (records[oscill].value < oscillation_veto || records[sysdev].value < deviation_veto) {
        double weighted = 0.0;
        double weights = 0.0;
        for (int k = 0; k < criteria_count; ++k) {
            const criterion& c = records[static_cast<std::size_t>(k)];
            weighted += c.weight * c.estimate;
            weights += c.weight;
        }
        records[total].value = weighted / weights;
    } else {
        records[total].value = 0.0;
    }
}

}  // namespace vard5
