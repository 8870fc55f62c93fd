// The solver's fast reduction and reflection products against the plain term-by-term sums, bit
// for bit, in each build that runs these tests (the interactive one with its overflow guards, the
// modular one without): shapes from the smallest to the batch form's largest, at scales that
// stay within the guards and at scales that pass them.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "../solver_reference.hpp"
#include "util/build_variant.hpp"

namespace numerics {
namespace {

using reference::OrderCase;

class SummationOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SummationOrder, StepsGiveThePlainSumsBitForBit) {
    const OrderCase c = GetParam();
    reference::OrderProblem problem = reference::order_problem(c, 17u + static_cast<unsigned>(c.m * c.n));
    if (c.scale < 0.0) problem.a[3] = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = static_cast<std::size_t>(c.n);
    const std::size_t m = static_cast<std::size_t>(c.m);
    const bool guards = util::build_variant().solver_overflow_guards;

    std::vector<double> fast = problem.a, plain = problem.a;
    std::vector<double> d_fast(n), e_fast(n), d_plain(n), e_plain(n), scratch(m);
    ptimr0(fast, d_fast, e_fast, scratch, c.n, c.m);
    reference::ptimr0(plain, d_plain, e_plain, c.n, c.m, guards);
    ASSERT_EQ(std::memcmp(fast.data(), plain.data(), m * n * sizeof(double)), 0);
    ASSERT_EQ(std::memcmp(d_fast.data(), d_plain.data(), n * sizeof(double)), 0);
    ASSERT_EQ(std::memcmp(e_fast.data(), e_plain.data(), (n - 1) * sizeof(double)), 0);

    std::vector<double> y_fast(m), y_plain(m);
    ptimrq(problem.u, fast, y_fast, c.n, c.m);
    reference::ptimrq(problem.u, plain, y_plain, c.n, c.m, guards);
    EXPECT_EQ(std::memcmp(y_fast.data(), y_plain.data(), m * sizeof(double)), 0);

    std::vector<double> x_fast = problem.x, x_plain = problem.x, p_fast(n), p_plain(n), work(n);
    ptimrk(x_fast, problem.g, problem.h, fast, c.n, c.m, p_fast, work);
    reference::ptimrk(x_plain, problem.g, problem.h, plain, c.n, c.m, p_plain, guards);
    EXPECT_EQ(std::memcmp(p_fast.data(), p_plain.data(), n * sizeof(double)), 0);
}

// A negative scale puts a NaN into the matrix as well.
INSTANTIATE_TEST_SUITE_P(Shapes, SummationOrder,
                         testing::Values(OrderCase{2, 2, 1.0}, OrderCase{5, 3, 1.0}, OrderCase{9, 6, 1.0},
                                         OrderCase{40, 7, 1.0}, OrderCase{101, 33, 1.0}, OrderCase{300, 64, 1.0},
                                         OrderCase{474, 101, 1.0}, OrderCase{40, 9, 1e29}, OrderCase{120, 31, 3e29},
                                         OrderCase{60, 12, 1e16}, OrderCase{50, 10, -1.0}));

}  // namespace
}  // namespace numerics
