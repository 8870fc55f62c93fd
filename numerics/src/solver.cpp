/*
 * Solves for n knot values from m data points with a smoothing parameter alpha, caching a
 * factorisation in a workspace. ptimr in full mode factorises and records n and m; with new data
 * it transforms u, forms B^T y and the unfittable sum; for every alpha it shifts the diagonal of
 * B^T B, solves the tridiagonal system and back-transforms. ptimr_block and ptimr_alphas read a
 * stored factorisation for several data vectors or several alphas, interleaving solutions as p[k *
 * count + c].
 */
#include "numerics/solver.hpp"

#include <algorithm>
#include <stdexcept>

#include "numerics/solver_steps.hpp"
#include "util/build_variant.hpp"

namespace numerics {

namespace {

// The regions of the workspace for n knots and m points, in storage order; Value is const
// for a workspace that is only read.
template <class Value>
struct RegionsOf {
    std::span<Value> matrix;   // weighted matrix, then the reflection vectors
    std::span<Value> lower;    // stabiliser diagonal, then the sub-diagonal of B^T B
    std::span<Value> upper;    // stabiliser off-diagonal, then the super-diagonal of B^T B
    std::span<Value> g;        // diagonal of the stabiliser factor S
    std::span<Value> h;        // super-diagonal of S
    std::span<Value> d;        // diagonal of B
    std::span<Value> e;        // super-diagonal of B
    std::span<Value> rhs;      // B^T y
    std::span<Value> y;        // transformed data Q^T u
    std::span<Value> t;        // diagonal of B^T B
    std::span<Value> scratch;  // m values; the shifted diagonal in its first n
    std::span<Value> coef_p;   // elimination coefficients of the tridiagonal solve
    std::span<Value> coef_q;

    // Regions are cut in this order from one buffer of n * m + 10 n + 2 m values, exactly
    // solver_workspace_length(n, m); adding or resizing a region must change both.
    RegionsOf(std::span<Value> values, std::size_t n, std::size_t m) {
        std::size_t next = 0;
        const auto take = [&](std::size_t length) {
            const std::span<Value> region = values.subspan(next, length);
            next += length;
            return region;
        };
        matrix = take(n * m);
        lower = take(n);
        upper = take(n);
        g = take(n);
        h = take(n);
        d = take(n);
        e = take(n);
        rhs = take(n);
        y = take(m);
        t = take(n);
        scratch = take(m);
        coef_p = take(n);
        coef_q = take(n);
    }
};
using Regions = RegionsOf<double>;

// The sum of y(k)^2 over the rows beyond the knots.
double unfittable_sum(std::span<const double> y, std::size_t n) {
    const std::span<const double> tail = y.subspan(n);
    // With the build's overflow guards on, the sum goes through pticr6; otherwise squares are
    // added directly.
    if (util::build_variant().solver_overflow_guards) return pticr6(tail, tail);
    double sum = 0.0;
    for (const double value : tail) sum += value * value;
    return sum;
}

}  // namespace

std::size_t solver_workspace_length(int n, int m) {
    if (n < 0 || m < 0) throw std::invalid_argument("solver workspace: negative counts");
    const auto knots = static_cast<std::size_t>(n);
    const auto points = static_cast<std::size_t>(m);
    // Example n = 20, m = 100: 20 * 110 + 200 = 2400 values.
    return knots * (points + 10) + 2 * points;
}

std::string_view solver_status_text(SolverStatus status) {
    switch (status) {
        case SolverStatus::solved:
            return "";
        case SolverStatus::more_knots_than_points:
            return "more knots to solve for than data points";
        case SolverStatus::workspace_too_short:
            return "solver workspace too short for the problem";
        case SolverStatus::not_factorised:
            return "no reduced problem of this size: a full solver call must come first";
    }
    return "unknown solver status";
}

SolverStatus ptimr(std::span<const double> u, const SolverBounds& bounds, int n, int m,
                   std::span<double> p, SolverResult& result, double alpha,
                   SolverWorkspace& workspace, SolverMode mode, double q,
                   const EndConditions& zero) {
    if (n < 2) throw std::invalid_argument("ptimr: needs at least two knots");
    if (n > m) return SolverStatus::more_knots_than_points;
    if (workspace.size() < solver_workspace_length(n, m)) return SolverStatus::workspace_too_short;
    // Every mode but full reuses the factorisation, which must be for exactly this n and m.
    if (mode != SolverMode::full && !workspace.factorised(n, m)) {
        return SolverStatus::not_factorised;
    }
    // new_alpha reuses the transformed data, right side and unfittable sum of the last call that
    // took data, and does not read u.
    const bool new_data = mode != SolverMode::new_alpha;
    const auto knots = static_cast<std::size_t>(n);
    const auto points = static_cast<std::size_t>(m);
    if (p.size() < knots || (new_data && u.size() < points)) {
        throw std::invalid_argument("ptimr: solution or data array too short");
    }

    const Regions w(workspace.values_, knots, points);
    const double hr = (bounds.r_last - bounds.r_first) / (n - 1);
    const double hs = (bounds.s_last - bounds.s_first) / (m - 1);

    if (mode == SolverMode::full) {
        // The recorded size stays 0 while the steps overwrite the workspace and is set to n, m
        // only after the last one.
        workspace.knots_ = 0;
        workspace.points_ = 0;
        // The stabiliser weight is q / hr^2 capped at 1e6: q = 1 with hr = 0.0005 gives 4e6, cut
        // to 1e6.
        const double c = std::min(1e6, q / (hr * hr));
        // Stabiliser bands, their factor S in g and h, the weighted matrix, its reduction to d and
        // e, then B^T B into lower, upper and t; each step reads the one before.
        ptimrc(w.lower, w.upper, n, c, zero);
        ptimrs(w.lower, w.upper, w.g, w.h, n);
        ptimrd(w.g, w.h, w.matrix, n, m);
        ptimr0(w.matrix, w.d, w.e, w.scratch, n, m);
        ptimrp(w.d, w.e, w.lower, w.upper, w.t, n);
        // The right reflections go to their own buffer, which ptimr_block and ptimr_alphas pass to
        // ptimrk_block.
        workspace.right_reflections_.resize(right_reflections_length(n));
        right_reflections(w.matrix, n, m, workspace.right_reflections_);
        workspace.knots_ = n;
        workspace.points_ = m;
    }
    if (new_data) {
        ptimrq(u, w.matrix, w.y, n, m);
        ptimrr(w.rhs, w.y, w.d, w.e, n);
        // Stored so that new_alpha calls and ptimr_alphas can form mu2 without the data.
        workspace.unfittable_sum_ = unfittable_sum(w.y, knots);
    }

    const double mu2 = hs * workspace.unfittable_sum_;
    // Example: hr = 1, hs = 0.01 and alpha = 0.02 add 2 to each diagonal entry of B^T B.
    const double shift = alpha * hr / hs;
    for (std::size_t k = 0; k < knots; ++k) w.scratch[k] = w.t[k] + shift;
    // scratch holds the shifted diagonal only for this solve; ptimrk then reuses it, so the order
    // matters.
    ptimrn(w.lower, w.upper, w.scratch, w.rhs, w.coef_p, w.coef_q, p, n);
    result.discrepancy = ptimra(mu2, p, n, hs, w.d, w.e, w.y) - mu2;
    result.mu2 = mu2;
    ptimrk(p, w.g, w.h, w.matrix, n, m, p, w.scratch);
    return SolverStatus::solved;
}

// Solves count data vectors for one alpha against a stored factorisation, only reading the
// workspace, so it gives neither discrepancy nor mu2.
SolverStatus ptimr_block(std::span<const double> u, const SolverBounds& bounds, int n, int m, int count,
                         std::span<double> p, double alpha, const SolverWorkspace& workspace) {
    if (n < 2) throw std::invalid_argument("ptimr_block: needs at least two knots");
    if (count < 1) throw std::invalid_argument("ptimr_block: needs at least one data vector");
    if (n > m) return SolverStatus::more_knots_than_points;
    if (workspace.size() < solver_workspace_length(n, m)) return SolverStatus::workspace_too_short;
    if (!workspace.factorised(n, m)) return SolverStatus::not_factorised;
    const auto knots = static_cast<std::size_t>(n);
    const auto points = static_cast<std::size_t>(m);
    const auto vectors = static_cast<std::size_t>(count);
    if (p.size() < knots * vectors || u.size() < points * vectors) {
        throw std::invalid_argument("ptimr_block: solution or data array too short");
    }

    const RegionsOf<const double> w(std::span<const double>(workspace.values_), knots, points);
    const double hr = (bounds.r_last - bounds.r_first) / (n - 1);
    const double hs = (bounds.s_last - bounds.s_first) / (m - 1);

    // The transformed data and the right sides B^T y, as ptimrq and ptimrr give them.
    std::vector<double> y(points * vectors);
    ptimrq_block(u, w.matrix, y, n, m, count);
    std::vector<double> rhs(knots * vectors);
    // B^T y for upper bidiagonal B: row k is d[k] y[k] plus e[k-1] y[k-1], row 0 the first term
    // only.
    for (std::size_t c = 0; c < vectors; ++c) rhs[c] = w.d[0] * y[c];
    for (std::size_t k = 1; k < knots; ++k) {
        for (std::size_t c = 0; c < vectors; ++c) {
            rhs[k * vectors + c] = w.e[k - 1] * y[(k - 1) * vectors + c] + w.d[k] * y[k * vectors + c];
        }
    }

    // The tridiagonal solve of ptimrn: its pivots and P coefficients depend on the bands only,
    // its Q coefficients and solution on each right side.
    const double shift = alpha * hr / hs;
    std::vector<double> shifted(knots), pivot(knots), coef_p(knots);
    for (std::size_t k = 0; k < knots; ++k) shifted[k] = w.t[k] + shift;
    coef_p[0] = 0.0;
    for (std::size_t k = 0; k + 1 < knots; ++k) {
        // Elimination for rows lower[k] x[k-1] + shifted[k] x[k] + upper[k] x[k+1] = rhs[k],
        // keeping x[k] = coef_p[k+1] x[k+1] + coef_q[k+1]; zero coef_p[0] and coef_q[0] drop the
        // row-0 lower term.
        pivot[k] = -(shifted[k] + w.lower[k] * coef_p[k]);
        coef_p[k + 1] = w.upper[k] / pivot[k];
    }
    std::vector<double> coef_q(knots * vectors, 0.0);
    for (std::size_t k = 0; k + 1 < knots; ++k) {
        for (std::size_t c = 0; c < vectors; ++c) {
            coef_q[(k + 1) * vectors + c] =
                (w.lower[k] * coef_q[k * vectors + c] - rhs[k * vectors + c]) / pivot[k];
        }
    }
    const std::size_t last = knots - 1;
    // The last row has no super-diagonal, so its value follows from its pivot; back substitution
    // then runs down to 0.
    const double last_pivot = -shifted[last] - w.lower[last] * coef_p[last];
    for (std::size_t c = 0; c < vectors; ++c) {
        p[last * vectors + c] = (w.lower[last] * coef_q[last * vectors + c] - rhs[last * vectors + c]) / last_pivot;
    }
    for (std::size_t k = last; k-- > 0;) {
        for (std::size_t c = 0; c < vectors; ++c) {
            p[k * vectors + c] = coef_p[k + 1] * p[(k + 1) * vectors + c] + coef_q[(k + 1) * vectors + c];
        }
    }
    ptimrk_block(p, w.g, w.h, workspace.right_reflections_, n, p, count);
    return SolverStatus::solved;
}

// Solves the stored problem for several alphas, reading the right side, transformed data and
// unfittable sum ptimr last stored with data; results[c] belongs to alphas[c].
SolverStatus ptimr_alphas(const SolverBounds& bounds, int n, int m, std::span<const double> alphas,
                          std::span<double> p, std::span<SolverResult> results, const SolverWorkspace& workspace) {
    if (n < 2) throw std::invalid_argument("ptimr_alphas: needs at least two knots");
    if (alphas.empty()) throw std::invalid_argument("ptimr_alphas: needs at least one alpha");
    if (n > m) return SolverStatus::more_knots_than_points;
    if (workspace.size() < solver_workspace_length(n, m)) return SolverStatus::workspace_too_short;
    if (!workspace.factorised(n, m)) return SolverStatus::not_factorised;
    const auto knots = static_cast<std::size_t>(n);
    const auto points = static_cast<std::size_t>(m);
    const std::size_t count = alphas.size();
    if (p.size() < knots * count || results.size() < count) {
        throw std::invalid_argument("ptimr_alphas: solution or result array too short");
    }

    const RegionsOf<const double> w(std::span<const double>(workspace.values_), knots, points);
    const double hr = (bounds.r_last - bounds.r_first) / (n - 1);
    const double hs = (bounds.s_last - bounds.s_first) / (m - 1);
    const double mu2 = hs * workspace.unfittable_sum_;
    // The tridiagonal solve and the misfit of each alpha as ptimr takes them, then the
    // back-transformation of all the solutions together.
    std::vector<double> shifted(knots), coef_p(knots), coef_q(knots), x(knots);
    for (std::size_t c = 0; c < count; ++c) {
        const double shift = alphas[c] * hr / hs;
        for (std::size_t k = 0; k < knots; ++k) shifted[k] = w.t[k] + shift;
        ptimrn(w.lower, w.upper, shifted, w.rhs, coef_p, coef_q, x, n);
        results[c].discrepancy = ptimra(mu2, x, n, hs, w.d, w.e, w.y) - mu2;
        results[c].mu2 = mu2;
        // Column c of p holds alpha c, interleaved as in ptimr_block, so one ptimrk_block call
        // back-transforms them all.
        for (std::size_t k = 0; k < knots; ++k) p[k * count + c] = x[k];
    }
    ptimrk_block(p, w.g, w.h, workspace.right_reflections_, n, p, static_cast<int>(count));
    return SolverStatus::solved;
}

}  // namespace numerics
