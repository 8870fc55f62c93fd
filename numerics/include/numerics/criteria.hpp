#pragma once

#include <array>
#include <span>
#include <string>

// Perceptual criteria of a solution p(r) and the total estimate that the ALPHA search
// maximises. Six criteria each measure one property of a good distribution function; each
// value becomes an estimate between 0 and 1 by a Gaussian around its ideal value, and the
// weighted mean of the estimates is the total.
//
// The builds differ in the start values of the parameters and in the total (see
// util::BuildVariant): the batch engine adds a term for the slope of p(r) at rmax.

namespace numerics {

// Index of each criterion in every per-criterion array.
enum Criterion : int {
    discrp,  // fit quality in reciprocal space
    oscill,  // smoothness
    stabil,  // stability against a change of ALPHA
    sysdev,  // absence of systematic deviations of the fit
    positv,  // positivity
    valcen,  // weight of the central part of p(r), a test of the real-space interval
};
inline constexpr int criteria_count = 6;

using CriteriaRow = std::array<double, criteria_count>;

// The criteria parameters and the scores of the last solution scored. The engine owns
// one for the whole process: an expert-parameter file or the results menu may change
// sigma, weight and ideal, and they stay changed for later jobs.
struct CriteriaParameters {
    CriteriaRow sigma{};     // width of the Gaussian of each criterion
    CriteriaRow weight{};    // weight of each criterion in the total
    CriteriaRow current{};   // value of each criterion; current[discrp] is the caller's
    CriteriaRow estimate{};  // exp(-((ideal - current) / sigma)^2)
    CriteriaRow ideal{};     // expected value of each criterion
    double total = 0.0;      // total estimate
};

// The start values of this build, with current, estimate and total 0.
CriteriaParameters initial_criteria_parameters();

// The criteria's names, six texts of six characters: headings of the criteria tables.
using CriterionNames = std::array<std::string, criteria_count>;
CriterionNames initial_criterion_names();

// Scores the solution p on the equidistant knots from rmin to rmax (as many as p, at least
// five), given pref, the solution at 1.01 ALPHA, the measured intensities and the
// intensities ifit that p gives back (as many as intensity, at least two), and
// current[discrp], which the caller sets. Sets the other current values, every estimate
// and the total of vardexp. A solution whose criteria cannot be computed (p zero at every
// knot below rmax) or whose total is not a number gets the total 0, the mark of an
// unusable solution. Arrays of other lengths throw std::invalid_argument.
void expest(std::span<const double> p, std::span<const double> pref, double rmin, double rmax,
            std::span<const double> intensity, std::span<const double> ifit,
            CriteriaParameters& vardexp);

// The parts of expest, for callers that score by hand and for tests.

// current[oscill .. valcen] of p (at least four knots), as expest sets them. The sum of
// p^2 over all knots but the last, their common denominator, must be positive for them to
// be numbers.
void criteria_values(std::span<const double> p, std::span<const double> pref, double rmin,
                     double rmax, std::span<const double> intensity,
                     std::span<const double> ifit, CriteriaParameters& vardexp);
// estimate[k] from current[k], with SYSDEV counted ideal within 1/sqrt(M - 1) of its ideal
// value for M data points (at least two).
void criteria_estimates(int data_points, CriteriaParameters& vardexp);

// Weighted mean of the estimates with the veto of the interactive engine: 0 for a
// solution with OSCILL above 13 and SYSDEV above 0.5.
double vetoed_total(const CriteriaParameters& vardexp);
// The steepness P of p at rmax relative to its height: the largest slope of lines through
// its last 5, 4 and 3 knots (at least five), times rmax over the largest of 0 and p below
// rmax.
double end_slope(std::span<const double> p, double rmin, double rmax);
// The batch engine's total: the weighted mean of the estimates and of the end-slope term
// 1 - |P| / sqrt(P^2 + 1) with weight 6; then, each replacing the one before, 0 for the
// veto of vetoed_total, 0.1 for a steep end (|P| / sqrt(P^2 + 1) above 0.86), and for a
// poor fit (DISCRP estimate below 1e-4, SYSDEV estimate below 0.35) the weighted DISCRP
// estimate, at least 1e-5.
double end_slope_total(const CriteriaParameters& vardexp, double end_slope);

}  // namespace numerics
