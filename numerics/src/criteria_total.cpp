#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "numerics/criteria.hpp"
#include "numerics/line_fit.hpp"

namespace numerics {

namespace {

struct WeightedSum {
    double sum;
    double weights;
};

WeightedSum weighted_estimates(const CriteriaParameters& vardexp) {
    WeightedSum s{0.0, 0.0};
    for (int k = 0; k < criteria_count; ++k) {
        s.sum += vardexp.weight[k] * vardexp.estimate[k];
        s.weights += vardexp.weight[k];
    }
    return s;
}

// A solution that both oscillates and deviates systematically is no candidate, whatever
// its other scores.
bool oscillates_and_deviates(const CriteriaParameters& vardexp) {
    return vardexp.current[oscill] > 13 && vardexp.current[sysdev] > 0.5;
}

}  // namespace

double vetoed_total(const CriteriaParameters& vardexp) {
    if (oscillates_and_deviates(vardexp)) return 0.0;
    const WeightedSum s = weighted_estimates(vardexp);
    return s.sum / s.weights;
}

double end_slope(std::span<const double> p, double rmin, double rmax) {
    const std::size_t nr = p.size();
    if (nr < 5) throw std::invalid_argument("end_slope: needs at least 5 knots");
    const double pmax = std::max(0.0, *std::max_element(p.begin(), p.end() - 1));

    // The last five knots from rmax inwards; the standard deviations (1 % of the values)
    // do not enter an unweighted line.
    const double h = (rmax - rmin) / static_cast<double>(nr - 1);
    std::array<double, 5> x{}, y{}, sig{};
    for (std::size_t k = 0; k < x.size(); ++k) {
        x[k] = rmax - static_cast<double>(k) * h;
        y[k] = p[nr - 1 - k];
        sig[k] = 0.01 * y[k];
    }
    double steepest = 0.0;
    for (int np : {5, 4, 3}) {
        steepest = std::max(steepest, std::abs(linfit(x, y, sig, np, 0).b));
    }
    return steepest * rmax / pmax;
}

double end_slope_total(const CriteriaParameters& vardexp, double end_slope) {
    const double steepness = std::abs(end_slope) / std::sqrt(end_slope * end_slope + 1);
    const WeightedSum s = weighted_estimates(vardexp);
    double total = (s.sum + 6 * (1 - steepness)) / (s.weights + 6);

    // Each rule that applies replaces the total, in this order.
    if (oscillates_and_deviates(vardexp)) total = 0.0;
    if (steepness > 0.86) total = 0.1;  // p(r) still far from 0 at rmax
    if (vardexp.estimate[discrp] < 1e-4 && vardexp.estimate[sysdev] < 0.35) {
        // A poor fit ranks by its discrepancy alone, kept above the 0 that ends a scan.
        total = std::max(vardexp.weight[discrp] * vardexp.estimate[discrp], 1e-5);
    }
    return total;
}

}  // namespace numerics
