/*
 * Writes a solved problem as a fixed-layout text file of Fortran-style records. Each section
 * function formats its records into one shared record_writer, which keeps the status of the first
 * failed record. write_vard_file writes the head, configuration, inputs, results, curves and
 * distance distribution in that order, then flushes the channel; an error from the flush wins over
 * a record's status. quality_word turns the total estimate into the word printed under the
 * results. holds_solution checks the array lengths that the results, curve and distribution
 * sections index.
 */
#include "output_file.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard5 {

namespace {

// Must stay within 33 characters, since write_head pads it to 33 with a count of spaces taken from
// its size.
constexpr std::string_view version_text = "Version 5.0 (r4547)";

// Writes the file's records on one channel and keeps the first failure, so that a file that
// could not be written completely is reported once, after the last record.
class record_writer {
public:
    explicit record_writer(int channel) : channel_(channel) {}

    void write(std::string_view format, std::initializer_list<util::OutValue> values = {}) {
        const int status = util::write_record(channel_, format, values);
        // Only the first nonzero status is kept; later failures, and later successes, leave
        // failure_ as it is.
        if (status != 0 && failure_ == 0) failure_ = status;
    }
    // An empty format writes a record with no items, which is an empty line.
    void blank() { write("()"); }
    // 10X, " #### ", 5X, the title left-aligned in 40 characters, 5X, " ####".
    void section(std::string_view title) {
        write("(10X, ' #### ', 5X, A40, 5X, ' ####')", {util::fixed_text(title, 40)});
    }
    // Flushes the channel; the first failure of the whole file, if any. A failed write leaves
    // the stream in error, so the flush reports it with the system's error number (the record
    // engine's status for it, channel_failure, says nothing about the cause); a record's own
    // status stands only while the stream is sound.
    int finish() {
        const int flushed = util::flush_channel(channel_);
        return flushed != 0 ? flushed : failure_;
    }

private:
    int channel_;
    // 0 while every record so far has succeeded.
    int failure_ = 0;
};

// The local date and time in 24 characters, as "Mon Dec 14 16:08:44 2026".
std::string date_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    // %e pads a one-digit day with a space, so the length does not change with the day; the
    // 32-character buffer holds the 24 characters.
    const std::size_t length = std::strftime(text.data(), text.size(), "%a %b %e %H:%M:%S %Y", &local);
    return util::fixed_text(std::string_view(text.data(), length), 24);
}

std::string_view trimmed(const std::string& text) { return util::significant_part(text); }

// "no " is padded to the length of "yes" so that both flags sit the same way in the A12 field.
const char* yes_no(bool forced) { return forced ? "yes" : "no "; }

void write_head(record_writer& out) {
    out.blank();
    // "V A R D" and the version right-aligned in 33 characters: the 40-character title.
    std::string banner = "V A R D" + std::string(33 - version_text.size(), ' ');
    // With the 19-character version, 7 + 14 spaces + 19 = 40, the width of the section title.
    banner += version_text;
    out.section(banner);
    out.write("(47X, A24)", {date_text()});
}

void write_configuration(record_writer& out, const vard_file& problem) {
    const system_type& system = *problem.system;
    out.blank();
    out.section("Configuration");
    out.blank();
    // T36 tabs to column 36, so every value of this block starts in the same column whatever the
    // label's length.
    out.write("(4X, 'System Type:', T36, A)", {trimmed(system.description)});
    out.write("(4X, 'Minimum characteristic size:', T36, F12.4)", {system.rmin});
    out.write("(4X, 'Maximum characteristic size:', T36, F12.4)", {system.rmax});
    out.write("(4X, 'rad56:', T36, F12.4)", {system.rad56});
    out.write("(4X, 'Force 0.0 at r = rmin:', T36, A12)", {yes_no(problem.force_zero_rmin)});
    out.write("(4X, 'Force 0.0 at r = rmax:', T36, A12)", {yes_no(problem.force_zero_rmax)});
    out.write("(4X, 'Initial alpha:', T36, F12.4)", {problem.initial_alpha});
    // The I12 fields take 32-bit integers, hence the casts of the seed and the point count.
    out.write("(4X, 'Initial random seed:', T36, I12)", {static_cast<std::int32_t>(problem.initial_seed)});
    out.write("(4X, 'Points in real space:', T36, I12)", {static_cast<std::int32_t>(problem.nr)});
    out.blank();
}

void write_inputs(record_writer& out, const vard_file& problem) {
    // Input k is paired with datasets[k], so datasets needs at least as many entries as inputs.
    for (std::size_t k = 0; k < problem.inputs.size(); ++k) {
        const input_file_spec& input = problem.inputs[k];
        const vard_dataset& dataset = problem.datasets[k];
        // Inputs are numbered from 1; the I2 field gives the number two columns.
        out.write("(4X, 'Input ', I2, ':', T36, A)",
                  {static_cast<std::int32_t>(k + 1), trimmed(input.file_name)});
        out.write("(4X, 'First data point used:', T36, I12)", {static_cast<std::int32_t>(input.first)});
        out.write("(4X, 'Last data point used:', T36, I12)", {static_cast<std::int32_t>(input.last)});
        out.write("(4X, 'Scaling coefficient:', T36, E12.4)", {dataset.scaling_coefficient});
        // A dataset without a setup writes an empty name rather than dereferencing a null pointer.
        out.write("(4X, 'Experimental setup:', T36, A)",
                  {dataset.setup ? trimmed(dataset.setup->name()) : std::string_view()});
        out.blank();
    }
}

// One row of the criteria table: a ten-character label and one F8.3 per criterion.
void write_criteria_row(record_writer& out, std::string_view label, const criteria_table& criteria,
                        double criterion::*field) {
    const auto& c = criteria.records;
    // Reads exactly records 0 to 6, one per F8.3 of the 7F8.3 format, so records needs at least
    // seven entries.
    out.write("(4X, A10, 1X, 7F8.3)", {label, c[0].*field, c[1].*field, c[2].*field, c[3].*field,
                                         c[4].*field, c[5].*field, c[6].*field});
}

void write_results(record_writer& out, const vard_file& problem) {
    const criteria_table& criteria = problem.criteria;
    const auto& c = criteria.records;
    out.blank();
    out.section("Results");
    out.blank();
    // Each criterion's name takes one A8 field, so the name row lines up with the F8.3 columns
    // below it.
    out.write("(4X, 'Parameter ', 1X, 7A8)", {c[0].name, c[1].name, c[2].name, c[3].name, c[4].name,
                                              c[5].name, c[6].name});
    write_criteria_row(out, "Weight    ", criteria, &criterion::weight);
    write_criteria_row(out, "Sigma     ", criteria, &criterion::sigma);
    write_criteria_row(out, "Ideal     ", criteria, &criterion::ideal);
    write_criteria_row(out, "Current   ", criteria, &criterion::value);
    // Seven groups of eight dashes, one under each criterion column, separating the Current row
    // from the Estimate row.
    out.write("(4X, 10X, 1X, 7('--------'))");
    write_criteria_row(out, "Estimate  ", criteria, &criterion::estimate);
    out.blank();
    // front and back need non-empty s and r, which holds_solution checks before a file is written.
    out.write("(4X, 'Angular range:', T36, F12.4, ' to ', F12.4)", {problem.s.front(), problem.s.back()});
    out.write("(4X, 'Reciprocal space Rg:', T36, E12.4)", {problem.rg_reciprocal});
    out.write("(4X, 'Reciprocal space I(0):', T36, E12.4)", {problem.i0_reciprocal});
    out.blank();
    out.write("(4X, 'Real space range:', T36, F12.4, ' to ', F12.4)", {problem.r.front(), problem.r.back()});
    out.write("(4X, 'Real space Rg:', T36, E12.4, ' +- ', E12.4)", {problem.rg_real, problem.rg_real_error});
    out.write("(4X, 'Real space I(0):', T36, E12.4, ' +- ', E12.4)", {problem.i0_real, problem.i0_real_error});
    out.blank();
    out.write("(4X, 'Highest ALPHA (theor):', T36, E12.4)", {problem.highest_alpha});
    out.write("(4X, 'Current ALPHA:', T36, E12.4)", {problem.current_alpha});
    out.blank();
    const double total = criteria.total_estimate();
    out.write("(4X, 'Total Estimate:', T36, F12.4, ' (a ', A, ' solution)')", {total, quality_word(total)});
    out.blank();
}

void write_curves(record_writer& out, const vard_file& problem) {
    out.blank();
    out.section("Experimental Data and Fit");
    out.blank();
    out.write("(6X, 'S', 10X, 'J EXP', 7X, 'ERROR', 7X, 'J REG', 7X, 'I REG')");
    out.blank();
    for (std::size_t i = 0; i < problem.s_low.size(); ++i) {
        // Extrapolated low-s points carry only s and I REG: 45X skips the three middle E15.6
        // columns (3 × 15 = 45), so I REG lands in the fifth column as in the rows below.
        out.write("(E15.6, 45X, E15.6)", {problem.s_low[i], problem.i_reg_low[i]});
    }
    for (std::size_t i = 0; i < problem.s.size(); ++i) {
        // The five columns match the header S, J EXP, ERROR, J REG, I REG.
        out.write("(5E15.6)", {problem.s[i], problem.j_exp[i], problem.errors[i], problem.j_reg[i],
                               problem.i_reg[i]});
    }
}

void write_distribution(record_writer& out, const vard_file& problem) {
    out.blank();
    out.section("Real Space Data");
    out.blank();
    out.write("(10X, ' Distance distribution  function of particle  ')");
    out.blank();
    out.blank();
    out.write("(6X, 'R          P(R)      ERROR')");
    out.blank();
    for (std::size_t i = 0; i < problem.r.size(); ++i) {
        // Three E12.4 values per row, matching the R, P(R), ERROR header.
        out.write("(3E12.4)", {problem.r[i], problem.p[i], problem.p_error[i]});
    }
}

}  // namespace

const char* quality_word(double total_estimate) {
    // The first threshold above the total names it; 0.3 and 0.9 are single-precision values.
    constexpr std::array<std::pair<double, const char*>, 4> words{{
        {0.30000001192092896, "BAD"},
        {0.5, "SUSPICIOUS"},
        {0.75, "REASONABLE"},
        {0.8999999761581421, "GOOD"},
    }};
    // Thresholds are tested in ascending order and the test is strict, so a total equal to a
    // threshold gets the next word: 0.75 fails 0.3, 0.5 and 0.75 and stops at GOOD.
    for (const auto& [threshold, word] : words) {
        if (threshold > total_estimate) return word;
    }
    // Reached only when the total is at least the 0.9 threshold.
    return "EXCELLENT";
}

bool holds_solution(const vard_file& problem) {
    const std::size_t n = problem.s.size();
    const std::size_t nr = problem.r.size();
    // s_low may be empty; i_reg_low then must be empty too.
    return n > 0 && nr > 0 && problem.j_exp.size() == n && problem.errors.size() == n && problem.j_reg.size() == n &&
           problem.i_reg.size() == n && problem.i_reg_low.size() == problem.s_low.size() && problem.p.size() == nr &&
           problem.p_error.size() == nr;
}

int write_vard_file(int channel, const vard_file& problem) {
    record_writer out(channel);
    write_head(out);
    write_configuration(out, problem);
    write_inputs(out, problem);
    write_results(out, problem);
    write_curves(out, problem);
    write_distribution(out, problem);
    // Every section is written even after a failed record; finish reports the flush's error, or
    // else the first record failure.
    return out.finish();
}

}  // namespace vard5
