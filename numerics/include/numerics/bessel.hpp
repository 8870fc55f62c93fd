#pragma once

// Bessel functions of the first kind of orders 0 and 1 for any real argument, as the
// basis-function tables and the data transform of spherical shells need them.

namespace numerics {

// J0(x); even in x.
double bessj0(double x);
// J1(x); odd in x.
double bessj1(double x);

}  // namespace numerics
