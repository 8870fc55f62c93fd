#pragma once

#include <cstdint>
#include <span>

// The modular engine's uniform random numbers, repeatable by seed: the run seeds the
// process-wide generator with the problem's initial seed, and the Monte-Carlo error estimate
// is its only user.

namespace vard5 {

// Seeds the generator with seed(i) = s + 37 (i - 1), i = 1 .. the generator's seed length,
// in 32-bit arithmetic that wraps around. Equal s give equal sequences.
void init_random_seed(std::int32_t s);

// Fills values with uniform numbers in [0, 1), in index order; 1.0 never comes.
void random_uniform(std::span<double> values);

}  // namespace vard5
