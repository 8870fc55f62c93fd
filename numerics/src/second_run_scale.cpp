#include "numerics/second_run_scale.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "numerics/svd.hpp"

namespace numerics {

namespace {

// Weights of the points [first, last) of one run: the s interval to the left neighbour over
// the variance, the first point half its interval to the right, the last point halved.
void run_weights(std::span<const double> s, std::span<const double> err, std::size_t first,
                 std::size_t last, std::vector<double>& weight) {
    weight[first] = (s[first + 1] - s[first]) * 0.5 / (err[first] * err[first]);
    for (std::size_t i = first + 1; i < last; ++i) {
        weight[i] = (s[i] - s[i - 1]) / (err[i] * err[i]);
    }
    weight[last - 1] *= 0.5;
}

}  // namespace

void svdedit(int n, std::span<double> a, std::span<double> w, std::span<double> v,
             std::span<const double> b, std::span<double> x) {
    svdcmp(a, n, n, w, v);
    const auto size = static_cast<std::size_t>(n);
    const double largest = *std::max_element(w.begin(), w.begin() + size);
    const double threshold = largest * static_cast<double>(1.0e-6f);
    for (std::size_t j = 0; j < size; ++j) {
        if (w[j] < threshold) w[j] = 0.0;
    }
    svbksb(a, w, v, n, n, b, x);
}

double clsq(int n1, std::span<const double> s, std::span<const double> intensity,
            std::span<const double> err, std::span<const double> k, int n, std::span<double> g,
            std::span<double> v, std::span<double> p) {
    const std::size_t points = s.size();
    const auto first_run = static_cast<std::size_t>(n1);
    if (n1 < 2 || points < first_run + 2) {
        throw std::invalid_argument("clsq: each run needs at least two points");
    }
    if (n < 1) throw std::invalid_argument("clsq: needs at least one column");
    const auto columns = static_cast<std::size_t>(n);
    if (intensity.size() != points || err.size() != points || k.size() < points * columns ||
        g.size() < columns * columns || v.size() < columns * columns || p.size() < columns) {
        throw std::invalid_argument("clsq: arrays shorter than the curve or the matrix");
    }

    std::vector<double> weight(points);
    run_weights(s, err, 0, first_run, weight);
    run_weights(s, err, first_run, points, weight);

    double second_energy = 0.0;
    for (std::size_t i = first_run; i < points; ++i) {
        second_energy += weight[i] * intensity[i] * intensity[i];
    }
    // b (into p) and c: the runs' weighted intensities projected on every column.
    std::vector<double> c(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        const double* column = k.data() + j * points;
        double first_sum = 0.0;
        for (std::size_t i = 0; i < first_run; ++i) {
            first_sum += weight[i] * intensity[i] * column[i];
        }
        double second_sum = 0.0;
        for (std::size_t i = first_run; i < points; ++i) {
            second_sum += weight[i] * intensity[i] * column[i];
        }
        p[j] = first_sum;
        c[j] = second_sum;
    }
    // Normal equations with the scale eliminated: (K^T E K - c c^T / S) p = b. With S = 0
    // every c(j) is 0 too and the scale drops out of the fit.
    const bool scale_free = second_energy == 0.0;
    for (std::size_t i = 0; i < columns; ++i) {
        const double* column_i = k.data() + i * points;
        for (std::size_t j = i; j < columns; ++j) {
            const double* column_j = k.data() + j * points;
            double sum = 0.0;
            for (std::size_t r = 0; r < points; ++r) sum += weight[r] * column_i[r] * column_j[r];
            const double element = scale_free ? sum : sum - c[i] * c[j] / second_energy;
            g[i + j * columns] = element;
            g[j + i * columns] = element;
        }
    }
    std::vector<double> singular_values(columns);
    svdedit(n, g, singular_values, v, p, p);
    if (scale_free) return 1.0;

    double projection = 0.0;
    for (std::size_t j = 0; j < columns; ++j) projection += c[j] * p[j];
    return projection / second_energy;
}

}  // namespace numerics
