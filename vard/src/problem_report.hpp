#pragma once

#include <span>
#include <string_view>

#include "numerics/beam_profile.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/smearing.hpp"

// The lines that the problem definition and the kernel set-up write into the engine output
// file, some of them on the console of the interactive engine too.

namespace vard::detail {

// Whether a line also goes to the console (of the interactive engine only).
enum class Echo { file_only, console_too };

// " Condition P(rmin) = 0 is used. " and its twin for rmax, for the ends held at zero.
void write_end_conditions(const numerics::EndConditions& zero, Echo echo);
void write_rmin_condition(Echo echo);
void write_rmax_condition(Echo echo);

// The warning that the first measured s times RMAX exceeds pi (the caller has compared them).
void write_range_warning(double product);
// The number of knots reduced to what the data and the build allow.
void write_points_reduced(int nr);
// The kernel read from the kernel-storage file, with the problem it belongs to.
void write_kernel_read(int job, int nr, double rmin, double rmax);

// The heading of a run's experimental conditions (run 1 or 2).
void write_conditions_heading(int run);
void write_slit_height(const numerics::SmearingProfiles& sefun);
void write_slit_width(const numerics::SmearingProfiles& sefun);
// The beam profile read from the file `name` (255 characters), with its radial profile.
void write_beam_profile(std::string_view name, const numerics::BeamProfile& beam,
                        const numerics::RadialProfile& prof);
// The normalised wavelength distribution with its moments.
void write_wavelength(const numerics::WavelengthMoments& moments, std::span<const double> tl,
                      std::span<const double> wl);

}  // namespace vard::detail
