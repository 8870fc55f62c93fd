/*
 * Checks how curve data files are named and written. curve_file_names builds the file names from a
 * base and a DistributionKind. write_intensity_files writes the experimental, regularised and Ireg
 * curves. write_distribution_files writes the distribution table and a copy divided by the area
 * from distribution_area. Each writing test moves the names into a temporary folder with names_in,
 * writes, and compares the text read back; both writers return false when a file cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outplot/curve_files.hpp"
#include "test_support/program_run.hpp"

namespace {

using outplot::CurveFileNames;
using outplot::DistributionKind;
using test_support::read_file;

// Names of the five files inside a test folder.
CurveFileNames names_in(const test_support::TempFolder& folder, DistributionKind kind) {
    // For kind none the two distribution names come back empty, and they stay empty here instead
    // of becoming paths in the folder.
    CurveFileNames names = outplot::curve_file_names("lyz", kind);
    for (std::string* name : {&names.jexp, &names.jreg, &names.ireg, &names.pr, &names.pr_norm})
        if (!name->empty()) *name = folder.file(*name);
    return names;
}

// Each name is a prefix for its curve, the base and .dat. all() lists them as Ireg, Jreg, Jexp,
// Pr, PrN and leaves out empty names, so kind none gives 3. The volume kind uses Vr in place of
// Pr.
TEST(CurveFileNames, NamesFromTheBaseAndTheKindOfDistribution) {
    const CurveFileNames distance = outplot::curve_file_names("lyz", DistributionKind::distance);
    EXPECT_EQ(distance.jexp, "_Jexp_lyz.dat");
    EXPECT_EQ(distance.jreg, "_Jreg_lyz.dat");
    EXPECT_EQ(distance.ireg, "_Ireg_lyz.dat");
    EXPECT_EQ(distance.pr, "_Pr_lyz.dat");
    EXPECT_EQ(distance.pr_norm, "_PrN_lyz.dat");
    EXPECT_EQ(distance.all(), (std::vector<std::string>{"_Ireg_lyz.dat", "_Jreg_lyz.dat", "_Jexp_lyz.dat",
                                                         "_Pr_lyz.dat", "_PrN_lyz.dat"}));

    const CurveFileNames volume = outplot::curve_file_names("Run1", DistributionKind::volume);
    EXPECT_EQ(volume.pr, "_Vr_Run1.dat");
    EXPECT_EQ(volume.pr_norm, "_VrN_Run1.dat");

    const CurveFileNames none = outplot::curve_file_names("x", DistributionKind::none);
    EXPECT_TRUE(none.pr.empty());
    EXPECT_TRUE(none.pr_norm.empty());
    EXPECT_EQ(none.all().size(), 3u);
}

// Ireg takes both s and i_reg points, while Jexp and Jreg use the single s_exp point, and only
// Jexp adds the error column. Values are written in exponent form with five digits after the
// point. The minus sign of -0.5 takes one blank of its field.
TEST(CurveFiles, IntensityFilesHeadersAndRows) {
    test_support::TempFolder folder("outplot_curves");
    const CurveFileNames names = names_in(folder, DistributionKind::distance);
    outplot::IntensityCurves curves;
    curves.s = {0.0, 0.008};
    curves.i_reg = {979.8, -0.5};
    curves.s_exp = {0.008};
    curves.j_exp = {966.4};
    curves.error = {14.51};
    curves.j_reg = {949.0};
    ASSERT_TRUE(outplot::write_intensity_files(names, {"data/lyz.out", 3}, curves));
    EXPECT_EQ(read_file(names.jexp),
              " Jexp from \"data/lyz.out\" for run #  3\n"
              "     0.80000E-02    0.96640E+03    0.14510E+02\n");
    EXPECT_EQ(read_file(names.jreg),
              " Jreg from \"data/lyz.out\" for run #  3\n"
              "     0.80000E-02    0.94900E+03\n");
    EXPECT_EQ(read_file(names.ireg),
              " \"data/lyz.out\" run No. 3\n"
              "     0.00000E+00    0.97980E+03\n"
              "     0.80000E-02   -0.50000E+00\n");
}

// The plain file keeps the values. The normalised file divides values and errors by the area 4, so
// 3 becomes 0.75 and error 1 becomes 0.25. Run 12 shows as "No.12", the same two-character field
// that shows run 3 as "No. 3".
TEST(CurveFiles, DistributionFilesAreNormalisedToUnitArea) {
    test_support::TempFolder folder("outplot_curves");
    const CurveFileNames names = names_in(folder, DistributionKind::distance);
    outplot::DistributionTable table;
    table.r = {0.0, 1.0, 2.0};
    table.value = {0.0, 3.0, 0.0};  // Simpson: (0 + 4*3 + 0) / 3 = 4
    table.error = {0.0, 1.0, 0.0};
    table.rg_reciprocal = 38.73;
    table.rg_real = 38.63;
    ASSERT_TRUE(outplot::write_distribution_files(names, {"lyz.out", 12}, table));
    EXPECT_EQ(read_file(names.pr),
              "\"lyz.out\" run No.12 RgRec=38.73 RgReal=38.63 Y-scale depends in I(s)\n"
              "     0.00000E+00    0.00000E+00    0.00000E+00\n"
              "     0.10000E+01    0.30000E+01    0.10000E+01\n"
              "     0.20000E+01    0.00000E+00    0.00000E+00\n");
    EXPECT_EQ(read_file(names.pr_norm),
              "\"lyz.out\" run No.12 RgRec=38.73 RgReal=38.63 Normalized to unity area\n"
              "     0.00000E+00    0.00000E+00    0.00000E+00\n"
              "     0.10000E+01    0.75000E+00    0.25000E+00\n"
              "     0.20000E+01    0.00000E+00    0.00000E+00\n");
}

// Setting columns to 2 drops the error column, and the normalised values are 2 / 2 = 1. The test
// looks only for these rows, so the header goes unchecked.
TEST(CurveFiles, TwoColumnTableWritesNoErrorColumn) {
    test_support::TempFolder folder("outplot_curves");
    const CurveFileNames names = names_in(folder, DistributionKind::volume);
    outplot::DistributionTable table;
    table.r = {0.0, 1.0};
    table.value = {2.0, 2.0};  // trapezoid of two points: 2
    table.error = {0.0, 0.0};
    table.columns = 2;
    ASSERT_TRUE(outplot::write_distribution_files(names, {"v.out", 1}, table));
    const std::string pr_norm = read_file(names.pr_norm);
    EXPECT_NE(pr_norm.find("\n     0.00000E+00    0.10000E+01\n     0.10000E+01    0.10000E+01\n"),
              std::string::npos)
        << pr_norm;
}

// An empty table, a single point and all-zero values all give no area. The normalised file then
// has only its header line, while the plain file still has the header plus one row per point.
TEST(CurveFiles, NormalisedFileWithoutAMeaningfulAreaHoldsOnlyItsHeader) {
    struct Case {
        std::vector<double> r;
        std::vector<double> value;
    };
    for (const Case& c : {Case{{}, {}}, Case{{1.0}, {5.0}}, Case{{0.0, 1.0, 2.0}, {0.0, 0.0, 0.0}}}) {
        test_support::TempFolder folder("outplot_curves");
        const CurveFileNames names = names_in(folder, DistributionKind::distance);
        outplot::DistributionTable table;
        table.r = c.r;
        table.value = c.value;
        table.error.assign(c.r.size(), 0.0);
        EXPECT_FALSE(outplot::distribution_area(table).has_value());
        ASSERT_TRUE(outplot::write_distribution_files(names, {"z.out", 1}, table));
        const std::string pr_norm = read_file(names.pr_norm);
        EXPECT_EQ(std::count(pr_norm.begin(), pr_norm.end(), '\n'), 1) << pr_norm;
        const std::string pr = read_file(names.pr);
        EXPECT_EQ(std::count(pr.begin(), pr.end(), '\n'), static_cast<long>(c.r.size() + 1)) << pr;
    }
}

// Opening fails in a folder that does not exist, so both writers return false even with empty
// curves and an empty table.
TEST(CurveFiles, UnwritableFolderIsReported) {
    const CurveFileNames names = outplot::curve_file_names("/nonexistent-folder/x", DistributionKind::distance);
    EXPECT_FALSE(outplot::write_intensity_files(names, {"x", 1}, {}));
    EXPECT_FALSE(outplot::write_distribution_files(names, {"x", 1}, {}));
}

// Only one name points at the device in each check, so the false result comes from that file's
// write. The names are rebuilt in between so that ireg is a folder path again.
TEST(CurveFiles, FailedWriteIsReported) {
    if (!test_support::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    test_support::TempFolder folder("outplot_curves");
    CurveFileNames names = names_in(folder, DistributionKind::distance);
    // A device on which every write fails for want of space.
    names.ireg = "/dev/full";
    EXPECT_FALSE(outplot::write_intensity_files(names, {"x", 1}, {}));
    names = names_in(folder, DistributionKind::distance);
    names.pr_norm = "/dev/full";
    EXPECT_FALSE(outplot::write_distribution_files(names, {"x", 1}, {}));
}

// The run number has a two-character field, so 100 shows as two asterisks. Empty curves leave the
// file with its header alone.
TEST(CurveFiles, RunNumbersBeyondTwoDigitsShowAsterisks) {
    test_support::TempFolder folder("outplot_curves");
    const CurveFileNames names = names_in(folder, DistributionKind::distance);
    ASSERT_TRUE(outplot::write_intensity_files(names, {"a.out", 100}, {}));
    EXPECT_EQ(read_file(names.ireg), " \"a.out\" run No.**\n");
}

}  // namespace
