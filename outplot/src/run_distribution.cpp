#include "outplot/run_distribution.hpp"

#include "outplot/run_lines.hpp"
#include "util/text_to_number.hpp"

namespace outplot {

namespace {

// Adds the row of a 2- or 3-word line; false when its first word is not a number.
bool add_row(DistributionTable& table, const std::vector<std::string>& words) {
    int status = 0;
    const double r = util::r02c2r1(words[0], status);
    if (status != 0) return false;
    table.r.push_back(r);
    table.value.push_back(util::r02c2r1(words[1], status));
    table.error.push_back(words.size() == 3 ? util::r02c2r1(words[2], status) : 0.0);
    return true;
}

}  // namespace

DistributionTable read_distribution_table(std::span<const std::string> lines,
                                          std::size_t first_line, int last_word_count) {
    DistributionTable table;
    // The line the table ends on (or the last line read), as the reader holds it.
    std::string held = first_line > 0 && first_line <= lines.size()
                           ? normalised_line(lines[first_line - 1])
                           : std::string();
    std::size_t next = lines.size();
    for (std::size_t i = first_line; i < lines.size(); ++i) {
        held = normalised_line(lines[i]);
        last_word_count = count_words(held);
        if (last_word_count == 0) continue;
        if (last_word_count != 2 && last_word_count != 3) {
            next = i + 1;
            break;
        }
        const std::vector<std::string> words = line_words(held);
        if (words.size() != static_cast<std::size_t>(last_word_count) || !add_row(table, words)) {
            next = i + 1;
            break;
        }
    }
    table.columns = last_word_count == 2 ? 2 : 3;
    table.rg_reciprocal = fifth_word_value(held);
    if (next < lines.size()) table.rg_real = fifth_word_value(lines[next]);
    return table;
}

}  // namespace outplot
