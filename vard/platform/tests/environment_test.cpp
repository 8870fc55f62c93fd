/*
 * Checks that s_getenv fills a string of fixed length with an environment variable's value, padded
 * with blanks or cut to that length. Trailing blanks of the name are ignored, and a missing
 * variable or a blank or empty name gives all blanks.
 */
#include "vard/platform/environment.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace vard {
namespace {

TEST(EnvironmentVariable, ValueIsBlankPaddedOrCut) {
    ASSERT_EQ(::setenv("VARD_PLATFORM_TEST_VALUE", "/some/folder", 1), 0);
    ::unsetenv("VARD_PLATFORM_TEST_MISSING");
    const struct {
        std::string name;
        std::size_t length;
        std::string value;
    } cases[] = {
        {"VARD_PLATFORM_TEST_VALUE", 16, "/some/folder    "},
        {"VARD_PLATFORM_TEST_VALUE    ", 12, "/some/folder"},
        {"VARD_PLATFORM_TEST_VALUE", 5, "/some"},
        {"VARD_PLATFORM_TEST_MISSING", 6, "      "},
        {"      ", 4, "    "},
        {"", 3, "   "},
    };
    for (const auto& c : cases) {
        // Prefilled with 'x' so that any position s_getenv leaves unwritten shows in the
        // comparison.
        std::string value(c.length, 'x');
        s_getenv(value, c.name);
        EXPECT_EQ(value, c.value) << c.name;
    }
    ::unsetenv("VARD_PLATFORM_TEST_VALUE");
}

}  // namespace
}  // namespace vard
