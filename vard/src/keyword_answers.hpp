#pragma once

#include <string_view>

// Answers of the keyword table that the phases convert before use.

namespace vard::detail {

// A whole number from the first four characters of the keyword's answer ("(BN,I4)"); an answer
// that does not convert is asked again. A nonzero flag says that the caller rejected the value
// it received last time.
int ask_count(std::string_view keyword, int flag = 0);

// The answer begins with "Y" or "y".
bool answered_yes(std::string_view keyword);

}  // namespace vard::detail
