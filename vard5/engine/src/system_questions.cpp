#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "query.hpp"
#include "system_kinds.hpp"
#include "util/validation.hpp"

// The console questions for the size range of each kind and its extra parameter.

namespace vard5 {

namespace {

constexpr std::size_t answer_length = 255;

// Asks until the answer is a number within the bounds (both inclusive); a blank answer takes
// the default when there is one. An infinite value passes the bounds but makes no grid, so
// it is asked again as well.
double ask_real(std::string_view prompt, std::optional<double> default_value, std::optional<double> lower,
                std::optional<double> upper = std::nullopt) {
    std::string answer(answer_length, ' ');
    for (;;) {
        if (default_value) {
            query_real(answer, prompt, *default_value);
        } else {
            query_plain(answer, prompt);
        }
        double value = 0.0;
        if (util::validate_real(answer, value, lower, upper) == 0 && std::isfinite(value)) return value;
    }
}

}  // namespace

void arbitrary_monodisperse::query_parameters() {
    rmin = 0.0;
    power = 0;
    rmax = ask_real("Maximum particle diameter for p(r)?", std::nullopt, rmin);
    rad56 = 0.0;
}

void polydisperse_spheres::query_parameters() {
    rmin = ask_real("Minimum sphere radius for p(r)?", 0.0, 0.0);
    rmax = ask_real("Maximum sphere radius for p(r)?", std::nullopt, rmin);
    rad56 = 0.0;
}

void arbitrary_polydisperse::query_parameters() {
    rmin = ask_real("Minimum characteristic size for p(r)?", std::nullopt, 0.0);
    rmax = ask_real("Maximum characteristic size for p(r)?", std::nullopt, rmin);
    rad56 = 0.0;
    ask_form_factor_file();
}

void monodisperse_flat::query_parameters() {
    rmin = 0.0;
    rmax = ask_real("Maximum particle thickness for p(r)?", std::nullopt, rmin);
    rad56 = 0.0;
}

void monodisperse_rods::query_parameters() {
    rmin = 0.0;
    rmax = ask_real("Maximum diameter of particle cross-section?", std::nullopt, rmin);
    rad56 = 0.0;
}

void polydisperse_long_cylinders::query_parameters() {
    rmin = ask_real("Minimum height of cylinder?", 0.0, 0.0);
    rmax = ask_real("Maximum height of cylinder?", std::nullopt, rmin);
    rad56 = ask_real("Cylinder radius?", std::nullopt, 0.0);
}

void polydisperse_spherical_shells::query_parameters() {
    rmin = ask_real("Minimum outer shell radius?", 0.0, 0.0);
    rmax = ask_real("Maximum outer shell radius?", std::nullopt, rmin);
    rad56 = ask_real("Relative shell thickness [0.0, 1.0]?", std::nullopt, 0.0, 1.0);
    power = power_for_thickness(rad56);
}

}  // namespace vard5
