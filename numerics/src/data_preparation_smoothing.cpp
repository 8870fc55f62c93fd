#include <cmath>
#include <stdexcept>
#include <vector>

#include "numerics/data_preparation.hpp"
#include "util/messages.hpp"

namespace numerics {

CubicFit coefer(int nn, int centre, std::span<const double> t, std::span<const double> y,
                std::span<const double> sig) {
    const bool inside = nn >= 0 && centre - nn >= 0 && static_cast<std::size_t>(centre) + nn < y.size() &&
                        static_cast<std::size_t>(centre) + nn < sig.size() &&
                        t.size() >= static_cast<std::size_t>(2 * nn + 1);
    if (!inside) throw std::invalid_argument("coefer: the window lies outside the arrays");

    // Weighted sums of t^0..t^6 (normal matrix) and of y t^0..t^3 (right side).
    std::array<double, 7> t_sums{};
    std::array<double, 4> y_sums{};
    for (int j = 0; j <= 2 * nn; ++j) {
        const int point = centre - nn + j;
        const double weight = 1.0 / (sig[point] * sig[point]);
        double power = weight;
        for (int p = 0; p <= 6; ++p) {
            t_sums[p] += power;
            if (p <= 3) y_sums[p] += power * y[point];
            power *= t[j];
        }
    }

    // Unknowns in the order t^3, t^2, t, 1: element (p, q) of the normal matrix is the
    // sum of w t^(6-p-q), element p of the right side the sum of w y t^(3-p).
    std::array<double, 10> packed{};
    for (int p = 0; p < 4; ++p) {
        for (int q = 0; q <= p; ++q) packed[packed_index(p, q)] = t_sums[6 - p - q];
    }
    trsinv(packed, packed, 4);

    CubicFit fit{};
    for (int p = 0; p < 4; ++p) {
        for (int q = 0; q < 4; ++q) {
            fit.cov[p + 4 * q] = packed[p >= q ? packed_index(p, q) : packed_index(q, p)];
        }
    }
    for (int p = 0; p < 4; ++p) {
        for (int q = 0; q < 4; ++q) fit.c[p] += fit.cov[p + 4 * q] * y_sums[3 - q];
    }
    return fit;
}

double polyval(double t, const Cubic& c) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

double dispers(double t, const CubicCovariance& cov) {
    const std::array<double, 4> v{t * t * t, t * t, t, 1.0};
    double sum = 0.0;
    for (int p = 0; p < 4; ++p) {
        for (int q = 0; q < 4; ++q) sum += v[p] * cov[p + 4 * q] * v[q];
    }
    return std::sqrt(sum);
}

void smoerr(int nn, std::span<const double> x, std::span<const double> y, std::span<const double> sig,
            std::span<double> ys, std::span<double> es) {
    const std::size_t n = x.size();
    if (y.size() != n || sig.size() != n || ys.size() != n || es.size() != n) {
        throw std::invalid_argument("smoerr: the arrays differ in length");
    }
    // The widest window the smoothing was designed for has 513 points.
    constexpr int max_neighbours = 256;
    if (nn > max_neighbours) {
        util::i05mes("SMOERR -W- Number of neighbours reduced to 256");
        nn = max_neighbours;
    }
    if (nn < 0 || static_cast<std::size_t>(2 * nn + 1) > n) {
        throw std::invalid_argument("smoerr: the smoothing window is longer than the curve");
    }

    // Abscissae of the window about `centre`, scaled to its width; a window of equal
    // abscissae gets t = 0 throughout, which makes its fit the weighted mean.
    std::vector<double> t(static_cast<std::size_t>(2 * nn + 1));
    auto fit_window = [&](int centre) {
        const double width = x[centre + nn] - x[centre - nn];
        for (int j = 0; j <= 2 * nn; ++j) {
            t[j] = width == 0.0 ? 0.0 : (x[centre - nn + j] - x[centre]) / width;
        }
        return coefer(nn, centre, t, y, sig);
    };
    // Points first..last of the curve read off the window that starts at window_start.
    auto serve_points = [&](const CubicFit& fit, int window_start, int first, int last) {
        for (int i = first; i <= last; ++i) {
            ys[i] = polyval(t[i - window_start], fit.c);
            es[i] = dispers(t[i - window_start], fit.cov);
        }
    };

    const int count = static_cast<int>(n);
    CubicFit fit = fit_window(nn);
    serve_points(fit, 0, 0, nn);
    for (int centre = nn + 1; centre <= count - nn - 1; ++centre) {
        fit = fit_window(centre);
        ys[centre] = polyval(0.0, fit.c);
        es[centre] = dispers(0.0, fit.cov);
    }
    // The last window fitted, centred at count-nn-1, serves the points after its centre.
    serve_points(fit, count - 2 * nn - 1, count - nn, count - 1);
}

}  // namespace numerics
