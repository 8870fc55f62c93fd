#include "random_seed.hpp"

#include <cstdint>
#include <random>
#include <vector>

namespace vard5 {

namespace {

// One generator for the whole process, as the error estimate expects: the run seeds it and
// nothing else draws from it during a run.
std::mt19937& generator() {
    static std::mt19937 engine;
    return engine;
}

// The seed is as long as the generator's state, one 32-bit word per state word.
constexpr std::size_t seed_length = std::mt19937::state_size;

}  // namespace

void init_random_seed(std::int32_t s) {
    std::vector<std::uint32_t> seed(seed_length);
    // Unsigned arithmetic wraps around as the 32-bit seeds must.
    std::uint32_t value = static_cast<std::uint32_t>(s);
    for (std::uint32_t& word : seed) {
        word = value;
        value += 37u;
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    generator().seed(sequence);
}

void random_uniform(std::span<double> values) {
    // 53 random bits over 2^53: every value is a multiple of 2^-53 below 1, never 1 itself
    // (std::generate_canonical may round up to 1.0).
    std::mt19937& engine = generator();
    for (double& value : values) {
        const std::uint64_t high = engine() >> 5;  // 27 bits
        const std::uint64_t low = engine() >> 6;   // 26 bits
        value = static_cast<double>((high << 26) | low) * 0x1.0p-53;
    }
}

}  // namespace vard5
