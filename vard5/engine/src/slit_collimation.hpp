#pragma once

#include "smearing_profile.hpp"
#include "vard5/experimental_setup.hpp"

// Slit collimation: the system's kernel smeared by a slit-width profile along s, a
// slit-height profile across it and a spread of wavelengths, in any combination. Every
// kernel element is an adaptive integral (quadrature.hpp) of the ideal kernel against the
// profiles' analytic forms; the tables of the profiles are not read. With every parameter 0
// the setup sees what point collimation sees.

namespace vard5 {

class slit_collimation final : public experimental_setup {
public:
    slit_collimation() : experimental_setup("slit collimation") {}

    // Frees the three profiles' tables; harmless on a setup never asked.
    void release() override;

    // With W_w, W_h the trapezoids and W_l the triangle, for the profiles present (|a| or
    // |fwhm| above 2^-52):
    //   [2] Integral W_w(x) [W_h(y)] [W_l(l)] K(sqrt((s - x)^2 + y^2) r / l)
    // over x in [-(a_w + l_w)/2, (a_w + l_w)/2], y in [0, (a_h + l_h)/2] (the factor 2 makes
    // up the other half of the symmetric height profile) and l in [1 - fwhm, 1 + fwhm];
    // an absent profile sets x = 0, y = 0 or l = 1 and drops its variable. The integration
    // starts cut at the profiles' corners and asks a relative accuracy of 0.1 within 1000000
    // evaluations; an integral that misses it is kept as the element (the best estimate
    // reached, NaN when the kernel gave one) and reported by a warning line.
    double kernel_value(const system_type& system, double s, double r) const override;

    // The width profile's A and L, the height profile's A and L, then the FWHM.
    void query_parameters() override;

    // Normalises the wavelength table and builds the system's kernel table for the largest
    // argument kernel_value looks up. False, with a message, for a wavelength spread of 1 or
    // more (a relative wavelength of 0 or below) or a table that cannot be built.
    [[nodiscard]] bool prepare(system_type& system, double ds, double s_max, double r_max) override;

    slit_smearing width_profile;
    slit_smearing height_profile;
    wavelength_smearing wavelength;
};

}  // namespace vard5
