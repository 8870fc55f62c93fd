#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/beam_profile.hpp"
#include "numerics/numerical_helpers.hpp"
#include "numerics/smearing.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/record.hpp"
#include "util/words.hpp"

// Reader of the beam-profile file. Values are read list-directed, so a group of numbers
// may run on over further lines. Missing or malformed contents fall back to a point beam
// or a single wavelength, as the file format allows; values that would make the kernel
// read outside its tables or divide by zero refuse the file.

namespace numerics {

namespace {

// Marks an integer that the read did not set (a malformed or null value).
constexpr std::int32_t unset_count = std::numeric_limits<std::int32_t>::min();
constexpr double unset_real = std::numeric_limits<double>::quiet_NaN();
// Characters of the first line that decide whether it holds the pixel step too.
constexpr std::size_t first_line_length = 78;

std::string refusal(const std::string& text) { return util::message_head("REABM", 'E') + text; }

// A point beam keeps no step that a malformed first line may have left.
void set_point_beam(BeamProfile& beam) {
    beam.nbeam = 1;
    beam.beam[0][0] = 1.0;
    beam.bstep = 1.0;
}

void set_single_wavelength(SmearingProfiles& sefun) {
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
    sefun.nl = 1;
}

// Reads as many reals as `values` holds, list-directed from a new line; each is preset
// to NaN so that a null value (which leaves its variable alone) shows as not finite.
int read_reals(int unit, std::span<double> values) {
    std::vector<util::InRef> variables;
    variables.reserve(values.size());
    for (double& value : values) {
        value = unset_real;
        variables.emplace_back(&value);
    }
    return util::read_list(unit, variables);
}

bool all_finite(std::span<const double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// The first line: N alone, or N and the pixel step. Returns N, or unset_count when the
// file gives a point beam (empty, or N unreadable or missing).
std::int32_t read_matrix_size(int unit, double& bstep) {
    const std::optional<std::string> first_line = util::read_line(unit);
    if (!first_line || util::rewind_channel(unit) != 0) return unset_count;
    std::int32_t n = unset_count;
    if (util::nwords(std::string_view(*first_line).substr(0, first_line_length)) == 1) {
        if (util::read_list(unit, {&n}) != 0) return unset_count;
        return n;
    }
    // A malformed step is passed over, keeping what was read before it; only the end of
    // the file gives a point beam here.
    if (util::read_list(unit, {&n, &bstep}) < 0) return unset_count;
    return n;
}

// The optional wavelength block after the matrix.
BeamRefusal read_wavelength_block(int unit, SmearingProfiles& sefun) {
    constexpr int capacity = SmearingProfiles::grid_points;
    std::int32_t m = unset_count;
    double x0 = unset_real;
    double dx = unset_real;
    if (!util::read_line(unit) || util::read_list(unit, {&m, &x0, &dx}) != 0 || m == unset_count) {
        set_single_wavelength(sefun);
        return {};
    }
    if (m < 0) return refusal("Wavelength count " + std::to_string(m) + " is negative.");
    if (m > capacity) {
        return refusal("Wavelength count " + std::to_string(m) + " exceeds " +
                       std::to_string(capacity) + ".");
    }
    if (!std::isfinite(x0) || !std::isfinite(dx)) {
        return refusal("Wavelength start or step is missing or not a finite number.");
    }
    std::array<double, capacity> weights{};
    std::array<double, capacity> abscissae{};
    const auto count = static_cast<std::size_t>(m);
    if (m > 0 && read_reals(unit, std::span(weights).first(count)) != 0) {
        set_single_wavelength(sefun);
        return {};
    }
    if (!all_finite(std::span(weights).first(count))) {
        return refusal(
            "Wavelength weights hold a missing value or one that is not a finite number.");
    }
    for (std::size_t i = 0; i < count; ++i) {
        abscissae[i] = x0 + static_cast<double>(i) * dx;
        // The kernels divide s*r by every relative wavelength.
        if (!(abscissae[i] > 0.0)) {
            return refusal("Wavelength abscissa " + std::to_string(i + 1) + " is not positive.");
        }
    }
    // The normalisation divides by the distribution's area (its single weight for one point).
    const double area =
        m == 1 ? weights[0]
               : trap(std::span(abscissae).first(count), std::span(weights).first(count));
    if (m > 0 && area == 0.0) return refusal("Wavelength distribution has zero area.");
    // The kernel set-up normalises the distribution to its mean and unit area, and the kernels
    // divide by the relative wavelengths: the normalisation must give finite numbers.
    if (m > 1) {
        std::array<double, capacity> relative{};
        std::array<double, capacity> normalised{};
        const WavelengthMoments moments =
            wavnor(std::span(abscissae).first(count), std::span(weights).first(count),
                   std::span(relative).first(count), std::span(normalised).first(count));
        if (!(moments.mean > 0.0) || !std::isfinite(moments.mean) || !std::isfinite(moments.spread) ||
            !all_finite(std::span(relative).first(count)) || !all_finite(std::span(normalised).first(count))) {
            return refusal("Wavelength distribution cannot be normalised: its mean or area is out of range.");
        }
    }

    sefun.nl = m;
    std::copy_n(abscissae.begin(), count, sefun.tl.begin());
    std::copy_n(weights.begin(), count, sefun.wl.begin());
    return {};
}

}  // namespace

BeamRefusal reabm(int unit, BeamProfile& beam, SmearingProfiles& sefun) {
    beam.bstep = 1.0;
    const std::int32_t n = read_matrix_size(unit, beam.bstep);
    if (n == unset_count) {
        set_point_beam(beam);
        return {};
    }
    if (n < 0) return refusal("Beam matrix size " + std::to_string(n) + " is negative.");
    if (n > BeamProfile::max_size) {
        return refusal("Beam matrix size " + std::to_string(n) + " exceeds " +
                       std::to_string(BeamProfile::max_size) + ".");
    }
    if (!std::isfinite(beam.bstep) || !(beam.bstep > 0.0)) {
        return refusal("Beam pixel step is not a positive number.");
    }

    beam.nbeam = n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const std::span row = std::span(beam.beam[i]).first(static_cast<std::size_t>(n));
        if (read_reals(unit, row) != 0) {
            set_point_beam(beam);
            return {};
        }
        if (!all_finite(row)) {
            return refusal("Beam matrix row " + std::to_string(i + 1) +
                           " holds a missing value or one that is not a finite number.");
        }
        for (const double value : row) sum += value;
    }
    // The radial profile is normalised by the matrix's sum.
    if (n > 0 && sum == 0.0) return refusal("Beam matrix sums to zero.");

    // A wavelength profile tabulated from a FWHM value takes precedence over the file's.
    if (sefun.nl > 1) return {};
    return read_wavelength_block(unit, sefun);
}

}  // namespace numerics
