#pragma once

#include <span>
#include <string>

// Keyword lookup by abbreviation.

namespace outplot {

// Finds the entry of `table` (its first `entries` entries) that `word` abbreviates: an entry
// matches when its significant part begins with the word's significant part. The entry
// width is the size of the entries.
//   result 0, status 0   the word is longer than an entry, or there are no entries
//   result 0, status -1  no entry matches
//   result 2, status -2  a second entry matches too (ambiguous)
//   result 1, status 0   one entry matches: `word` (its size kept) becomes that entry
//   result 1, status -3  the same, but the entry was longer than `word` and was cut
// `length` receives the significant length of `word` on return.
void R02KEY(std::string& word, std::span<const std::string> table, int entries, int& result,
            int& length, int& status);

}  // namespace outplot
