/*
 * Tests the beam-profile reader reabm and the radial averaging avbeam through a fixture. The
 * fixture writes a text to a temporary file, opens it on channel 3, reads it, closes the channel
 * and, optionally, averages the beam. The tests cover the accepted layouts, fallbacks to a point
 * beam or a single wavelength for incomplete files, and precedence of a tabulated wavelength
 * profile over the file's block. They also check the exact refusal messages of both routines and
 * radial profiles worked out by hand.
 */
#include "numerics/beam_profile.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "util/channels.hpp"

namespace numerics {
namespace {

constexpr int beam_channel = 3;

// Writes `contents` to a file of its own and reads it as a beam-profile file on channel 3,
// then passes it to the radial averaging as the kernel set-up does.
class BeamFile : public testing::Test {
protected:
    // read closes the channel itself; closing here as well covers a test that stops between open
    // and close. The file is removed after every test.
    void TearDown() override {
        util::close_channel(beam_channel);
        std::filesystem::remove(path_);
    }

    BeamRefusal read(const std::string& contents) {
        {
            // The stream is scoped so it is flushed and closed before the channel opens the file.
            std::ofstream file(path_, std::ios::binary);
            file << contents;
        }
        EXPECT_EQ(util::open_channel(beam_channel, path_.string(), util::OpenMode::read), 0);
        const BeamRefusal refusal = reabm(beam_channel, beam, sefun);
        util::close_channel(beam_channel);
        return refusal;
    }

    BeamRefusal read_and_average(const std::string& contents) {
        // avbeam runs only when reabm accepted the file, so each refusal comes from the first
        // routine that raises it.
        if (BeamRefusal refusal = read(contents)) return refusal;
        return avbeam(beam, prof);
    }

    // A wavelength profile tabulated from a FWHM value (more than one point) or none.
    void set_tabulated_wavelengths(int nl) {
        // With nl = 11, the points run from 0.9 to 1.1 in steps of 0.02, all with weight 1. Tests
        // use nl = 1 when the file's wavelength block should be read, and 11 when it should be
        // ignored.
        sefun.nl = nl;
        for (int k = 0; k < nl; ++k) {
            sefun.tl[k] = 0.9 + 0.02 * k;
            sefun.wl[k] = 1.0;
        }
    }

    void expect_point_beam() const {
        // The fallback beam is one pixel of weight 1.
        EXPECT_EQ(beam.nbeam, 1);
        EXPECT_EQ(beam.beam[0][0], 1.0);
    }

    BeamProfile beam;
    SmearingProfiles sefun;
    RadialProfile prof{};

private:
    // One file per test process; parameterised test names hold slashes.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("beam_profile_test_" + std::to_string(::getpid()) + ".dat");
};

TEST_F(BeamFile, SizeAloneOnTheFirstLineKeepsUnitStep) {
    set_tabulated_wavelengths(11);
    EXPECT_FALSE(read("5\n" + std::string(5, ' ') +
                      "\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n")
                     .has_value());
    // The blank second line is no row: list-directed rows skip it.
    EXPECT_EQ(beam.nbeam, 5);
    // No step is given, so the unit step stays; the matrix is stored row by row in file order, so
    // beam[2][0] is the first value of the third row.
    EXPECT_EQ(beam.bstep, 1.0);
    EXPECT_EQ(beam.beam[4][4], 5.0);
    EXPECT_EQ(beam.beam[2][0], 1.0);
}

TEST_F(BeamFile, SizeAndStepOnTheFirstLine) {
    set_tabulated_wavelengths(11);
    // The second value on the first line becomes the pixel step; beam[0][1] is the second entry of
    // the first row and beam[1][0] the first entry of the second.
    EXPECT_FALSE(read("2 2.5\n1 2\n3 4\n").has_value());
    EXPECT_EQ(beam.nbeam, 2);
    EXPECT_EQ(beam.bstep, 2.5);
    EXPECT_EQ(beam.beam[0][1], 2.0);
    EXPECT_EQ(beam.beam[1][0], 3.0);
}

TEST_F(BeamFile, RowsRunOnOverFurtherLinesAndIgnoreExtraValues) {
    set_tabulated_wavelengths(11);
    // Row 0 takes 1 and 2 and then 3 from the next line. Row 1 starts a new line, takes 4, 5 and 6
    // and drops 99. Row 2 is 7, 8 and 9.
    EXPECT_FALSE(read("3\n1 2\n3\n4, 5, 6, 99\n7 8 9\n").has_value());
    EXPECT_EQ(beam.nbeam, 3);
    EXPECT_EQ(beam.beam[0][2], 3.0);
    EXPECT_EQ(beam.beam[1][2], 6.0);
    EXPECT_EQ(beam.beam[2][0], 7.0);
}

TEST_F(BeamFile, MalformedStepIsPassedOver) {
    set_tabulated_wavelengths(11);
    // "wide" is no number, so only the size is used and the step stays 1.
    EXPECT_FALSE(read("2 wide\n1 2\n3 4\n").has_value());
    EXPECT_EQ(beam.nbeam, 2);
    EXPECT_EQ(beam.bstep, 1.0);
}

TEST_F(BeamFile, APointBeamFromAMalformedFirstLineKeepsUnitStep) {
    // The step read before the size failed must not stay: the output file reports it.
    set_tabulated_wavelengths(11);
    EXPECT_FALSE(read(" ;nan 1\n2 4 2\n").has_value());
    expect_point_beam();
    EXPECT_EQ(beam.bstep, 1.0);
}

struct FallbackCase {
    const char* name;
    const char* contents;
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

// Every file here lacks a complete matrix. Because 11 tabulated wavelengths are preset, the test
// also shows that the fallback leaves them untouched.
class PointBeamFallback : public BeamFile, public testing::WithParamInterface<FallbackCase> {};

TEST_P(PointBeamFallback, GivesAPointBeamAndLeavesTheWavelengthsAlone) {
    set_tabulated_wavelengths(11);
    const SmearingProfiles before = sefun;
    EXPECT_FALSE(read(GetParam().contents).has_value());
    expect_point_beam();
    EXPECT_EQ(sefun.nl, 11);
    EXPECT_EQ(sefun.tl, before.tl);
    EXPECT_EQ(sefun.wl, before.wl);
}

INSTANTIATE_TEST_SUITE_P(
    IncompleteFiles, PointBeamFallback,
    testing::Values(FallbackCase{"Empty", ""}, FallbackCase{"SizeNotANumber", "five\n"},
                    FallbackCase{"SizeNotANumberBeforeStep", "five 2.0\n1\n"},
                    FallbackCase{"SizeOnlyThenEnd", "3 1.5\n"},
                    FallbackCase{"EndInsideTheMatrix", "3\n1 2 3\n4 5 6\n7 8\n"},
                    FallbackCase{"WordInTheMatrix", "2\n1 2\n3 x\n"},
                    FallbackCase{"RealAsSize", "2.5\n1 2\n3 4\n"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

TEST_F(BeamFile, ZeroSizeReadsNoRowsAndGoesOnToTheWavelengths) {
    set_tabulated_wavelengths(1);
    // Size 0 reads no rows; the block line gives two abscissas starting at 0.95 with step 0.1, so
    // the second is 1.05.
    EXPECT_FALSE(read("0\nwavelengths\n2 0.95 0.1\n1 1\n").has_value());
    EXPECT_EQ(beam.nbeam, 0);
    EXPECT_EQ(sefun.nl, 2);
    EXPECT_EQ(sefun.tl[1], 1.05);
}

TEST_F(BeamFile, WavelengthBlockFillsTheProfile) {
    set_tabulated_wavelengths(1);
    // The four weights 1, 2, 2, 1 run over three lines. tl[3] = 0.85 + 3·0.1 carries rounding, so
    // it is compared with DOUBLE_EQ.
    EXPECT_FALSE(
        read("2\n1 2\n3 4\nWavelength distribution\n4, 0.85, 0.1\n1 2\n2\n1\n").has_value());
    ASSERT_EQ(sefun.nl, 4);
    EXPECT_EQ(sefun.tl[0], 0.85);
    EXPECT_DOUBLE_EQ(sefun.tl[3], 1.15);
    EXPECT_EQ(sefun.wl[0], 1.0);
    EXPECT_EQ(sefun.wl[1], 2.0);
    EXPECT_EQ(sefun.wl[2], 2.0);
    EXPECT_EQ(sefun.wl[3], 1.0);
}

TEST_F(BeamFile, TabulatedWavelengthsTakePrecedenceOverTheFile) {
    set_tabulated_wavelengths(11);
    const SmearingProfiles before = sefun;
    // The block asks for 300 points from a negative start, which would be refused if read; with a
    // tabulated profile it is never checked.
    EXPECT_FALSE(read("2\n1 2\n3 4\ntitle\n300 -5 0\nnonsense\n").has_value());
    EXPECT_EQ(sefun.nl, 11);
    EXPECT_EQ(sefun.tl, before.tl);
    EXPECT_EQ(sefun.wl, before.wl);
}

TEST_F(BeamFile, EmptyWavelengthCountLeavesNoPoints) {
    set_tabulated_wavelengths(1);
    // A count of 0 gives no wavelength points at all, not the single-wavelength fallback.
    EXPECT_FALSE(read("2\n1 2\n3 4\ntitle\n0 1 0.1\n").has_value());
    EXPECT_EQ(sefun.nl, 0);
}

class SingleWavelengthFallback : public BeamFile,
                                 public testing::WithParamInterface<FallbackCase> {};

TEST_P(SingleWavelengthFallback, GivesOneWavelengthAndKeepsTheMatrix) {
    // The preset values 0.7 and 3.0 make it visible that the fallback overwrites them with 1.0 and
    // 1.0.
    set_tabulated_wavelengths(1);
    sefun.tl[0] = 0.7;
    sefun.wl[0] = 3.0;
    EXPECT_FALSE(read(GetParam().contents).has_value());
    EXPECT_EQ(beam.nbeam, 2);
    EXPECT_EQ(beam.beam[1][1], 4.0);
    EXPECT_EQ(sefun.nl, 1);
    EXPECT_EQ(sefun.tl[0], 1.0);
    EXPECT_EQ(sefun.wl[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    IncompleteBlocks, SingleWavelengthFallback,
    testing::Values(FallbackCase{"EndAfterTheMatrix", "2\n1 2\n3 4\n"},
                    FallbackCase{"EndAfterTheTitle", "2\n1 2\n3 4\ntitle\n"},
                    FallbackCase{"CountNotANumber", "2\n1 2\n3 4\ntitle\nmany 1 0.1\n1\n"},
                    FallbackCase{"CountMissing", "2\n1 2\n3 4\ntitle\n,1,0.1\n1\n"},
                    FallbackCase{"EndInsideTheWeights", "2\n1 2\n3 4\ntitle\n3 0.9 0.1\n1 2\n"},
                    FallbackCase{"WordInTheWeights", "2\n1 2\n3 4\ntitle\n3 0.9 0.1\n1 x 2\n"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    const char* contents;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedFile : public BeamFile, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedFile, IsRefusedWithItsMessage) {
    // With one preset wavelength, the file's block is parsed, so its refusals can be reached;
    // read_and_average also reaches the AVBEAM refusals.
    set_tabulated_wavelengths(1);
    const BeamRefusal refusal = read_and_average(GetParam().contents);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, GetParam().message);
}

// Limits are checked one step past the bound (22 against 21, 258 against 257). Abscissas are
// numbered from 1: start 0.15 with step -0.1 gives 0.15, 0.05 and -0.05, so abscissa 3 is refused.
// The last two files pass REABM and are refused by AVBEAM.
INSTANTIATE_TEST_SUITE_P(
    UnsafeContents, RefusedFile,
    testing::Values(
        RefusalCase{"MatrixTooLarge", "22\n1\n", "REABM ----E- Beam matrix size 22 exceeds 21."},
        RefusalCase{"MatrixSizeNegative", "-3 1.0\n",
                    "REABM ----E- Beam matrix size -3 is negative."},
        RefusalCase{"StepZero", "2 0\n1 2\n3 4\n",
                    "REABM ----E- Beam pixel step is not a positive number."},
        RefusalCase{"StepNegative", "2 -1.5\n1 2\n3 4\n",
                    "REABM ----E- Beam pixel step is not a positive number."},
        RefusalCase{"StepInfinite", "2 Inf\n1 2\n3 4\n",
                    "REABM ----E- Beam pixel step is not a positive number."},
        RefusalCase{"MatrixValueNotFinite", "2\n1 2\nNaN 4\n",
                    "REABM ----E- Beam matrix row 2 holds a missing value or one that is not a "
                    "finite number."},
        RefusalCase{"MatrixValueMissing", "2\n1,,\n3 4\n",
                    "REABM ----E- Beam matrix row 1 holds a missing value or one that is not a "
                    "finite number."},
        RefusalCase{"MatrixSumsToZero", "2\n1 -1\n0 0\n", "REABM ----E- Beam matrix sums to zero."},
        RefusalCase{"PointMatrixOfZero", "1\n0\n", "REABM ----E- Beam matrix sums to zero."},
        RefusalCase{"TooManyWavelengths", "2\n1 2\n3 4\ntitle\n258 1 0.01\n",
                    "REABM ----E- Wavelength count 258 exceeds 257."},
        RefusalCase{"NegativeWavelengthCount", "2\n1 2\n3 4\ntitle\n-2 1 0.01\n",
                    "REABM ----E- Wavelength count -2 is negative."},
        RefusalCase{"WavelengthStartNotFinite", "2\n1 2\n3 4\ntitle\n2 NaN 0.01\n1 1\n",
                    "REABM ----E- Wavelength start or step is missing or not a finite number."},
        RefusalCase{"WavelengthStepMissing", "2\n1 2\n3 4\ntitle\n2 1.0,,\n1 1\n",
                    "REABM ----E- Wavelength start or step is missing or not a finite number."},
        RefusalCase{"WavelengthWeightNotFinite", "2\n1 2\n3 4\ntitle\n2 1.0 0.1\n1 Infinity\n",
                    "REABM ----E- Wavelength weights hold a missing value or one that is not a "
                    "finite number."},
        RefusalCase{"FirstAbscissaZero", "2\n1 2\n3 4\ntitle\n3 0 0.1\n1 2 1\n",
                    "REABM ----E- Wavelength abscissa 1 is not positive."},
        RefusalCase{"LaterAbscissaNegative", "2\n1 2\n3 4\ntitle\n3 0.15 -0.1\n1 2 1\n",
                    "REABM ----E- Wavelength abscissa 3 is not positive."},
        RefusalCase{"WavelengthWeightsZero", "2\n1 2\n3 4\ntitle\n3 0.9 0.1\n0 0 0\n",
                    "REABM ----E- Wavelength distribution has zero area."},
        RefusalCase{"WavelengthsAllEqual", "2\n1 2\n3 4\ntitle\n3 1.0 0\n1 2 1\n",
                    "REABM ----E- Wavelength distribution has zero area."},
        RefusalCase{"SingleWavelengthOfZeroWeight", "2\n1 2\n3 4\ntitle\n1 1.0 0\n0\n",
                    "REABM ----E- Wavelength distribution has zero area."},
        // The weight lies only at the first abscissa: the distribution's mean is 0.
        RefusalCase{"WavelengthMeanZero", "2\n1 2\n3 4\ntitle\n3 0.8 0.2\n1 0 0\n",
                    "REABM ----E- Wavelength distribution cannot be normalised: its mean or area is out of range."},
        RefusalCase{"WeightOnlyAtTheCentre", "3\n0 0 0\n0 5 0\n0 0 0\ntitle\n1 1.0 0\n1\n",
                    "AVBEAM ---E- Beam profile has no weight outside its centre."},
        RefusalCase{"SinglePixelOfTwoByTwo", "2\n1 0\n0 0\ntitle\n1 1.0 0\n1\n",
                    "AVBEAM ---E- Beam profile has no weight outside its centre."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Radial averaging.

double unit_spacing_area(const RadialProfile& prof, int n) {
    // Trapezoid rule with unit spacing over the first n entries; for n = 2 it is 0.5·(prof[0] +
    // prof[1]).
    double area = 0.5 * (prof[0] + prof[n - 1]);
    for (int k = 1; k < n - 1; ++k) area += prof[k];
    return area;
}

TEST(Avbeam, TwoByTwoGivesZeroAndTwo) {
    BeamProfile beam;
    beam.nbeam = 2;
    beam.beam[0] = {1.0, 2.0};
    beam.beam[1] = {3.0, 4.0};
    RadialProfile prof{};
    EXPECT_FALSE(avbeam(beam, prof).has_value());
    EXPECT_EQ(prof[0], 0.0);
    // By the trapezoid rule with unit spacing, 0.5·(0 + 2) = 1, the unit area that the 9×9 test
    // checks.
    EXPECT_DOUBLE_EQ(prof[1], 2.0);
}

TEST(Avbeam, PointBeamLeavesTheProfileAsItWas) {
    const BeamProfile beam;
    RadialProfile prof{};
    prof.fill(7.0);
    EXPECT_FALSE(avbeam(beam, prof).has_value());
    for (const double value : prof) EXPECT_EQ(value, 7.0);
}

TEST(Avbeam, UniformThreeByThreeByHand) {
    // Centre in ring 1, the four edge neighbours (distance 1) in ring 2, the corners
    // (distance 1.414) in ring 3: ring values 0, 1 and 2 once weighted by the ring radius.
    BeamProfile beam;
    beam.nbeam = 3;
    for (int i = 0; i < 3; ++i) beam.beam[i] = {1.0, 1.0, 1.0};
    RadialProfile prof{};
    EXPECT_FALSE(avbeam(beam, prof).has_value());
    // The factor is the float value of 1.3333 widened to double, so the expected value carries
    // that rounding. Here edge = 5·1.3333 ≈ 6.667, middle = 4 and area ≈ 7.333, so prof[1] ≈ 0.545
    // and prof[2] ≈ 0.909, whose trapezoid area is 1.
    const double edge = (2 * 2.0 + 1.0) * static_cast<double>(1.3333f);
    const double middle = 0.0 + 2 * 1.0 + 2.0;
    const double area = 0.5 * edge + middle;
    EXPECT_EQ(prof[0], 0.0);
    EXPECT_DOUBLE_EQ(prof[1], middle / area);
    EXPECT_DOUBLE_EQ(prof[2], edge / area);
}

TEST(Avbeam, ProfileHasUnitTrapezoidAreaAndStartsAtZero) {
    BeamProfile beam;
    beam.nbeam = 9;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j)
            beam.beam[i][j] = std::exp(-0.1 * ((i - 3.6) * (i - 3.6) + (j - 4.2) * (j - 4.2)));
    }
    RadialProfile prof{};
    prof.fill(-1.0);
    EXPECT_FALSE(avbeam(beam, prof).has_value());
    EXPECT_EQ(prof[0], 0.0);
    // Only the first nbeam = 9 entries make up the profile, so the area is taken over those.
    EXPECT_NEAR(unit_spacing_area(prof, 9), 1.0, 1e-14);
    for (int k = 1; k < 9; ++k) EXPECT_GT(prof[k], 0.0);
    // Entries beyond the beam size are not part of the profile and stay as they were.
    EXPECT_EQ(prof[9], -1.0);
}

// avbeam repeats its own checks with AVBEAM messages, so a beam built in code without reabm is
// still refused.
TEST(Avbeam, RefusesMatricesItCannotNormalise) {
    RadialProfile prof{};
    BeamProfile zero_sum;
    zero_sum.nbeam = 2;
    zero_sum.beam[0] = {1.0, -1.0};
    zero_sum.beam[1] = {0.0, 0.0};
    EXPECT_EQ(avbeam(zero_sum, prof), "AVBEAM ---E- Beam matrix sums to zero or is not finite.");

    BeamProfile infinite;
    infinite.nbeam = 2;
    infinite.beam[0] = {std::numeric_limits<double>::infinity(), 1.0};
    EXPECT_EQ(avbeam(infinite, prof), "AVBEAM ---E- Beam matrix sums to zero or is not finite.");

    BeamProfile oversized;
    oversized.nbeam = 22;
    EXPECT_EQ(avbeam(oversized, prof), "AVBEAM ---E- Beam matrix size 22 exceeds 21.");
}

}  // namespace
}  // namespace numerics
