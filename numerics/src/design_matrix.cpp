/*
 * Builds design matrices that map values at the knots r to intensities at the angles s, storing
 * column j of an N x ncols matrix from a + j*N. Three kernels are offered: fp(s r), the smeared
 * ak, and ak2 with a beam profile. Each call fills the rows of one run only, so a matrix split at
 * n1 takes one call for run 1 and one for run 2. The file also has a matrix-vector product, a
 * direct transform integrated over r, a scaled vector sum, a guarded dot product and linear table
 * lookup.
 */
#include "numerics/design_matrix.hpp"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "numerics/kernel.hpp"
#include "numerics/numerical_helpers.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace numerics {

namespace {

// Rows [first, last) of one run.
struct RunRows {
    std::size_t first;
    std::size_t last;
};

// The matrix build is the long step of a job: the interactive engine says so first.
void announce_wait() {
    if (!util::build_variant().engine_console_output) return;
    util::write_list(util::console_output,
                     {std::string_view("Evaluating design matrix. Please wait...")});
}

// Run 1 gets rows [0, n1) and run 2 gets [n1, N), so two calls with the same n1 cover each row
// once. For example, N = 100 and n1 = 40 give [0, 40) and [40, 100).
RunRows checked_run_rows(std::span<const double> a, std::span<const double> r, std::size_t n,
                         int ncols, int n1, int run) {
    if (run != 1 && run != 2) throw std::invalid_argument("design matrix: run must be 1 or 2");
    if (n1 < 0 || static_cast<std::size_t>(n1) > n) {
        throw std::invalid_argument("design matrix: run 1 has more points than the data");
    }
    // Two knots are needed because the step dr is read from r[1] - r[0], and column j reads r[j],
    // so ncols cannot exceed the knot count.
    if (ncols < 1 || r.size() < 2 || r.size() < static_cast<std::size_t>(ncols)) {
        throw std::invalid_argument("design matrix: fewer knots than columns, or fewer than two");
    }
    if (a.size() < n * static_cast<std::size_t>(ncols)) {
        throw std::invalid_argument("design matrix: no room for N * ncols values");
    }
    const auto boundary = static_cast<std::size_t>(n1);
    return run == 1 ? RunRows{0, boundary} : RunRows{boundary, n};
}

// Fills the rows of one run with dr * element(s, r) * r^ipow and halves the end columns
// of free ends (the trapezoid rule's end weights).
template <typename Element>
void fill_run_rows(std::span<double> a, std::span<const double> r, std::span<const double> s,
                   int ncols, RunRows rows, int ipow, const EndConditions& zero, Element element) {
    const std::size_t n = s.size();
    // The spacing of the first two knots serves as the integration step of every column.
    const double dr = r[1] - r[0];
    for (int j = 0; j < ncols; ++j) {
        double* column = a.data() + static_cast<std::size_t>(j) * n;
        const double rj = r[j];
        for (std::size_t i = rows.first; i < rows.last; ++i) {
            double value = dr * element(s[i], rj);
            // With ipow 0 the power is skipped, and the element is left unchanged.
            if (ipow != 0) value *= integer_power(rj, ipow);
            column[i] = value;
        }
    }
    const auto halve_column = [&](int j) {
        double* column = a.data() + static_cast<std::size_t>(j) * n;
        for (std::size_t i = rows.first; i < rows.last; ++i) column[i] *= 0.5;
    };
    // Only the value 1 halves the column. Any other value of izmin or izmax leaves the full
    // weight.
    if (zero.izmin == 1) halve_column(0);
    if (zero.izmax == 1) halve_column(ncols - 1);
}

}  // namespace

// For example, nr = 50 with izmin = 1 and izmax = 0 gives 51 columns.
int column_count(int nr, const EndConditions& zero) { return nr - zero.izmin - zero.izmax + 2; }

void pticrk(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, const BasisFunctionTable& form, const EndConditions& zero) {
    // The message comes before the arguments are checked, so it appears even for a call that then
    // throws.
    announce_wait();
    const RunRows rows = checked_run_rows(a, r, s.size(), ncols, n1, run);
    fill_run_rows(a, r, s, ncols, rows, form.ipow, zero,
                  [&](double si, double rj) { return fp(form, si * rj); });
}

void pticrd(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, const BasisFunctionTable& form, const SmearingProfiles& sefun,
            const EndConditions& zero) {
    announce_wait();
    const RunRows rows = checked_run_rows(a, r, s.size(), ncols, n1, run);
    fill_run_rows(a, r, s, ncols, rows, form.ipow, zero,
                  [&](double si, double rj) { return ak(si, rj, form, sefun); });
}

void pticrf(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, int nbeam, std::span<const double> prof, double bstep,
            const BasisFunctionTable& form, const SmearingProfiles& sefun,
            const EndConditions& zero) {
    announce_wait();
    const RunRows rows = checked_run_rows(a, r, s.size(), ncols, n1, run);
    // An empty run leaves a untouched. This is checked first, because the spacing below needs two
    // points.
    if (rows.first == rows.last) return;
    if (rows.last - rows.first < 2) {
        throw std::invalid_argument("pticrf: the run needs two points for its s spacing");
    }
    if (nbeam > 1 && prof.size() < static_cast<std::size_t>(nbeam)) {
        throw std::invalid_argument("pticrf: radial profile shorter than the beam");
    }
    // One beam pixel in s units: bstep times the spacing of the run's first two points.
    const double bs = (s[rows.first + 1] - s[rows.first]) * bstep;
    fill_run_rows(a, r, s, ncols, rows, form.ipow, zero,
                  [&](double si, double rj) { return ak2(si, rj, bs, nbeam, prof, form, sefun); });
}

// Compiled for AVX2 and for the baseline (see solver_reduction.cpp): the same operations on
// every value, more of them at a time.
__attribute__((target_clones("avx2", "default"))) void pticr3(std::span<const double> a, std::span<const double> x,
                                                              std::span<double> y) {
    const std::size_t nrows = y.size();
    // x holds one value per column and y one per row, so a must hold x.size() columns of y.size()
    // rows.
    if (a.size() < nrows * x.size()) {
        throw std::invalid_argument("pticr3: matrix smaller than its shape");
    }
    // Column by column keeps every y(i) summed in ascending column order; four columns at a
    // time keep y(i) in a register across them, the terms still added one after the other.
    for (double& value : y) value = 0.0;
    std::size_t j = 0;
    for (; j + 4 <= x.size(); j += 4) {
        const double* c0 = a.data() + j * nrows;
        const double* c1 = c0 + nrows;
        const double* c2 = c1 + nrows;
        const double* c3 = c2 + nrows;
        const double x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
        for (std::size_t i = 0; i < nrows; ++i) y[i] = (((y[i] + c0[i] * x0) + c1[i] * x1) + c2[i] * x2) + c3[i] * x3;
    }
    // Columns left over after the blocks of four are added one at a time. For example, 10 columns
    // give two blocks and then columns 8 and 9.
    for (; j < x.size(); ++j) {
        const double* column = a.data() + j * nrows;
        for (std::size_t i = 0; i < nrows; ++i) y[i] += column[i] * x[j];
    }
}

void desmi(std::span<const double> r, std::span<const double> p, std::span<const double> s,
           std::span<double> intensity, const BasisFunctionTable& form) {
    if (p.size() != r.size() || intensity.size() != s.size()) {
        throw std::invalid_argument("desmi: arrays of different lengths");
    }
    // The integrand is reused for every s and is overwritten in full on each pass.
    std::vector<double> integrand(r.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t k = 0; k < r.size(); ++k) {
            // The angle s[i] times the knot r[k] is the argument of the kernel, weighted by p[k]
            // and by r^ipow when ipow is nonzero.
            double value = fp(form, s[i] * r[k]) * p[k];
            if (form.ipow != 0) value *= integer_power(r[k], form.ipow);
            integrand[k] = value;
        }
        intensity[i] = trap(r, integrand);
    }
}

void pticr1(std::span<const double> x, std::span<const double> y, std::span<double> z,
            double alpha) {
    if (x.size() < z.size() || y.size() < z.size()) {
        throw std::invalid_argument("pticr1: arrays too short");
    }
    // Only the first z.size() values of x and y are read, so longer inputs have their tail
    // ignored.
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = alpha * y[i] + x[i];
}

double pticr6(std::span<const double> x, std::span<const double> y) {
    if (x.size() != y.size()) throw std::invalid_argument("pticr6: arrays of different lengths");
    // Once the running sum exceeds 1e30, the loop stops and returns the partial sum. A sum that
    // grows negative is never stopped.
    constexpr double overflow_guard = 1.0e30f;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * y[i];
        if (sum > overflow_guard) break;
    }
    return sum;
}

double extlin(std::span<const double> y, double x0, double dx, double rdx, double x) {
    if (y.size() < 2) throw std::invalid_argument("extlin: a table needs two values");
    // The cell index comes from rdx*(x - x0), with y.size() - 2 passed as its bound so that y[i +
    // 1] exists. For example, x0 = 0, dx = 0.5, rdx = 2 and x = 1.2 with i = 2 give y[2] + 0.4
    // (y[3] - y[2]).
    const int i = clamped_index(rdx * (x - x0), static_cast<int>(y.size()) - 2);
    return y[i] + (y[i + 1] - y[i]) * (x - x0 - i * dx) * rdx;
}

}  // namespace numerics
