#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "job_state.hpp"
#include "keyword_table.hpp"
#include "output_file.hpp"
#include "sphere.hpp"
#include "util/channels.hpp"

// Jobs for the tests of the problem definition and the kernel set-up: measured-looking curves
// and death-test children that answer the definition's questions.

namespace vard::testing_support {

// The sphere's curve at s = ds * i, i = 1..n, with 1 % errors and, when `noise` is set, 1 %
// relative noise from a fixed seed.
inline Curve sphere_curve(std::size_t n = 100, double ds = 0.004, double radius = 40.0, bool noise = false) {
    std::mt19937 generator(4711);
    std::normal_distribution<double> normal(0.0, 0.01);
    Curve curve;
    for (std::size_t i = 1; i <= n; ++i) {
        const double s = ds * static_cast<double>(i);
        const double intensity = sphere_intensity(radius, s) * (noise ? 1.0 + normal(generator) : 1.0);
        curve.s.push_back(s);
        curve.intensity.push_back(intensity);
        curve.err.push_back(0.01 * std::abs(intensity));
    }
    curve.n1 = n;
    return curve;
}

using ReadyAnswers = std::vector<std::pair<std::string, std::string>>;

// The keyword's value, used without asking.
inline void set_ready(const std::string& keyword, const std::string& value) {
    KeywordEntry& entry = table_entry(keyword);
    entry.set_value(value);
    entry.status = EntryStatus::ready;
}

// In a death-test child: the directory becomes the current one, the answers come from standard
// input, the table is loaded without a configuration file (its "not found" line is the first
// console line), the given keywords are ready and the output file is open on "test.out".
inline void start_problem_child(const std::string& directory, const std::string& answers, const ReadyAnswers& ready) {
    start_engine(directory, answers);
    tabini(8, "UNIXGNU");
    for (const auto& [keyword, value] : ready) set_ready(keyword, value);
    if (util::open_channel(output_channel, "test.out", util::OpenMode::write) != 0) std::abort();
}

// The prompt of a question that offers its default (the description in 37 columns, the default's
// first 12 characters) and of one without.
inline std::string offered(const std::string& description, const std::string& default_text) {
    return " " + description + std::string(37 - description.size(), ' ') + " [ " + default_text +
           std::string(12 - default_text.size(), ' ') + "] : ";
}
inline std::string bare(const std::string& description) {
    return " " + description + std::string(37 - description.size(), ' ') + std::string(17, ' ') + ": ";
}

}  // namespace vard::testing_support
