/*
 * Computes each kernel element of a slit-collimated setup by integrating the system's ideal kernel
 * against whichever width, height and wavelength profiles are present. It also sizes the system's
 * kernel table so that every argument those integrals look up is covered. prepare checks the
 * profile parameters, normalises the wavelength table and builds that table. kernel_value, called
 * afterwards for each (s, r), reads only the profiles' analytic forms and reduces to a single
 * table lookup when no profile is present. An integral that misses its accuracy is kept and
 * reported as a warning under the SLIT_COLLIMATION name.
 */
#include "slit_collimation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "kernel_coverage.hpp"
#include "quadrature.hpp"
#include "util/record.hpp"
#include "vard5/constants.hpp"

namespace vard5 {

namespace {

constexpr std::string_view message_name = "SLIT_COLLIMATION";
// Each element asks for a relative accuracy of 0.1 and may use at most 1000000 integrand
// evaluations.
constexpr quadrature_request kernel_accuracy{0.1, 1000000};
// Parameters above this count for the table's reach (the kernel's threshold is 2^-52).
constexpr double table_threshold = 2.2250738585072014e-308;

// A profile counts as present when its parameter's magnitude exceeds zero_threshold. This test
// picks the integration variables in kernel_value and decides in prepare whether 1 - fwhm lowers
// the smallest wavelength.
bool present(double parameter) { return std::abs(parameter) > zero_threshold; }

// The integrand's variables: x across the slit width, y along its height, l the relative
// wavelength; an absent profile keeps its variable at 0, 0 or 1.
struct smearing_point {
    double x = 0.0;
    double y = 0.0;
    double l = 1.0;
};

// Writes s, r, the evaluation count, the estimated error and the kept integral into a
// 200-character record and posts it as a warning. The writer's status is discarded, so a failed
// format does not stop the kernel build.
void report_inaccurate(double s, double r, const quadrature_result& result) {
    std::string text(200, ' ');
    (void)util::write_record(text,
                             "('kernel at s =', E11.4, ', r =', E11.4, ' misses the relative accuracy 0.1 after ', I0,"
                             "' evaluations (estimated relative error', E10.3, '); the element holds the estimate',"
                             " E12.4)",
                             {s, r, static_cast<std::int32_t>(result.evaluations), result.relative_error, result.integral});
    setup_message(message_name, 'W', text);
}

}  // namespace

void slit_collimation::release() {
    width_profile.release();
    height_profile.release();
    wavelength.release();
}

void slit_collimation::query_parameters() {
    width_profile.query_parameters();
    height_profile.query_parameters();
    wavelength.query_parameters();
}

double slit_collimation::kernel_value(const system_type& system, double s, double r) const {
    const bool width = present(width_profile.a());
    const bool height = present(height_profile.a());
    const bool spread = present(wavelength.fwhm());
    // With no profile present the element is the unsmeared kernel at |s| r, and no integration
    // runs.
    if (!width && !height && !spread) return system.kernel_lookup(std::abs(s) * r);

    // The variables in the order width, height, wavelength, with their ranges and the
    // corners of their profiles, where the integrand has kinks.
    std::array<double, 3> lower{};
    std::array<double, 3> upper{};
    std::array<std::vector<double>, 3> corners;
    // count ends as the number of integration variables, from 1 to 3. It indexes lower, upper and
    // corners in the fixed order width, height, wavelength, the same order in which the integrand
    // reads the variables back.
    std::size_t count = 0;
    if (width) {
        // For a = 2 and l = 1 the flat top spans x in [-0.5, 0.5] and the support spans [-1.5,
        // 1.5]. The flat top's two ends are where the integrand has kinks.
        const double flat = (width_profile.a() - width_profile.l()) * 0.5;
        const double half_width = (width_profile.a() + width_profile.l()) * 0.5;
        lower[count] = -half_width;
        upper[count] = half_width;
        corners[count++] = {-flat, flat};
    }
    if (height) {
        const double flat = (height_profile.a() - height_profile.l()) * 0.5;
        // Only the half y >= 0 is integrated; the factor 2 at the return adds the symmetric other
        // half.
        lower[count] = 0.0;
        upper[count] = (height_profile.a() + height_profile.l()) * 0.5;
        corners[count++] = {flat};
    }
    if (spread) {
        lower[count] = 1.0 - wavelength.fwhm();
        upper[count] = 1.0 + wavelength.fwhm();
        corners[count++] = {1.0};
    }

    // Multiplies the weights of the profiles present. The relative wavelength l divides the kernel
    // argument, so shorter wavelengths reach farther into the kernel table.
    const auto integrand = [&](std::span<const double> variables) {
        smearing_point p;
        std::size_t k = 0;
        double weight = 1.0;
        if (width) {
            p.x = variables[k++];
            weight *= width_profile.profile_function(p.x);
        }
        if (height) {
            p.y = variables[k++];
            weight *= height_profile.profile_function(p.y);
        }
        if (spread) {
            p.l = variables[k++];
            weight *= wavelength.profile_function(p.l);
        }
        const double across = s - p.x;
        // When y is 0 the distance is just |s - x|, and the square and root are skipped.
        const double distance = p.y == 0.0 ? std::abs(across) : std::sqrt(across * across + p.y * p.y);
        return weight * system.kernel_lookup(distance * r / p.l);
    };

    quadrature_result result;
    // A single variable goes through the one-dimensional adaptive integrator via a wrapper lambda.
    // Two or three variables go through the nested integrator, with the spans trimmed to count.
    if (count == 1) {
        const std::function<double(double)> one = [&](double v) { return integrand({&v, 1}); };
        result = integrate_adaptive(one, lower[0], upper[0], kernel_accuracy, corners[0]);
    } else {
        result = integrate_nested(integrand, std::span(lower).first(count), std::span(upper).first(count),
                                  kernel_accuracy, std::span(corners).first(count));
    }
    if (!result.accurate) report_inaccurate(s, r, result);
    return height ? 2.0 * result.integral : result.integral;
}

bool slit_collimation::prepare(system_type& system, double /*ds*/, double s_max, double r_max) {
    const double fwhm = wavelength.fwhm();
    for (const slit_smearing* slit : {&width_profile, &height_profile}) {
        // The negated test also rejects NaN parameters, which fail every comparison.
        if (!(slit->a() >= 0.0 && slit->l() >= 0.0 && slit->l() <= slit->a())) {
            setup_message(message_name, 'E', "slit parameters outside 0 <= L <= A");
            return false;
        }
    }
    // A fwhm of 1 or more would let 1 - fwhm reach 0 or below, and that value divides the kernel
    // argument.
    if (!(fwhm >= 0.0 && fwhm < 1.0)) {
        setup_message(message_name, 'E', "wavelength FWHM outside 0 <= FWHM < 1");
        return false;
    }
    // s_eff is the farthest distance the integrand evaluates. It widens s_max by the full width a,
    // which covers (a + l)/2 because l <= a, then combines the result with the height a as a
    // hypotenuse. For example, s_max 0.5, a_w 0.2 and a_h 0.3 give hypot(0.7, 0.3) ≈ 0.762.
    double s_eff = s_max;
    if (width_profile.a() > table_threshold) s_eff += width_profile.a();
    if (height_profile.a() > table_threshold) s_eff = std::hypot(s_eff, height_profile.a());
    double smallest_wavelength = 1.0;
    if (fwhm > table_threshold) {
        if (!wavelength.normalise_profile()) {
            setup_message(message_name, 'E', "the wavelength distribution has no positive area");
            return false;
        }
        // After normalisation the table's first node x0 serves as the smallest relative
        // wavelength.
        smallest_wavelength = wavelength.x0();
    }
    // The wavelength range of the kernel's integrals begins at 1 - fwhm, which a table whose
    // grid stops short of 1 + fwhm puts below its first node after the normalisation.
    if (present(fwhm)) smallest_wavelength = std::min(smallest_wavelength, 1.0 - fwhm);
    // The largest argument is the farthest distance times r_max over the smallest wavelength;
    // cover_kernel_arguments then builds the kernel table to reach it.
    return cover_kernel_arguments(system, s_eff * r_max / smallest_wavelength, message_name);
}

}  // namespace vard5
