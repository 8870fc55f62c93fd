#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The runs of an engine output file and the choice of one of them.

namespace outplot {

// The column header of a run's intensity table, in normalised form.
inline constexpr std::string_view run_header = "S J EXP ERROR J REG I REG";

// 1-based numbers of the lines that are run headers, in file order.
std::vector<int> find_run_headers(std::span<const std::string> lines);

// The run to show among `runs` runs: the value of the last option that is an integer, else
// `runs`; a value of 0, below 0 or above `runs` gives `runs` (the last run).
int run_from_options(std::span<const std::string> options, int runs);

// Whether the option (without its "/" or "-") is an integer, and so a run number.
bool is_run_number(std::string_view option);

// A run number that is out of range (0, negative or above `runs`) becomes `runs`.
int bounded_run(int run, int runs);

}  // namespace outplot
