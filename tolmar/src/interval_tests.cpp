#include "tolmar/guinier_search.hpp"

namespace tolmar {

WeightedLine fit_weighted_line(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end) {
    WeightedLine line;
    double wx = 0.0;
    double wy = 0.0;
    bool same_x = true;
    bool same_y = true;
    for (std::size_t p = begin; p != end; ++p) {
        line.weight_sum += fit[p].e;
        wx += fit[p].e * fit[p].x;
        wy += fit[p].e * fit[p].y;
        same_x = same_x && fit[p].x == fit[begin].x;
        same_y = same_y && fit[p].y == fit[begin].y;
    }
    // The mean of equal values is that value. As a quotient of sums it can miss it in the last bit,
    // and points that all share one s would then get a slope, and an Rg, from rounding alone.
    line.mean_x = same_x ? fit[begin].x : wx / line.weight_sum;
    line.mean_y = same_y ? fit[begin].y : wy / line.weight_sum;
    for (std::size_t p = begin; p != end; ++p) {
        const double dx = fit[p].x - line.mean_x;
        const double dy = fit[p].y - line.mean_y;
        line.sxx += fit[p].e * dx * dx;
        line.sxy += fit[p].e * dx * dy;
        line.syy += fit[p].e * dy * dy;
    }
    return line;
}

bool ends_change_sign(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end, double slope,
                      double intercept, int k) {
    if (k < 2) return false;
    // A NaN product is not "0 or less", so it does not count.
    const auto changes = [&](std::size_t p) {
        return residual(fit[p], slope, intercept) * residual(fit[p + 1], slope, intercept) <= 0.0;
    };
    for (std::size_t t = 1; t < static_cast<std::size_t>(k); ++t) {
        if (changes(begin + t - 1) || changes(end - t)) return true;
    }
    return false;
}

void add_candidate_if_random(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end,
                             double slope, double intercept, std::vector<GuinierCandidate>& list) {
    const std::size_t n = end - begin;
    double squares = 0.0;
    std::size_t sign_changes = 0;
    double previous = 0.0;
    for (std::size_t t = 0; t < n; ++t) {
        const double r = residual(fit[begin + t], slope, intercept);
        squares += r * r;
        if (t > 0 && previous * r <= 0.0) ++sign_changes;
        previous = r;
    }
    // An interval of one point has no pairs: 0/0 is NaN and fails the test.
    const double changed_share = static_cast<double>(sign_changes) / (static_cast<double>(n) - 1.0);
    if (changed_share > 0.23) {
        list.push_back({static_cast<std::int32_t>(n), squares / static_cast<double>(n), slope, intercept, begin,
                        end, 0.0});
    }
}

}  // namespace tolmar
