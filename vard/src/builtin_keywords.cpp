/*
 * Builds the keyword table from built-in rows in one of two forms, chosen by the build variant.
 * Each row is a fixed-column record plus a help line, and parse_row reads the record through a
 * Fortran-style layout into a KeywordEntry. The interactive form takes every row as written and
 * only offers its default. The batch form drops PLOALPH, patches nine default fields through
 * batch_record and marks every entry ready, with its default as its value.
 */
#include <array>
#include <string>
#include <string_view>

#include "keyword_table_state.hpp"
#include "util/build_variant.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard::detail {

namespace {

// One built-in entry: the 57-column record (keyword in columns 1-7, type in column 9, the
// default field in columns 11-18, the description in columns 21-57) and the help line.
struct BuiltinRow {
    std::string_view record;
    std::string_view help;
};

// The widths add up to the record length, 7 + 1 + 1 + 1 + 8 + 2 + 37 = 57, so column 9 lands in
// the type, columns 11-18 in the default field and columns 21-57 in the description.
constexpr std::string_view builtin_layout = "( A7, 1X, A1, 1X, A8, 2X, A37 )";
constexpr std::size_t record_length = 57;
// Column 11 counted from 1; with default_width it spans the A8 field of builtin_layout, the only
// part batch_record overwrites.
constexpr std::size_t default_column = 10;  // 0-based start of the default field
constexpr std::size_t default_width = 8;

// The order of these rows is the order of the table's entries in both forms; the static_assert
// below checks each record's length, not where its fields sit.
constexpr std::array<BuiltinRow, 40> interactive_rows{{
    {"PRINTER C postscr   Printer type                         ",
     "Valid combinations: EPSON09, EPSON24, HPPCL"},
    {"EXPERT  C none      File containing expert parameters    ",
     "ASCII table with expected values, variances and weights"},
    {"INPUT1  C           Input data, first file               ",
     "ASCII file with experimental data: s, i(s), er(s)"},
    {"INPUT2  C none      Input data, second file              ",
     "The second data set, which will be merged to the first one"},
    {"NSKIP1  I    0      No of start points to skip           ",
     "Number of points to skip in the beginning of data stream"},
    {"NSKIP2  I    0      No of end points to omit             ",
     "Number of points to skip at the end of the data stream"},
    {"OUTPUT  C vard.out  Output file                          ",
     "Output data will be written in ASCII form onto this file"},
    {"ISCALE  C    1      Angular scale (1/2/3/4)              ",
     "1/2: 4*pi*sin(th)/lam[Ang/nm]; 3/4: 2*sin(th)/lam[Ang/nm]"},
    {"DEVIAT  R   0.0     Default input errors level           ",
     "Relative error in percent; 0 means automatic estimation"},
    {"COEF    R   0.0     Coefficient for the second run       ",
     "To merge the second run it will be multiplied by COEF"},
    {"LKERN   C   No      Kernel already calculated       (Y/N)",
     "\"Y\" if the kernel for this settings has already been saved"},
    {"JOBTYP  I    0      Type of system        (0/1/2/3/4/5/6)",
     "mono, poly/sph, poly/arb, leaf, rod, poly/cyl, poly/shell"},
    {"RMIN    R    0.0    Rmin for evaluating p(r)             ",
     "Lower boundary of the range where non-zero p(r) is expected"},
    {"RMAX    R           Rmax for evaluating p(r)             ",
     "Upper boundary of the range where non-zero p(r) is expected"},
    {"LZRMIN  C   Yes     Zero condition at r=rmin        (Y/N)",
     "If \"Y\", p(rmin) will be fixed to zero"},
    {"LZRMAX  C   Yes     Zero condition at r=rmax        (Y/N)",
     "If \"Y\", p(rmax) will be fixed to zero"},
    {"FORFAC  C           Form factor file for JOB=2           ",
     "User-supplied form factor for polydispersity calculation"},
    {"KERNEL  C kern.bin  Kernel-storage file name             ",
     "Binary file containing real space range and design matrix"},
    {"RAD56   R   0.0     Cylinder radius  / relative thickness",
     "JOB=5: R of cylinder, JOB=6: Del(R)/R of shell; 0  inf.small"},
    {"IDET    I    0      Experimental setup            (0/1/2)",
     "0:no smearing, 1:1D-det. slits; 2:2D-det, circular average"},
    {"NREAL   I   51      Number of points in real space       ",
     "p(r) is specified on NREAL knots; CR accepts the default"},
    {"ALPHA   R   0.0     Initial ALPHA                        ",
     "Negative:no search, 0:search+dialogue, positive: no dialogue"},
    {"FWHM1   R   0.0     FWHM for the first run               ",
     "Full-Width-Half-Maximum of wavelength distribution, relative"},
    {"FWHM2   R   0.0     FWHM for the second run              ",
     "Full-Width-Half-Maximum of wavelength distribution, relative"},
    {"AH1     R   0.0     Slit-height parameter AH (first  run)",
     "Height of the projection of sample slit in detector plane"},
    {"AH2     R   0.0     Slit-height parameter AH (second run)",
     "Height of the projection of sample slit in detector plane"},
    {"LH1     R   0.0     Slit-height parameter LH (first  run)",
     "Height of the detector slit in momentum transfer units"},
    {"LH2     R   0.0     Slit-height parameter LH (second run)",
     "Height of the detector slit in momentum transfer units"},
    {"AW1     R   0.0     Slit-width  parameter AW (first  run)",
     "Width of the projection of sample slit in detector plane"},
    {"AW2     R   0.0     Slit-width  parameter AW (second run)",
     "Width of the projection of sample slit in detector plane"},
    {"LW1     R   0.0     Slit-width  parameter LW (first  run)",
     "Width of the detector slit (or detector resolution)"},
    {"LW2     R   0.0     Slit-width  parameter LW (second run)",
     "Width of the detector slit (or detector resolution)"},
    {"SPOT1   C           Beam profile file (first run)        ",
     "2D primary beam profile [+ wavelength profile if FWHM=0 ]"},
    {"SPOT2   C           Beam profile file (second run)       ",
     "2D primary beam profile [+ wavelength profile if FWHM=0 ]"},
    {"PLOINP  C   Yes     Plot input data                 (Y/N)",
     "Answer \"Y\" if you want to plot the raw data"},
    {"PLOALPH C   Yes     Plot alpha distribution         (Y/N)",
     "Answer \"Y\" if you want to plot the alpha distribution"},
    {"PLORES  C   Yes     Plot results                    (Y/N)",
     "Answer \"Y\" if you want to plot the solution"},
    {"EVAERR  C   Yes     Evaluate errors                 (Y/N)",
     "If \"Y\",  the propagated errors in p(r) are estimated"},
    {"PLOERR  C   Yes     Plot p(r) with errors           (Y/N)",
     "Answer \"Y\" to plot the p(r) with propagated errors"},
    {"NEXTJOB C   No      Next data set           (Yes/No/Same)",
     "N:exit, Y:new set, new conditions, S:new set, old conditions"},
}};

// The batch engine's table: the same rows without PLOALPH, and these defaults.
struct BatchDefault {
    std::string_view keyword;
    std::string_view field;
};

// Left out of the batch table altogether, which therefore holds 39 entries.
constexpr std::string_view batch_absent_keyword = "PLOALPH";
// Each field replaces the whole eight-column default of the row with that keyword, as
// util::fixed_text of the field at width 8; for example, IDET's field holding 0 gives way to the
// one made from "  1". Keywords not listed keep the interactive default.
constexpr std::array<BatchDefault, 9> batch_defaults{{
    {"FORFAC", " none"},
    {"IDET", "  1"},
    {"NREAL", "  0"},
    {"ALPHA", "  1.0"},
    {"SPOT1", "  none"},
    {"SPOT2", "  none"},
    {"PLOINP", "  No"},
    {"PLORES", "  No"},
    {"PLOERR", "  No"},
}};

// Checked at compile time, so a record that is not 57 columns long, or a help line longer than the
// 60 columns parse_row keeps, stops the build.
static_assert([] {
    for (const BuiltinRow& row : interactive_rows) {
        if (row.record.size() != record_length || row.help.size() > 60) return false;
    }
    return true;
}());

// Takes the text before the first space. Every record has one after its keyword, so "PLOALPH C
// ..." gives "PLOALPH"; if there were no space, npos would return the whole record.
std::string_view keyword_of(std::string_view record) {
    return record.substr(0, record.find(' '));
}

// The record as the batch build carries it.
std::string batch_record(std::string_view record) {
    // Works on a copy, so the constexpr rows stay untouched; the keywords in batch_defaults differ
    // from one another, so at most one change applies to a record.
    std::string result(record);
    for (const BatchDefault& change : batch_defaults) {
        if (change.keyword == keyword_of(record)) {
            result.replace(default_column, default_width, util::fixed_text(change.field, default_width));
        }
    }
    return result;
}

// Each target is sized before the read so that it has its layout width: 7 for the keyword, 1 for
// the type, value_length() for the default and 37 for the description.
KeywordEntry parse_row(std::string_view record, std::string_view help) {
    KeywordEntry entry;
    entry.keyword.assign(7, ' ');
    std::string type(1, ' ');
    entry.default_text.assign(value_length(), ' ');
    entry.description.assign(37, ' ');
    // The table is the program's own: a record that does not read is a fault of the build.
    util::require_record(util::read_record(
        record, builtin_layout, {&entry.keyword, &type, &entry.default_text, &entry.description}));
    entry.type = type[0];
    entry.help = util::fixed_text(help, 60);
    return entry;
}

}  // namespace

// Empties the shared entries first and then appends them in row order, so loading again rebuilds
// the same table without duplicating rows.
void load_builtin_table() {
    const bool batch = util::build_variant().batch_keyword_table;
    std::vector<KeywordEntry>& entries = table_state().entries;
    entries.clear();
    for (const BuiltinRow& row : interactive_rows) {
        if (!batch) {
            KeywordEntry entry = parse_row(row.record, row.help);
            // The value starts as "..."; the status depends on r02len of the default text. INPUT1,
            // RMAX, FORFAC, SPOT1 and SPOT2 have a blank default field.
            entry.set_value("...");
            entry.status = util::r02len(entry.default_text) > 0 ? EntryStatus::default_offered
                                                                 : EntryStatus::no_value;
            entries.push_back(std::move(entry));
        } else if (keyword_of(row.record) != batch_absent_keyword) {
            // Every batch entry is ready: the engine takes the built-in value or the one the
            // batch form writes into the table itself.
            KeywordEntry entry = parse_row(batch_record(row.record), row.help);
            // The value equals the default text, patched defaults included; for example, ALPHA
            // takes the field made from "  1.0".
            entry.value = entry.default_text;
            entry.status = EntryStatus::ready;
            entries.push_back(std::move(entry));
        }
    }
}

}  // namespace vard::detail
