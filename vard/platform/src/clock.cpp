/*
 * Formats a broken-down time as the engine's fixed-width time, date and stamp texts through
 * util::write_record, and reads the local clock for the current-time forms. The stamp joins two
 * blanks, the 11-character date, three blanks and the 8-character time, 24 characters in all.
 */
#include "vard/platform/clock.hpp"

#include <cstdint>
#include <string_view>

#include "util/record.hpp"
#include "util/text.hpp"

namespace vard {

namespace {

constexpr std::string_view month_names = "JanFebMarAprMayJunJulAugSepOctNovDec";

std::string_view month_name(int month) {
    if (month < 0 || month > 11) return "   ";
    // Each name takes three characters, so month 2 starts at character 6 and gives "Mar".
    return month_names.substr(static_cast<std::size_t>(month) * 3, 3);
}

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, local keeps its zero-initialized fields.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string time_text(const std::tm& time) {
    std::string text(8, ' ');
    util::write_record(text, "(I2.2,':',I2.2,':',I2.2)",
                       {std::int32_t{time.tm_hour}, std::int32_t{time.tm_min}, std::int32_t{time.tm_sec}});
    return text;
}

std::string date_text(const std::tm& time) {
    std::string text(11, ' ');
    util::write_record(text, "(I2.2,'-',A3,'-',I4)",
                       {std::int32_t{time.tm_mday}, month_name(time.tm_mon), std::int64_t{time.tm_year} + 1900});
    return text;
}

std::string stamp_text(const std::tm& time) { return "  " + date_text(time) + "   " + time_text(time); }

std::string s_timech() { return time_text(local_time_now()); }

std::string s_datech() { return date_text(local_time_now()); }

void s_stamp(std::string& result) { result = util::fixed_text(stamp_text(local_time_now()), result.size()); }

}  // namespace vard
