#pragma once

#include <span>
#include <vector>

#include "vard5/matrix.hpp"

// The Tikhonov-regularised distribution for any number of alphas after one factorisation of
// the weighted kernel matrix A (N rows, one per merged point; n columns, one per free r
// point). For a given alpha, solve gives the free values p_f that minimise
//     |A p_f - y|^2 + alpha (step_r / step_s) p_f^T S p_f,
// with S = I + c D^T D, D the differences of consecutive values of p over the whole grid
// (the fixed zero ends included). factorise runs once per solver (O(N n^2)); load_data once
// per data vector (O(N n)); solve once per alpha (O(N + n^2) at most).

namespace vard5 {

class regularisation_solver {
public:
    // Reduces a (overwritten by its reduced form) for the end conditions, the full r grid,
    // the merged s grid and the weight min(1000 r(nr)^2, 1e10). Returns false, leaving the
    // solver unfactorised and a untouched, when a has fewer rows than columns or fewer than
    // two columns, or when r and s do not have one point per column (plus the fixed ends) and
    // per row. A solver factorises once in its life.
    [[nodiscard]] bool factorise(matrix& a, bool fixed_start, bool fixed_end,
                                 std::span<const double> r, std::span<const double> s,
                                 double weight);

    // Loads the weighted data vector y (one value per row of a, the reduced matrix). alpha
    // has no effect on the result; it is kept for the callers' symmetry with solve.
    void load_data(const matrix& a, std::span<const double> y, double alpha);

    struct discrepancy {
        double constant_part = 0.0;  // the part of the data that no solution can fit
        double variable_part = 0.0;  // the part that depends on alpha
    };
    // The solution at alpha for the last loaded data, written to p (nr values, 0 at the fixed
    // ends). step_s |A p_f - y|^2 = constant_part + variable_part.
    discrepancy solve(const matrix& a, double alpha, std::span<double> p);

    // y = a p(fixed_start .. nr - fixed_end - 1): a is an unreduced matrix of n columns.
    void apply(const matrix& a, std::span<const double> p, std::span<double> y) const;

    bool factorised() const { return !bidiag_diagonal_.empty(); }

private:
    // t_lower_ and t_upper_ hold the stabiliser S during factorise and the outer bands of
    // T = B^T B after it; chol_* are the bands of L, S = L L^T; bidiag_* those of B, where
    // a L^-T = U B V^T; rhs_ = B^T z and transformed_data_ = z = U^T y; t_diagonal_ the
    // diagonal of T; shifted_diagonal_ (one value per row) the diagonal of T + alpha
    // step_ratio during solve and the steps' work space otherwise; elimination_* the
    // coefficients of the tridiagonal solve.
    std::vector<double> t_lower_, t_upper_, chol_diagonal_, chol_lower_, bidiag_diagonal_,
        bidiag_upper_, rhs_, transformed_data_, t_diagonal_, shifted_diagonal_, elimination_p_,
        elimination_q_;
    double step_r_ = 0.0, step_s_ = 0.0, step_ratio_ = 0.0;
    int fixed_start_ = 0, fixed_end_ = 0;
};

}  // namespace vard5
