/*
 * Tests for the system kinds made by allocate_system, each selected by its job number.
 * allocate_system sets the description, power and sizes; build_kernel_table fills a table of the
 * kind's kernel, and kernel_lookup reads it by linear interpolation and throws before any table
 * exists. normalise first prepares a curve the kind's way and then divides it by the prepared
 * maximum. The first accepted curve fixes norm, and later curves reuse it. real_space_rg and
 * reciprocal_space_rg give Rg and I(0) from a distribution or from small-angle intensities.
 */
#include "vard5/system_type.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "system_kinds.hpp"
#include "vard5/constants.hpp"

namespace vard5 {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Leaves rmin and rmax unset, so the factory test expects them back as 0; a failed allocation is
// recorded without stopping the test.
std::unique_ptr<system_type> make_system(int job, std::optional<double> rad56 = std::nullopt) {
    std::unique_ptr<system_type> system;
    EXPECT_TRUE(allocate_system(system, job, std::nullopt, std::nullopt, rad56));
    return system;
}

// ---------------------------------------------------------------------------------------
// The factory

TEST(AllocateSystem, CreatesTheKindOfTheJobWithItsTextAndPower) {
    // Each job's expected description text and power of r; the rad56 column also decides the
    // shells' power.
    const struct {
        int job;
        std::optional<double> rad56;
        std::string description;
        int power;
    } cases[] = {
        {0, std::nullopt, "arbitrary monodisperse (job = 0)", 0},
        {1, std::nullopt, "polydisperse spheres (job = 1)", 3},
        {2, std::nullopt, "arbitrary polydisperse (job = 2)", 0},
        {3, std::nullopt, "monodisperse flat (job = 3)", 0},
        {4, std::nullopt, "monodisperse rods (job = 4)", 0},
        {5, std::nullopt, "polydisperse long cylinders (job = 5)", 1},
        // The shells' power follows the thickness: none yet, thin, thick.
        {6, std::nullopt, "polydisperse spherical shells (job = 6)", 0},
        {6, 0.0, "polydisperse spherical shells (job = 6)", 2},
        {6, 1e-17, "polydisperse spherical shells (job = 6)", 2},
        {6, 0.25, "polydisperse spherical shells (job = 6)", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const std::unique_ptr<system_type> system = make_system(c.job, c.rad56);
        EXPECT_EQ(system->description, c.description);
        EXPECT_EQ(system->power, c.power);
        EXPECT_EQ(system->rmin, 0.0);
        EXPECT_EQ(system->rmax, 0.0);
        // An absent rad56 comes back as 0.
        EXPECT_EQ(system->rad56, c.rad56.value_or(0.0));
        EXPECT_EQ(system->norm, 0.0);
        EXPECT_EQ(system->table_size(), 0);
    }
}

TEST(AllocateSystem, SetsTheGivenSizesAndRefusesOtherJobs) {
    std::unique_ptr<system_type> system;
    ASSERT_TRUE(allocate_system(system, 5, 1.5, 80.0, 7.0));
    EXPECT_EQ(system->rmin, 1.5);
    EXPECT_EQ(system->rmax, 80.0);
    EXPECT_EQ(system->rad56, 7.0);
    // Jobs outside 0..6, here -1, 7 and 100, are refused and leave the pointer empty.
    for (const int job : {-1, 7, 100}) {
        std::unique_ptr<system_type> none;
        EXPECT_FALSE(allocate_system(none, job, 1.0, 2.0, 3.0));
        EXPECT_FALSE(none);
    }
}

// ---------------------------------------------------------------------------------------
// The kernel table

// A kind whose kernel is K(x) = 1 + 2x and which counts how often it is asked.
class counting_system final : public system_type {
public:
    // Power 0 and no preparation of its own, so only the base class's table handling is exercised.
    counting_system() : system_type("counting", 0) {}
    double kernel(double x) const override {
        ++calls;
        return 1.0 + 2.0 * x;
    }
    void query_parameters() override {}
    rg_i0 real_space_rg(std::span<const double>, std::span<const double>) const override { return {}; }
    rg_i0 reciprocal_space_rg(std::span<const double>, std::span<const double>) const override { return {}; }
    // Mutable because kernel is const; each count is one kernel evaluation, that is one table
    // entry computed.
    mutable int calls = 0;
};

TEST(KernelTable, IsBuiltWideEnoughAndReusedOnlyWhenLarger) {
    counting_system system;
    EXPECT_EQ(system.table_limit(), -1.0);
    // With step 0.01 the table runs from 0 to one step past 2.5: 250 + 2 = 252 entries, with the
    // last argument 251 * 0.01 = 2.51.
    system.build_kernel_table(2.5);
    EXPECT_EQ(system.table_size(), 252);
    EXPECT_EQ(system.calls, 252);
    EXPECT_DOUBLE_EQ(system.table_limit(), 2.51);
    // A larger table serves as it is.
    system.build_kernel_table(1.0);
    EXPECT_EQ(system.table_size(), 252);
    EXPECT_EQ(system.calls, 252);
    // One of the same size is built again.
    system.build_kernel_table(2.5);
    EXPECT_EQ(system.table_size(), 252);
    EXPECT_EQ(system.calls, 504);
    // 300 + 2 = 302 entries; the following request for 0.0 is then served by this table.
    system.build_kernel_table(3.0);
    EXPECT_EQ(system.table_size(), 302);
    system.build_kernel_table(0.0);
    EXPECT_EQ(system.table_size(), 302);
    // Release brings back the empty state with limit -1, so a request for 0.0 builds the two
    // entries at 0 and 0.01.
    system.release_tables();
    EXPECT_EQ(system.table_size(), 0);
    EXPECT_EQ(system.table_limit(), -1.0);
    system.build_kernel_table(0.0);
    EXPECT_EQ(system.table_size(), 2);
}

TEST(KernelTable, RefusesArgumentsNoTableCanHold) {
    counting_system system;
    // A negative, non-finite or too large argument throws length_error before any kernel
    // evaluation, leaving the table empty.
    for (const double xmax : {-0.01, nan, infinity, 1e300, 2.2e7}) {
        SCOPED_TRACE(xmax);
        EXPECT_THROW(system.build_kernel_table(xmax), std::length_error);
        EXPECT_EQ(system.table_size(), 0);
        EXPECT_EQ(system.calls, 0);
    }
}

TEST(KernelTable, ForAFarArgumentHoldsABoundedPartAndComputesTheRestAsTheTableWould) {
    // s_max Dmax of an outlying s = 50000 with Dmax = 190: 950 million entries.
    counting_system system;
    // The table reports all 950000002 entries (9.5e6 / 0.01 + 2), yet only stored_entries kernel
    // values are computed.
    system.build_kernel_table(9.5e6);
    EXPECT_EQ(system.table_size(), 950000002);
    EXPECT_DOUBLE_EQ(system.table_limit(), 9.5e6 + 0.01);
    EXPECT_EQ(system.calls, system_type::stored_entries);

    // Job 0's kernel is not linear: a value looked up beyond the held entries is the
    // interpolation between the two entries the table would hold, bit for bit.
    std::unique_ptr<system_type> sphere = make_system(0);
    sphere->build_kernel_table(9.5e6);
    for (const double x : {0.0, 1.234, 10485.755, 10485.76, 10485.765, 123456.789, 9.5e6 - 0.003, 9.5e6}) {
        // c is the cell holding x; the expected value interpolates between the kernel at its two
        // ends, just as a full table would.
        const int c = static_cast<int>(x / system_type::table_step);
        const double left = sphere->kernel(c * system_type::table_step);
        const double right = sphere->kernel((c + 1) * system_type::table_step);
        // EXPECT_EQ, not a tolerance: the computed entries must equal stored ones exactly.
        EXPECT_EQ(sphere->kernel_lookup(x), left + (right - left) / system_type::table_step * (x - c * system_type::table_step))
            << x;
    }
}

TEST(KernelTable, LooksUpByLinearInterpolationWithinTheTableOnly) {
    counting_system system;
    // A lookup before any table is built throws out_of_range.
    EXPECT_THROW((void)system.kernel_lookup(0.0), std::out_of_range);
    system.build_kernel_table(1.0);
    // The kernel is linear, so interpolation gives it back.
    for (const double x : {0.0, 0.005, 0.01, 0.333, 0.999, 1.0, 1.005, system.table_limit()}) {
        EXPECT_NEAR(system.kernel_lookup(x), 1.0 + 2.0 * x, 1e-12) << x;
    }
    // Anything below 0, past the limit, or not finite throws instead of extrapolating.
    for (const double x : {-1e-300, -0.01, system.table_limit() + 1e-9, 2.0, nan, infinity}) {
        EXPECT_THROW((void)system.kernel_lookup(x), std::out_of_range) << x;
    }
}

TEST(KernelTable, CoversEveryArgumentUpToTheOneItWasBuiltFor) {
    // Steps whose quotient by 0.01 rounds just below an integer are the awkward ones.
    for (int k = 0; k <= 2000; ++k) {
        counting_system system;
        // k * 0.01 can land slightly off the exact multiple, so the table must still reach xmax
        // and the double just below it.
        const double xmax = k * 0.01;
        system.build_kernel_table(xmax);
        ASSERT_NO_THROW((void)system.kernel_lookup(xmax)) << xmax;
        ASSERT_NO_THROW((void)system.kernel_lookup(std::nextafter(xmax, 0.0))) << xmax;
    }
}

TEST(KernelTable, KernelsAtZeroAreTheirLimits) {
    // The kernel at 0 for each kind; the thick shell with t = 0.5 gives 4π/9 times (2 · 0.5 ·
    // 3.25)^2 = 4π/9 · 10.5625.
    const struct {
        int job;
        std::optional<double> rad56;
        double k0;
    } cases[] = {
        {0, std::nullopt, four_pi},
        {1, std::nullopt, four_pi / 3.0},
        {3, std::nullopt, pi},
        {4, std::nullopt, two_pi},
        {5, std::nullopt, 1.0},
        {6, 0.0, four_pi},
        {6, 0.5, four_pi_ninths * std::pow(2.0 * 0.5 * (0.25 + 3.0), 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        const std::unique_ptr<system_type> system = make_system(c.job, c.rad56);
        system->build_kernel_table(1.0);
        EXPECT_DOUBLE_EQ(system->kernel_lookup(0.0), c.k0);
    }
}

// ---------------------------------------------------------------------------------------
// Kernels that are not defined everywhere

TEST(FormFactorKernel, InterpolatesInTheTableAndRefusesToReachPastIt) {
    arbitrary_polydisperse system;
    // Four values at step 0.5 span 0 to 3 · 0.5 = 1.5, the kernel range.
    system.form_table = {4.0, 2.0, 1.0, 0.0};
    system.form_step = 0.5;
    EXPECT_DOUBLE_EQ(system.kernel_range(), 1.5);
    EXPECT_DOUBLE_EQ(system.kernel(0.0), 4.0);
    // Halfway between 4 and 2; at 1.25, halfway from 1 to 0 gives 0.5.
    EXPECT_DOUBLE_EQ(system.kernel(0.25), 3.0);
    EXPECT_DOUBLE_EQ(system.kernel(1.25), 0.5);
    EXPECT_DOUBLE_EQ(system.kernel(1.5), 0.0);
    // Past the last tabulated argument or below 0 the form kernel throws rather than
    // extrapolating.
    EXPECT_THROW((void)system.kernel(1.51), std::out_of_range);
    EXPECT_THROW((void)system.kernel(-0.1), std::out_of_range);

    // The kernel table's last argument is 1.49 + 0.01 = 1.5: the form table just serves.
    system.build_kernel_table(1.49);
    // 149 + 2 = 151 entries; kernel_lookup(1.0) lands on the form table's third value.
    EXPECT_EQ(system.table_size(), 151);
    EXPECT_DOUBLE_EQ(system.kernel_lookup(1.0), 1.0);
    // One step more would need the form factor at 1.51.
    EXPECT_THROW(system.build_kernel_table(1.5), std::length_error);
    // A refused rebuild keeps the existing table.
    EXPECT_EQ(system.table_size(), 151);

    // Release also empties the form table, and its range turns negative, so even a table for 0.0
    // is refused.
    system.release_tables();
    EXPECT_EQ(system.form_count(), 0);
    EXPECT_LT(system.kernel_range(), 0.0);
    EXPECT_THROW(system.build_kernel_table(0.0), std::length_error);

    // A step near the largest double: the fraction of the step is taken before the
    // difference of the values multiplies it, which would overflow.
    system.form_table = {1.0, 9.0};
    system.form_step = 1e308;
    // Fraction 0.5 times the difference 8 gives 1 + 4 = 5; 8 times 0.5e308 would be 4e308, past
    // the largest double.
    EXPECT_DOUBLE_EQ(system.kernel(0.5e308), 5.0);
    EXPECT_DOUBLE_EQ(system.kernel(1e308), 9.0);
}

TEST(ShellKernel, NeedsTheThicknessFirst) {
    const std::unique_ptr<system_type> system = make_system(6);
    // Without a thickness the shell kernel has no range, so no table can be built.
    EXPECT_LT(system->kernel_range(), 0.0);
    EXPECT_THROW(system->build_kernel_table(1.0), std::length_error);
    system->rad56 = 0.2;
    // The power is set together with the thickness, as allocate_system would set it.
    system->power = polydisperse_spherical_shells::power_for_thickness(system->rad56);
    EXPECT_NO_THROW(system->build_kernel_table(1.0));
}

// ---------------------------------------------------------------------------------------
// Normalisation

struct curve {
    // Three parallel arrays passed to normalise, which rewrites intensity and errors in place.
    std::vector<double> s;
    std::vector<double> intensity;
    std::vector<double> errors;
};

TEST(Normalise, TheFirstCurveSetsTheNormFactorAndLaterOnesShareIt) {
    const std::unique_ptr<system_type> system = make_system(0);
    curve first{{0.1, 0.2, 0.3}, {2.0, nan, 8.0}, {0.2, 0.4, 0.8}};
    // The maximum 8 skips the NaN, which stays NaN; every intensity and error is divided by 8,
    // e.g. 0.2 / 8 = 0.025.
    ASSERT_TRUE(system->normalise(first.s, first.intensity, first.errors));
    EXPECT_EQ(system->norm, 8.0);
    EXPECT_EQ(first.intensity[0], 0.25);
    EXPECT_TRUE(std::isnan(first.intensity[1]));
    EXPECT_EQ(first.intensity[2], 1.0);
    EXPECT_EQ(first.errors, (std::vector<double>{0.025, 0.05, 0.1}));
    curve second{{0.4, 0.5}, {16.0, 4.0}, {1.0, 2.0}};
    // The second curve's own maximum 16 is ignored: 16 / 8 = 2.
    ASSERT_TRUE(system->normalise(second.s, second.intensity, second.errors));
    EXPECT_EQ(system->norm, 8.0);
    EXPECT_EQ(second.intensity, (std::vector<double>{2.0, 0.5}));
    EXPECT_EQ(second.errors, (std::vector<double>{0.125, 0.25}));
}

TEST(Normalise, ACurveWithoutAPositiveMaximumIsRefusedAndLeftUndivided) {
    const struct {
        std::string name;
        std::vector<double> intensity;
    } cases[] = {
        {"all zero", {0.0, 0.0, 0.0}},
        {"negative", {-1.0, -2.0, -0.5}},
        {"not numbers", {nan, nan, nan}},
        {"infinite", {1.0, infinity, 2.0}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<system_type> system = make_system(0);
        curve data{std::vector<double>(c.intensity.size(), 0.1), c.intensity,
                   std::vector<double>(c.intensity.size(), 1.0)};
        // Refused curves keep norm at 0 and their values unchanged; NaN is compared by isnan
        // because NaN never equals itself.
        EXPECT_FALSE(system->normalise(data.s, data.intensity, data.errors));
        EXPECT_EQ(system->norm, 0.0);
        EXPECT_EQ(data.errors, std::vector<double>(c.intensity.size(), 1.0));
        for (std::size_t i = 0; i < c.intensity.size(); ++i) {
            EXPECT_TRUE(data.intensity[i] == c.intensity[i] || std::isnan(c.intensity[i]));
        }
    }
    // A factor set from outside that cannot divide is refused as well.
    const std::unique_ptr<system_type> system = make_system(0);
    // A NaN norm already in place makes even a curve with maximum 1 fail, and it stays undivided.
    system->norm = nan;
    curve data{{0.1}, {1.0}, {1.0}};
    EXPECT_FALSE(system->normalise(data.s, data.intensity, data.errors));
    EXPECT_EQ(data.intensity[0], 1.0);
}

TEST(Normalise, KindsPrepareTheCurveBeforeTheFactorIsTaken) {
    // The cross-section amplitude, evaluated at x = s · rad56: with rad56 = 2, s = 0.5 gives x = 1
    // and s = 1 gives x = 2.
    const auto amplitude = [](double x) { return 2.0 * std::cyl_bessel_j(1.0, x) / x; };
    const struct {
        std::string name;
        int job;
        double rad56;
        std::vector<double> s;
        std::vector<double> prepared;  // the curve 1, 1, ... after preparation, before division
    } cases[] = {
        {"flat: times s^2", 3, 0.0, {0.0, 0.5, 2.0}, {0.0, 0.25, 4.0}},
        {"rods: times s", 4, 0.0, {0.0, 0.5, 2.0}, {0.0, 0.5, 2.0}},
        {"cylinders without a radius: unchanged", 5, 0.0, {0.0, 0.5, 2.0}, {1.0, 1.0, 1.0}},
        // At s = 0 the cross-section factor takes its limit 1.
        {"cylinders: divided by the cross-section factor", 5, 2.0, {0.0, 1e-9, 0.5, 1.0},
         {1.0, 1.0, 1.0 / std::pow(amplitude(1.0), 2), 1.0 / std::pow(amplitude(2.0), 2)}},
        {"spheres: unchanged", 1, 0.0, {0.1, 0.2}, {1.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<system_type> system;
        ASSERT_TRUE(allocate_system(system, c.job, std::nullopt, std::nullopt, c.rad56));
        curve data{c.s, std::vector<double>(c.s.size(), 1.0), std::vector<double>(c.s.size(), 0.5)};
        ASSERT_TRUE(system->normalise(data.s, data.intensity, data.errors));
        const double largest = *std::max_element(c.prepared.begin(), c.prepared.end());
        // norm is the largest prepared value, and intensities and errors are scaled by the same
        // factor, so 0.5 becomes 0.5 · prepared / largest.
        EXPECT_DOUBLE_EQ(system->norm, largest);
        for (std::size_t i = 0; i < c.s.size(); ++i) {
            EXPECT_DOUBLE_EQ(data.intensity[i], c.prepared[i] / largest) << i;
            EXPECT_DOUBLE_EQ(data.errors[i], 0.5 * c.prepared[i] / largest) << i;
        }
    }
}

TEST(Normalise, ASecondCurveIsDividedByTheFirstOnesPreparedMaximum) {
    const std::unique_ptr<system_type> system = make_system(3);
    curve first{{1.0, 2.0}, {1.0, 1.0}, {1.0, 1.0}};
    ASSERT_TRUE(system->normalise(first.s, first.intensity, first.errors));
    // The flat kind multiplies by s^2, so the prepared values are 1 and 4, and norm is 4.
    EXPECT_EQ(system->norm, 4.0);
    curve second{{3.0}, {2.0}, {1.0}};
    ASSERT_TRUE(system->normalise(second.s, second.intensity, second.errors));
    // Prepared as 2 · 3^2 = 18, then divided by the first curve's 4.
    EXPECT_EQ(second.intensity[0], 18.0 / 4.0);
}

// ---------------------------------------------------------------------------------------
// Rg and I(0) formulas

TEST(RealSpaceRg, MomentsWeightTheFirstPointByHalfAndTheLastFully) {
    const std::unique_ptr<system_type> system = make_system(0);
    system->norm = 3.0;
    const std::vector<double> r{0.0, 1.0, 2.0};
    const std::vector<double> p{1.0, 1.0, 1.0};
    // The weights are 1/2, 1 and 1: the second moment 0 + 1 + 4 = 5 over twice the zeroth 2.5
    // gives Rg^2 = 1, and I(0) = 2.5 · norm · 4π.
    const rg_i0 result = system->real_space_rg(r, p);
    EXPECT_DOUBLE_EQ(result.rg, 1.0);
    EXPECT_DOUBLE_EQ(result.i0, 2.5 * 3.0 * four_pi);

    // With a power of r the first point does not count at all.
    const std::unique_ptr<system_type> spheres = make_system(1);
    spheres->norm = 1.0;
    const std::vector<double> r1{1.0, 2.0, 3.0};
    // Power 3 makes r^3 p vanish at r = 0, so only r = 2 and 3 count: Rg = sqrt(0.6 · (32 + 243) /
    // (8 + 27)).
    const rg_i0 weighted = spheres->real_space_rg(r1, p);
    EXPECT_DOUBLE_EQ(weighted.rg, std::sqrt(0.6 * (32.0 + 243.0) / (8.0 + 27.0)));
    EXPECT_DOUBLE_EQ(weighted.i0, (8.0 + 27.0) * four_pi / 3.0);

    const std::vector<double> one{1.0};
    // A single point, or r and p of different lengths, throws invalid_argument.
    EXPECT_THROW((void)system->real_space_rg(one, one), std::invalid_argument);
    EXPECT_THROW((void)system->real_space_rg(r, one), std::invalid_argument);
}

TEST(ReciprocalSpaceRg, TheGuinierLineOfEachKind) {
    std::vector<double> s;
    std::vector<double> intensity;
    for (int i = 1; i <= 10; ++i) {
        s.push_back(0.05 * i);
        // ln I = -s^2, so the Guinier slope is -1: Rg^2 = 3 for the s^2/3 kinds, 1 for flat and 2
        // for rods, and I(0) = e^0 = 1.
        intensity.push_back(std::exp(-s.back() * s.back()));
    }
    const struct {
        int job;
        std::optional<double> rad56;
        double rg;
    } cases[] = {
        {0, std::nullopt, std::sqrt(3.0)}, {1, std::nullopt, std::sqrt(3.0)}, {3, std::nullopt, 1.0},
        {4, std::nullopt, std::sqrt(2.0)}, {5, 1.0, std::sqrt(3.0)},          {6, 0.5, std::sqrt(3.0)},
        {2, std::nullopt, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        const rg_i0 result = make_system(c.job, c.rad56)->reciprocal_space_rg(s, intensity);
        EXPECT_NEAR(result.rg, c.rg, 1e-12);
        // Job 2 reports zero Rg and I(0) whatever the curve.
        EXPECT_NEAR(result.i0, c.job == 2 ? 0.0 : 1.0, 1e-12);
    }
    // One point leaves the line undetermined.
    const rg_i0 single = make_system(0)->reciprocal_space_rg(std::vector<double>{0.1}, std::vector<double>{1.0});
    EXPECT_TRUE(std::isnan(single.rg));
}

}  // namespace
}  // namespace vard5
