#include <cmath>

#include "tolmar/guinier_search.hpp"

namespace tolmar {

// Gives the first point after begin that reaches the level from the side of points[begin], or end
// if none does; it gives begin when the range is empty or the start lies on the level. With y = 8,
// 5, 3, 1 and level 2 it gives 3.
std::size_t find_level_crossing(const std::vector<GuinierPoint>& points, std::size_t begin, std::size_t end,
                                double level) {
    if (begin == end) return begin;
    const double start = points[begin].y;
    std::size_t p = begin + 1;
    if (start > level) {
        while (p != end && points[p].y > level) ++p;
        return p;
    }
    if (level > start) {
        while (p != end && points[p].y < level) ++p;
        return p;
    }
    return begin;
}

bool s_values_descend(const std::vector<GuinierPoint>& points) {
    // Fewer than two points, or a NaN at either end, give false.
    if (points.size() < 2 || !(points.back().x < points.front().x)) return false;
    for (std::size_t p = 1; p != points.size(); ++p) {
        if (!(points[p].x <= points[p - 1].x)) return false;
    }
    return true;
}

double det3(const double (&m)[9]) {
    return (m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7]) -
           (m[6] * m[4] * m[2] + m[7] * m[5] * m[0] + m[3] * m[8] * m[1]);
}

bool curves_upwards(const std::vector<GuinierPoint>& points, std::size_t begin) {
    const std::size_t end = find_level_crossing(points, begin, points.size(), 0.25 * points[begin].y);
    // Unweighted normal equations of the parabola ln I = a·t² + b·t + c with t = s.
    double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0;
    double l0 = 0.0, l1 = 0.0, l2 = 0.0;
    for (std::size_t p = begin; p != end; ++p) {
        const double t = points[p].x;
        if (t == 0.0) continue;
        const double l = std::log(points[p].y);
        t0 += 1.0;
        t1 += t;
        t2 += t * t;
        t3 += t * t * t;
        t4 += t * t * t * t;
        l0 += l;
        l1 += t * l;
        l2 += t * t * l;
    }
    const double normal[9] = {t4, t3, t2, t3, t2, t1, t2, t1, t0};
    const double first_replaced[9] = {l2, t3, t2, l1, t2, t1, l0, t1, t0};
    // Cramer's rule gives the s² coefficient, and a NaN quotient fails the test.
    const double a = det3(first_replaced) / det3(normal);
    return a > 0.0;
}

}  // namespace tolmar
