/*
 * Writes the final-results blocks, the criteria table, the fit table and the distribution table as
 * Fortran-style formatted records. The functions that take a channel return quietly when
 * record_dropped reports that channel. Every write goes through require_written, so a failed write
 * stops the job. The Rg and I(0) lines for the output file, the console and the plot text come
 * from the same format constants, so they show the same fields. write_final_results writes its
 * heading, then the criteria table, the ranges and the current solution, in that order.
 */
#include <cstdint>
#include <string>

#include "engine_console.hpp"
#include "job_failure.hpp"
#include "numerics/design_matrix.hpp"
#include "output_file.hpp"
#include "solution_records.hpp"
#include "util/record.hpp"

// The final-results blocks of the output file and the tables that the menu shows as well.

namespace vard::detail {

namespace {

constexpr std::string_view criteria_names_row = "(A10, 6A10)";
constexpr std::string_view reciprocal_space_format =
    "(10X,'Reciprocal space: Rg = ',F7.2,                               5X,', I(0) = ',E12.4)";
constexpr std::string_view real_space_format =
    "(10X,'Real space: Rg = ',F7.2,                                     5X,', I(0) = ',E12.4)";
constexpr std::string_view real_space_errors_format =
    "(5X,'Real space: Rg = ',F7.2,' +-',F6.3,                               '  I(0) = ',E12.4,' +-',E12.4)";
constexpr std::string_view criteria_values_row = "(A10, 6F10.3)";

// The finiteness check comes before the drop check, so a non-finite value stops the job even on a
// dropped channel.
void write_values_row(int channel, std::string_view label, const numerics::CriteriaRow& v) {
    const std::initializer_list<util::OutValue> values{label, v[0], v[1], v[2], v[3], v[4], v[5]};
    require_finite_record(values);
    if (record_dropped(channel)) return;
    detail::require_written(util::write_record(channel, criteria_values_row, values));
}

// The distribution's title and column header for each system type.
void write_distribution_heading(const SolveContext& context) {
    const Problem& problem = context.problem;
    // Each job number picks its own title and column header, and every job above 5 gets the
    // spherical-shell heading. Job 2 puts the power ipow into its title, and jobs 5 and above
    // print rad56.
    switch (problem.job) {
        case 0:
            file_record("(/10X,' Distance distribution  function of particle  '/)");
            file_record("(/7X,'R          P(R)      ERROR'/)");
            break;
        case 1:
            file_record("(/10X,' Volume distribution function of hard spheres '/)");
            file_record("(/7X,'R     Volume(R)      ERROR'/)");
            break;
        case 2:
            file_record("(/10X,' Size (NUMBER*R**',I1,') distribution function'/)",
                        {static_cast<std::int32_t>(context.form.ipow)});
            file_record("(/7X,'R       Size(R)      ERROR'/)");
            break;
        case 3:
            file_record("(/10X,' Characteristic function of particle thickness'/)");
            file_record("(/7X,'R     GAMMAt(R)      ERROR'/)");
            break;
        case 4:
            file_record("(/10X,' Distance distribution function of cross-section'/)");
            file_record("(/7X,'R     GAMMAc(R)      ERROR'/)");
            break;
        case 5:
            file_record("(/10X,' Length distribution function of long cylinders '           "
                        "/10X,'           with radius ', E12.3/)",
                        {problem.rad56});
            file_record("(/7X,'H     Length(H)      ERROR'/)");
            break;
        default:
            file_record("(/10X,' Surface distribution function of spherical shells'         "
                        "/10X, '       with relative thickness  ', E12.3/)",
                        {problem.rad56});
            file_record("(/7X,'R    Surface(R)      ERROR'/)");
            break;
    }
}

}  // namespace

void write_criteria_table(int channel, const numerics::CriteriaParameters& vardexp,
                          const numerics::CriterionNames& names) {
    // The header row has a 10-character label and six names, matching the six columns of each
    // values row.
    if (!record_dropped(channel)) {
        detail::require_written(util::write_record(
            channel, criteria_names_row, {" Parameter", names[0], names[1], names[2], names[3], names[4], names[5]}));
    }
    write_values_row(channel, " Weight   ", vardexp.weight);
    write_values_row(channel, " Sigma    ", vardexp.sigma);
    write_values_row(channel, " Ideal    ", vardexp.ideal);
    write_values_row(channel, " Current  ", vardexp.current);
    // The dashed line separates the Estimate row from the Current row above it.
    if (!record_dropped(channel)) {
        detail::require_written(
            util::write_record(channel, "(16X, '- - - - - - - - - - - - - - - - - - - - - - - - - ')"));
    }
    write_values_row(channel, " Estimate ", vardexp.estimate);
}

// The caller passes the ALPHA that is printed as highest; the final results pass scan_top.
void write_ranges(int channel, const SolveContext& context, double highest_alpha) {
    if (record_dropped(channel)) return;
    const std::span<const double> r = context.problem.r;
    detail::require_written(util::write_record(
        channel,
        "(/'  Angular   range    :     from ', F9.4,'   to ', F9.4 ,        "
        "/'  Real space range   :     from ', F9.2,'   to ', F9.2 ,       "
        "//'  Highest ALPHA (theor) : ', E11.3, 15X,'  JOB =', I2 )",
        {context.curve.s.front(), context.curve.s.back(), r.front(), r.back(), highest_alpha,
         static_cast<std::int32_t>(context.problem.job)}));
}

void write_current_solution(int channel, const SolveContext& context) {
    if (record_dropped(channel)) return;
    const SolutionState& state = context.state;
    const double total = context.vardexp.total;
    detail::require_written(util::write_record(
        channel,
        "( '  Current ALPHA         : ', E11.3,                            "
        "'   Rg :',E11.3,  '   I(0) : ',  E11.3, /                  "
        "/10X,' Total  estimate : ',F5.3,'  which is ', A14,' solution')",
        {state.alpha, state.rg_reciprocal, state.i0_reciprocal, total, std::string_view(quality_word(total))}));
}

void write_final_results(const SolveContext& context) {
    file_record("(/10X, '   ####            Final results            ####'/)");
    write_criteria_table(output_channel, context.vardexp, context.criterion_names);
    write_ranges(output_channel, context, context.state.scan_top);
    write_current_solution(output_channel, context);
}

void write_fit_table(const SolveContext& context) {
    const SolutionState& state = context.state;
    const Curve& curve = context.curve;
    const double imax = context.problem.imax;
    file_record("(/6X,'S',10X,'J EXP',7X,'ERROR',7X,'J REG',7X,'I REG'/)");
    // When the first s is above 1e-4, count extrapolated points are written first. desmi computes
    // them from p at those grid s values, and 36X leaves the J EXP, ERROR and J REG columns blank.
    if (curve.s.front() > 1e-4) {
        const ExtrapolationGrid& grid = state.extrapolation;
        const auto below = std::span<const double>(grid.s).first(static_cast<std::size_t>(grid.count));
        std::vector<double> extrapolated(below.size());
        numerics::desmi(context.problem.r, state.p, below, extrapolated, context.form);
        for (std::size_t k = 0; k < below.size(); ++k) {
            file_record("(E12.4,36X,E12.4)", {below[k], extrapolated[k] * imax});
        }
    }
    for (std::size_t i = 0; i < curve.size(); ++i) {
        // Each measured point gets S, then the data, error, fitted and unsmeared intensities, each
        // multiplied back by Imax.
        file_record("(5E12.4)", {curve.s[i], curve.intensity[i] * imax, curve.err[i] * imax, state.ifit[i] * imax,
                                 state.ireg[i] * imax});
    }
}

std::string reciprocal_space_line(const SolutionState& state) {
    return record_text(80, reciprocal_space_format, {state.rg_reciprocal, state.i0_reciprocal});
}

std::string real_space_line(const SolutionState& state) {
    return record_text(80, real_space_format, {state.rg_real, state.i0_real});
}

std::string real_space_line_with_errors(const SolutionState& state) {
    return record_text(80, real_space_errors_format,
                       {state.rg_real, state.rg_error, state.i0_real, state.i0_error});
}

std::string s_range_label(const SolveContext& context) {
    return record_text(80,
                       "('ALPHA: ',E10.3, '  Smin = ',F7.4,                                "
                       "' Smax = ', F7.4, '  TOTAL: ',F5.3 )",
                       {context.state.alpha, context.curve.s.front(), context.curve.s.back(), context.vardexp.total});
}

}  // namespace vard::detail

namespace vard {

void write_distribution(const SolveContext& context) {
    using namespace detail;
    const SolutionState& state = context.state;
    write_distribution_heading(context);
    const std::span<const double> r = context.problem.r;
    // Each row is R, p times Imax, and p_error as it is stored.
    for (std::size_t j = 0; j < r.size(); ++j) {
        file_record("(3E12.4)", {r[j], state.p[j] * context.problem.imax, state.p_error[j]});
    }
    file_record(reciprocal_space_format, {state.rg_reciprocal, state.i0_reciprocal});
    file_record(real_space_errors_format, {state.rg_real, state.rg_error, state.i0_real, state.i0_error});
    if (!state.results_dialogue) {
        console_record(reciprocal_space_format, {state.rg_reciprocal, state.i0_reciprocal});
        console_record(real_space_errors_format, {state.rg_real, state.rg_error, state.i0_real, state.i0_error});
    }
}

}  // namespace vard
