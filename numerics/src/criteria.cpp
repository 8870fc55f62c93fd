#include "numerics/criteria.hpp"

#include <cmath>
#include <stdexcept>

#include "util/build_variant.hpp"

namespace numerics {

CriteriaParameters initial_criteria_parameters() {
    CriteriaParameters vardexp;
    vardexp.ideal = {0.7, 1.1, 0.0, 1.0, 1.0, 0.95};
    vardexp.sigma = {0.3, 0.6, 0.12, 0.12, 0.12, 0.12};
    vardexp.weight = {1, 3, 3, 3, 1, 1};
    if (util::build_variant().batch_criteria_start) {
        // A looser fit target and a heavier, wider SYSDEV.
        vardexp.ideal[discrp] = 1.0;
        vardexp.sigma[discrp] = 0.5;
        vardexp.sigma[sysdev] = 0.2;
        vardexp.weight[sysdev] = 4;
    }
    return vardexp;
}

CriterionNames initial_criterion_names() {
    return {"DISCRP", "OSCILL", "STABIL", "SYSDEV", "POSITV", "VALCEN"};
}

void expest(std::span<const double> p, std::span<const double> pref, double rmin, double rmax,
            std::span<const double> intensity, std::span<const double> ifit,
            CriteriaParameters& vardexp) {
    // Five knots for the end-slope lines (and four for VALCEN), two data points for a
    // change of sign of the residuals.
    if (p.size() < 5 || pref.size() != p.size() || intensity.size() < 2 ||
        ifit.size() != intensity.size()) {
        throw std::invalid_argument(
            "expest: needs at least 5 knots and 2 data points, with matching arrays");
    }
    criteria_values(p, pref, rmin, rmax, intensity, ifit, vardexp);
    criteria_estimates(static_cast<int>(intensity.size()), vardexp);
    vardexp.total = util::build_variant().end_slope_total
                        ? end_slope_total(vardexp, end_slope(p, rmin, rmax))
                        : vetoed_total(vardexp);

    // With p zero below rmax every criterion divides by zero; such a solution, like any
    // whose total is not a number, must end the ALPHA scan rather than be compared.
    double norm2 = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) norm2 += p[i] * p[i];
    if (norm2 == 0.0 || std::isnan(vardexp.total)) vardexp.total = 0.0;
}

}  // namespace numerics
