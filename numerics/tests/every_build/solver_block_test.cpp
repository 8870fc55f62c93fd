// A block of data vectors solved at once gives each vector, bit for bit, the solution of its own
// new-data call, in each build that runs these tests (the interactive one with its overflow
// guards, the modular one without): odd and even block sizes, data of ordinary size and data
// whose reflection products pass the guard's 1e30 in some vectors only.

#include <gtest/gtest.h>

#include <cstring>

#include "../solver_block_cases.hpp"

namespace numerics {
namespace {

class BlockSolve : public testing::TestWithParam<block_cases::BlockCase> {};

TEST_P(BlockSolve, EveryVectorGetsTheSolutionOfItsOwnCall) {
    block_cases::expect_block_matches_single_calls(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockSolve, testing::ValuesIn(block_cases::cases));

TEST(AlphasSolve, EveryAlphaGetsTheSolutionOfItsOwnCall) {
    block_cases::expect_alphas_match_single_calls(9, 3, 1.0);
    block_cases::expect_alphas_match_single_calls(120, 41, 1.0);
    block_cases::expect_alphas_match_single_calls(500, 99, 1.0);
    block_cases::expect_alphas_match_single_calls(60, 20, 1e31);
}

}  // namespace
}  // namespace numerics
