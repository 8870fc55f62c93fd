/*
 * Tests the beam profile reader on files written to a temporary folder. Well-formed files must
 * come back with the expected image size, pixel size, spot values and optional wavelength table,
 * and malformed ones with a refusal whose reason holds an expected fragment. A fuzz loop then
 * mutates a few seed files with a fixed seed. Each result must be either a refusal with a
 * non-empty reason or a profile that keeps the reader's invariants and, where affordable, prepares
 * a spot function whose kernel gives finite values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "smearing_systems.hpp"
#include "spot_function.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"

namespace vard5 {
namespace {

using testing_support::gaussian_system;

// Every case is written to the same path in the fixture's folder and read back from there.
class BeamProfileFile : public testing::Test {
protected:
    test_support::TempFolder folder{"vard5_beam"};

    std::variant<beam_profile, beam_profile_refusal> read(const std::string& content) {
        const std::string path = folder.file("beam.dat");
        test_support::write_file(path, content);
        return read_beam_profile(path);
    }
};

// The wavelength fields are compared only when tabulated is true; their defaults let the cases
// without a table leave them out.
struct accepted_case {
    std::string name;
    std::string content;
    int n;
    double step;
    std::vector<double> spot;
    bool tabulated;
    double x0 = 0.0;
    double wavelength_step = 0.0;
    std::vector<double> weights = {};
};

// The cases show the reader's rules: a missing or unreadable pixel size reads as 1.0, image rows
// may run over lines, values may be comma separated with repeat counts such as 3*1, and a
// wavelength table follows the title line after the image as "count x0 step" and then count
// weights.
TEST_F(BeamProfileFile, ReadsWellFormedFiles) {
    const std::string ones3 = "1 1 1\n1 1 1\n1 1 1\n";
    const std::vector<double> nine_ones(9, 1.0);
    const accepted_case cases[] = {
        {"size and pixel", "title\n3 0.5\n" + ones3, 3, 0.5, nine_ones, false},
        {"size alone", "title\n3\n" + ones3, 3, 1.0, nine_ones, false},
        {"unreadable pixel size counts as none", "title\n3 wide\n" + ones3, 3, 1.0, nine_ones, false},
        {"rows running over lines", "title\n3 2\n1 2\n3\n4\n5 6\n7 8 9\n", 3, 2.0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"comma separated with a repeat count", "t\n3,1.5\n3*1\n1,1,1\n1 1 1\n", 3, 1.5, nine_ones, false},
        {"wavelength table", "t\n3 1\n" + ones3 + "wavelengths\n5 0.9 0.05\n0 1 2 1 0\n", 3, 1.0, nine_ones, true, 0.9,
         0.05, {0, 1, 2, 1, 0}},
        {"one wavelength", "t\n1\n2.5\nw\n1 1.2 0.01\n3\n", 1, 1.0, {2.5}, true, 1.2, 0.01, {3}},
        {"title after the image and nothing else", "t\n1\n1\nw\n", 1, 1.0, {1}, false},
        {"unreadable wavelength line counts as none", "t\n1\n1\nw\nnone here\n", 1, 1.0, {1}, false},
    };
    for (const accepted_case& c : cases) {
        // Labels every failure inside the loop with the case name.
        SCOPED_TRACE(c.name);
        const auto result = read(c.content);
        // Shows the refusal reason when a file that should be accepted is refused, and stops the
        // test, since the fields below could not be read.
        ASSERT_TRUE(std::holds_alternative<beam_profile>(result)) << std::get<beam_profile_refusal>(result).reason;
        const beam_profile& profile = std::get<beam_profile>(result);
        EXPECT_EQ(profile.n, c.n);
        // The comparisons are exact: each expected value is written with the same decimal text as
        // in the file.
        EXPECT_EQ(profile.step, c.step);
        EXPECT_EQ(profile.spot, c.spot);
        ASSERT_EQ(profile.wavelength.has_value(), c.tabulated);
        if (c.tabulated) {
            EXPECT_EQ(profile.wavelength->x0, c.x0);
            EXPECT_EQ(profile.wavelength->step, c.wavelength_step);
            EXPECT_EQ(profile.wavelength->weights, c.weights);
        }
    }
}

// The reason is a fragment searched for in the refusal's text, so a case names only the part it is
// about.
struct refused_case {
    std::string name;
    std::string content;
    std::string reason;
};

// The cases mark the accepted ranges: an image size of 1 to 1024, a wavelength count of 1 to
// 100000 but not 2, positive finite pixel size, first wavelength and step, and weights of positive
// area.
TEST_F(BeamProfileFile, RefusesMalformedFiles) {
    const std::string ones3 = "1 1 1\n1 1 1\n1 1 1\n";
    // A valid 3 x 3 image followed by a title line, so that each wavelength case differs only in
    // its table.
    const std::string image = "t\n3\n" + ones3 + "w\n";
    const refused_case cases[] = {
        {"empty", "", "the file is empty"},
        {"title only", "title\n", "the file ends before the image size"},
        {"size 0", "t\n0\n", "the image size 0 is outside 1 to 1024"},
        {"negative size", "t\n-3 1.0\n", "the image size -3 is outside"},
        {"size too large", "t\n1025\n", "the image size 1025 is outside"},
        {"huge size", "t\n2147483647 1\n", "the image size 2147483647 is outside"},
        {"size not an integer", "t\n2.5 1\n", "the image size is missing or not an integer"},
        {"size missing", "t\n\n" + ones3, "the image size is missing or not an integer"},
        {"pixel size 0", "t\n3 0\n" + ones3, "the pixel size is not a positive number"},
        {"negative pixel size", "t\n3 -1\n" + ones3, "the pixel size is not a positive number"},
        {"infinite pixel size", "t\n3 inf\n" + ones3, "the pixel size is not a positive number"},
        {"missing rows", "t\n3\n1 1 1\n", "the file ends before the end of row 2 of the image"},
        {"short last row", "t\n3\n1 1 1\n1 1 1\n1 1\n", "the file ends before the end of row 3"},
        {"value not a number", "t\n3\n1 1 1\n1 x 1\n1 1 1\n", "row 2 of the image holds a value that is missing"},
        {"null value", "t\n3\n1 1 1\n1 ,, 1\n1 1 1\n", "row 2 of the image holds a value that is missing"},
        {"row cut by a slash", "t\n3\n1 1 1\n1 /\n1 1 1\n", "row 2 of the image holds a value that is missing"},
        {"value not finite", "t\n3\n1 1 1\n1 1 1\n1 nan 1\n", "row 3 of the image holds a value that is missing"},
        {"image of zeros", "t\n3\n0 0 0\n0 0 0\n0 0 0\n", "the image sums to 0"},
        {"all weight at the centre", "t\n3\n0 0 0\n0 5 0\n0 0 0\n", "no weight outside its centre"},
        {"wavelength count 0", image + "0 1 0.1\n", "the wavelength count 0 is outside 1 to 100000"},
        {"negative wavelength count", image + "-4 1 0.1\n1 1 1 1\n", "the wavelength count -4 is outside"},
        {"wavelength count too large", image + "100001 1 0.1\n", "the wavelength count 100001 is outside"},
        {"two wavelengths", image + "2 0.9 0.2\n1 1\n", "a wavelength table of 2 nodes has no weight"},
        {"wavelength line lacks a value", image + "5 ,, 0.1\n", "the wavelength line lacks"},
        {"first wavelength 0", image + "3 0 0.1\n0 1 0\n", "the first wavelength or the wavelength step is not"},
        {"negative wavelength step", image + "3 1 -0.1\n0 1 0\n", "the first wavelength or the wavelength step is not"},
        {"wavelength step 0", image + "3 1 0\n0 1 0\n", "the first wavelength or the wavelength step is not"},
        {"missing weights", image + "5 0.9 0.05\n0 1 2\n", "the file ends before the last wavelength weight"},
        {"weight not a number", image + "3 0.9 0.1\n0 one 0\n", "a wavelength weight is missing or not a finite"},
        {"weight not finite", image + "3 0.9 0.1\n0 inf 0\n", "a wavelength weight is missing or not a finite"},
        {"weights of zero area", image + "3 0.9 0.1\n0 0 0\n", "the wavelength weights have no positive area"},
        {"weights of negative area", image + "3 0.9 0.1\n0 -1 0\n", "the wavelength weights have no positive area"},
        {"weight only at the ends", image + "3 0.9 0.1\n1 0 1\n", "all 0 between the end nodes"},
        {"single weight 0", image + "1 1 0.01\n0\n", "the single wavelength weight is not positive"},
        {"grid beyond the doubles", image + "3 1 1e308\n0 1 0\n", "the wavelength grid does not end"},
        // Moved to 1, the node would take a step of 2e308 and lie at 1 + 0 times infinity.
        {"single node far below its step", image + "1 1e-308 2\n1\n", "the wavelength step is too large"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = read(c.content);
        ASSERT_TRUE(std::holds_alternative<beam_profile_refusal>(result));
        EXPECT_NE(std::get<beam_profile_refusal>(result).reason.find(c.reason), std::string::npos)
            << std::get<beam_profile_refusal>(result).reason;
    }
    // A file that does not exist is refused with this exact reason, not a fragment.
    const auto missing = read_beam_profile(folder.file("no such file"));
    ASSERT_TRUE(std::holds_alternative<beam_profile_refusal>(missing));
    EXPECT_EQ(std::get<beam_profile_refusal>(missing).reason, "the file cannot be opened");
}

// ---------------------------------------------------------------------------------------
// Mutations of well-formed files: every file is either refused with a reason, or accepted
// with contents that a spot function can be prepared with and evaluated on, without a read
// outside an array, a division by zero or a kernel argument beyond the table. The number of
// files is 3000, or SAS_FUZZ_EXECUTIONS for a longer run under the sanitizers:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/vard5_engine_tests --gtest_filter='BeamProfileFileFuzz.*'
// The mutations follow a fixed seed, so a failure shows again with the file it prints.

const std::vector<std::string>& seed_files() {
    // The four seeds cover a 3 x 3 image without a table, a 1 x 1 image with a single-node table,
    // a 5 x 5 image with a five-node table, and a 4 x 4 image whose rows run over lines with a
    // comma-separated table.
    static const std::vector<std::string> seeds = {
        "beam\n3 0.5\n1 2 1\n2 4 2\n1 2 1\n",
        "beam\n1\n1.0\nwavelengths\n1 1.0 0.01\n1.0\n",
        "beam\n5 1.0\n0 1 1 1 0\n1 2 3 2 1\n1 3 9 3 1\n1 2 3 2 1\n0 1 1 1 0\nwavelengths\n5 0.9 0.05\n0 1 2 1 0\n",
        "beam\n4\n1 1\n1 1\n1 2 2 1\n1 2 2 1\n1 1 1 1\nw\n3 0.8,0.2\n0, 1, 0\n",
    };
    return seeds;
}

// Values at and around the limits the refused cases check, along with the int extremes, the
// largest and smallest doubles, non-finite values, list-directed separators, a repeat marker and a
// double-precision exponent.
const std::vector<std::string>& tokens() {
    static const std::vector<std::string> list = {
        "0",   "1",        "-1",    "2",    "3",          "1024",        "1025",       "2147483647", "-2147483648",
        "1e308", "-1e308", "1e-308", "nan", "inf",        "-inf",        ",",          "/",          "3*",
        "0.5", "99999",    "100000", "1e9", "\n",         " ",           "abc",        "'",          "1.0d0",
    };
    return list;
}

// The largest kernel argument a prepared spot function may reach, from the file's values.
double largest_argument(const beam_profile& profile, double ds, double s_max, double r_max) {
    // With a table, the smallest wavelength is taken relative to the grid's middle node: x0 0.9,
    // step 0.05 and 5 weights give middle 1.0 and smallest 0.9. A single node counts as 1. For n =
    // 3 and step 0.5 without a table, the bounds are (0.015 + 0.5) * 10 = 5.15 and (0.5 + 0.0075)
    // * 10 = 5.075, so 5.15.
    double smallest = 1.0;
    if (profile.wavelength) {
        const auto& w = *profile.wavelength;
        const double middle = w.x0 + static_cast<double>(w.weights.size() - 1) * w.step / 2;
        smallest = w.weights.size() == 1 ? 1.0 : w.x0 / middle;
    }
    return std::max((profile.step * ds * profile.n + s_max / smallest) * r_max,
                    (s_max + (profile.n - 1) * 0.75 * profile.step * ds) * r_max / smallest);
}

// Checks the fields an accepted profile must keep, then, for profiles small enough, prepares a
// spot function and evaluates it.
void check_accepted(const beam_profile& profile) {
    ASSERT_GE(profile.n, 1);
    ASSERT_LE(profile.n, max_image_size);
    ASSERT_TRUE(std::isfinite(profile.step) && profile.step > 0.0);
    ASSERT_EQ(profile.spot.size(), static_cast<std::size_t>(profile.n) * static_cast<std::size_t>(profile.n));
    for (const double value : profile.spot) ASSERT_TRUE(std::isfinite(value));
    if (profile.wavelength) {
        const std::size_t m = profile.wavelength->weights.size();
        ASSERT_GE(m, 1u);
        ASSERT_NE(m, 2u);
        ASSERT_TRUE(profile.wavelength->x0 > 0.0 && profile.wavelength->step > 0.0);
    }
    constexpr double ds = 0.01, s_max = 0.5, r_max = 10.0;
    const std::size_t nodes = profile.wavelength ? profile.wavelength->weights.size() : 1;
    // Affordable tables and kernels only: the rest is the size check of the table's builder.
    if (largest_argument(profile, ds, s_max, r_max) > 1e5 || nodes * static_cast<std::size_t>(profile.n) > 20000) {
        // Such a profile is checked only for the fields above.
        return;
    }
    gaussian_system system;
    spot_function spot;
    // Without a table of its own, the spot function's wavelength profile is set to an FWHM of 0.1
    // before the beam profile goes in.
    if (!profile.wavelength) spot.wavelength.profile_range(0.1);
    spot.set_beam_profile(profile);
    ASSERT_TRUE(spot.prepare(system, ds, s_max, r_max));
    // The kernel is evaluated at the four corners of s in 0 to s_max and r in 0 to r_max; none may
    // throw or give a non-finite value.
    for (const double s : {0.0, s_max}) {
        for (const double r : {0.0, r_max}) {
            double value = 0.0;
            ASSERT_NO_THROW(value = spot.kernel_value(system, s, r));
            ASSERT_TRUE(std::isfinite(value));
        }
    }
}

// The loop's own name, so that one filter picks every fuzz loop of the suite.
class BeamProfileFileFuzz : public BeamProfileFile {};

TEST_F(BeamProfileFileFuzz, MutatedFilesAreReadOrRefusedSafely) {
    const long executions = test_support::fuzz_executions(3000);
    // Tokens go in as words of their own, between blanks; replaced characters are those of
    // the file's numbers and list-directed separators.
    std::vector<std::string> words;
    // Padding each token with blanks keeps it from merging with the number next to it.
    for (const std::string& token : tokens()) words.push_back(" " + token + " ");
    test_support::Mutator mutator(20240611u, std::move(words));
    mutator.replacing_from("0123456789-+.eE,/* \n\tnaif'x");
    long accepted = 0;
    long refused = 0;
    for (long k = 0; k < executions; ++k) {
        // The seeds are used in turn, k modulo their count.
        const std::string& seed = seed_files()[static_cast<std::size_t>(k) % seed_files().size()];
        const std::string content = mutator.mutated(seed);
        const auto result = read(content);
        if (const auto* profile = std::get_if<beam_profile>(&result)) {
            ++accepted;
            check_accepted(*profile);
            // An ASSERT inside check_accepted returns only from that helper, so the loop checks
            // for a fatal failure itself, prints the execution index and the file, and stops.
            if (HasFatalFailure()) {
                ADD_FAILURE() << "execution " << k << ", file:\n" << content;
                return;
            }
        } else {
            ++refused;
            // A refused file must still say why.
            ASSERT_FALSE(std::get<beam_profile_refusal>(result).reason.empty()) << content;
        }
    }
    // Records the counts in the test's output properties.
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("accepted", std::to_string(accepted));
    RecordProperty("refused", std::to_string(refused));
    // Both counts must be positive, so that the mutations reach the accepting paths as well as the
    // refusing ones.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vard5
