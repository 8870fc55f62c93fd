#pragma once

#include <optional>
#include <string_view>

namespace sorbex {

// The value of a word that is a number as a whole, in the forms that document.hpp lists (the
// engines' list-directed forms: "8.00000D-03", "1.5-3", ".5", "+2E4", ...); nullopt for any
// other word, and for a value beyond the range of doubles.
std::optional<double> number_of_word(std::string_view word);

}  // namespace sorbex
