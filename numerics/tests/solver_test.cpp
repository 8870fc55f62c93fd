/*
 * Checks the full regularised solver ptimr against a dense QR solve of the same problem, and
 * checks its cheap modes against fresh full calls. A Problem builds a kernel matrix and data with
 * fixed spacings. loaded_workspace copies the matrix into a workspace of solver_workspace_length,
 * and a full call reduces it there. new_alpha and new_data calls reuse that reduction, so the
 * cases here give them a prior full call with the same n and m and no workspace write since;
 * without one they return not_factorised. Failed calls leave the solution and results untouched,
 * while bad arguments throw std::invalid_argument.
 */
#include "numerics/solver.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "end_conditions_printer.hpp"
#include "numerics/weighting.hpp"
#include "test_support/case_text.hpp"

namespace numerics {
namespace {

// A weighted problem of n knots and m points: a smooth kernel with a little random texture,
// so that the reduction meets neither exact zeros nor exact symmetry.
struct Problem {
    // Number of knots, which is the number of columns of a.
    int n;
    // Number of points, which is the number of rows of a and the length of u.
    int m;
    // Column-major m by n, with element (k, j) at a[k + j * m].
    std::vector<double> a;
    std::vector<double> u;
    SolverBounds bounds{0.0, 0.0, 0.0, 0.0};

    // One generator draws the whole texture, matrix first and then data, so another seed changes
    // both.
    Problem(int knots, int points, unsigned seed = 3) : n(knots), m(points) {
        std::mt19937 generator(seed);
        std::uniform_real_distribution<double> texture(-0.05, 0.05);
        a.resize(static_cast<std::size_t>(n) * m);
        u.resize(m);
        // r runs over the knots in steps of 0.7 and s over the points in steps of 0.003, so hr()
        // is 0.7 and hs() is 0.003 for every n and m.
        bounds = {2.0, 2.0 + 0.7 * (n - 1), 0.01, 0.01 + 0.003 * (m - 1)};
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < m; ++k) {
                // x grows with both indices and reaches 3 at k = m - 1, j = n - 1.
                const double x = 3.0 * (k + 1) * (j + 1) / (static_cast<double>(m) * n);
                a[k + j * m] = std::exp(-x) * std::cos(2 * x) + texture(generator);
            }
        }
        for (int k = 0; k < m; ++k) u[k] = std::sin(0.1 * k) + 0.5 + texture(generator);
    }

    // Knot spacing; needs n > 1.
    double hr() const { return (bounds.r_last - bounds.r_first) / (n - 1); }
    // Point spacing; needs m > 1.
    double hs() const { return (bounds.s_last - bounds.s_first) / (m - 1); }
};

// c = min(1e6, q / hr^2). At hr = 0.7, q = 1 gives about 2.04, while q = 1e9 gives 2.04e9, which
// is held at 1e6.
double difference_weight(double q, double hr) { return std::min(1e6, q / (hr * hr)); }

// Rows L with p^T C p = |L p|^2, written from the stabiliser's definition.
Eigen::MatrixXd stabiliser_rows(int n, double c, const EndConditions& zero) {
    // One extra row for each end whose condition is 2.
    const int ends = (zero.izmin == 2 ? 1 : 0) + (zero.izmax == 2 ? 1 : 0);
    // Stacks n identity rows, n - 1 difference rows and then the end rows. For n > 1, L^T L has 1
    // + c at an end of kind 1, 1 + 2c at an end of kind 2 and at interior knots, and -c beside the
    // diagonal.
    Eigen::MatrixXd l = Eigen::MatrixXd::Zero(2 * n - 1 + ends, n);
    l.topRows(n).setIdentity();
    for (int k = 0; k + 1 < n; ++k) {
        // Row n + k is sqrt(c) (p[k + 1] - p[k]).
        l(n + k, k) = -std::sqrt(c);
        l(n + k, k + 1) = std::sqrt(c);
    }
    int row = 2 * n - 1;
    // The extra end rows weight p at the first or last knot by sqrt(c).
    if (zero.izmin == 2) l(row++, 0) = std::sqrt(c);
    if (zero.izmax == 2) l(row, n - 1) = std::sqrt(c);
    return l;
}

// p^T C p, the quadratic form of the stabiliser, computed as |L p|^2.
double smoothness(const std::vector<double>& p, double c, const EndConditions& zero) {
    const Eigen::Map<const Eigen::VectorXd> x(p.data(), static_cast<Eigen::Index>(p.size()));
    return (stabiliser_rows(static_cast<int>(p.size()), c, zero) * x).squaredNorm();
}

// The same minimisation by a QR solve of the stacked least-squares problem
//     [ sqrt(hs) A ; sqrt(alpha hr) L ] p = [ sqrt(hs) u ; 0 ].
Eigen::VectorXd dense_reference(const Problem& problem, double alpha, double q,
                                const EndConditions& zero) {
    const Eigen::Map<const Eigen::MatrixXd> a(problem.a.data(), problem.m, problem.n);
    const Eigen::Map<const Eigen::VectorXd> u(problem.u.data(), problem.m);
    // Uses the same capped weight c that the solver is compared against.
    const Eigen::MatrixXd l = stabiliser_rows(problem.n, difference_weight(q, problem.hr()), zero);
    Eigen::MatrixXd stacked(problem.m + l.rows(), problem.n);
    // Rows of A scaled by sqrt(hs) sit above rows of L scaled by sqrt(alpha hr). The least-squares
    // solution therefore minimises hs |A p - u|^2 + alpha hr p^T C p.
    stacked << std::sqrt(problem.hs()) * a, std::sqrt(alpha * problem.hr()) * l;
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(stacked.rows());
    rhs.head(problem.m) = std::sqrt(problem.hs()) * u;
    // Householder QR solves the tall stacked system in the least-squares sense without forming
    // normal equations.
    return stacked.householderQr().solve(rhs);
}

// hs |A p - u|^2, the data misfit weighted by the point spacing.
double weighted_misfit(const Problem& problem, const Eigen::VectorXd& p) {
    const Eigen::Map<const Eigen::MatrixXd> a(problem.a.data(), problem.m, problem.n);
    const Eigen::Map<const Eigen::VectorXd> u(problem.u.data(), problem.m);
    return problem.hs() * (a * p - u).squaredNorm();
}

// Copies the weighted matrix into a new workspace of the exact length.
SolverWorkspace loaded_workspace(const Problem& problem) {
    // Only the first n * m entries receive the matrix, column-major; the rest stay as the
    // workspace was made.
    SolverWorkspace workspace(solver_workspace_length(problem.n, problem.m));
    std::copy(problem.a.begin(), problem.a.end(), workspace.writable().begin());
    return workspace;
}

// The solution p together with ptimr's result, which holds discrepancy and mu2.
struct Solution {
    std::vector<double> p;
    SolverResult result{};
};

Solution solve(const Problem& problem, SolverWorkspace& workspace, const std::vector<double>& u,
               double alpha, SolverMode mode, double q, const EndConditions& zero) {
    // p is sized n.
    Solution solution{std::vector<double>(problem.n), {}};
    const SolverStatus status = ptimr(u, problem.bounds, problem.n, problem.m, solution.p,
                                      solution.result, alpha, workspace, mode, q, zero);
    // A failed status is reported with its text, but the solution is still returned so the
    // caller's checks run.
    EXPECT_EQ(status, SolverStatus::solved) << solver_status_text(status);
    return solution;
}

// Uses a fresh workspace for each call, so nothing from an earlier reduction is reused.
Solution full_solve(const Problem& problem, double alpha, double q, const EndConditions& zero) {
    SolverWorkspace workspace = loaded_workspace(problem);
    return solve(problem, workspace, problem.u, alpha, SolverMode::full, q, zero);
}

// Computes |p - reference| / |reference|.
double relative_difference(const std::vector<double>& p, const Eigen::VectorXd& reference) {
    const Eigen::Map<const Eigen::VectorXd> x(p.data(), static_cast<Eigen::Index>(p.size()));
    return (x - reference).norm() / reference.norm();
}

// The length is n (m + 10) + 2m: 256 * 522 + 1024 = 134656, 101 * 522 + 1024 = 53746, and 2 * 13 +
// 6 = 32.
TEST(SolverWorkspaceLength, IsNTimesMPlusTenPlusTwoM) {
    EXPECT_EQ(solver_workspace_length(256, 512), 134656u);
    EXPECT_EQ(solver_workspace_length(101, 512), 53746u);
    EXPECT_EQ(solver_workspace_length(2, 3), 32u);
    // A negative count throws.
    EXPECT_THROW(static_cast<void>(solver_workspace_length(-1, 3)), std::invalid_argument);
}

// (end conditions, stabiliser weight q, alpha)
using ReferenceCase = std::tuple<EndConditions, double, double>;

std::string reference_case_name(const testing::TestParamInfo<ReferenceCase>& info) {
    const auto& [zero, q, alpha] = info.param;
    return end_conditions_name(zero) + "_q_" + test_support::as_name(q) + "_alpha_" + test_support::as_name(alpha);
}

class SolverAgainstDenseReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(SolverAgainstDenseReference, SolutionAndMisfitAgreeToOnePartInABillion) {
    const auto [zero, q, alpha] = GetParam();
    // Runs one tall and one square problem for each case.
    for (const auto& [n, m] : {std::pair{12, 40}, std::pair{30, 30}}) {
        SCOPED_TRACE(testing::Message() << "n = " << n << ", m = " << m);
        const Problem problem(n, m);
        const Solution solution = full_solve(problem, alpha, q, zero);
        const Eigen::VectorXd reference = dense_reference(problem, alpha, q, zero);
        EXPECT_LT(relative_difference(solution.p, reference), 1e-9);
        const double misfit = weighted_misfit(problem, reference);
        // discrepancy and mu2 must add up to the weighted misfit of the reference solution.
        EXPECT_NEAR(solution.result.discrepancy + solution.result.mu2, misfit, 1e-9 * misfit);
        EXPECT_GE(solution.result.mu2, 0.0);
        // With as many knots as points, mu2 is exactly zero.
        if (n == m) {
            EXPECT_EQ(solution.result.mu2, 0.0);
        }
    }
}

// q = 0 leaves only the values; q = 1 gives c of order 1 at hr = 0.7; q = 1e9 passes the
// cap, c = 1e6.
INSTANTIATE_TEST_SUITE_P(EndsWeightsAndAlphas, SolverAgainstDenseReference,
                         testing::Combine(testing::Values(EndConditions{1, 1}, EndConditions{1, 2},
                                                          EndConditions{2, 1}, EndConditions{2, 2}),
                                          testing::Values(0.0, 1.0, 1e9),
                                          testing::Values(1e-4, 0.1, 100.0)),
                         reference_case_name);

TEST(Solver, CappedDifferenceWeightEqualsTheCapItself) {
    // hr = 0.7: q = 1e9 gives q / hr^2 > 1e6, the same problem as q = 1e6 * hr^2.
    const Problem problem(10, 25);
    const EndConditions zero{1, 2};
    const Solution capped = full_solve(problem, 0.5, 1e9, zero);
    // q = 1e6 hr^2 makes q / hr^2 equal to the cap itself, up to rounding.
    const Solution at_cap = full_solve(problem, 0.5, 1e6 * problem.hr() * problem.hr(), zero);
    for (int k = 0; k < problem.n; ++k) EXPECT_NEAR(capped.p[k], at_cap.p[k], 1e-10);
}

// After one full call, new_alpha reuses the reduction and must match a fresh full call to the last
// bit.
TEST(SolverModes, NewAlphaReproducesAFullCallAtThatAlpha) {
    const Problem problem(20, 60);
    const EndConditions zero{2, 1};
    SolverWorkspace workspace = loaded_workspace(problem);
    // The full call's alpha of 10 is not among the values tried below, so no cheap call merely
    // repeats it.
    static_cast<void>(solve(problem, workspace, problem.u, 10.0, SolverMode::full, 5.0, zero));
    // Repeating 3.0 checks that a cheap call leaves the workspace fit for the next one.
    for (const double alpha : {0.01, 3.0, 3.0, 1e3}) {
        const Solution cheap =
            solve(problem, workspace, {}, alpha, SolverMode::new_alpha, 5.0, zero);
        const Solution full = full_solve(problem, alpha, 5.0, zero);
        EXPECT_EQ(cheap.p, full.p);
        EXPECT_EQ(cheap.result.discrepancy, full.result.discrepancy);
        EXPECT_EQ(cheap.result.mu2, full.result.mu2);
    }
}

// new_data puts new data over the stored reduction and must match a full call with those data. A
// later new_alpha must then use the new data.
TEST(SolverModes, NewDataReproducesAFullCallWithThatData) {
    const Problem problem(20, 60);
    const Problem other(20, 60, 99);
    const EndConditions zero{1, 1};
    SolverWorkspace workspace = loaded_workspace(problem);
    const Solution first = solve(problem, workspace, problem.u, 2.0, SolverMode::full, 5.0, zero);

    // The data of the full call again: the same results as the full call.
    const Solution same =
        solve(problem, workspace, problem.u, 2.0, SolverMode::new_data, 5.0, zero);
    EXPECT_EQ(same.p, first.p);
    EXPECT_EQ(same.result.discrepancy, first.result.discrepancy);
    EXPECT_EQ(same.result.mu2, first.result.mu2);

    // Other data, then another alpha for them.
    Problem changed = problem;
    // changed keeps problem's matrix and takes other's data, which matches what the workspace now
    // holds.
    changed.u = other.u;
    const Solution fresh =
        solve(problem, workspace, changed.u, 0.3, SolverMode::new_data, 5.0, zero);
    const Solution full = full_solve(changed, 0.3, 5.0, zero);
    EXPECT_EQ(fresh.p, full.p);
    EXPECT_EQ(fresh.result.discrepancy, full.result.discrepancy);
    EXPECT_EQ(fresh.result.mu2, full.result.mu2);
    // new_alpha after new_data works with the data that new_data supplied.
    const Solution later = solve(problem, workspace, {}, 40.0, SolverMode::new_alpha, 5.0, zero);
    EXPECT_EQ(later.p, full_solve(changed, 40.0, 5.0, zero).p);
}

// After one full call, alpha rises by factors of ten from 1e-6. Each solution must fit the data
// worse and be smoother than the one before it.
TEST(Solver, DiscrepancyRisesAndSmoothnessFallsAsAlphaGrows) {
    const Problem problem(25, 80);
    const EndConditions zero{2, 2};
    const double q = 2.0;
    const double c = difference_weight(q, problem.hr());
    SolverWorkspace workspace = loaded_workspace(problem);
    static_cast<void>(solve(problem, workspace, problem.u, 1.0, SolverMode::full, q, zero));
    // Starting values that the first alpha beats in both measures.
    double previous_discrepancy = -1.0;
    double previous_smoothness = std::numeric_limits<double>::infinity();
    for (double alpha = 1e-6; alpha < 1e6; alpha *= 10) {
        SCOPED_TRACE(testing::Message() << "alpha = " << alpha);
        const Solution s = solve(problem, workspace, {}, alpha, SolverMode::new_alpha, q, zero);
        // Smoothness is measured with the same capped c that the dense reference uses.
        const double smooth = smoothness(s.p, c, zero);
        EXPECT_GT(s.result.discrepancy, previous_discrepancy);
        EXPECT_LT(smooth, previous_smoothness);
        previous_discrepancy = s.result.discrepancy;
        previous_smoothness = smooth;
    }
}

TEST(Solver, AsManyKnotsAsPointsLeaveNothingUnfittable) {
    const Problem problem(15, 15);
    const Solution solution = full_solve(problem, 1e-3, 1.0, EndConditions{});
    EXPECT_EQ(solution.result.mu2, 0.0);
    const Eigen::Map<const Eigen::VectorXd> p(solution.p.data(), problem.n);
    // With n = m, the discrepancy is the whole weighted misfit of the returned p.
    EXPECT_NEAR(solution.result.discrepancy, weighted_misfit(problem, p),
                1e-9 * solution.result.discrepancy);
}

// A failed call computes nothing: the solution and the results keep their old values.
void expect_untouched(const std::vector<double>& p, const SolverResult& result) {
    // Each entry, and both results, must still hold the -7 sentinel.
    for (const double value : p) EXPECT_EQ(value, -7.0);
    EXPECT_EQ(result.discrepancy, -7.0);
    EXPECT_EQ(result.mu2, -7.0);
}

TEST(SolverStatus, MoreKnotsThanPointsGivesNoSolution) {
    const Problem problem(6, 5);
    // The workspace is long enough for 6 by 6, so only the knot and point counts decide.
    SolverWorkspace workspace(solver_workspace_length(6, 6));
    std::vector<double> p(6, -7.0);
    SolverResult result{-7.0, -7.0};
    EXPECT_EQ(ptimr(problem.u, problem.bounds, 6, 5, p, result, 1.0, workspace, SolverMode::full,
                    1.0, EndConditions{}),
              SolverStatus::more_knots_than_points);
    expect_untouched(p, result);
}

TEST(SolverStatus, ShortWorkspaceGivesNoSolution) {
    const Problem problem(6, 10);
    // One element short of the required length.
    SolverWorkspace workspace(solver_workspace_length(6, 10) - 1);
    std::vector<double> p(6, -7.0);
    SolverResult result{-7.0, -7.0};
    EXPECT_EQ(ptimr(problem.u, problem.bounds, 6, 10, p, result, 1.0, workspace, SolverMode::full,
                    1.0, EndConditions{}),
              SolverStatus::workspace_too_short);
    expect_untouched(p, result);
}

struct StaleCase {
    // Also serves as the test name.
    const char* name;
    SolverMode mode;
    // What happens between a full call for 6 knots and 10 points and the call under test.
    bool full_call_first;
    bool write_workspace;
    // Knots and points of the call under test; a change of n or m from the full call's 6 and 10
    // must be refused.
    int n;
    int m;
};

void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }

class CheapCallWithoutReduction : public testing::TestWithParam<StaleCase> {};

TEST_P(CheapCallWithoutReduction, GivesNoSolution) {
    const StaleCase c = GetParam();
    const Problem problem(6, 10);
    SolverWorkspace workspace = loaded_workspace(problem);
    std::vector<double> p(10, -7.0);
    SolverResult result{-7.0, -7.0};
    if (c.full_call_first) {
        static_cast<void>(solve(problem, workspace, problem.u, 1.0, SolverMode::full, 1.0, {}));
        // The full call wrote p, so the sentinels are restored before the call under test.
        std::fill(p.begin(), p.end(), -7.0);
    }
    // A write through writable() after the full call is enough for the cheap modes to refuse.
    if (c.write_workspace) workspace.writable()[0] = 1.0;
    EXPECT_EQ(ptimr(problem.u, problem.bounds, c.n, c.m, p, result, 1.0, workspace, c.mode, 1.0,
                    EndConditions{}),
              SolverStatus::not_factorised);
    expect_untouched(p, result);
    EXPECT_FALSE(solver_status_text(SolverStatus::not_factorised).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stale, CheapCallWithoutReduction,
    testing::Values(
        StaleCase{"NewAlphaBeforeAnyFullCall", SolverMode::new_alpha, false, false, 6, 10},
        StaleCase{"NewDataBeforeAnyFullCall", SolverMode::new_data, false, false, 6, 10},
        StaleCase{"NewAlphaAfterTheWorkspaceWasWritten", SolverMode::new_alpha, true, true, 6, 10},
        StaleCase{"NewDataAfterTheWorkspaceWasWritten", SolverMode::new_data, true, true, 6, 10},
        StaleCase{"NewAlphaForOtherKnots", SolverMode::new_alpha, true, false, 5, 10},
        StaleCase{"NewDataForOtherPoints", SolverMode::new_data, true, false, 6, 9}),
    [](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

TEST(SolverStatus, TextsNameEveryFailure) {
    // solved has no text, and each failure listed here has one.
    EXPECT_TRUE(solver_status_text(SolverStatus::solved).empty());
    EXPECT_FALSE(solver_status_text(SolverStatus::more_knots_than_points).empty());
    EXPECT_FALSE(solver_status_text(SolverStatus::workspace_too_short).empty());
}

TEST(SolverArguments, ProgrammingErrorsThrow) {
    const Problem problem(6, 10);
    SolverWorkspace workspace = loaded_workspace(problem);
    std::vector<double> p(6);
    std::vector<double> short_p(5);
    SolverResult result{};
    const EndConditions zero;
    // A single knot is rejected outright.
    EXPECT_THROW(static_cast<void>(ptimr(problem.u, problem.bounds, 1, 10, p, result, 1.0,
                                         workspace, SolverMode::full, 1.0, zero)),
                 std::invalid_argument);
    // p is shorter than n.
    EXPECT_THROW(static_cast<void>(ptimr(problem.u, problem.bounds, 6, 10, short_p, result, 1.0,
                                         workspace, SolverMode::full, 1.0, zero)),
                 std::invalid_argument);
    const std::vector<double> short_u(9);
    // u is shorter than m.
    EXPECT_THROW(static_cast<void>(ptimr(short_u, problem.bounds, 6, 10, p, result, 1.0, workspace,
                                         SolverMode::full, 1.0, zero)),
                 std::invalid_argument);
}

TEST(SolverWeighting, WeightedMatrixWrittenByPtic10IsWhatTheFullCallReduces) {
    // The engine's order: ptic10 into the workspace, then the full call.
    const Problem problem(8, 20);
    std::vector<double> weights(problem.m);
    for (int k = 0; k < problem.m; ++k) weights[k] = 1.0 + 0.1 * k;
    Problem weighted = problem;
    SolverWorkspace workspace(solver_workspace_length(problem.n, problem.m));
    // ptic10 writes the weighted matrix into the workspace and the weighted data into weighted.u.
    ptic10(problem.a, workspace.writable(), weights, problem.n, problem.m, problem.u, weighted.u);
    // Copying the weighted matrix back gives the dense reference the same problem that the full
    // call reduces.
    std::copy_n(workspace.view().begin(), weighted.a.size(), weighted.a.begin());
    // The full call reduces the workspace as ptic10 left it, with no loaded_workspace copy in
    // between.
    const Solution solution =
        solve(weighted, workspace, weighted.u, 0.2, SolverMode::full, 1.0, EndConditions{});
    EXPECT_LT(relative_difference(solution.p, dense_reference(weighted, 0.2, 1.0, EndConditions{})),
              1e-9);
}

}  // namespace
}  // namespace numerics
