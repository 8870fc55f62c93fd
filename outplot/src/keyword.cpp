/*
 * Looks up an abbreviation among the first `entries` entries of a table by prefix, ignoring
 * blanks. A single match replaces the word with the full entry and gives result 1. No match gives
 * status -1. A second match gives result 2 and status -2. `length` receives the key's length, or
 * the new word's length after a match.
 */
#include "outplot/keyword.hpp"

#include <algorithm>
#include <string_view>

#include "util/text.hpp"

namespace outplot {

void R02KEY(std::string& word, std::span<const std::string> table, int entries, int& result,
            int& length, int& status) {
    result = 0;
    status = 0;
    const std::string_view key = util::significant_part(word);
    length = static_cast<int>(key.size());
    const std::size_t count = std::min(table.size(), static_cast<std::size_t>(std::max(entries, 0)));
    // A key wider than the first entry returns result 0 and status 0, not -1. An empty key is a
    // prefix of every entry, so with more than one entry it counts as ambiguous.
    if (count == 0 || key.size() > table[0].size()) return;

    std::size_t match = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (!util::significant_part(table[i]).starts_with(key)) continue;
        if (match != count) {
            result = 2;
            status = -2;
            return;
        }
        match = i;
    }
    if (match == count) {
        status = -1;
        return;
    }
    const std::string_view entry = util::significant_part(table[match]);
    result = 1;
    // An entry wider than the word is cut to fit. The result is still 1, but the status becomes
    // -3.
    if (entry.size() > word.size()) status = -3;
    word = util::fixed_text(entry, word.size());
    length = util::lencs(word);
}

}  // namespace outplot
