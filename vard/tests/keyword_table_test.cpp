/*
 * Checks the interactive build's keyword table: tabini loads forty entries in a fixed order with
 * every field padded to its full length, itable maps a keyword to its 1-based position or 0, the
 * entry setters hold values at 255 characters, and reset_keyword_table empties the table. The
 * loading and lookup tests run in death-test children that start_engine sets up in a fresh
 * directory. Each child prints its findings with testing_support::print and exits with 0, and the
 * captured text must equal not_found_line followed by those lines. The expected text is built in
 * the parent from rows, so a changed built-in entry must be changed there as well.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyword_table.hpp"
#include "support/console.hpp"

// The interactive build's table: its built-in entries, keyword lookup and the entry setters.

namespace vard {
namespace {

using testing_support::not_found_line;

// Expected contents of one built-in entry before padding; the loading test pads keyword to 7, the
// default to 255, description to 37 and help to 60 characters.
struct Row {
    std::string keyword;
    char type;
    // An empty default makes the expected status no_value, and any other default makes it
    // default_offered; leading blanks such as those in "   0" belong to the text and must match
    // byte for byte.
    std::string default_field;  // without trailing blanks
    std::string description;
    std::string help;
};

// Listed in table order, which the lookup test relies on: position here plus one is what itable
// returns, so PRINTER is 1, NSKIP1 is 5, PLOALPH is 36 and NEXTJOB, the last of the forty, is 40.
const std::vector<Row> rows = {
    {"PRINTER", 'C', "postscr", "Printer type",
     "Valid combinations: EPSON09, EPSON24, HPPCL"},
    {"EXPERT", 'C', "none", "File containing expert parameters",
     "ASCII table with expected values, variances and weights"},
    {"INPUT1", 'C', "", "Input data, first file",
     "ASCII file with experimental data: s, i(s), er(s)"},
    {"INPUT2", 'C', "none", "Input data, second file",
     "The second data set, which will be merged to the first one"},
    {"NSKIP1", 'I', "   0", "No of start points to skip",
     "Number of points to skip in the beginning of data stream"},
    {"NSKIP2", 'I', "   0", "No of end points to omit",
     "Number of points to skip at the end of the data stream"},
    {"OUTPUT", 'C', "vard.out", "Output file",
     "Output data will be written in ASCII form onto this file"},
    {"ISCALE", 'C', "   1", "Angular scale (1/2/3/4)",
     "1/2: 4*pi*sin(th)/lam[Ang/nm]; 3/4: 2*sin(th)/lam[Ang/nm]"},
    {"DEVIAT", 'R', "  0.0", "Default input errors level",
     "Relative error in percent; 0 means automatic estimation"},
    {"COEF", 'R', "  0.0", "Coefficient for the second run",
     "To merge the second run it will be multiplied by COEF"},
    {"LKERN", 'C', "  No", "Kernel already calculated       (Y/N)",
     "\"Y\" if the kernel for this settings has already been saved"},
    {"JOBTYP", 'I', "   0", "Type of system        (0/1/2/3/4/5/6)",
     "mono, poly/sph, poly/arb, leaf, rod, poly/cyl, poly/shell"},
    {"RMIN", 'R', "   0.0", "Rmin for evaluating p(r)",
     "Lower boundary of the range where non-zero p(r) is expected"},
    {"RMAX", 'R', "", "Rmax for evaluating p(r)",
     "Upper boundary of the range where non-zero p(r) is expected"},
    {"LZRMIN", 'C', "  Yes", "Zero condition at r=rmin        (Y/N)",
     "If \"Y\", p(rmin) will be fixed to zero"},
    {"LZRMAX", 'C', "  Yes", "Zero condition at r=rmax        (Y/N)",
     "If \"Y\", p(rmax) will be fixed to zero"},
    {"FORFAC", 'C', "", "Form factor file for JOB=2",
     "User-supplied form factor for polydispersity calculation"},
    {"KERNEL", 'C', "kern.bin", "Kernel-storage file name",
     "Binary file containing real space range and design matrix"},
    {"RAD56", 'R', "  0.0", "Cylinder radius  / relative thickness",
     "JOB=5: R of cylinder, JOB=6: Del(R)/R of shell; 0  inf.small"},
    {"IDET", 'I', "   0", "Experimental setup            (0/1/2)",
     "0:no smearing, 1:1D-det. slits; 2:2D-det, circular average"},
    {"NREAL", 'I', "  51", "Number of points in real space",
     "p(r) is specified on NREAL knots; CR accepts the default"},
    {"ALPHA", 'R', "  0.0", "Initial ALPHA",
     "Negative:no search, 0:search+dialogue, positive: no dialogue"},
    {"FWHM1", 'R', "  0.0", "FWHM for the first run",
     "Full-Width-Half-Maximum of wavelength distribution, relative"},
    {"FWHM2", 'R', "  0.0", "FWHM for the second run",
     "Full-Width-Half-Maximum of wavelength distribution, relative"},
    {"AH1", 'R', "  0.0", "Slit-height parameter AH (first  run)",
     "Height of the projection of sample slit in detector plane"},
    {"AH2", 'R', "  0.0", "Slit-height parameter AH (second run)",
     "Height of the projection of sample slit in detector plane"},
    {"LH1", 'R', "  0.0", "Slit-height parameter LH (first  run)",
     "Height of the detector slit in momentum transfer units"},
    {"LH2", 'R', "  0.0", "Slit-height parameter LH (second run)",
     "Height of the detector slit in momentum transfer units"},
    {"AW1", 'R', "  0.0", "Slit-width  parameter AW (first  run)",
     "Width of the projection of sample slit in detector plane"},
    {"AW2", 'R', "  0.0", "Slit-width  parameter AW (second run)",
     "Width of the projection of sample slit in detector plane"},
    {"LW1", 'R', "  0.0", "Slit-width  parameter LW (first  run)",
     "Width of the detector slit (or detector resolution)"},
    {"LW2", 'R', "  0.0", "Slit-width  parameter LW (second run)",
     "Width of the detector slit (or detector resolution)"},
    {"SPOT1", 'C', "", "Beam profile file (first run)",
     "2D primary beam profile [+ wavelength profile if FWHM=0 ]"},
    {"SPOT2", 'C', "", "Beam profile file (second run)",
     "2D primary beam profile [+ wavelength profile if FWHM=0 ]"},
    {"PLOINP", 'C', "  Yes", "Plot input data                 (Y/N)",
     "Answer \"Y\" if you want to plot the raw data"},
    {"PLOALPH", 'C', "  Yes", "Plot alpha distribution         (Y/N)",
     "Answer \"Y\" if you want to plot the alpha distribution"},
    {"PLORES", 'C', "  Yes", "Plot results                    (Y/N)",
     "Answer \"Y\" if you want to plot the solution"},
    {"EVAERR", 'C', "  Yes", "Evaluate errors                 (Y/N)",
     "If \"Y\",  the propagated errors in p(r) are estimated"},
    {"PLOERR", 'C', "  Yes", "Plot p(r) with errors           (Y/N)",
     "Answer \"Y\" to plot the p(r) with propagated errors"},
    {"NEXTJOB", 'C', "  No", "Next data set           (Yes/No/Same)",
     "N:exit, Y:new set, new conditions, S:new set, old conditions"},
};

// Appends blanks up to length, e.g. padded("EXPERT", 7) is "EXPERT "; text must not be longer than
// length, and the longest keywords here, PLOALPH and NEXTJOB, have exactly seven characters.
std::string padded(const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); }

// One entry as the child prints it, every field at its full length.
std::string entry_line(const KeywordEntry& entry) {
    // Each field sits between '|' at its full length, so wrong padding shows as well as wrong
    // text; the status enum is cast to char and prints as the single character it holds.
    return "[" + entry.keyword + "|" + entry.type + "|" + entry.value + "|" + entry.default_text + "|" +
           static_cast<char>(entry.status) + "|" + entry.description + "|" + entry.help + "]\n";
}

// A child whose table has a different number of entries exits with 3, which fails the exit-code
// check before any text is compared.
TEST(KeywordTableDeathTest, LoadsTheBuiltInTable) {
    // Checked in the parent first, since the expected values and defaults below are padded to this
    // length.
    ASSERT_EQ(keyword_count(), 40u);
    ASSERT_EQ(value_length(), 255u);
    std::string expected = not_found_line;
    for (const Row& row : rows) {
        KeywordEntry entry;
        entry.keyword = padded(row.keyword, 7);
        entry.type = row.type;
        // Every freshly loaded value is three dots followed by blanks, whatever its default is.
        entry.value = padded("...", 255);
        entry.default_text = padded(row.default_field, 255);
        entry.status = row.default_field.empty() ? EntryStatus::no_value : EntryStatus::default_offered;
        entry.description = padded(row.description, 37);
        entry.help = padded(row.help, 60);
        expected += entry_line(entry);
    }
    const std::string directory = testing_support::make_directory("cwd");
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "");
            tabini(8, "UNIXGNU");
            if (vardcfg().size() != rows.size()) std::exit(3);
            for (const KeywordEntry& entry : vardcfg()) testing_support::print(entry_line(entry));
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(expected));
}

// Only an exact upper-case match returns a position, and trailing blanks are ignored ("NSKIP1   "
// gives 5); lower case, a prefix, a longer name, a leading blank, and an empty or all-blank
// keyword give 0.
TEST(KeywordTableDeathTest, LooksKeywordsUp) {
    const struct {
        std::string keyword;
        int number;
    } cases[] = {
        {"PRINTER", 1}, {"NSKIP1", 5},  {"NSKIP1   ", 5}, {"PLOALPH", 36}, {"NEXTJOB", 40},
        {"nskip1", 0},  {"NSKIP", 0},   {"NSKIP12", 0},   {"", 0},         {"       ", 0},
        {" NSKIP1", 0}, {"NEXTJOBS", 0},
    };
    std::string expected = not_found_line;
    // Each expected line repeats the keyword in brackets, so leading and trailing blanks stay
    // visible when a line differs.
    for (const auto& c : cases) expected += "[" + c.keyword + "] " + std::to_string(c.number) + "\n";
    const std::string directory = testing_support::make_directory("cwd");
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "");
            tabini(8, "UNIXGNU");
            for (const auto& c : cases) {
                testing_support::print("[" + c.keyword + "] " + std::to_string(itable(c.keyword)) + "\n");
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(expected));
}

// Needs no loaded table and runs in the test process: set_value pads "kern.bin" with 247 blanks to
// 255 characters, and set_default cuts a 300-character text to its first 255.
TEST(KeywordTableTest, SettersKeepTheValueLength) {
    KeywordEntry entry;
    entry.set_value("kern.bin");
    entry.set_default(std::string(300, 'x'));
    EXPECT_EQ(entry.value, padded("kern.bin", 255));
    EXPECT_EQ(entry.default_text, std::string(255, 'x'));
}

// Runs in the test process, while this file calls tabini only inside death-test children; after
// the reset the table is empty and even a built-in keyword such as NSKIP1 looks up as 0.
TEST(KeywordTableTest, ResetForgetsTheTable) {
    reset_keyword_table();
    EXPECT_TRUE(vardcfg().empty());
    EXPECT_EQ(itable("NSKIP1"), 0);
}

}  // namespace
}  // namespace vard
