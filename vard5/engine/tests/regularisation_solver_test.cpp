// The regularisation solver against a dense reference: the same Tikhonov problem written
// out as one stacked least-squares system and solved by a QR decomposition in extended
// precision, its stabiliser built from the first differences over the whole grid.

#include "regularisation_solver.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vard5 {
namespace {

using long_matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using long_vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// a holds only the free columns, while r keeps the whole grid, fixed ends included. For example nr
// = 12 with both ends fixed gives 10 columns.
struct problem {
    matrix a;               // N x n, unreduced
    std::vector<double> y;  // N values
    std::vector<double> r;  // nr = n + fixed ends
    std::vector<double> s;  // N values
    bool fixed_start = false;
    bool fixed_end = false;

    int free_points() const { return static_cast<int>(a.cols()); }
    int nr() const { return static_cast<int>(r.size()); }
};

// A random matrix and data vector on the grids r(k) = r_step k and s(i) = 0.01 + s_step i.
problem random_problem(int rows, int nr, bool fixed_start, bool fixed_end, double r_step,
                       double s_step, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    problem pr;
    pr.fixed_start = fixed_start;
    pr.fixed_end = fixed_end;
    const int columns = nr - int{fixed_start} - int{fixed_end};
    pr.a.resize(rows, columns);
    // The matrix is filled column by column, so one seed always gives the same matrix.
    for (Eigen::Index j = 0; j < pr.a.cols(); ++j) {
        for (Eigen::Index i = 0; i < pr.a.rows(); ++i) pr.a(i, j) = value(generator);
    }
    for (int i = 0; i < rows; ++i) pr.y.push_back(value(generator));
    for (int k = 0; k < nr; ++k) pr.r.push_back(r_step * k);
    // The s grid starts at 0.01 rather than 0 and has one point per row of a.
    for (int i = 0; i < rows; ++i) pr.s.push_back(0.01 + s_step * i);
    return pr;
}

// The differences of consecutive values of p over the whole grid, as a matrix acting on the
// free values: the zero ends contribute nothing but still make a difference with their
// neighbour.
long_matrix differences(const problem& pr) {
    // For example nr = 4 with both ends fixed gives two free values and three rows. Row 0 is +1 on
    // free 0 (its left neighbour is the fixed zero), row 1 is -1, +1, and row 2 is -1 on free 1
    // (its right neighbour is fixed).
    const int first_free = pr.fixed_start ? 1 : 0;
    long_matrix d = long_matrix::Zero(pr.nr() - 1, pr.free_points());
    for (int k = 0; k + 1 < pr.nr(); ++k) {
        const int left = k - first_free;
        const int right = k + 1 - first_free;
        if (left >= 0 && left < pr.free_points()) d(k, left) = -1;
        if (right >= 0 && right < pr.free_points()) d(k, right) = 1;
    }
    return d;
}

// The minimiser of |A p - y|^2 + w (|p|^2 + c |D p|^2), w = alpha step_r / step_s: the least-
// squares solution of A p = y stacked on sqrt(w) p = 0 and sqrt(w c) D p = 0.
std::vector<double> reference_solution(const problem& pr, double alpha, double step_r, double c) {
    // This takes the s grid as evenly spaced: 40 points from 0.01 at step 0.01 give step_s = 0.01.
    const double step_s = (pr.s.back() - pr.s.front()) / (static_cast<double>(pr.s.size()) - 1);
    const long double w = static_cast<long double>(alpha) * step_r / step_s;
    const long_matrix d = differences(pr);
    const Eigen::Index rows = pr.a.rows();
    const Eigen::Index n = pr.a.cols();
    // A rows, then n identity rows for |p|², then nr - 1 difference rows. Only the A rows have
    // non-zero right-hand sides.
    long_matrix stacked = long_matrix::Zero(rows + n + d.rows(), n);
    stacked.topRows(rows) = pr.a.cast<long double>();
    stacked.middleRows(rows, n) = std::sqrt(w) * long_matrix::Identity(n, n);
    stacked.bottomRows(d.rows()) = std::sqrt(w * c) * d;
    long_vector rhs = long_vector::Zero(stacked.rows());
    for (Eigen::Index i = 0; i < rows; ++i) rhs(i) = pr.y[static_cast<std::size_t>(i)];
    // The Householder QR runs in long double, so the reference is more exact than the
    // double-precision solver it checks.
    const long_vector p = stacked.householderQr().solve(rhs);
    return {p.data(), p.data() + p.size()};
}

// p^T S p = |p|^2 + c |D p|^2 of the free values.
double smoothness_term(const problem& pr, const std::vector<double>& free, double c) {
    Eigen::VectorXd p = Eigen::Map<const Eigen::VectorXd>(free.data(), static_cast<Eigen::Index>(free.size()));
    const Eigen::VectorXd dp = differences(pr).cast<double>() * p;
    return p.squaredNorm() + c * dp.squaredNorm();
}

std::vector<double> free_values(const problem& pr, const std::vector<double>& p) {
    // Skips the fixed zero at rmin, if there is one, and keeps the n free values.
    const auto first = p.begin() + (pr.fixed_start ? 1 : 0);
    return {first, first + pr.free_points()};
}

double relative_difference(const std::vector<double>& x, const std::vector<double>& reference) {
    double difference = 0.0;
    double size = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        difference += (x[k] - reference[k]) * (x[k] - reference[k]);
        size += reference[k] * reference[k];
    }
    // This is the Euclidean norm of the difference divided by the norm of the reference.
    return std::sqrt(difference / size);
}

struct run_result {
    std::vector<double> p;  // nr values
    regularisation_solver::discrepancy parts;
};

// Factorises a copy of the problem's matrix, loads y and solves at alpha.
run_result factorise_and_solve(const problem& pr, double weight, double alpha) {
    regularisation_solver solver;
    // The solver is given a copy, and solves on that reduced copy, so pr.a stays as drawn for the
    // reference and for apply.
    matrix reduced = pr.a;
    EXPECT_TRUE(solver.factorise(reduced, pr.fixed_start, pr.fixed_end, pr.r, pr.s, weight));
    solver.load_data(reduced, pr.y, alpha);
    // p starts at -1 everywhere, so an entry that solve leaves unwritten would show. The tests
    // check that fixed ends come back as 0.
    run_result result{std::vector<double>(pr.r.size(), -1.0), {}};
    result.parts = solver.solve(reduced, alpha, result.p);
    return result;
}

// ---------------------------------------------------------------------------------------
// Random problems

struct random_case {
    const char* name;
    int rows;
    int nr;
    bool fixed_start;
    bool fixed_end;
    double weight;
    double alpha;
    double c;       // weight / step_r^2, capped at 1e6
    unsigned seed;
};

TEST(RegularisationSolver, MatchesTheDenseReferenceOnRandomProblems) {
    // r step 0.5 and s step 0.01: step_r = 0.5 with the rmax end free; with p(rmax) imposed
    // the free points stretch over the whole grid: (nr - 1 - first free) 0.5 / (n - 1).
    const random_case cases[] = {
        {"both ends free", 40, 12, false, false, 2.0, 0.1, 8.0, 1},
        {"rmin fixed", 40, 12, true, false, 2.0, 0.1, 8.0, 2},
        {"rmax fixed", 40, 12, false, true, 2.0, 0.1, 2.0 / std::pow(5.5 / 10, 2), 3},
        {"both fixed", 40, 12, true, true, 2.0, 0.1, 2.0 / std::pow(5.0 / 9, 2), 4},
        {"small alpha", 60, 21, true, false, 0.25, 1e-4, 1.0, 5},
        {"large alpha", 60, 21, true, false, 0.25, 1e3, 1.0, 6},
        {"difference weight capped", 50, 16, true, true, 1e10, 0.01, 1e6, 7},
        {"square matrix", 15, 17, true, true, 0.5, 0.3, 0.5 / std::pow(7.5 / 14, 2), 8},
        {"two free points", 5, 4, true, true, 0.1, 0.01, 0.1, 9},
        {"no difference weight", 30, 10, false, false, 0.0, 0.2, 0.0, 10},
    };
    double largest = 0.0;
    for (const random_case& c : cases) {
        SCOPED_TRACE(c.name);
        const problem pr = random_problem(c.rows, c.nr, c.fixed_start, c.fixed_end, 0.5, 0.01, c.seed);
        const run_result solved = factorise_and_solve(pr, c.weight, c.alpha);
        const int first_free = c.fixed_start ? 1 : 0;
        // step_r runs from the first free r to r(nr). A fixed rmax therefore stretches the step,
        // while a fixed rmin does not change it on this even grid.
        const double step_r = (pr.r.back() - pr.r[first_free]) / (pr.free_points() - 1);
        const std::vector<double> reference = reference_solution(pr, c.alpha, step_r, c.c);
        const double error = relative_difference(free_values(pr, solved.p), reference);
        // Every case must match the reference to a relative 1e-10.
        EXPECT_LT(error, 1e-10);
        largest = std::max(largest, error);
        if (c.fixed_start) {
            EXPECT_EQ(solved.p.front(), 0.0);
        }
        if (c.fixed_end) {
            EXPECT_EQ(solved.p.back(), 0.0);
        }
    }
    // Records the largest error of all cases as a test property, so the margin below 1e-10 can be
    // read from the report.
    RecordProperty("largest_relative_error", testing::PrintToString(largest));
}

TEST(RegularisationSolver, DiscrepancyPartsAddUpToTheWeightedMisfit) {
    const problem pr = random_problem(45, 15, true, false, 0.5, 0.02, 21);
    for (const double alpha : {0.0, 1e-3, 1.0, 1e3}) {
        SCOPED_TRACE(alpha);
        const run_result solved = factorise_and_solve(pr, 3.0, alpha);
        const Eigen::Map<const Eigen::VectorXd> y(pr.y.data(), static_cast<Eigen::Index>(pr.y.size()));
        const std::vector<double> free = free_values(pr, solved.p);
        const Eigen::Map<const Eigen::VectorXd> p(free.data(), static_cast<Eigen::Index>(free.size()));
        // The discrepancy is the squared residual weighted by the s step, 0.02 here.
        const double misfit = 0.02 * (pr.a * p - y).squaredNorm();
        EXPECT_NEAR(solved.parts.constant_part + solved.parts.variable_part, misfit, 1e-12 * misfit);
        // With 45 rows and 14 free columns, part of y lies outside what A p can reach, so the
        // constant part stays positive whatever alpha is.
        EXPECT_GT(solved.parts.constant_part, 0.0);
    }
}

TEST(RegularisationSolver, DiscrepancyRisesAndSmoothnessTermFallsWithAlpha) {
    const problem pr = random_problem(50, 20, true, true, 1.0, 0.01, 31);
    const double weight = 3.0;
    // nr = 20 with both ends fixed leaves 18 free points over [1, 19], a step of 18/17.
    const double c = weight / std::pow(18.0 / 17, 2);
    double previous_discrepancy = -1.0;
    double previous_smoothness = std::numeric_limits<double>::infinity();
    // Alpha runs from 1e-5 to 1e3 in nine steps of ten. The discrepancy must rise, and the
    // smoothness term fall, strictly at each step.
    for (double alpha = 1e-5; alpha < 1e4; alpha *= 10) {
        SCOPED_TRACE(alpha);
        const run_result solved = factorise_and_solve(pr, weight, alpha);
        const double smoothness = smoothness_term(pr, free_values(pr, solved.p), c);
        EXPECT_GT(solved.parts.variable_part, previous_discrepancy);
        EXPECT_LT(smoothness, previous_smoothness);
        previous_discrepancy = solved.parts.variable_part;
        previous_smoothness = smoothness;
    }
}

// ---------------------------------------------------------------------------------------
// The stabiliser and the steps

TEST(RegularisationSolver, StepRFollowsTheFixedEnds) {
    // nr = 11 on a grid of step 1: n points from r(1 + fixed_start) to r(11).
    const struct {
        bool fixed_start;
        bool fixed_end;
        double step_r;
    } cases[] = {
        {false, false, 1.0},
        {true, false, 1.0},
        {false, true, 10.0 / 9},
        {true, true, 9.0 / 8},
    };
    // For each case the expected step runs over the free points. Both free gives 10/10, rmin fixed
    // gives 9/9, rmax fixed gives 10/9 and both fixed gives 9/8.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixed_start << c.fixed_end);
        const problem pr = random_problem(30, 11, c.fixed_start, c.fixed_end, 1.0, 0.01, 41);
        const double weight = 2.0;
        const run_result solved = factorise_and_solve(pr, weight, 0.05);
        const std::vector<double> free = free_values(pr, solved.p);
        const double c_at = weight / (c.step_r * c.step_r);
        EXPECT_LT(relative_difference(free, reference_solution(pr, 0.05, c.step_r, c_at)), 1e-10);
        // The grid step itself would give a visibly different solution where they differ.
        if (c.step_r != 1.0) {
            // Only the cases whose step differs from 1 are checked against the plain grid step.
            EXPECT_GT(relative_difference(free, reference_solution(pr, 0.05, 1.0, weight)), 1e-4);
        }
    }
}

TEST(RegularisationSolver, DifferenceWeightIsCappedAt1e6) {
    // step_r = 1: weight 1e10 would make c = 1e10; infinite and undefined weights take the
    // cap too.
    const problem pr = random_problem(40, 15, true, false, 1.0, 0.01, 51);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> capped = reference_solution(pr, 1e-3, 1.0, 1e6);
    // 1e6 + 1, just above the cap, gives the capped solution, and so do an infinite weight and a
    // NaN weight.
    for (const double weight : {1e10, 1e6 + 1, std::numeric_limits<double>::infinity(), nan}) {
        SCOPED_TRACE(weight);
        const run_result solved = factorise_and_solve(pr, weight, 1e-3);
        EXPECT_LT(relative_difference(free_values(pr, solved.p), capped), 1e-10);
    }
    const run_result below = factorise_and_solve(pr, 1e5, 1e-3);
    EXPECT_LT(relative_difference(free_values(pr, below.p), reference_solution(pr, 1e-3, 1.0, 1e5)), 1e-10);
    // 1e5, below the cap, is used as given and gives a solution distinguishably different from the
    // capped one.
    EXPECT_GT(relative_difference(free_values(pr, below.p), capped), 1e-4);
}

TEST(RegularisationSolver, AlphaZeroGivesTheLeastSquaresSolution) {
    const problem pr = random_problem(40, 12, false, false, 0.5, 0.01, 61);
    const run_result solved = factorise_and_solve(pr, 1.0, 0.0);
    const Eigen::Map<const Eigen::VectorXd> y(pr.y.data(), static_cast<Eigen::Index>(pr.y.size()));
    // With alpha = 0 no stabiliser is left, so the solver must agree with a pivoted QR
    // least-squares solution.
    const Eigen::VectorXd least_squares = pr.a.colPivHouseholderQr().solve(y);
    const std::vector<double> expected(least_squares.data(), least_squares.data() + least_squares.size());
    EXPECT_LT(relative_difference(free_values(pr, solved.p), expected), 1e-10);
    // At the least-squares minimum only the unreachable part of the misfit remains, so the
    // variable part vanishes relative to the constant part.
    EXPECT_NEAR(solved.parts.variable_part, 0.0, 1e-12 * solved.parts.constant_part);
}

TEST(RegularisationSolver, SquareMatrixLeavesNoConstantPart) {
    const problem pr = random_problem(12, 14, true, true, 0.5, 0.01, 71);
    // nr = 14 with both ends fixed leaves 12 columns against 12 rows.
    ASSERT_EQ(pr.a.rows(), pr.a.cols());
    const run_result solved = factorise_and_solve(pr, 1.0, 0.1);
    // A square A can fit any y, so no residual is out of reach and the constant part is exactly 0.
    EXPECT_EQ(solved.parts.constant_part, 0.0);
    EXPECT_GT(solved.parts.variable_part, 0.0);
}

TEST(RegularisationSolver, ReloadingTheDataGivesTheSameSolution) {
    const problem pr = random_problem(35, 13, true, false, 0.5, 0.01, 81);
    std::vector<double> other = pr.y;
    for (double& value : other) value = 2 * value + 1;
    regularisation_solver solver;
    matrix reduced = pr.a;
    ASSERT_TRUE(solver.factorise(reduced, pr.fixed_start, pr.fixed_end, pr.r, pr.s, 4.0));
    std::vector<double> first(pr.r.size());
    std::vector<double> between(pr.r.size());
    std::vector<double> again(pr.r.size());
    solver.load_data(reduced, pr.y, 0.3);
    const auto parts_first = solver.solve(reduced, 0.3, first);
    // Loading other data and solving at two alphas in between must not change the factorisation.
    solver.load_data(reduced, other, 0.3);
    (void)solver.solve(reduced, 0.3, between);
    (void)solver.solve(reduced, 7.0, between);
    solver.load_data(reduced, pr.y, 5.0);  // the alpha of load_data does not matter
    const auto parts_again = solver.solve(reduced, 0.3, again);
    // Reloading the first data must give results equal bit for bit to the first solve.
    EXPECT_EQ(again, first);
    EXPECT_EQ(parts_again.constant_part, parts_first.constant_part);
    EXPECT_EQ(parts_again.variable_part, parts_first.variable_part);
    EXPECT_NE(between, first);
}

TEST(RegularisationSolver, ApplyMultipliesTheFreeValues) {
    const problem pr = random_problem(9, 7, true, true, 0.5, 0.01, 91);
    regularisation_solver solver;
    matrix reduced = pr.a;
    ASSERT_TRUE(solver.factorise(reduced, true, true, pr.r, pr.s, 1.0));
    // The 99s sit at the two fixed ends. apply must use only the five free values, p[1] to p[5].
    const std::vector<double> p{99.0, 1.0, -2.0, 3.0, 0.5, 4.0, 99.0};
    std::vector<double> y(9);
    solver.apply(pr.a, p, y);
    for (Eigen::Index i = 0; i < pr.a.rows(); ++i) {
        double expected = 0.0;
        for (Eigen::Index j = 0; j < pr.a.cols(); ++j) expected += pr.a(i, j) * p[static_cast<std::size_t>(j) + 1];
        EXPECT_NEAR(y[static_cast<std::size_t>(i)], expected, 1e-14);
    }
}

// ---------------------------------------------------------------------------------------
// Problems the solver refuses

TEST(RegularisationSolver, RefusesShapesItCannotReduce) {
    const struct {
        const char* name;
        int rows;
        int columns;
        int r_points;
        int s_points;
    } cases[] = {
        {"fewer rows than columns", 4, 5, 7, 4},
        {"one free point", 10, 1, 3, 10},
        {"no free point", 10, 0, 2, 10},
        {"r grid not matching the columns", 10, 5, 6, 10},
        {"s grid not matching the rows", 10, 5, 7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        matrix a = matrix::Constant(c.rows, c.columns, 0.25);
        const matrix untouched = a;
        std::vector<double> r(static_cast<std::size_t>(c.r_points));
        std::vector<double> s(static_cast<std::size_t>(c.s_points));
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<double>(k);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.01 * static_cast<double>(i + 1);
        regularisation_solver solver;
        // Every refusal must leave the solver unfactorised and the matrix as it was passed in.
        EXPECT_FALSE(solver.factorise(a, true, true, r, s, 1.0));
        EXPECT_FALSE(solver.factorised());
        EXPECT_EQ(a, untouched);
    }
}

}  // namespace
}  // namespace vard5
