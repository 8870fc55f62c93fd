/*
 * Writes the fixed-format lines of the problem definition and kernel set-up into the engine output
 * file, and echoes chosen ones on the console. The local helpers check record_dropped on the
 * output channel and skip a dropped line; a failed write goes to require_written. report writes
 * the console echo before the file line, so a line the file drops can still reach the console. The
 * slit and wavelength tables go out as one record each, alternating abscissa and weight.
 */
#include "problem_report.hpp"

#include <cstdint>
#include <vector>

#include "engine_console.hpp"
#include "job_failure.hpp"
#include "output_file.hpp"
#include "util/record.hpp"

namespace vard::detail {

namespace {

constexpr std::string_view pairs_format = "(4(F10.4,E10.3))";

// Writes one record to the output file unless the channel drops it; a failed write is passed to
// require_written.
void file_record(std::string_view format, std::initializer_list<util::OutValue> values = {}) {
    if (record_dropped(output_channel)) return;
    detail::require_written(util::write_record(output_channel, format, values));
}

// The console echo comes first and does not depend on whether the file drops the line.
void report(Echo echo, std::string_view format, std::initializer_list<util::OutValue> values = {}) {
    if (echo == Echo::console_too) console_record(format, values);
    file_record(format, values);
}

// The first `count` points of a profile as (abscissa, weight) pairs, four a line.
void write_pairs(std::span<const double> t, std::span<const double> weights, int count) {
    // Checked before the value list is built, so a dropped file skips building the list.
    if (record_dropped(output_channel)) return;
    std::vector<util::OutValue> values;
    // count must not exceed the size of either span; the values alternate abscissa and weight to
    // match the F10.4,E10.3 pairs of the format.
    for (int k = 0; k < count; ++k) {
        values.emplace_back(t[k]);
        values.emplace_back(weights[k]);
    }
    detail::require_written(util::write_record(output_channel, pairs_format, values));
}

}  // namespace

void write_rmin_condition(Echo echo) { report(echo, "(10X ,' Condition P(rmin) = 0 is used. ' )"); }

void write_rmax_condition(Echo echo) { report(echo, "(10X ,' Condition P(rmax) = 0 is used. ' )"); }

// An izmin or izmax of 2 marks an end held at zero; any other value writes nothing for that end.
void write_end_conditions(const numerics::EndConditions& zero, Echo echo) {
    if (zero.izmin == 2) write_rmin_condition(echo);
    if (zero.izmax == 2) write_rmax_condition(echo);
}

void write_range_warning(double product) {
    // F6.3 prints the product with three decimals, so 3.2 appears as 3.200.
    report(Echo::console_too, "(/' Warning: Dmax*Smin = ',F6.3, '   is greater than Pi !'/)", {product});
}

void write_points_reduced(int nr) {
    // nr is narrowed to a 32-bit integer for the I3 field.
    report(Echo::console_too,
           "(/5X,'Number of real space points ',                        ' is too large! Modified to NR = ',I3/)",
           {static_cast<std::int32_t>(nr)});
}

void write_kernel_read(int job, int nr, double rmin, double rmax) {
    // JOB is written with I1 (one digit), NR with I3, and RMIN and RMAX with two decimals.
    report(Echo::console_too,
           "(/' The intergal kernel corresponding to JOB = ',I1,','/        ' NR = ',I3,', RMIN =',F6.2,', RMAX "
           "=',F7.2,'  is read'/)",
           {static_cast<std::int32_t>(job), static_cast<std::int32_t>(nr), rmin, rmax});
}

void write_conditions_heading(int run) {
    // Any run other than 1 gets the second-run heading.
    if (run == 1) {
        file_record("(/10X,'Experimental conditions for the first run'/,                 "
                    "10X,'-----------------------------------------')");
    } else {
        file_record("(/10X,'Experimental conditions for the second run'/,                "
                    "10X,'------------------------------------------')");
    }
}

void write_slit_height(const numerics::SmearingProfiles& sefun) {
    file_record("(/10X,'Normalized slit-height distribution'/)");
    // The height table pairs th with wh and the width table pairs tx with wx, width_points pairs
    // each.
    write_pairs(sefun.th, sefun.wh, numerics::SmearingProfiles::width_points);
}

void write_slit_width(const numerics::SmearingProfiles& sefun) {
    file_record("(/10X,'Normalized slit-width  distribution'/)");
    write_pairs(sefun.tx, sefun.wx, numerics::SmearingProfiles::width_points);
}

void write_beam_profile(std::string_view name, const numerics::BeamProfile& beam,
                        const numerics::RadialProfile& prof) {
    file_record("(/20X,'Beam profile is read from file  ', A )", {name});
    file_record("(10X,'Radially averaged and normalized profile'/              5X, 'with the step equal to  ',F10.3, "
                "'  of Delta(s)'/)",
                {0.75 * beam.bstep});
    std::vector<util::OutValue> values;
    // Entries 0 to nbeam - 1 of the radial profile, eight a line under "(8E10.3)".
    for (int k = 0; k < beam.nbeam; ++k) values.emplace_back(prof[k]);
    detail::require_written(util::write_record(output_channel, "(8E10.3)", values));
}

void write_wavelength(const numerics::WavelengthMoments& moments, std::span<const double> tl,
                      std::span<const double> wl) {
    file_record("(/10X,'Average wavelength = ',E12.4,                                        "
                "' Second moment = ',E12.4/)",
                {moments.mean, moments.spread});
    file_record("(/10X,'Normalized wavelength  distribution'/)");
    // The whole of tl is written, so wl must hold at least as many entries as tl.
    write_pairs(tl, wl, static_cast<int>(tl.size()));
}

}  // namespace vard::detail
