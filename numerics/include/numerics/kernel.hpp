#pragma once

#include <span>

#include "numerics/basis_function.hpp"
#include "numerics/smearing.hpp"

// Kernel elements K(s, r): the basis function at s*r with the experimental smearing
// folded in, for slit geometry (from the profiles of `sefun`) or for a two-dimensional
// primary beam (from its radial profile).
//
// The strides m, M thin the 257-point height and wavelength profiles to every m-th point,
// both ends included; they must divide 256 (`ak` passes 1, 2 or 4, and 2, 4 or 8 to
// `akxhl`).

namespace numerics {

// The slit-geometry element: chooses the profile stride from the size of s*r and
// dispatches on sefun.ismear; a type outside 2..8 gives the unsmeared K0(|s*r|).
double ak(double s, double r, const BasisFunctionTable& form, const SmearingProfiles& sefun);

// Wavelength spread.
double akl(double s, double r, int m, const BasisFunctionTable& form,
           const SmearingProfiles& sefun);
// Slit height.
double akh(double s, double r, int m, const BasisFunctionTable& form,
           const SmearingProfiles& sefun);
// Slit width (all of its points, no stride).
double akx(double s, double r, const BasisFunctionTable& form, const SmearingProfiles& sefun);
// Slit height and wavelength spread.
double akhl(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun);
// Slit width and wavelength spread.
double akxl(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun);
// Slit width and height.
double akxh(double s, double r, int m, const BasisFunctionTable& form,
            const SmearingProfiles& sefun);
// All three: the wavelength-smeared kernel is tabulated once over the effective scattering
// vector and interpolated for every width and height pair; Simpson's rule over the width.
double akxhl(double s, double r, int stride, const BasisFunctionTable& form,
             const SmearingProfiles& sefun);

// The element for a two-dimensional beam: bs is one beam pixel in s units, nbeam the beam
// size (1 or less for a point beam) and prof the radial profile of the run, which must
// hold at least nbeam values (std::invalid_argument otherwise). Integrates over the sefun.nl
// wavelength points as they stand; 0 when there are none.
double ak2(double s, double r, double bs, int nbeam, std::span<const double> prof,
           const BasisFunctionTable& form, const SmearingProfiles& sefun);

}  // namespace numerics
