#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Seeded mutations of well-formed inputs, for the bounded fuzz loops that the readers' tests
// run: every run sees the same inputs, so a failure shows again with the input it prints.
//
// A loop runs `light` inputs in the regular test run. A dedicated run under the sanitizers
// asks for more through the environment:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/<tests> --gtest_filter='*Fuzz*'

namespace test_support {

// How many inputs a fuzz loop tries.
inline long fuzz_executions(long light) {
    const char* asked = std::getenv("SAS_FUZZ_EXECUTIONS");
    if (asked == nullptr) return light;
    const long count = std::atol(asked);
    return count > 0 ? count : light;
}

class Mutator {
public:
    // `pieces`: texts that mean something to the reader (numbers at the limits, separators,
    // keywords), inserted whole by some of the mutations.
    Mutator(std::uint32_t seed, std::vector<std::string> pieces) : random_(seed), pieces_(std::move(pieces)) {}

    // One to four edits of the input: a byte replaced by any byte, a piece inserted, a span
    // erased, a span repeated elsewhere, a line repeated, or the rest cut off.
    std::string mutated(std::string text) {
        const std::size_t edits = 1 + below(4);
        for (std::size_t k = 0; k < edits; ++k) {
            const std::size_t at = below(text.size() + 1);
            switch (below(6)) {
                case 0:
                    if (at < text.size()) text[at] = static_cast<char>(below(256));
                    break;
                case 1:
                    if (!pieces_.empty()) text.insert(at, pieces_[below(pieces_.size())]);
                    break;
                case 2: text.erase(at, 1 + below(8)); break;
                case 3:
                    if (at < text.size()) text.insert(below(text.size() + 1), text.substr(at, 1 + below(16)));
                    break;
                case 4: {
                    const std::size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1);
                    const std::size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
                    const std::size_t end = text.find('\n', from);
                    text.insert(from, text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1));
                    break;
                }
                default:
                    // Cutting is rarer than the other edits, so that most inputs keep their end.
                    if (below(4) == 0) text.resize(at);
                    break;
            }
        }
        return text;
    }

    // A number below n (n > 0), for the loops' own choices.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
    std::vector<std::string> pieces_;
};

}  // namespace test_support
