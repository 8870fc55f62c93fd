#pragma once

#include <span>
#include <string_view>

// Text-to-number conversion with the library's own decimal scanner, for texts that come
// from data lines or answers and may hold anything.
//
// Grammar, after every space character has been removed: an optional sign "+" or "-",
// digits with at most one period, then an optional exponent: a letter D or E (either case)
// and/or a sign, followed by digits ("1.5-3" is 1.5e-3). outplot's build also takes a comma
// for the period ("12,5" is 12.5). Digits are accumulated one by one in double precision,
// so a result need not be the correctly rounded one.

namespace util {

// The value of `text` (fixed-length, blank-padded). ierr on entry: below -9 asks for a
// two-line console message on failure. ierr on exit:
//    0 converted;
//    2 the text is empty or blank (result 0.0);
//   -1 the text is not a number, or holds more than 256 characters without its spaces
//      (result 0.0, not to be used);
//   -2 the text is a lone sign "+" or "-" (result 0.0).
// Values beyond the range of doubles (checked against x02rmdc/x02imdc) give -1.
double r02c2r1(std::string_view text, int& ierr);

// Converts the first nmax words of `line` (separated by blanks, commas or semicolons) into
// values[0..nread-1]. ierr: 0 nmax numbers converted; -1 the line has fewer than nmax words;
// -2 a word is not a number, or is longer than 256 characters (nread counts the numbers
// before it); -3 the line is empty or blank; -4 nmax < 1 or nmax > values.size().
// nread is left untouched for -3 and -4.
void r02c2ra1(std::string_view line, std::span<double> values, int nmax, int& nread, int& ierr);

// Digit value 0..9 of the first character of `ch`; -1 for any other character (or none).
int r02c2d1(std::string_view ch);

// The character '0'..'9' of a digit value; '*' for any other value.
char r02d2c1(int digit);

}  // namespace util
