#include <cmath>
#include <string>

#include "query.hpp"
#include "smearing_profile.hpp"
#include "numerics/smearing.hpp"
#include "util/validation.hpp"
#include "vard5/constants.hpp"

namespace vard5 {

namespace {

// Largest FWHM accepted: the smallest relative wavelength 1 - FWHM must stay above 0.
constexpr double largest_fwhm = 0.999999;
constexpr std::size_t answer_length = 255;

}  // namespace

double wavelength_smearing::profile_function(double x) const { return numerics::g0(fwhm_, x); }

void wavelength_smearing::profile_range(double fwhm) {
    fwhm_ = fwhm;
    if (!(std::abs(fwhm) >= zero_threshold)) {
        // No spread: the triangle would be 0 at its only node, the distribution is one
        // wavelength of full weight.
        set_table(1.0, 0.01, {1.0});
        return;
    }
    build_table(1.0 - fwhm, 1.0 + fwhm);
}

bool wavelength_smearing::normalise_profile() {
    if (n() == 0) return false;
    const double middle = x0() + (n() - 1) * step() / 2;
    // The step of a single node far below it would leave the doubles, and the node's
    // position, x0 + 0 times that step, would be no number.
    if (!std::isfinite(middle) || !(middle > 0.0) || !std::isfinite(step() / middle)) return false;
    const wavelength_smearing before = *this;
    rescale_grid(middle);
    if (divide_by_area()) return true;
    *this = before;
    return false;
}

void wavelength_smearing::query_parameters() {
    std::string answer(answer_length, ' ');
    double fwhm = 0.0;
    do {
        query_real(answer, "FWHM of wavelength distribution [0.0-1.0)?", 0.0);
    } while (util::validate_real(answer, fwhm, 0.0, largest_fwhm) != 0);
    profile_range(fwhm);
}

}  // namespace vard5
