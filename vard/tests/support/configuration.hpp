#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// vard.cfg texts for the tests that run whole jobs of the engine.

namespace vard::testing_support {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The answers of one quick job that needs no dialogue: one data file, nothing skipped, no plot,
// a computed kernel of a monodisperse particle up to 100 A with p(r) zero at both ends, the
// default number of knots, an ALPHA search without the results dialogue, no Monte-Carlo errors.
inline const Settings quick_job_settings = {
    {"PRINTER", "postscr"}, {"INPUT1", "data.dat"}, {"OUTPUT", "vard.out"}, {"NSKIP1", "0"},
    {"INPUT2", "none"},     {"NSKIP2", "0"},        {"DEVIAT", "0.0"},      {"ISCALE", "1"},
    {"PLOINP", "No"},       {"EXPERT", "none"},     {"LKERN", "No"},        {"JOBTYP", "0"},
    {"RMAX", "100"},        {"LZRMIN", "Yes"},      {"LZRMAX", "Yes"},      {"KERNEL", "kern.bin"},
    {"IDET", "0"},          {"NREAL", "0"},         {"ALPHA", "1.0"},       {"PLOALPH", "No"},
    {"PLORES", "No"},       {"EVAERR", "No"},       {"PLOERR", "No"},
};

// The base settings with the changes applied: a change replaces a setting of the same keyword
// or adds one.
inline Settings with_changes(const Settings& base, const Settings& changes) {
    Settings settings = base;
    for (const auto& [keyword, value] : changes) {
        bool replaced = false;
        for (auto& setting : settings) {
            if (setting.first == keyword) {
                setting.second = value;
                replaced = true;
            }
        }
        if (!replaced) settings.emplace_back(keyword, value);
    }
    return settings;
}

// A title line, then "KEYWORD  [ value ]" for the base settings with the changes applied, and
// the NEXTJOB record "No" unless the run answers NEXTJOB on the console.
inline std::string configuration(std::string_view title, const Settings& base, const Settings& changes,
                                 bool with_next_job = true) {
    std::string text(title);
    text += '\n';
    for (const auto& [keyword, value] : with_changes(base, changes)) {
        text += keyword + std::string(9 - keyword.size(), ' ') + "[ " + value + " ]\n";
    }
    if (with_next_job) text += "NEXTJOB  [ No ]\n";
    return text;
}

}  // namespace vard::testing_support
