#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/validation.hpp"

// Questions on the console for one value each, and the pause that holds the program until
// the user types "go". A query shows a word-wrapped prompt with a dotted leader and the
// default in brackets, reads one answer line, cleans it ("#" and "!" start a comment, a TAB
// counts as a blank) and falls back to the default when the answer is blank. The answer is
// returned as text in `answer`, a std::string whose size is its declared length; the caller
// converts it. The end of standard input while a query or the pause waits ends the program
// with exit status 1.

namespace vard5 {

// The prompt as it stands, no default.
void query_plain(std::string& answer, std::string_view prompt);
// The default shown and taken is the text without trailing blanks.
void query_text(std::string& answer, std::string_view prompt, std::string_view default_value);
// The default is written with "(I0)".
void query_integer(std::string& answer, std::string_view prompt, std::int32_t default_value);
// The default is written with "(G10.3)", left-adjusted: a blank answer gives that text, so
// only three significant digits of the default survive.
void query_real(std::string& answer, std::string_view prompt, double default_value);
// The default is "yes" or "no".
void query_logical(std::string& answer, std::string_view prompt, bool default_value);
// Lists the table's entries as "(short) long" after " Select one of: "; the default is the
// long name of default_value. Mapping the answer back to a value is the caller's work.
void query_choice(std::string& answer, std::string_view prompt,
                  std::span<const util::EnumerationElement> table, std::int32_t default_value);

// Writes the prompt on standard output broken after blanks, the first line within `width`
// characters and every later one within width + 1, then a leader of dots and ": " without
// a line end; a last part shorter than width - 1 puts the ":" in column width + 2.
void query_print_prompt(std::string_view text, int width = 70);

// Reads one answer line into `answer` (cut or blank-padded to its length), replaces TABs by
// blanks, left-adjusts it and blanks everything from the first "#", then from the first
// "!". A blank result becomes the default text when one is given.
void query_read_answer(std::string& answer, std::optional<std::string_view> default_text = std::nullopt);

// Writes " PAUSE" (with the message) and how to resume, then reads one list-directed value
// of two characters: "go" or a blank value goes on, anything else ("GO" included) and the
// end of the input end the program with exit status 1.
void pause(std::optional<std::string_view> message = std::nullopt);

}  // namespace vard5
