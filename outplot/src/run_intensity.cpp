/*
 * Reads the intensity curves of one run from the output-file lines and finds where that run's
 * distribution table begins. read_intensity_section walks the normalised lines from header_line
 * and adds a point through add_point for each line of 2 or 5 words. It stops at the first line
 * equal to one of the two table headers, recording the kind of distribution that follows and the
 * index of the line after the header. When no header is met, table_start is lines.size().
 */
#include "outplot/run_intensity.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "outplot/run_lines.hpp"
#include "util/text_to_number.hpp"

namespace outplot {

namespace {

// These are compared with normalised lines, which are blank-squeezed and upper-cased, so they must
// be written in that form.
constexpr std::string_view distance_header = "R P(R) ERROR";
constexpr std::string_view volume_header = "R VOLUME(R) ERROR";

// The value of a word, or nullopt when it is not a number.
std::optional<double> number(const std::string& word) {
    int status = 0;
    const double value = util::r02c2r1(word, status);
    if (status != 0) return std::nullopt;
    return value;
}

// The value of a word whose conversion is not checked: 0 when it is not a number.
double value_of(const std::string& word) {
    int status = 0;
    return util::r02c2r1(word, status);
}

// A 2-word line adds only a regularised point (s, i_reg). A 5-word line adds that point, taking
// i_reg from the fifth word, plus an experimental point (s_exp, j_exp, error, j_reg). A line whose
// first word is not a number adds nothing, so each group of vectors keeps one length.
void add_point(IntensityCurves& curves, const std::vector<std::string>& words) {
    const std::optional<double> s = number(words[0]);
    if (!s) return;
    if (words.size() == 2) {
        curves.s.push_back(*s);
        curves.i_reg.push_back(value_of(words[1]));
        return;
    }
    curves.s.push_back(*s);
    curves.i_reg.push_back(value_of(words[4]));
    curves.s_exp.push_back(*s);
    curves.j_exp.push_back(value_of(words[1]));
    curves.error.push_back(value_of(words[2]));
    curves.j_reg.push_back(value_of(words[3]));
}

}  // namespace

IntensitySection read_intensity_section(std::span<const std::string> lines, int header_line) {
    IntensitySection section;
    // A negative header_line starts the scan at index 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(header_line, 0)); i < lines.size(); ++i) {
        const std::string line = normalised_line(lines[i]);
        if (line == distance_header || line == volume_header) {
            section.distribution =
                line == distance_header ? DistributionKind::distance : DistributionKind::volume;
            section.table_start = i + 1;
            return section;
        }
        // last_word_count is stored for every line that is not a header. On return it therefore
        // holds the word count of the last line read before the header, or before the end.
        section.last_word_count = count_words(line);
        if (section.last_word_count != 2 && section.last_word_count != 5) continue;
        const std::vector<std::string> words = line_words(line);
        // count_words and line_words use the same separators. A line is skipped when their counts
        // disagree, because add_point indexes words by position.
        if (words.size() == static_cast<std::size_t>(section.last_word_count))
            add_point(section.curves, words);
    }
    section.table_start = lines.size();
    return section;
}

}  // namespace outplot
