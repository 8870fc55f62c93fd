#pragma once

#include <string>
#include <string_view>
#include <vector>

// Readable forms of the values of a parameterised test case: for its printer, which must keep
// the case on one line of the log, and for its name, which may hold only letters, digits and
// underscores.

namespace test_support {

// The text in double quotes; a quote, a backslash and every byte outside printable ASCII are
// escaped (\n, \t, \r, \xHH).
std::string quoted(std::string_view text);

// The texts quoted, between braces: {"a", "b"}.
std::string quoted(const std::vector<std::string>& texts);

// The shortest decimal form that reads back as the same number ("0.1", "2.9999999999999996").
std::string exact(double value);

// The numbers in their exact forms, between braces: {1, -2.5}.
std::string exact(const std::vector<double>& values);

// The text as a part of a test name: runs of letters and digits are kept, every other character
// is spelled ("blank", "comma", "x01"...) with the length of its run when longer than one, the
// parts joined by underscores; an empty text is "empty". "  a.b" gives "blank2_a_dot_b".
std::string as_name(std::string_view text);

// The number as a part of a test name: its exact form with "-" spelled "minus" and "." as "p",
// "-12.5" gives "minus12p5", 1e-4 "1eminus04", 1e20 "1e20".
std::string as_name(double value);

}  // namespace test_support
