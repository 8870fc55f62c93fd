#pragma once

// Properties of the floating-point arithmetic, found by probing it at the first request
// and kept for the rest of the process. One family answers for double precision, a twin
// family for single precision; the two are independent.

namespace util {

// Real constants of double precision. Codes: 1 left and 2 right relative precision,
// 3 smallest positive normalised number, 4 largest number, 5 safe large number (its
// reciprocal survives a logarithm and an exponential), 6 and 7 smallest and largest
// argument of the Gamma function, 8 natural and 9 decimal logarithm of code 5.
// Another code prints "X02RMDC --E- Wrong action code." and gives code 2.
double x02rmdc(int code);

// Integer constants of double precision. Codes: 1 base, 2 digits in the base, 3 base
// digits of the exponent, 4 decimal digits, 5 minimum and 6 maximum exponent, 7 and 8
// natural and 9 and 10 decimal logarithms of the smallest and largest number (truncated),
// 12 largest integer, 13 its decimal and 14 its base digits, 15 bits of an integer,
// 16 largest n whose factorial does not overflow, 17 largest n with n! not above
// 10^(code 4) - 1, 18 largest n with n! not above the largest integer.
// Code 11 or another code prints "X02IMDC --E- Wrong argument value." and gives 0.
int x02imdc(int code);

// The same constants of single precision, with the messages of "X02RMDCS" and "X02IMDCS".
float x02rmdcs(int code);
int x02imdcs(int code);

}  // namespace util
