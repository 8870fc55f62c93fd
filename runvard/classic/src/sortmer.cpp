#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/numerical_helpers.hpp"
#include "runvard/loader.hpp"
#include "util/machine_constants.hpp"
#include "util/messages.hpp"

namespace runvard {

namespace {

// The mean of finite values from their plain sum, or, when that sum overflows, as the sum of
// the values divided by their count one by one.
double mean(std::span<const double> values, double plain_sum) {
    const auto count = static_cast<double>(values.size());
    if (std::isfinite(plain_sum)) return plain_sum / count;
    double sum = 0.0;
    for (const double value : values) sum += value / count;
    return sum;
}

// sqrt(sum of value^2). Values beyond the square root of the largest double overflow the plain
// sum; it is then taken relative to the largest of them, so that a finite root stays finite.
double root_sum_of_squares(std::span<const double> values, double plain_sum) {
    if (std::isfinite(plain_sum)) return std::sqrt(plain_sum);
    double largest = 0.0;
    for (const double value : values) largest = std::max(largest, std::fabs(value));
    double ratios = 0.0;
    for (const double value : values) ratios += (value / largest) * (value / largest);
    return largest * std::sqrt(ratios);
}

// Replaces the group of points first .. first+m-1 by their mean and closes the gap.
void merge_group(std::span<double> s, std::span<double> intensity, std::span<double> error, int& n, int columns,
                 int first, int m) {
    double s_sum = 0.0;
    double intensity_sum = 0.0;
    double error_squares = 0.0;
    for (int k = first; k < first + m; ++k) {
        const auto at = static_cast<std::size_t>(k);
        s_sum += s[at];
        intensity_sum += intensity[at];
        if (columns >= 3) error_squares += error[at] * error[at];
    }
    const auto at = static_cast<std::size_t>(first);
    const auto count = static_cast<std::size_t>(m);
    s[at] = mean(s.subspan(at, count), s_sum);
    intensity[at] = mean(intensity.subspan(at, count), intensity_sum);
    if (columns >= 3) error[at] = root_sum_of_squares(error.subspan(at, count), error_squares) / m;
    for (int k = first + m; k < n; ++k) {
        const auto to = static_cast<std::size_t>(k - m + 1);
        const auto from = static_cast<std::size_t>(k);
        s[to] = s[from];
        intensity[to] = intensity[from];
        if (columns >= 3) error[to] = error[from];
    }
    n -= m - 1;
}

}  // namespace

void sortmer(std::span<double> s, std::span<double> intensity, std::span<double> error, int& n, int columns,
             int sort_mode, int& status) {
    status = 0;
    if (sort_mode != 1 && sort_mode != 2) return;
    if (n == 0) {
        util::i05mes("SORTMER --E- Zero number of output data lines");
        status = -3;
        return;
    }
    if (columns == 0) {
        util::i05mes("SORTMER --E- Zero number of output data columns");
        status = -4;
        return;
    }
    if (n < 2) return;
    const auto count = static_cast<std::size_t>(n);
    if (columns >= 3) {
        numerics::sort3(s.first(count), intensity.first(count), error.first(count));
    } else {
        // With two columns the error array is not the curve's: sort a scratch copy instead.
        std::vector<double> unused(count, 0.0);
        numerics::sort3(s.first(count), intensity.first(count), unused);
    }
    if (sort_mode == 1) return;

    static const double eps = util::x02rmdc(2);
    const double distance = eps * std::max(std::fabs(s[0]), std::fabs(s[count - 1]));
    for (int i = 0; i < n - 1; ++i) {
        int m = 1;
        while (i + m < n && s[static_cast<std::size_t>(i + m)] < s[static_cast<std::size_t>(i)] + distance) ++m;
        if (m > 1) merge_group(s, intensity, error, n, columns, i, m);
    }
}

}  // namespace runvard
