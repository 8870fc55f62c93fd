#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "numerics/design_matrix.hpp"

// The regularised solver: for a regularisation parameter alpha > 0, the values p on n
// equally spaced knots that minimise
//     hs |A p - u|^2 + alpha hr p^T C p,
// with A the weighted design matrix (m rows, n columns; see weighting.hpp), u the weighted
// data, hs and hr the steps of the s and r grids and C the stabiliser
//     p^T C p = sum p(k)^2 + c sum (p(k+1) - p(k))^2  [+ c p(0)^2 when p(rmin) = 0 is imposed]
//                                                      [+ c p(n-1)^2 when p(rmax) = 0 is],
// c = min(1e6, q / hr^2). A full call reduces the problem once, in the caller's workspace;
// a new alpha then costs a tridiagonal solve and a back-transformation, new data a data
// transform more (solver_steps.hpp has the steps).

namespace numerics {

// Workspace length for n knots and m points: n (m + 10) + 2 m.
std::size_t solver_workspace_length(int n, int m);

enum class SolverMode {
    // Reduce the weighted matrix that the workspace holds, then solve.
    full = 0,
    // Another alpha for the data of the last full or new-data call.
    new_alpha = 1,
    // Another data vector for the reduced matrix.
    new_data = 3,
};

// Outcome of a solver call. Every status but `solved` means that nothing was computed and
// the solution, discrepancy and mu2 are as they were: a caller must not use them.
enum class [[nodiscard]] SolverStatus{
    solved = 0,
    more_knots_than_points = 2,
    workspace_too_short = 3,
    // A new-alpha or new-data call without a reduced problem of this shape in the workspace.
    not_factorised = 4,
};

// One line that says why a call gave no solution (empty for `solved`).
std::string_view solver_status_text(SolverStatus status);

struct SolverBounds {
    // hr = (r_last - r_first) / (n - 1).
    double r_first;
    double r_last;
    // hs = (s_last - s_first) / (m - 1).
    double s_first;
    double s_last;
};

struct SolverResult {
    // hs |B x - y(0..n-1)|^2: the weighted squared misfit hs |A p - u|^2 less mu2.
    double discrepancy;
    // hs * the squared part of the weighted data that no p can fit.
    double mu2;
};

// The solver's whole state between calls, owned by the caller and kept for the job: one
// array of solver_workspace_length(n, m) or more values. Before a full call its first n*m
// values hold the weighted design matrix by columns; afterwards it holds the reduced problem.
class SolverWorkspace {
public:
    explicit SolverWorkspace(std::size_t length) : values_(length) {}

    std::size_t size() const noexcept { return values_.size(); }

    // Makes it `length` zeros with nothing reduced in it, as a new workspace of that length,
    // in the storage it already has when that is large enough.
    void resize(std::size_t length) {
        values_.assign(length, 0.0);
        knots_ = 0;
        points_ = 0;
    }

    // The array for writing: the weighted matrix before a full call, or scratch room for
    // other work of the job. Whatever is written makes the reduced problem unusable, so the
    // next solve must be a full call.
    std::span<double> writable() noexcept {
        knots_ = 0;
        points_ = 0;
        return values_;
    }
    std::span<const double> view() const noexcept { return values_; }

    // Whether a full call reduced a problem of n knots and m points here, untouched since.
    bool factorised(int n, int m) const noexcept { return n > 0 && knots_ == n && points_ == m; }

private:
    friend SolverStatus ptimr_alphas(const SolverBounds& bounds, int n, int m, std::span<const double> alphas,
                                     std::span<double> p, std::span<SolverResult> results,
                                     const SolverWorkspace& workspace);
    friend SolverStatus ptimr_block(std::span<const double> u, const SolverBounds& bounds, int n, int m,
                                    int count, std::span<double> p, double alpha,
                                    const SolverWorkspace& workspace);
    friend SolverStatus ptimr(std::span<const double> u, const SolverBounds& bounds, int n, int m,
                              std::span<double> p, SolverResult& result, double alpha,
                              SolverWorkspace& workspace, SolverMode mode, double q,
                              const EndConditions& zero);

    std::vector<double> values_;
    int knots_ = 0;
    int points_ = 0;
    // The sum of the squares of the transformed data beyond the knots, taken with the data
    // (it depends on nothing else): every new-ALPHA call reuses it.
    double unfittable_sum_ = 0.0;
    // The right reflection vectors of the reduced problem, packed for the block
    // back-transformations (right_reflections); taken by every full call.
    std::vector<double> right_reflections_;
};

// Solves at alpha into p (n values) and result. u (m values, weighted like the matrix) is
// read by full and new-data calls; q and zero only by full calls. n < 2, or p or u too
// short, throw std::invalid_argument; the failures that a run can meet are statuses.
SolverStatus ptimr(std::span<const double> u, const SolverBounds& bounds, int n, int m,
                   std::span<double> p, SolverResult& result, double alpha,
                   SolverWorkspace& workspace, SolverMode mode, double q,
                   const EndConditions& zero);

// Solves `count` data vectors at alpha on the problem that the last full call reduced, as many
// new-data calls would, each vector getting exactly the solution such a call gives it. The
// vectors are interleaved: point k of vector c at u[k * count + c] (m * count values), knot k
// of its solution at p[k * count + c] (n * count values). The workspace is only read: its own
// data vector stays that of the last single call. n < 2, count < 1, or p or u too short, throw
// std::invalid_argument; the other failures are ptimr's statuses.
SolverStatus ptimr_block(std::span<const double> u, const SolverBounds& bounds, int n, int m, int count,
                         std::span<double> p, double alpha, const SolverWorkspace& workspace);

// Solves the data of the last full or new-data call at several values of alpha at once, as
// that many new-ALPHA calls would, each solution exactly the one such a call gives: solution c
// interleaved in p (knot k at p[k * alphas.size() + c]), its discrepancy and mu2 in results[c].
// The workspace is only read. n < 2, no alpha, or p or results too short, throw
// std::invalid_argument; the other failures are ptimr's statuses.
SolverStatus ptimr_alphas(const SolverBounds& bounds, int n, int m, std::span<const double> alphas,
                          std::span<double> p, std::span<SolverResult> results, const SolverWorkspace& workspace);

}  // namespace numerics
