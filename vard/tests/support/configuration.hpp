#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// vard.cfg texts for the tests that run whole jobs of the engine.

namespace vard::testing_support {

using Settings = std::vector<std::pair<std::string, std::string>>;

// A title line, then "KEYWORD  [ value ]" for the base settings with the changes applied (a
// change replaces a setting of the same keyword or adds one), and the NEXTJOB record "No"
// unless the run answers NEXTJOB on the console.
inline std::string configuration(std::string_view title, const Settings& base, const Settings& changes,
                                 bool with_next_job = true) {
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
    std::string text(title);
    text += '\n';
    for (const auto& [keyword, value] : settings) {
        text += keyword + std::string(9 - keyword.size(), ' ') + "[ " + value + " ]\n";
    }
    if (with_next_job) text += "NEXTJOB  [ No ]\n";
    return text;
}

}  // namespace vard::testing_support
