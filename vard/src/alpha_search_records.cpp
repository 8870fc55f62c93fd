/*
 * Writes the ALPHA search's lines through Fortran-style formats. file_record checks that the
 * values are finite, skips a dropped channel and requires the write to succeed.
 * file_and_console_record sends the same record to both places, and record_text formats into a
 * fixed-width string for plot titles or console text. Table rows go to the output file, while
 * show_alpha_table_row puts the header on the console and the row there only in builds that enable
 * engine console output.
 */
#include <cstdint>

#include "engine_console.hpp"
#include "job_failure.hpp"
#include "output_file.hpp"
#include "solution_records.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"

// The ALPHA search's lines: scale coefficient, highest ALPHA, inconsistency and the ALPHA table.

namespace vard::detail {

namespace {

constexpr std::string_view alpha_table_header =
    "( '     Alpha    Discrp  Oscill  Stabil  Sysdev  ',                 'Positv  Valcen    Total   ' )";
// E11.4 for ALPHA, six F8.4 fields for the criteria and F9.5 for the total, matching the header's
// eight columns.
constexpr std::string_view alpha_table_row = "(1H , E11.4, 6F8.4, F9.5)";

void write_row(int channel, double alpha, const numerics::CriteriaParameters& vardexp) {
    const numerics::CriteriaRow& c = vardexp.current;
    const std::initializer_list<util::OutValue> values{alpha, c[0], c[1], c[2], c[3], c[4], c[5], vardexp.total};
    // This check runs before the drop test, so it applies even to a record that is then dropped.
    require_finite_record(values);
    if (record_dropped(channel)) return;
    detail::require_written(util::write_record(channel, alpha_table_row, values));
}

}  // namespace

void file_record(std::string_view format, std::initializer_list<util::OutValue> values) {
    require_finite_record(values);
    if (record_dropped(output_channel)) return;
    detail::require_written(util::write_record(output_channel, format, values));
}

void file_and_console_record(std::string_view format, std::initializer_list<util::OutValue> values) {
    file_record(format, values);
    console_record(format, values);
}

// The text starts as length blanks; write_record's result is not checked here, unlike in
// file_record.
std::string record_text(std::size_t length, std::string_view format, std::initializer_list<util::OutValue> values) {
    std::string text(length, ' ');
    util::write_record(text, format, values);
    return text;
}

// The text is cut to 78 characters before it goes out.
void console_text(std::string_view text) { console_record("(A)", {text.substr(0, 78)}); }

void write_coefficient_found(double coef) {
    file_and_console_record("(' Coefficient for the second run is found to be', E10.3)", {coef});
}

void write_coefficient_taken(double coef) { file_record("(/' The value  ', E10.3, '  is taken'/)", {coef}); }

void write_highest_alpha(double alpha) { file_record("(/10X,'Highest ALPHA is found to be ', E12.4/)", {alpha}); }

void write_inconsistency(double an1) {
    file_and_console_record("('  The measure of inconsistency AN1 equals to  ', E12.4)", {an1});
    // An AN1 above 1 adds a warning after its value, in the file and on the console.
    if (an1 > 1.0) {
        file_and_console_record(
            "(/10X,'Warning: using the chosen range in the real space ',        "
            "/10X,'   it is not possible to fit the data set within the'       "
            "/10X,'   given error band. ')");
    }
}

void write_alpha_table_header() { file_record(alpha_table_header); }

void write_alpha_table_row(double alpha, const numerics::CriteriaParameters& vardexp) {
    write_row(output_channel, alpha, vardexp);
}

void write_golden_section_heading() {
    file_record(
        "(/10X,                                                               "
        "'***  Golden section search to maximize estimate ***')");
}

void write_alpha_table_end() { file_record("(/)"); }

void show_alpha_table_row(double alpha, const numerics::CriteriaParameters& vardexp) {
    console_record(alpha_table_header);
    // The header reaches the console in every build, but the row only where the build variant
    // allows engine console output.
    if (util::build_variant().engine_console_output) write_row(util::console_output, alpha, vardexp);
}

}  // namespace vard::detail
