/*
 * Provides shared checks that one batched call gives, bit for bit, the numbers of repeated single
 * ptimr calls. Each check fills the workspace with a seeded random matrix and runs one full ptimr
 * solve on it. It then calls ptimr_block over many data vectors, or ptimr_alphas over many ALPHA
 * values. Finally it compares each output column with a ptimr call in the matching reuse mode on
 * the same workspace. BlockCase and cases list the sizes and data scales that the block check runs
 * over.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "numerics/solver.hpp"

// The cases of the block-solve tests, shared by the guarded and the modular builds' tests.

namespace numerics::block_cases {

// m points and n columns, with count data vectors solved together.
struct BlockCase {
    int m;
    int n;
    int count;
    // Every third vector of the block is multiplied by this (1e31 passes the guard).
    double large_scale;
};

// Lets gtest print a readable name for each parameterised case.
inline void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.m << " x " << c.n << ", " << c.count << " vectors, scale " << c.large_scale;
}

// In the last three cases every third vector is scaled up. With 6, 3 and 5 vectors, that is 2, 1
// and 1 scaled vectors.
inline const BlockCase cases[] = {{12, 4, 1, 1.0},   {40, 9, 7, 1.0},    {200, 51, 100, 1.0},
                                  {60, 13, 6, 1e31}, {500, 99, 3, 1e31}, {30, 5, 5, 1e300}};

inline void expect_block_matches_single_calls(const BlockCase& c) {
    // The seed depends on m and count, so each case draws its own fixed values.
    std::mt19937 generator(static_cast<unsigned>(c.m * 31 + c.count));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const std::size_t m = static_cast<std::size_t>(c.m), n = static_cast<std::size_t>(c.n);
    const std::size_t vectors = static_cast<std::size_t>(c.count);
    const SolverBounds bounds{0.0, 100.0, 0.01, 0.3};
    const EndConditions zero{2, 2};
    SolverWorkspace workspace(solver_workspace_length(c.n, c.m));
    const std::span<double> matrix = workspace.writable();
    for (std::size_t k = 0; k < m * n; ++k)
        matrix[k] = std::exp(-0.01 * static_cast<double>(k % m)) + 0.1 * value(generator);
    std::vector<double> first(m, 1.0), p(n);
    SolverResult result{};
    // The full solve on unit data sets up the workspace, which the block call and the new-data
    // calls below both read without being given the matrix again.
    ASSERT_EQ(ptimr(first, bounds, c.n, c.m, p, result, 0.5, workspace, SolverMode::full, 1e4, zero),
              SolverStatus::solved);

    std::vector<double> block(m * vectors);
    for (std::size_t v = 0; v < vectors; ++v) {
        const double scale = v % 3 == 2 ? c.large_scale : 1.0;
        // The block is interleaved: entry (k, v) sits at k * count + v. The solutions use the same
        // layout with n rows.
        for (std::size_t k = 0; k < m; ++k) block[k * vectors + v] = scale * (1.0 + value(generator));
    }
    std::vector<double> solutions(n * vectors);
    ASSERT_EQ(ptimr_block(block, bounds, c.n, c.m, c.count, solutions, 0.5, workspace), SolverStatus::solved);
    for (std::size_t v = 0; v < vectors; ++v) {
        std::vector<double> u(m), single(n);
        for (std::size_t k = 0; k < m; ++k) u[k] = block[k * vectors + v];
        // Same workspace and same ALPHA 0.5 as the block call, in new-data mode.
        ASSERT_EQ(ptimr(u, bounds, c.n, c.m, single, result, 0.5, workspace, SolverMode::new_data, 1e4, zero),
                  SolverStatus::solved);
        for (std::size_t k = 0; k < n; ++k) {
            const double from_block = solutions[k * vectors + v];
            // memcmp demands identical bytes, which is stricter than ==; for example, -0 against
            // +0 fails.
            ASSERT_EQ(std::memcmp(&from_block, &single[k], sizeof(double)), 0)
                << "vector " << v << ", knot " << k << ": " << from_block << " against " << single[k];
        }
    }
}

}  // namespace numerics::block_cases

namespace numerics::block_cases {

// Several alphas solved at once give each alpha, bit for bit, the solution and results of its
// own new-ALPHA call.
inline void expect_alphas_match_single_calls(int m, int n, double data_scale) {
    std::mt19937 generator(static_cast<unsigned>(m * 7 + n));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const std::size_t points = static_cast<std::size_t>(m), knots = static_cast<std::size_t>(n);
    const SolverBounds bounds{0.0, 100.0, 0.01, 0.3};
    const EndConditions zero{2, 2};
    SolverWorkspace workspace(solver_workspace_length(n, m));
    const std::span<double> matrix = workspace.writable();
    for (std::size_t k = 0; k < points * knots; ++k) {
        matrix[k] = std::exp(-0.01 * static_cast<double>(k % points)) + 0.1 * value(generator);
    }
    std::vector<double> u(points), single(knots);
    for (double& x : u) x = data_scale * (1.0 + value(generator));
    SolverResult result{};
    ASSERT_EQ(ptimr(u, bounds, n, m, single, result, 0.5, workspace, SolverMode::full, 1e4, zero),
              SolverStatus::solved);
    // Two ALPHAs that differ only by the single-precision rounding of 1.01 sit among widely spread
    // ones. Each must still match its own call.
    const std::vector<double> alphas = {3e-3, 3e-3 * static_cast<double>(1.01f), 7.0, 1e6, 0.2};
    std::vector<double> solutions(knots * alphas.size());
    std::vector<SolverResult> results(alphas.size());
    // ptimr_alphas takes no data vector, so it works from what the full call left in the
    // workspace.
    ASSERT_EQ(ptimr_alphas(bounds, n, m, alphas, solutions, results, workspace), SolverStatus::solved);
    for (std::size_t c = 0; c < alphas.size(); ++c) {
        ASSERT_EQ(ptimr(u, bounds, n, m, single, result, alphas[c], workspace, SolverMode::new_alpha, 1e4, zero),
                  SolverStatus::solved);
        // Besides the solution, the discrepancy and mu2 of each ALPHA must also be byte-identical.
        EXPECT_EQ(std::memcmp(&results[c].discrepancy, &result.discrepancy, sizeof(double)), 0)
            << "alpha " << alphas[c];
        EXPECT_EQ(std::memcmp(&results[c].mu2, &result.mu2, sizeof(double)), 0) << "alpha " << alphas[c];
        for (std::size_t k = 0; k < knots; ++k) {
            const double together = solutions[k * alphas.size() + c];
            ASSERT_EQ(std::memcmp(&together, &single[k], sizeof(double)), 0) << "alpha " << alphas[c] << ", knot " << k;
        }
    }
}

}  // namespace numerics::block_cases
