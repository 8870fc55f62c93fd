#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The distribution table of one run and the two radii of gyration written after it.

namespace outplot {

struct DistributionTable {
    std::vector<double> r;
    std::vector<double> value;
    std::vector<double> error;  // 0 for a row of two words
    // 2 when the last line whose words were counted held exactly two words, else 3.
    int columns = 3;
    double rg_reciprocal = 0.0;  // word 5 of the line that ended the table
    double rg_real = 0.0;        // word 5 of the line after it
};

// Reads the table that begins on 0-based line `first_line` (the line after its column
// header) up to a line of neither 2 nor 3 words, a row whose first word is not a number, or
// the end of the file; empty lines are passed over. `last_word_count` is the word count of
// the last line counted before the header (it decides the columns of an empty table).
DistributionTable read_distribution_table(std::span<const std::string> lines,
                                          std::size_t first_line, int last_word_count);

}  // namespace outplot
