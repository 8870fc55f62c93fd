#pragma once

#include <array>
#include <span>
#include <string>

// The seven perceptual criteria of a solution and its total estimate. Each criterion's value
// becomes an estimate between 0 and 1 by a bell exp(-((ideal - value) / sigma)^2) around its
// ideal value; the total is the weighted mean of the estimates, or 0 for a solution that
// both oscillates and deviates systematically.

namespace vard5 {

struct criterion {
    std::string name;  // six characters: "DISCRP" ... "SMOOTH", "TOTAL "
    double ideal = 0.0;
    double sigma = 0.0;
    double weight = 0.0;
    double value = 0.0;
    double estimate = 0.0;
};

class criteria_table {
public:
    // Positions of the records; the TOTAL record's value is the total estimate.
    enum index : int { discrp, oscill, stabil, sysdev, positv, valcen, smooth, total };
    static constexpr int criteria_count = 7;

    std::array<criterion, criteria_count + 1> records{};

    // The start values: ideal, sigma and weight of every criterion; values and estimates 0.
    void init();

    // Asks the weight and sigma of the seven criteria on the console, each again until the
    // weight is at least 0 and the sigma above 0.
    void query_weights();

    // Scores one solution: s, j_exp, j_reg of the merged curve (at least two points),
    // discrepancy = the variable part of the solver's discrepancy, the grid r and the
    // solution p (at least six points), p_shifted = the solution at 1.01 alpha, and
    // dp(k) = (p(k) - p(k+1)) / dr (one value fewer than p).
    void evaluate(std::span<const double> s, std::span<const double> j_exp,
                  std::span<const double> j_reg, double discrepancy, std::span<const double> r,
                  std::span<const double> p, std::span<const double> p_shifted,
                  std::span<const double> dp);

    double total_estimate() const { return records[total].value; }
};

}  // namespace vard5
