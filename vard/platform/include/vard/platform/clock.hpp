#pragma once

#include <ctime>
#include <string>

// The local date and time as the texts that the engine prints in its banners and plots.

namespace vard {

// "HH:MM:SS", "DD-Mon-YYYY" (English month abbreviation) and the 24-character stamp
// "  DD-Mon-YYYY   HH:MM:SS" of a given broken-down time. A month outside 0..11 leaves its
// three characters blank.
std::string time_text(const std::tm& time);
std::string date_text(const std::tm& time);
std::string stamp_text(const std::tm& time);

// The same for the current local time.
std::string s_timech();
std::string s_datech();
// The stamp cut or blank-padded to the length of `result`. Date and time come from one
// reading of the clock, so they agree around midnight.
void s_stamp(std::string& result);

}  // namespace vard
