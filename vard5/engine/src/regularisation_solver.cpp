#include "regularisation_solver.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "numerics/design_matrix.hpp"
#include "numerics/solver_steps.hpp"

namespace vard5 {

namespace {

// Beyond this the difference term would swamp the stabiliser's unit part and its factor
// would lose the precision the reduction needs.
constexpr double largest_difference_weight = 1e6;

// The weight c of the first differences in S = I + c D^T D for the weight of the problem
// object and the r step.
double difference_weight(double weight, double step_r) {
    const double c = weight / (step_r * step_r);
    if (std::isnan(c) || c > largest_difference_weight) return largest_difference_weight;
    return c;
}

}  // namespace

bool regularisation_solver::factorise(matrix& a, bool fixed_start, bool fixed_end,
                                      std::span<const double> r, std::span<const double> s,
                                      double weight) {
    assert(!factorised() && "a solver factorises one matrix in its life");
    const auto columns = static_cast<int>(a.cols());
    const auto rows = static_cast<int>(a.rows());
    // The steps divide by n - 1 and N - 1, and the reduction to bidiagonal form needs at least
    // as many rows as columns.
    if (columns < 2 || rows < columns) return false;
    const auto n = static_cast<std::size_t>(columns);
    const auto points = static_cast<std::size_t>(rows);
    if (r.size() != n + fixed_start + fixed_end || s.size() != points) return false;

    fixed_start_ = fixed_start ? 1 : 0;
    fixed_end_ = fixed_end ? 1 : 0;
    // The numerator runs to the last grid point also when p(rmax) is imposed, while n counts
    // only the free points: then step_r is a little longer than the grid step.
    step_r_ = (r.back() - r[static_cast<std::size_t>(fixed_start_)]) / (columns - 1);
    step_s_ = (s.back() - s.front()) / (rows - 1);
    step_ratio_ = step_r_ / step_s_;

    for (std::vector<double>* band : {&t_lower_, &t_upper_, &chol_diagonal_, &chol_lower_,
                                      &bidiag_diagonal_, &bidiag_upper_, &rhs_, &t_diagonal_,
                                      &elimination_p_, &elimination_q_}) {
        band->assign(n, 0.0);
    }
    transformed_data_.assign(points, 0.0);
    shifted_diagonal_.assign(points, 0.0);

    // The numerics steps write the stabiliser's factor as S upper bidiagonal with C = S^T S;
    // its diagonal and super-diagonal are those of L = S^T, lower bidiagonal with C = L L^T.
    const numerics::EndConditions ends{fixed_start_ == 1 ? 2 : 1, fixed_end_ == 1 ? 2 : 1};
    numerics::ptimrc(t_lower_, t_upper_, columns, difference_weight(weight, step_r_), ends);
    numerics::ptimrs(t_lower_, t_upper_, chol_diagonal_, chol_lower_, columns);
    const std::span<double> reduced = column_major(a);
    numerics::ptimrd(chol_diagonal_, chol_lower_, reduced, columns, rows);
    numerics::ptimr0(reduced, bidiag_diagonal_, bidiag_upper_, shifted_diagonal_, columns, rows);
    numerics::ptimrp(bidiag_diagonal_, bidiag_upper_, t_lower_, t_upper_, t_diagonal_, columns);
    return true;
}

void regularisation_solver::load_data(const matrix& a, std::span<const double> y, double) {
    assert(factorised() && y.size() == transformed_data_.size());
    const auto n = static_cast<int>(bidiag_diagonal_.size());
    const auto rows = static_cast<int>(transformed_data_.size());
    numerics::ptimrq(y, column_major(a), transformed_data_, n, rows);
    numerics::ptimrr(rhs_, transformed_data_, bidiag_diagonal_, bidiag_upper_, n);
}

regularisation_solver::discrepancy regularisation_solver::solve(const matrix& a, double alpha,
                                                                std::span<double> p) {
    const std::size_t n = bidiag_diagonal_.size();
    assert(factorised() && p.size() == n + static_cast<std::size_t>(fixed_start_ + fixed_end_));
    const auto columns = static_cast<int>(n);
    const auto rows = static_cast<int>(transformed_data_.size());

    std::fill(p.begin(), p.end(), 0.0);
    const std::span<double> x = p.subspan(static_cast<std::size_t>(fixed_start_), n);

    discrepancy result;
    double unfittable = 0.0;
    for (std::size_t k = n; k < transformed_data_.size(); ++k) {
        unfittable += transformed_data_[k] * transformed_data_[k];
    }
    result.constant_part = step_s_ * unfittable;

    const double shift = alpha * step_ratio_;
    for (std::size_t k = 0; k < n; ++k) shifted_diagonal_[k] = t_diagonal_[k] + shift;
    numerics::ptimrn(t_lower_, t_upper_, shifted_diagonal_, rhs_, elimination_p_, elimination_q_,
                     x, columns);
    const double total = numerics::ptimra(result.constant_part, x, columns, step_s_,
                                          bidiag_diagonal_, bidiag_upper_, transformed_data_);
    result.variable_part = total - result.constant_part;
    numerics::ptimrk(x, chol_diagonal_, chol_lower_, column_major(a), columns, rows, x,
                     shifted_diagonal_);
    return result;
}

void regularisation_solver::apply(const matrix& a, std::span<const double> p,
                                  std::span<double> y) const {
    assert(p.size() == static_cast<std::size_t>(a.cols() + fixed_start_ + fixed_end_) &&
           y.size() == static_cast<std::size_t>(a.rows()));
    const Eigen::Map<const Eigen::VectorXd> free(p.data() + fixed_start_, a.cols());
    Eigen::Map<Eigen::VectorXd>(y.data(), a.rows()).noalias() = a * free;
}

}  // namespace vard5
