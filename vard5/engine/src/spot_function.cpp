/*
 * Computes kernel elements for a setup whose beam is a measured spot image. The ideal kernel is
 * averaged over rings around each s, weighted by the spot's radial profile, and summed over the
 * nodes of a wavelength distribution. query_parameters asks for a beam profile file until one
 * reads, taking a tabulated wavelength distribution from it or else asking for a triangle's FWHM.
 * prepare must follow: it rejects missing or unusable inputs, derives the radial weights,
 * normalises the wavelength table and sizes the kernel table. kernel_value throws logic_error when
 * the radial weights are missing for a spot of two or more pixels.
 */
#include "spot_function.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "kernel_coverage.hpp"
#include "query.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"
#include "vard5/constants.hpp"

namespace vard5 {

namespace {

constexpr std::string_view message_name = "SPOT_FUNCTION";
constexpr std::size_t file_name_answer_length = 80;
// Ring radii grow in steps of 0.75 profile steps, each measured in units of the data's s spacing.
constexpr double ring_spacing = 0.75;
// Angle nodes over the half circle of a ring: 3 t r / l of them, within these bounds.
constexpr double fewest_angle_nodes = 5.0;
constexpr double most_angle_nodes = 42.0;

// Prints two console lines: a fixed error line, then the file name with the reader's reason.
void report_refusal(const std::string& name, const std::string& reason) {
    util::require_record(util::write_list(util::console_output, {"error: failed to parse beam profile"}));
    util::require_record(util::write_list(util::console_output, {name + ": " + reason}));
}

// The kernel averaged over the half circle of radius t about s, by the trapezoid rule.
double ring_average(const system_type& system, double s, double t, double scale) {
    // The node count grows with the ring's radius in kernel-argument units and is clamped to
    // 5..42. For example, t scale = 4 gives floor(12) = 12 nodes, that is, 11 intervals of pi/11.
    const double nodes = std::floor(3.0 * t * scale);
    const int m = nodes >= most_angle_nodes ? static_cast<int>(most_angle_nodes)
                  : nodes >= fewest_angle_nodes ? static_cast<int>(nodes)
                                                : static_cast<int>(fewest_angle_nodes);
    const int intervals = m - 1;
    const double h = pi / intervals;
    // The nodes at angles 0 and pi lie at s + t and s - t; as trapezoid ends they take half
    // weight.
    double sum = 0.5 * (system.kernel_lookup(std::abs(s + t) * scale) +
                        system.kernel_lookup(std::abs(s - t) * scale));
    for (int j = 1; j < intervals; ++j) {
        // Rounding must not take the square of a distance below 0.
        const double squared = std::max(0.0, s * s + t * t + 2.0 * s * t * std::cos(j * h));
        sum += system.kernel_lookup(std::sqrt(squared) * scale);
    }
    // The sum times h is the trapezoid integral over [0, pi]; kernel_value divides it by pi to
    // turn it into an average.
    return sum * h;
}

// The weight of wavelength node k: a single node is the whole distribution; of several,
// the end nodes weigh nothing and the others their table value (the interpolated value of
// the table at its own node, free of the interpolation's rounding).
double node_weight(const wavelength_smearing& wavelength, int k) {
    const int m = wavelength.n();
    if (m == 1) return wavelength.weights()[0];
    // Of several nodes, the end nodes are left out entirely rather than halved.
    if (k == 0 || k == m - 1) return 0.0;
    return wavelength.weights()[static_cast<std::size_t>(k)];
}

// Returns true when any node has a nonzero weight under node_weight's rules.
bool has_inner_weight(const wavelength_smearing& wavelength) {
    for (int k = 0; k < wavelength.n(); ++k) {
        if (node_weight(wavelength, k) != 0.0) return true;
    }
    return false;
}

}  // namespace

void spot_function::release() {
    wavelength.release();
    spot_.clear();
    spot_.shrink_to_fit();
    radial_weights_.clear();
    radial_weights_.shrink_to_fit();
}

// radial_weights_ is cleared, so a new spot needs a new prepare before kernel_value.
void spot_function::set_beam_profile(beam_profile profile) {
    n_ = profile.n;
    step_ = profile.step;
    spot_ = std::move(profile.spot);
    radial_weights_.clear();
    // Without a tabulated distribution, the wavelength table held before stays in place.
    if (profile.wavelength) {
        wavelength.set_table(profile.wavelength->x0, profile.wavelength->step,
                             std::move(profile.wavelength->weights));
    }
}

void spot_function::query_parameters() {
    for (;;) {
        std::string answer(file_name_answer_length, ' ');
        query_plain(answer, "Beam profile file name?");
        // An unreadable name asks again; the loop ends only when a profile reads.
        if (!util::validate_file_is_readable(answer, &file_name_)) continue;
        const std::string name(util::significant_part(file_name_));
        auto read = read_beam_profile(name);
        if (const auto* refusal = std::get_if<beam_profile_refusal>(&read)) {
            report_refusal(name, refusal->reason);
            continue;
        }
        beam_profile& profile = std::get<beam_profile>(read);
        const bool tabulated = profile.wavelength.has_value();
        set_beam_profile(std::move(profile));
        // The FWHM is asked only when the file had no distribution and no table is held yet.
        if (!tabulated && wavelength.n() == 0) wavelength.query_parameters();
        return;
    }
}

bool spot_function::prepare(system_type& system, double ds, double s_max, double r_max) {
    if (n_ < 1) {
        setup_message(message_name, 'E', "no beam profile has been read");
        return false;
    }
    if (wavelength.n() < 1) {
        setup_message(message_name, 'E', "no wavelength distribution has been given");
        return false;
    }
    // ds is the data's s spacing and scales every ring radius.
    if (!std::isfinite(ds)) {
        setup_message(message_name, 'E', "the spacing of the data's first two points is not finite");
        return false;
    }
    s_step_ = ds;
    ring_width_ = ring_spacing;
    // A one-pixel spot has no rings: kernel_value then uses the plain kernel at |s| r / l.
    if (n_ == 1) {
        radial_weights_.assign(1, 0.0);
    } else if (auto weights = radial_profile(spot_, n_)) {
        radial_weights_ = std::move(*weights);
    } else {
        setup_message(message_name, 'E', "the beam image has no radial profile of positive weight");
        return false;
    }
    // x0, the smallest relative wavelength after normalisation, divides s_max below, so it must be
    // positive.
    if (!wavelength.normalise_profile() || !(wavelength.x0() > 0.0)) {
        setup_message(message_name, 'E', "the wavelength distribution has no positive area at positive wavelengths");
        return false;
    }
    if (!has_inner_weight(wavelength)) {
        // The end nodes of a table weigh nothing: the kernel would be 0 everywhere.
        setup_message(message_name, 'E', "the wavelength table has no weight between its end nodes");
        return false;
    }
    const double s_eff = s_max / wavelength.x0();
    const double spread_reach = step_ * ds * n_;
    // kernel_value reaches s + (n - 1) 0.75 step ds over the smallest wavelength, which for
    // a wide wavelength spread lies beyond (s_max / x0 + n step ds).
    const double ring_reach = (n_ - 1) * ring_width_ * step_ * std::abs(ds);
    // Takes the larger of two reaches. For example, n 5, step 1, ds 0.01, s_max 0.5, x0 0.5 and
    // r_max 100 give (0.05 + 1.0) 100 = 105 against (0.5 + 0.03) 100 / 0.5 = 106, so the table
    // covers 106.
    const double largest = std::max((spread_reach + s_eff) * r_max,
                                    (std::abs(s_max) + ring_reach) * std::abs(r_max) / wavelength.x0());
    return cover_kernel_arguments(system, largest, message_name);
}

double spot_function::kernel_value(const system_type& system, double s, double r) const {
    const int m = wavelength.n();
    if (m < 1) return 0.0;
    // For two or more pixels, radial_weights_ must hold n_ values, and only prepare sets them.
    if (n_ >= 2 && radial_weights_.size() != static_cast<std::size_t>(n_)) {
        throw std::logic_error("spot_function::kernel_value before prepare");
    }
    double sum = 0.0;
    for (int k = 0; k < m; ++k) {
        const double weight = node_weight(wavelength, k);
        if (weight == 0.0) continue;
        const double l = wavelength.x()[static_cast<std::size_t>(k)];
        // Dividing r by the relative wavelength l stretches the kernel argument for shorter
        // wavelengths.
        const double scale = r / l;
        if (n_ == 1) {
            sum += weight * system.kernel_lookup(std::abs(s) * scale);
            continue;
        }
        double rings = 0.0;
        // Ring 0 (t = 0) is skipped, and the outermost ring takes half weight, as the end of a
        // trapezoid sum over radii.
        for (int i = 1; i < n_; ++i) {
            const double t = i * s_step_ * step_ * ring_width_;
            double term = ring_average(system, s, t, scale) * radial_weights_[static_cast<std::size_t>(i)];
            if (i == n_ - 1) term *= 0.5;
            rings += term;
        }
        sum += weight * rings / pi;
    }
    // With several nodes the wavelength sum is a trapezoid-style integral, so it is multiplied by
    // the table step; a single node is the whole distribution and is used as it is.
    return m >= 2 ? sum * wavelength.step() : sum;
}

}  // namespace vard5
