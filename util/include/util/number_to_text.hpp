#pragma once

#include <string>

// Real-to-text conversion with the suite's own rounding rule (not the formatted-record one):
// the number is cut into its decimal digits and rounded up when the rest is 0.449999999999
// or more (0.7 when the digits use the full precision). Results are left-justified in the
// output text (its size is the declared length) and blank-padded.

namespace util {

// Layout codes (iFmt) of r02r2c1; a negative code only changes the zero value to "0".
//   0  exponent form: " 1.235e+002" (a blank or "-", exponent of fixed width)
//   1  general form: fixed point when it fits the digits ("123.5", "0.5000"), else an
//      exponent form with as many exponent digits as needed ("1.235e+4", "5.000e-2")
//   2  fixed point with ncFrcW decimals ("0.050"); too many integer digits give "*"
//   3  fixed point with ncIntW + ncFrcW significant digits (".0500", "123.5")
//
// Writes `value` with ncIntW + ncFrcW significant digits, ncIntW of them before the point
// of the exponent form. iPrec 1 limits the digits and exponents to single precision.
// lenStr: the length used. ierr (out):
//    0 converted
//    1 iFmt outside -3..3, layout 1 used        10 a negative field width, its magnitude used
//    2 more digits than the precision holds, ncFrcW and then ncIntW reduced
//    3 the result was too long for the text, the fields were shortened (at most twice)
//    5 not a number: "NAN", cut to the text
//   -1 ncIntW + ncFrcW < 1: "*"                 -2 the text has length 0 (lenStr 0)
//   -3 no room even after shortening ("*", lenStr 1); or, in layouts 2 and 3, a value too
//      small to show a digit (the zero layout "0.000")
//   -4 the decimal exponent exceeds the arithmetic's range, the number needs more integer
//      digits than ncIntW (layouts 2, 3), or the exponent more digits than allowed: "*"
void r02r2c1(double value, std::string& text, int ncIntW, int ncFrcW, int& lenStr, int iPrec,
             int iFmt, int& ierr);

// The compact form: r02r2c1 with one integer and three fraction digits in double precision,
// written into a 32-character work text and copied. A result longer than the text gives
// "*" with ierr -3 and lenStr 1 (with the line "R02R2C3 --E- Unsufficient length of
// R02R2C3." when ierr was below -5 on entry); a text of length 0 gives ierr -2, lenStr 0.
void r02r2c3(std::string& text, double value, int& lenStr, int iFmt, int& ierr);

}  // namespace util
