/*
 * Tests spot_function, which smears a system's kernel over a two-dimensional beam image and a
 * wavelength distribution. radial_profile reduces the image to ring weights about its centroid,
 * and read_beam_profile parses a beam file. prepare checks the beam and the wavelength table,
 * stores the spacing and radial weights, and extends the system's kernel table. kernel_value then
 * sums kernel lookups over the wavelength nodes and rings. The results are compared with point
 * collimation, an exact wavelength sum and a direct two-dimensional convolution. Refusals,
 * repeated preparation, release and copying are checked as well.
 */
#include "spot_function.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "smearing_systems.hpp"
#include "sphere_problem.hpp"
#include "test_support/program_run.hpp"
#include "util/channels.hpp"
#include "vard5/system_type.hpp"

namespace vard5 {
namespace {

using testing_support::broken_system;
using testing_support::scientific;
using testing_support::gaussian_system;

// ---------------------------------------------------------------------------------------
// Radial profile of the beam image

struct radial_case {
    std::string name;
    int n;
    std::vector<double> spot;
    std::vector<double> weights;
};

TEST(SpotRadialProfile, RingsAboutTheCentroid) {
    // The 3 x 3 block of ones: centre in ring 1, edges (d = 1) in ring 2, corners (d = 1.41)
    // in ring 3; p = (0, 1, 2, 0, 0) and q = (0, 4, 5, 2, 0).
    const std::vector<double> centred = {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<double> corner = {1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<double> block_weights = {0, 4.0 / 11, 5.0 / 11, 2.0 / 11, 0};
    // The weight vectors have n entries. The corner block gets the same weights as the centred one
    // because the rings are measured from the centroid, not from the image centre.
    const radial_case cases[] = {
        {"3 x 3 of ones", 3, std::vector<double>(9, 1.0), {0, 0.375, 0.625}},
        {"block about the image centre", 5, centred, block_weights},
        {"the same block in a corner follows its centroid", 5, corner, block_weights},
        {"two pixels", 2, {1, 1, 1, 1}, {0, 1}},
    };
    for (const radial_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto weights = radial_profile(c.spot, c.n);
        ASSERT_TRUE(weights.has_value());
        ASSERT_EQ(weights->size(), c.weights.size());
        // The weights are ratios such as 4 / 11 that need not be exact in floating point, hence
        // the tolerance.
        for (std::size_t k = 0; k < c.weights.size(); ++k) EXPECT_NEAR((*weights)[k], c.weights[k], 1e-12) << k;
    }
}

// Refused in turn: an all-zero image, a single bright centre pixel, negative pixels, three values
// for a 2 x 2 image, and a one-pixel image.
TEST(SpotRadialProfile, RefusesImagesWithoutARadialProfile) {
    EXPECT_FALSE(radial_profile(std::vector<double>(9, 0.0), 3));
    EXPECT_FALSE(radial_profile({0, 0, 0, 0, 7, 0, 0, 0, 0}, 3));
    EXPECT_FALSE(radial_profile({1, -1, -1, 1}, 2));
    EXPECT_FALSE(radial_profile({1, 1, 1}, 2));
    EXPECT_FALSE(radial_profile({1}, 1));
}

// ---------------------------------------------------------------------------------------
// Kernel values

beam_profile beam(int n, double step, std::vector<double> spot) {
    beam_profile profile;
    profile.n = n;
    profile.step = step;
    profile.spot = std::move(spot);
    return profile;
}

// A one-pixel beam: the kernel is the wavelength nodes' weighted sum times their step.
TEST(SpotFunction, OnePixelBeamSumsOverTheWavelengths) {
    gaussian_system system;
    spot_function spot;
    beam_profile profile = beam(1, 1.0, {1.0});
    // Nodes run from 0.9 in steps of 0.05, so weights 1, 2, 1 sit at 0.95, 1.0 and 1.05.
    profile.wavelength = beam_profile::wavelength_table{0.9, 0.05, {0, 1, 2, 1, 0}};
    spot.set_beam_profile(profile);
    // The arguments after the system are the data spacing ds, the largest s and the largest r.
    ASSERT_TRUE(spot.prepare(system, 0.01, 0.5, 10.0));
    for (const double s : {0.0, 0.1, 0.5}) {
        for (const double r : {0.0, 3.0, 10.0}) {
            const auto k = [&](double l) { return system.kernel_lookup(s * r / l); };
            // The weights sum to 4, times the step 0.05 gives 0.2, so at unit area they become 5,
            // 10 and 5.
            const double expected = 0.05 * (5 * k(0.95) + 10 * k(1.0) + 5 * k(1.05));
            EXPECT_NEAR(spot.kernel_value(system, s, r), expected, 1e-12) << s << " " << r;
        }
    }
}

class SpotFunctionFile : public testing::Test {
protected:
    test_support::TempFolder folder{"vard5_spot"};

    // A refusal becomes a test failure carrying its reason, and an empty profile is returned so
    // the test can continue.
    beam_profile read(const std::string& content) {
        const std::string path = folder.file("beam.dat");
        test_support::write_file(path, content);
        auto result = read_beam_profile(path);
        if (auto* refusal = std::get_if<beam_profile_refusal>(&result)) {
            ADD_FAILURE() << refusal->reason;
            return {};
        }
        return std::get<beam_profile>(std::move(result));
    }
};

std::unique_ptr<system_type> sphere_system() {
    std::unique_ptr<system_type> system;
    // EXPECT rather than ASSERT: a failed allocation is recorded and a null pointer is returned to
    // the caller.
    EXPECT_TRUE(allocate_system(system, 0));
    return system;
}

// A file that describes a point beam gives the kernel of point collimation.
TEST_F(SpotFunctionFile, PointBeamGivesThePointCollimationKernel) {
    // One pixel and one wavelength: exactly. A small symmetric beam of pixels 1e-4 data
    // steps wide: within 1e-4 of K(0).
    const std::string small_beam = "small beam\n7 1e-4\n"
                                   "0 0 0 0 0 0 0\n0 0 1 1 1 0 0\n0 1 2 4 2 1 0\n0 1 4 8 4 1 0\n"
                                   "0 1 2 4 2 1 0\n0 0 1 1 1 0 0\n0 0 0 0 0 0 0\n"
                                   "one wavelength\n1 1.0 0.01\n1\n";
    const std::string files[] = {"point\n1\n1.0\none wavelength\n1 1.0 0.01\n1\n", small_beam};
    // One pixel and one wavelength must match the point kernel exactly; the small beam may differ
    // by up to 1e-4 of K(0).
    const double tolerance[] = {0.0, 1e-4};
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(files[f]);
        const std::unique_ptr<system_type> system = sphere_system();
        spot_function spot;
        spot.set_beam_profile(read(files[f]));
        constexpr double s_max = 0.3;
        constexpr double r_max = 80.0;
        ASSERT_TRUE(spot.prepare(*system, 0.004, s_max, r_max));
        const double k0 = system->kernel_lookup(0.0);
        double worst = 0.0;
        for (double s = 0.0; s <= s_max; s += 0.01) {
            for (double r = 0.0; r <= r_max; r += 4.0) {
                const double point = system->kernel_lookup(s * r);
                // Each difference is taken relative to K(0), so the tolerance does not depend on
                // the kernel's scale.
                worst = std::max(worst, std::abs(spot.kernel_value(*system, s, r) - point) / k0);
            }
        }
        RecordProperty("worst_difference_over_k0_file_" + std::to_string(f + 1), scientific(worst));
        EXPECT_LE(worst, tolerance[f]);
    }
}

// A broad Gaussian beam smears a sphere curve as the direct two-dimensional convolution of
// the curve with the beam image does.
TEST(SpotFunction, BroadBeamSmearsLikeTheDirectConvolution) {
    constexpr int n = 21;
    constexpr double pixel = 0.25;  // in data steps
    constexpr double ds = 0.004;
    constexpr double sigma = 3.0;  // pixels
    // The image is a Gaussian of sigma 3 pixels centred on pixel (10, 10), each pixel a quarter of
    // a data step wide.
    beam_profile profile = beam(n, pixel, std::vector<double>(n * n, 0.0));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double d2 = (i - 10) * (i - 10) + (j - 10) * (j - 10);
            profile.spot[static_cast<std::size_t>(i * n + j)] = std::exp(-d2 / (2 * sigma * sigma));
        }
    }
    // A single wavelength node, so only the spatial spread of the beam smears the curve.
    profile.wavelength = beam_profile::wavelength_table{1.0, 0.01, {1.0}};

    const std::unique_ptr<system_type> system = sphere_system();
    constexpr double radius = 40.0;
    constexpr int nr = 161;
    const double r_max = 2 * radius;
    // 161 points on [0, 80] give dr = 0.5.
    const double dr = r_max / (nr - 1);
    std::vector<double> r(nr);
    std::vector<double> p(nr);
    for (int i = 0; i < nr; ++i) {
        r[i] = i * dr;
        p[i] = testing_support::sphere_distribution(r[i], radius);
    }
    spot_function spot;
    spot.set_beam_profile(profile);
    constexpr double s_max = 0.2;
    // The direct convolution looks the kernel up as far as the beam reaches.
    ASSERT_TRUE(spot.prepare(*system, ds, s_max, r_max));
    // The direct sum below looks the kernel up at hypot(s + u, v) with u and v up to 2.5 ds. The
    // table is therefore built to (0.2 + 21 * 0.25 * 0.004) * 80 * 1.5 = 26.52, which reaches past
    // that.
    system->build_kernel_table((s_max + n * pixel * ds) * r_max * 1.5);

    // Trapezoid over r with a given kernel.
    const auto intensity = [&](const auto& kernel) {
        double sum = 0.0;
        // The end points get half weight, as the trapezoid rule requires.
        for (int i = 0; i < nr; ++i) sum += (i == 0 || i == nr - 1 ? 0.5 : 1.0) * kernel(r[i]) * p[i] * dr;
        return sum;
    };
    const auto point_intensity = [&](double q) {
        return intensity([&](double x) { return system->kernel_lookup(q * x); });
    };
    double total = 0.0;
    for (const double value : profile.spot) total += value;
    const double i0 = point_intensity(0.0);
    double worst = 0.0;
    // The 1e-12 keeps s_max in the loop when repeated addition of ds lands just above it.
    for (double s = 0.0; s <= s_max + 1e-12; s += ds) {
        const double smeared = intensity([&](double x) { return spot.kernel_value(*system, s, x); });
        double direct = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // Columns shift s along its own direction and rows across it, and each pixel's
                // intensity is taken at the length of the shifted vector.
                const double u = (j - 10) * pixel * ds;
                const double v = (i - 10) * pixel * ds;
                direct += profile.spot[static_cast<std::size_t>(i * n + j)] * point_intensity(std::hypot(s + u, v));
            }
        }
        // Dividing by the image total gives the beam unit weight, as the smeared kernel has.
        direct /= total;
        // Differences are measured relative to I(0).
        worst = std::max(worst, std::abs(smeared - direct) / i0);
    }
    RecordProperty("worst_difference_over_i0", scientific(worst));
    EXPECT_LE(worst, 1e-3);
}

// A wavelength spread wider than 0.25 + 0.75 / n: the kernel reaches beyond
// (s_max / x0 + n step ds) r_max, and the table goes with it.
TEST(SpotFunction, WideWavelengthSpreadStaysInsideTheTable) {
    constexpr int n = 21;
    beam_profile profile = beam(n, 2.0, std::vector<double>(n * n, 1.0));
    // A limit of 1e9 keeps the kernel at 1 over any argument reached here. The test therefore
    // concerns only whether the lookups stay inside the table.
    broken_system system(1e9);
    spot_function spot;
    spot.wavelength.profile_range(0.8);
    spot.set_beam_profile(profile);
    ASSERT_TRUE(spot.prepare(system, 0.01, 0.3, 50.0));
    // The bound is (0.3 + 20 * 0.75 * 2.0 * 0.01) * 50 / 0.2 = 150.
    EXPECT_GT(system.table_limit(), (0.3 + 20 * 0.75 * 2.0 * 0.01) * 50.0 / 0.2);
    double value = 0.0;
    ASSERT_NO_THROW(value = spot.kernel_value(system, 0.3, 50.0));
    EXPECT_TRUE(std::isfinite(value));
}

TEST(SpotFunction, PrepareRefusesWhatCannotServe) {
    struct refusal_case {
        std::string name;
        bool image;
        bool wavelengths;
        double ds;
        std::string message;
    };
    const refusal_case cases[] = {
        {"never asked", false, false, 0.01, "SPOT_FUNCTION -E- no beam profile has been read"},
        {"no wavelength distribution", true, false, 0.01, "no wavelength distribution"},
        {"spacing not finite", true, true, std::nan(""), "not finite"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        gaussian_system system;
        spot_function spot;
        if (c.image) spot.set_beam_profile(beam(3, 1.0, std::vector<double>(9, 1.0)));
        if (c.wavelengths) spot.wavelength.profile_range(0.1);
        // Stdout is captured and the console channel flushed, so the refusal message is in the
        // captured text when it is searched.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(spot.prepare(system, c.ds, 0.5, 10.0));
        (void)util::flush_channel(util::console_output);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(c.message), std::string::npos);
        // Nothing was prepared, and a kernel value is refused rather than read past the
        // radial weights.
        if (c.image && c.wavelengths) {
            // After a refused prepare the radial weights are absent, so kernel_value must throw
            // instead of indexing them.
            EXPECT_THROW((void)spot.kernel_value(system, 0.1, 1.0), std::logic_error);
        }
    }
    // Wavelength tables whose weight lies only on their end nodes.
    for (const std::vector<double>& weights : {std::vector<double>{1, 1}, std::vector<double>{1, 0, 1}}) {
        gaussian_system system;
        spot_function spot;
        spot.set_beam_profile(beam(1, 1.0, {1.0}));
        spot.wavelength.set_table(0.9, 0.1, weights);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(spot.prepare(system, 0.01, 0.5, 10.0));
        (void)util::flush_channel(util::console_output);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("no weight between its end nodes"), std::string::npos);
    }
    // A never-asked setup has no wavelength nodes: its kernel is 0, not a read.
    gaussian_system system;
    // A default-constructed spot_function has no wavelength nodes, so the sum is empty and gives
    // 0.
    EXPECT_EQ(spot_function().kernel_value(system, 0.1, 1.0), 0.0);
}

TEST(SpotFunction, PrepareStoresTheSpacingAndTheRadialWeights) {
    gaussian_system system;
    spot_function spot;
    spot.set_beam_profile(beam(3, 0.5, std::vector<double>(9, 1.0)));
    spot.wavelength.profile_range(0.1);
    ASSERT_TRUE(spot.prepare(system, 0.02, 0.5, 10.0));
    // The spacing is stored exactly as given.
    EXPECT_EQ(spot.s_step(), 0.02);
    EXPECT_EQ(spot.ring_width(), 0.75);
    ASSERT_EQ(spot.radial_weights().size(), 3u);
    // The third weight matches the 3 x 3 of ones in the radial profile test; the pixel width does
    // not change the weights.
    EXPECT_NEAR(spot.radial_weights()[2], 0.625, 1e-12);
    // The bound here is (0.5 * 0.02 * 3 + 0.5 / 0.9) * 10, about 5.86.
    EXPECT_GE(system.table_limit(), (0.5 * 0.02 * 3 + 0.5 / 0.9) * 10.0);
    // Prepared again (a second run): the same result.
    ASSERT_TRUE(spot.prepare(system, 0.02, 0.5, 10.0));
    EXPECT_NEAR(spot.radial_weights()[2], 0.625, 1e-12);
    // profile_range(0.1) puts the first wavelength node at 0.9.
    EXPECT_NEAR(spot.wavelength.x0(), 0.9, 1e-12);
}

TEST(SpotFunction, ReleaseIsHarmlessAndCopiesOwnTheirArrays) {
    spot_function never_asked;
    never_asked.release();
    never_asked.release();

    gaussian_system system;
    spot_function spot;
    spot.set_beam_profile(beam(3, 1.0, std::vector<double>(9, 1.0)));
    spot.wavelength.profile_range(0.1);
    ASSERT_TRUE(spot.prepare(system, 0.01, 0.5, 10.0));
    // The copy is taken before release, so it must keep its own image, weights and 21 wavelength
    // nodes.
    const spot_function copy = spot;
    spot.release();
    spot.release();
    EXPECT_TRUE(spot.spot().empty());
    EXPECT_TRUE(spot.radial_weights().empty());
    EXPECT_EQ(spot.wavelength.n(), 0);
    EXPECT_EQ(copy.spot().size(), 9u);
    EXPECT_EQ(copy.wavelength.n(), 21);
    EXPECT_EQ(copy.name(), "spot function");
    // A copy of the copy must give exactly the same kernel value, hence the tolerance of 0.
    EXPECT_NEAR(copy.kernel_value(system, 0.1, 2.0), spot_function(copy).kernel_value(system, 0.1, 2.0), 0.0);
}

}  // namespace
}  // namespace vard5
