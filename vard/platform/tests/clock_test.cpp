/*
 * Checks the clock texts on fixed broken-down times: leading zeros, every month abbreviation,
 * blank months and short years. The current-time texts and stamp change between calls, so only
 * their layout is compared, and the stamp is checked cut, padded and empty.
 */
#include "vard/platform/clock.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support/text_shape.hpp"

namespace vard {
namespace {

using test_support::has_shape;

// Takes a calendar month 1..12 and a full year and converts them to tm's zero-based month and
// years since 1900; the other fields stay zero.
std::tm broken_down(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(ClockTexts, LeadingZerosMonthNamesAndFourDigitYears) {
    // The last case shows a three-digit year right-aligned with a leading blank.
    const struct {
        std::tm time;
        std::string time_of_day;
        std::string date;
    } cases[] = {
        {broken_down(2013, 3, 5, 9, 5, 7), "09:05:07", "05-Mar-2013"},
        {broken_down(1999, 12, 31, 23, 59, 59), "23:59:59", "31-Dec-1999"},
        {broken_down(2024, 1, 1, 0, 0, 0), "00:00:00", "01-Jan-2024"},
        {broken_down(987, 6, 10, 12, 30, 45), "12:30:45", "10-Jun- 987"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_text(c.time), c.time_of_day);
        EXPECT_EQ(date_text(c.time), c.date);
        EXPECT_EQ(stamp_text(c.time), "  " + c.date + "   " + c.time_of_day);
    }
}

TEST(ClockTexts, EveryMonthHasItsAbbreviation) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(date_text(broken_down(2020, month, 15, 0, 0, 0)).substr(3, 3), names[month - 1]);
    }
}

TEST(ClockTexts, MonthOutsideTheYearStaysBlank) {
    std::tm time = broken_down(2020, 1, 15, 0, 0, 0);
    // -1, 12 and 1000 all lie outside 0..11.
    for (int month : {-1, 12, 1000}) {
        time.tm_mon = month;
        EXPECT_EQ(date_text(time), "15-   -2020");
    }
}

TEST(ClockNow, TimeAndDateHaveTheirLayout) {
    EXPECT_TRUE(has_shape(s_timech(), "99:99:99")) << s_timech();
    EXPECT_TRUE(has_shape(s_datech(), "99-Aaa-9999")) << s_datech();
}

TEST(ClockNow, StampIsCutOrPaddedToTheResult) {
    // Sixteen characters of blanks and date, then the hour and colon: 19 in all.
    const std::string date_and_hours = "  99-Aaa-9999   99:";
    // Length 20 keeps the first minute digit, 30 adds six blanks after the full 24, and 0 stays
    // empty.
    const struct {
        std::size_t length;
        std::string shape;
    } cases[] = {
        {24, date_and_hours + "99:99"},
        {20, date_and_hours + "9"},
        {30, date_and_hours + "99:99      "},
        {0, ""},
    };
    for (const auto& c : cases) {
        // The 'x' fill shows that every character of the result is overwritten.
        std::string result(c.length, 'x');
        s_stamp(result);
        EXPECT_EQ(result.size(), c.length);
        EXPECT_TRUE(has_shape(result, c.shape)) << "[" << result << "]";
    }
}

}  // namespace
}  // namespace vard
