/*
 * Checks the point-collimation setup against the kernel table it prepares on a system.
 * allocate_setup builds it only for the point kind and leaves the pointer empty for the other
 * kinds tried. prepare sizes the system's table for the largest product s r, after which
 * kernel_value(s, r) gives the system's own lookup at s r. prepare refuses a range it cannot cover
 * and leaves the table empty, and it also refuses a system whose kernel stops below s_max r_max.
 * Each test calls prepare before kernel_value on the same system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "system_kinds.hpp"
#include "vard5/experimental_setup.hpp"

namespace vard5 {
namespace {

TEST(AllocateSetup, CreatesPointCollimationAndNothingForUnknownKinds) {
    std::unique_ptr<experimental_setup> setup;
    ASSERT_TRUE(allocate_setup(setup, point));
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->name(), "point collimation");
    EXPECT_NE(dynamic_cast<point_collimation*>(setup.get()), nullptr);
    // A second release on a setup that is already released must do no harm.
    setup->release();
    setup->release();
    // -1, 3 and 99 are all kinds for which allocate_setup must fail and leave the pointer empty.
    for (const int kind : {-1, 3, 99}) {
        std::unique_ptr<experimental_setup> none;
        EXPECT_FALSE(allocate_setup(none, kind));
        EXPECT_FALSE(none);
    }
}

TEST(PointCollimation, PreparesTheTableForEveryProductOfSAndR) {
    std::unique_ptr<system_type> system;
    ASSERT_TRUE(allocate_system(system, 0, 0.0, 100.0));
    point_collimation setup;
    ASSERT_TRUE(setup.prepare(*system, 0.01, 0.5, 100.0));
    EXPECT_EQ(system->table_size(), 5002);
    // The table has to reach the largest product asked for, 0.5 * 100 = 50.
    EXPECT_GE(system->table_limit(), 50.0);
    // Grids as a run forms them: every element is the system's kernel at s r.
    const double ds = 0.5 / 97.0;
    // These steps split [0, 0.5] into 97 intervals and [0, 100] into 63. std::min stops rounding
    // from carrying the last point past the maximum.
    const double dr = 100.0 / 63.0;
    for (int i = 0; i <= 97; ++i) {
        const double s = std::min(0.5, i * ds);
        for (int j = 0; j <= 63; ++j) {
            const double r = std::min(100.0, j * dr);
            // The check is exact equality, so kernel_value must give back the very table value at
            // s r and no value of its own.
            ASSERT_EQ(setup.kernel_value(*system, s, r), system->kernel_lookup(s * r)) << s << " " << r;
        }
    }
    // The corner s = 0.5, r = 100 falls at the table's limit of 50.
    EXPECT_EQ(setup.kernel_value(*system, 0.5, 100.0), system->kernel_lookup(50.0));
}

TEST(PointCollimation, ServesAnOutlyingSWithoutHoldingATableOfItsReach) {
    // A range that ends at s = 50000: the table reaches 50000 Dmax but holds a bounded part.
    std::unique_ptr<system_type> system;
    ASSERT_TRUE(allocate_system(system, 0, 0.0, 190.0));
    point_collimation setup;
    ASSERT_TRUE(setup.prepare(*system, 0.001, 5e4, 190.0));
    EXPECT_GE(system->table_limit(), 5e4 * 190.0);
    // At the far end, s r = 9.5e6, the value is compared with the directly computed kernel within
    // 1e-9 and not with a table lookup.
    EXPECT_NEAR(setup.kernel_value(*system, 5e4, 190.0), system->kernel(5e4 * 190.0), 1e-9);
    // A small product, 0.1 * 100 = 10, still comes from the lookup exactly.
    EXPECT_EQ(setup.kernel_value(*system, 0.1, 100.0), system->kernel_lookup(10.0));
}

TEST(PointCollimation, RefusesRangesNoKernelTableCanCover) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double s_max;
        double r_max;
    } cases[] = {{-0.1, 100.0}, {0.5, -1.0}, {nan, 100.0}, {0.5, infinity}, {1e10, 1e10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s_max);
        std::unique_ptr<system_type> system;
        ASSERT_TRUE(allocate_system(system, 0));
        point_collimation setup;
        EXPECT_FALSE(setup.prepare(*system, 0.01, c.s_max, c.r_max));
        // A refused prepare must leave the table unfilled.
        EXPECT_EQ(system->table_size(), 0);
    }
}

TEST(PointCollimation, RefusesASystemWhoseKernelEndsTooSoon) {
    // A form-factor table up to x = 3 cannot serve s r up to 0.5 * 10.
    arbitrary_polydisperse tabulated;
    tabulated.form_table = {1.0, 0.9, 0.8, 0.7};
    // Four values at step 1 cover x from 0 to 3.
    tabulated.form_step = 1.0;
    point_collimation setup;
    // 0.5 * 10 = 5 lies past x = 3 and is refused, while 0.25 * 10 = 2.5 lies inside and is
    // accepted.
    EXPECT_FALSE(setup.prepare(tabulated, 0.01, 0.5, 10.0));
    EXPECT_TRUE(setup.prepare(tabulated, 0.01, 0.25, 10.0));

    // Shells whose thickness was never given have no kernel yet.
    std::unique_ptr<system_type> shells;
    ASSERT_TRUE(allocate_system(shells, 6));
    EXPECT_FALSE(setup.prepare(*shells, 0.01, 0.5, 10.0));
}

}  // namespace
}  // namespace vard5
