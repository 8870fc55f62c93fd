#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The intensity section of one run: the table after the run header, up to the column header
// of the distribution.

namespace outplot {

// Points of the section. Every line of 2 numbers (below the first measured s) or of 5
// numbers adds to the restored intensity; every line of 5 numbers also to the experimental
// curve.
struct IntensityCurves {
    std::vector<double> s;          // s of every point
    std::vector<double> i_reg;      // restored desmeared intensity
    std::vector<double> s_exp;      // s of every measured point
    std::vector<double> j_exp;      // measured intensity
    std::vector<double> error;      // its error
    std::vector<double> j_reg;      // restored smeared intensity
};

enum class DistributionKind { none, distance, volume };

struct IntensitySection {
    IntensityCurves curves;
    // Which column header ended the section; none when the file ended first.
    DistributionKind distribution = DistributionKind::none;
    // 0-based index of the line after the distribution header (the first table line).
    std::size_t table_start = 0;
    // Word count of the last line whose words were counted (0 when none was).
    int last_word_count = 0;
};

// Reads the section after the run header on 1-based line `header_line`, up to the first
// "R P(R) ERROR" or "R VOLUME(R) ERROR" header or the end of the file. Lines of another
// word count, and lines whose first word is not a number, are passed over.
IntensitySection read_intensity_section(std::span<const std::string> lines, int header_line);

}  // namespace outplot
