#pragma once

#include <cstdint>
#include <string>

namespace util {

// Writes `value` as decimal digits, left-justified and blank-padded, into `text` (its size is
// the declared length). lused is the number of characters used. ierr: 0 done; -2 the text has
// length 0 (a console message is written, lused 0); -4 the digits do not fit (the text becomes
// "*" and blanks, lused the text's length).
void r02i2c1(std::int32_t value, std::string& text, int& lused, int& ierr);

}  // namespace util
