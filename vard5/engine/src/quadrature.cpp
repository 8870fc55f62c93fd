#include "quadrature.hpp"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <vector>

namespace vard5 {

namespace {

using rule = boost::math::quadrature::gauss_kronrod<double, 15>;
constexpr long rule_points = 15;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The evaluations of one integration, shared by all levels of a nested one.
struct evaluation_budget {
    long used = 0;
    long limit = 0;
};

// One piece of the range with its rule estimates.
struct piece {
    double lower;
    double upper;
    double integral;
    double error;
    double l1;  // the rule's estimate of the integral of |f|
};

struct larger_error_first {
    bool operator()(const piece& a, const piece& b) const { return a.error < b.error; }
};

piece rule_on(const std::function<double(double)>& f, double lower, double upper) {
    piece p{lower, upper, 0.0, 0.0, 0.0};
    // Depth 0: the single Kronrod rule with its Gauss error estimate, no refinement.
    p.integral = rule::integrate(std::cref(f), lower, upper, 0, 0.0, &p.error, &p.l1);
    return p;
}

double relative(double error, double l1) {
    if (error == 0.0) return 0.0;
    return error / l1;
}

// Globally adaptive bisection of [lower, upper] (lower < upper, both finite), cut first at
// the breakpoints inside it, until the estimated error is within target * (integral of |f|),
// the budget is spent, the worst piece cannot be halved any more, or the sum stops being
// finite. `refine_cost` is the number of evaluations a bisection is known to take (0 when
// unknown: refine while any is left).
quadrature_result adaptive(const std::function<double(double)>& f, double lower, double upper,
                           std::span<const double> breakpoints, double target, evaluation_budget& budget,
                           long refine_cost) {
    std::vector<double> cuts{lower};
    for (const double point : breakpoints) {
        if (point > lower && point < upper) cuts.push_back(point);
    }
    cuts.push_back(upper);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::priority_queue<piece, std::vector<piece>, larger_error_first> pieces;
    double integral = 0.0;
    double error = 0.0;
    double l1 = 0.0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const piece first = rule_on(f, cuts[k], cuts[k + 1]);
        pieces.push(first);
        integral += first.integral;
        error += first.error;
        l1 += first.l1;
    }
    for (;;) {
        if (!std::isfinite(integral) || !std::isfinite(error)) break;
        if (error <= target * l1) break;
        const long left = budget.limit - budget.used;
        if (refine_cost > 0 ? left < refine_cost : left <= 0) break;
        const piece worst = pieces.top();
        const double middle = 0.5 * (worst.lower + worst.upper);
        if (!(middle > worst.lower && middle < worst.upper)) break;
        pieces.pop();
        const piece left_half = rule_on(f, worst.lower, middle);
        const piece right_half = rule_on(f, middle, worst.upper);
        pieces.push(left_half);
        pieces.push(right_half);
        integral += left_half.integral + right_half.integral - worst.integral;
        error += left_half.error + right_half.error - worst.error;
        l1 += left_half.l1 + right_half.l1 - worst.l1;
    }
    // Sums afresh, free of the running sums' cancellation.
    quadrature_result result;
    integral = error = l1 = 0.0;
    while (!pieces.empty()) {
        integral += pieces.top().integral;
        error += pieces.top().error;
        l1 += pieces.top().l1;
        pieces.pop();
    }
    result.integral = integral;
    result.relative_error = std::isfinite(integral) ? relative(error, l1) : not_a_number;
    result.accurate = std::isfinite(integral) && result.relative_error <= target;
    return result;
}

// Checks the limits; on a range of width 0 or a non-finite limit fills `result`.
bool degenerate_range(double lower, double upper, quadrature_result& result) {
    if (!std::isfinite(lower) || !std::isfinite(upper)) {
        result = {not_a_number, not_a_number, 0, false};
        return true;
    }
    if (lower == upper) {
        result = {0.0, 0.0, 0, true};
        return true;
    }
    return false;
}

// The levels of one nested integration: level k integrates over variable k with the
// variables before it fixed in point_, and inner_relative_error_[k] keeps the largest
// relative error that an integration of level k reached.
class nested_levels {
public:
    nested_levels(const std::function<double(std::span<const double>)>& f, std::span<const double> lower,
                  std::span<const double> upper, std::span<const std::vector<double>> breakpoints,
                  double relative_accuracy, long limit)
        : f_(f), lower_(lower), upper_(upper), breakpoints_(breakpoints), point_(lower.size(), 0.0),
          inner_relative_error_(lower.size(), 0.0), relative_accuracy_(relative_accuracy) {
        budget_.limit = limit;
    }

    quadrature_result integrate(std::size_t level) {
        const bool innermost = level + 1 == point_.size();
        const std::function<double(double)> integrand = [this, level, innermost](double x) {
            point_[level] = x;
            if (innermost) {
                ++budget_.used;
                return f_(point_);
            }
            const quadrature_result inner = integrate(level + 1);
            double& worst = inner_relative_error_[level + 1];
            if (!(inner.relative_error <= worst)) worst = inner.relative_error;
            return inner.integral;
        };
        quadrature_result result;
        if (degenerate_range(lower_[level], upper_[level], result)) return result;
        // Level k aims at 2^-(k+1) of the accuracy, the innermost at as much as the one above
        // it: the shares add up to the accuracy.
        const int halvings = static_cast<int>(innermost ? level : level + 1);
        const double share = std::ldexp(relative_accuracy_, -halvings);
        const double sign = upper_[level] < lower_[level] ? -1.0 : 1.0;
        const double from = sign > 0 ? lower_[level] : upper_[level];
        const double to = sign > 0 ? upper_[level] : lower_[level];
        const std::span<const double> cuts =
            breakpoints_.empty() ? std::span<const double>() : std::span<const double>(breakpoints_[level]);
        result = adaptive(integrand, from, to, cuts, share, budget_, innermost ? 2 * rule_points : 0);
        result.integral *= sign;
        return result;
    }

    // The outermost result with the inner levels' errors added: their absolute errors are at
    // most their relative errors times the integral of |f|, which bounds that of the levels
    // above.
    quadrature_result total() {
        quadrature_result result = integrate(0);
        for (std::size_t level = 1; level < point_.size(); ++level) {
            result.relative_error += inner_relative_error_[level];
        }
        result.evaluations = budget_.used;
        result.accurate = std::isfinite(result.integral) && result.relative_error <= relative_accuracy_;
        return result;
    }

private:
    const std::function<double(std::span<const double>)>& f_;
    std::span<const double> lower_;
    std::span<const double> upper_;
    std::span<const std::vector<double>> breakpoints_;
    std::vector<double> point_;
    std::vector<double> inner_relative_error_;
    double relative_accuracy_;
    evaluation_budget budget_;
};

}  // namespace

quadrature_result integrate_adaptive(const std::function<double(double)>& f, double lower,
                                     double upper, const quadrature_request& request,
                                     std::span<const double> breakpoints) {
    quadrature_result result;
    if (degenerate_range(lower, upper, result)) return result;
    evaluation_budget budget{0, request.max_evaluations};
    const std::function<double(double)> counted = [&f, &budget](double x) {
        ++budget.used;
        return f(x);
    };
    const bool reversed = upper < lower;
    result = adaptive(counted, reversed ? upper : lower, reversed ? lower : upper, breakpoints,
                      request.relative_accuracy, budget, 2 * rule_points);
    if (reversed) result.integral = -result.integral;
    result.evaluations = budget.used;
    return result;
}

quadrature_result integrate_nested(const std::function<double(std::span<const double>)>& f,
                                   std::span<const double> lower, std::span<const double> upper,
                                   const quadrature_request& request,
                                   std::span<const std::vector<double>> breakpoints) {
    if (lower.empty() || lower.size() != upper.size() ||
        (!breakpoints.empty() && breakpoints.size() != lower.size())) {
        throw std::invalid_argument("integrate_nested: limits or breakpoints of different or no dimensions");
    }
    nested_levels levels(f, lower, upper, breakpoints, request.relative_accuracy, request.max_evaluations);
    return levels.total();
}

}  // namespace vard5
