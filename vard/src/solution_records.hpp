#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "numerics/criteria.hpp"
#include "solution.hpp"
#include "util/record.hpp"

// The lines that the ALPHA search, the results and the error estimate write: blocks of the
// engine output file, some of them also on the console.

namespace vard::detail {

// A record on the output file; a failed write fails the job (require_written).
void file_record(std::string_view format, std::initializer_list<util::OutValue> values = {});
// The same record on the output file and on the console (the console only in the interactive
// engine).
void file_and_console_record(std::string_view format, std::initializer_list<util::OutValue> values = {});
// A record laid out in a text of `length` characters (a field too wide for it is cut off).
std::string record_text(std::size_t length, std::string_view format,
                        std::initializer_list<util::OutValue> values = {});
// The first 78 characters of a text, written on the console with "(A)".
void console_text(std::string_view text);

// The second run's scale coefficient: as found (file and console) and as taken (file).
void write_coefficient_found(double coef);
void write_coefficient_taken(double coef);
// The highest ALPHA, the measure of inconsistency AN1 and, when it exceeds 1, the warning.
void write_highest_alpha(double alpha);
void write_inconsistency(double an1);

// The ALPHA table: its header, the row of a scored ALPHA, the heading of a golden-section
// search, and the two empty records after the row of a final solve.
void write_alpha_table_header();
void write_alpha_table_row(double alpha, const numerics::CriteriaParameters& vardexp);
void write_golden_section_heading();
void write_alpha_table_end();
// The header and the row on the console.
void show_alpha_table_row(double alpha, const numerics::CriteriaParameters& vardexp);

// The criteria table (names, weights, sigmas, ideal, current values and estimates), the
// ranges with the highest ALPHA and JOB, and the current ALPHA with the Rg, I(0) and quality of
// the solution: on the console for the menu, on the output file for the final results.
void write_criteria_table(int channel, const numerics::CriteriaParameters& vardexp,
                          const numerics::CriterionNames& names);
void write_ranges(int channel, const SolveContext& context, double highest_alpha);
void write_current_solution(int channel, const SolveContext& context);

// The final results: heading, criteria, ranges (with the upper end of the scanned range),
// current solution, and the fit table with its extrapolated rows below s(1).
void write_final_results(const SolveContext& context);
void write_fit_table(const SolveContext& context);

// The lines of the real-space and reciprocal-space Rg and I(0).
std::string reciprocal_space_line(const SolutionState& state);
std::string real_space_line(const SolutionState& state);
std::string real_space_line_with_errors(const SolutionState& state);
// The lower-left label of the real-space plots: ALPHA, the s range and the total estimate.
std::string s_range_label(const SolveContext& context);

}  // namespace vard::detail
