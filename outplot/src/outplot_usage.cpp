/*
 * Writes the usage text to the console: write_list with an empty list, then each of the 24 fixed
 * lines as its own record.
 */
#include "outplot/outplot_usage.hpp"

#include <array>
#include <string_view>

#include "util/channels.hpp"
#include "util/record.hpp"

namespace outplot {

namespace {

// The array's size is fixed at 24. Fewer initializers would leave empty views at the end, which
// print as blank records, and more would not compile.
constexpr std::array<std::string_view, 24> usage_lines{
    " ---  Plot I(s) and P(r) or V(r) from VARD output file  ---",
    " Usage:",
    "",
    " outplot vardfile.out [/K] [/2] [/I] [/P|D]",
    "         Keep tempfiles _|    |    |    |_ To plot distribution",
    "             VARD run number _|    |______ To plot intensities",
    "",
    " reads the file \"vardfile.out\" and plots intensities",
    " and distribution function from the second VARD run.",
    " If no run number is specified, or the number is zero,",
    " the last run will be displayed.",
    "",
    " All the data are written in the temporary files",
    "",
    "    _Jexp_*.dat  -  experimental smeared data,",
    "    _Jreg_*.dat  -  restored smeared data,",
    "    _Ireg_*.dat  -  restored desmeared data,",
    "    _Pr_*.dat    -  distribution function,",
    "    _PrN_*.dat   -  distribution normalized to unity area,",
    "                    assuming Rmax=1.0.",
    " Here an asterisk \"*\" denotes the input file name string.",
    " Requires VISTREL.EXE to be placed on the system PATH.",
    "",
    "",
};

}  // namespace

void write_usage() {
    util::write_list(util::console_output, {});
    for (const std::string_view line : usage_lines)
        util::write_record(util::console_output, "(A)", {line});
}

}  // namespace outplot
