#pragma once

#include <array>
#include <optional>
#include <string>

#include "numerics/smearing.hpp"

// The two-dimensional primary beam of a run: read from a beam-profile file as a square
// matrix (with an optional tabulated wavelength distribution) and reduced to a smoothed,
// normalised radial profile.

namespace numerics {

struct BeamProfile {
    static constexpr int max_size = 21;
    using Matrix = std::array<std::array<double, max_size>, max_size>;

    // Beam size: 1 for a point beam; 0 (no matrix in the file) also acts as one.
    int nbeam = 1;
    // beam[i][j]: the value in row i + 1, column j + 1 of the file.
    Matrix beam = point_matrix();
    // Size of one beam pixel in units of the data's s spacing.
    double bstep = 1.0;

    static constexpr Matrix point_matrix() {
        Matrix matrix{};
        matrix[0][0] = 1.0;
        return matrix;
    }
};

// Entry k belongs to the ring at radius k * 0.75 beam pixels (0-based).
using RadialProfile = std::array<double, BeamProfile::max_size>;

// Why a beam profile cannot be used, as a console message line; empty when it can.
using BeamRefusal = std::optional<std::string>;

// Reads the beam-profile file open on `unit` from its start: the first line holds the
// matrix size N and optionally the pixel step; then N rows of N values, each row from a
// new line and running on over further lines as needed; then, unless sefun.nl > 1 on
// entry, an optional wavelength block (a title line; M, x0, dx; M weights) that sets
// sefun.nl = M, sefun.wl and sefun.tl = x0 + i * dx.
// A file that ends early or holds a malformed value falls back: in the matrix to a point
// beam (of pixel step 1), in the wavelength block to a single wavelength (nl = 1, tl[0] =
// wl[0] = 1). A file whose values cannot be used safely is refused: a matrix size outside
// 0..21, a pixel step that is not positive, a matrix value that is missing or not finite, a
// matrix that sums to zero, a wavelength count outside 0..257, a wavelength abscissa of zero
// or less, a wavelength value that is missing or not finite, wavelength weights of zero area,
// and a distribution whose normalisation to its mean (wavnor) gives values that are not
// finite or a mean that is not positive.
// After a refusal the contents of `beam` and `sefun` must not be used.
BeamRefusal reabm(int unit, BeamProfile& beam, SmearingProfiles& sefun);

// Radial profile of the beam about its centroid: ring averages weighted by the ring
// radius, smoothed, and normalised to unit trapezoid area with unit spacing (prof[0] = 0).
// Does nothing for nbeam < 2. Refuses a matrix that sums to zero and one whose weight all
// lies at its centre (nothing to normalise), leaving prof unusable.
BeamRefusal avbeam(const BeamProfile& beam, RadialProfile& prof);

}  // namespace numerics
