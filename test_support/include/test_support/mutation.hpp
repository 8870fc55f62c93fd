#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Seeded mutations of well-formed inputs, for the bounded fuzz loops that the readers' tests
// run: every run sees the same inputs, so a failure shows again with the input it prints.
//
// A loop runs `light` inputs in the regular test run. A dedicated run under the sanitizers
// asks every loop for more through one variable:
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

    // Replaced bytes are drawn from `alphabet` instead of from all 256 values: a text reader
    // whose numbers and separators use few characters then sees more inputs that almost parse.
    Mutator& replacing_from(std::string alphabet) {
        alphabet_ = std::move(alphabet);
        return *this;
    }

    // Adds to the edits of mutated() a piece written over a field of `width` bytes (see
    // overwritten()), for files of fixed-width fields whose columns should mostly stay put.
    Mutator& overwriting_fields(std::size_t width) {
        field_width_ = width;
        return *this;
    }

    // One to four edits of the input: a byte replaced, a piece inserted, a span erased, a span
    // repeated elsewhere, a line repeated, the rest cut off, or (when asked) a field overwritten.
    std::string mutated(std::string text) {
        const std::size_t edits = 1 + below(4);
        for (std::size_t k = 0; k < edits; ++k) {
            const std::size_t at = below(text.size() + 1);
            switch (below(field_width_ > 0 ? 7 : 6)) {
                case 0:
                    if (at < text.size()) text[at] = replacement();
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
                case 5:
                    // Cutting is rarer than the other edits, so that most inputs keep their end.
                    if (below(4) == 0) text.resize(at);
                    break;
                default: text = overwritten(std::move(text)); break;
            }
        }
        return text;
    }

    // One piece written over the input in place, so that the input keeps its length and its
    // records their positions: the piece is padded with blanks or cut to the field width when
    // one is set, and written at its own length otherwise. An input shorter than that is
    // returned as it is.
    std::string overwritten(std::string text) {
        if (pieces_.empty()) return text;
        std::string field = pieces_[below(pieces_.size())];
        if (field_width_ > 0) field.resize(field_width_, ' ');
        if (text.size() < field.size()) return text;
        text.replace(below(text.size() - field.size() + 1), field.size(), field);
        return text;
    }

    // A number below n (n > 0), for the loops' own choices.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    char replacement() {
        if (alphabet_.empty()) return static_cast<char>(below(256));
        return alphabet_[below(alphabet_.size())];
    }

    std::mt19937 random_;
    std::vector<std::string> pieces_;
    std::string alphabet_;
    std::size_t field_width_ = 0;
};

}  // namespace test_support
