#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numerics/criteria.hpp"

namespace numerics {

namespace {

// Every sum runs over the knots 0..NR-2: the last knot enters only the first differences.
double sum_of_squares(std::span<const double> p) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) sum += p[i] * p[i];
    return sum;
}

// Norm of the derivative relative to that of a half sine wave over the interval.
double oscillation(std::span<const double> p, double rmin, double rmax, double norm2) {
    const double h = (rmax - rmin) / static_cast<double>(p.size() - 1);
    double derivative2 = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double d = (p[i + 1] - p[i]) / h;
        derivative2 += d * d;
    }
    constexpr double pi = 3.1416f;  // kept at its single-precision value
    return std::sqrt(derivative2 / norm2) * (rmax - rmin) / pi;
}

// Relative change, in per cent, of the solution at 1.01 ALPHA.
double stability(std::span<const double> p, std::span<const double> pref, double norm2) {
    double change2 = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) change2 += (pref[i] - p[i]) * (pref[i] - p[i]);
    return 100 * std::sqrt(change2 / norm2);
}

// Share of residual pairs that change sign, doubled so that random residuals give 1; a
// zero residual is no change of sign.
double systematic_deviation(std::span<const double> intensity, std::span<const double> ifit) {
    int changes = 0;
    for (std::size_t j = 0; j + 1 < intensity.size(); ++j) {
        if ((ifit[j] - intensity[j]) * (ifit[j + 1] - intensity[j + 1]) < 0) ++changes;
    }
    return 2.0 * changes / static_cast<double>(intensity.size() - 1);
}

double positivity(std::span<const double> p, double norm2) {
    double positive2 = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i] >= 0) positive2 += p[i] * p[i];
    }
    return std::sqrt(positive2 / norm2);
}

// Weight of the largest run of one sign among the central knots NR/4..3(NR/4) (1-based):
// a solution whose mass sits there fills the chosen interval well.
double central_value(std::span<const double> p, double norm2) {
    const std::size_t q = p.size() / 4;
    double largest = 0.0;
    double run = 0.0;
    for (std::size_t i = q - 1; i < 3 * q; ++i) {
        run += p[i] * p[i];
        if (i + 1 == 3 * q || p[i] * p[i + 1] < 0) {
            largest = std::max(largest, run);
            run = 0.0;
        }
    }
    return std::sqrt(largest / norm2);
}

}  // namespace

void criteria_values(std::span<const double> p, std::span<const double> pref, double rmin,
                     double rmax, std::span<const double> intensity,
                     std::span<const double> ifit, CriteriaParameters& vardexp) {
    if (p.size() < 4 || pref.size() != p.size() || intensity.size() < 2 ||
        ifit.size() != intensity.size()) {
        throw std::invalid_argument(
            "criteria_values: needs at least 4 knots and 2 data points, with matching arrays");
    }
    const double norm2 = sum_of_squares(p);
    vardexp.current[oscill] = oscillation(p, rmin, rmax, norm2);
    vardexp.current[stabil] = stability(p, pref, norm2);
    vardexp.current[sysdev] = systematic_deviation(intensity, ifit);
    vardexp.current[positv] = positivity(p, norm2);
    vardexp.current[valcen] = central_value(p, norm2);
}

void criteria_estimates(int data_points, CriteriaParameters& vardexp) {
    if (data_points < 2) throw std::invalid_argument("criteria_estimates: needs 2 data points");
    for (int k = 0; k < criteria_count; ++k) {
        const double distance = (vardexp.ideal[k] - vardexp.current[k]) / vardexp.sigma[k];
        vardexp.estimate[k] = std::exp(-distance * distance);
    }
    // The sign changes of M - 1 random pairs scatter by about 1/sqrt(M - 1): closer than
    // that to the ideal counts as ideal.
    if (std::abs(vardexp.ideal[sysdev] - vardexp.current[sysdev]) < 1 / std::sqrt(data_points - 1.0)) {
        vardexp.estimate[sysdev] = 1.0;
    }
}

}  // namespace numerics
