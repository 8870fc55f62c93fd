/*
 * Turns a failed search's step and status into one readable line, and the status into the process
 * exit code. Out of memory is recognised before the step, so it reads the same from any step.
 * Otherwise each step has its own wording: reading and range name their known statuses and fall
 * back to the number, the engine step asks the engine for its text, and output treats the status
 * as a system error number.
 */
#include "runvard/modular/search_failure.hpp"

#include <cstring>

#include "sorbex/document.hpp"
#include "vard5/run_status.hpp"
#include "vard5/sorbex_binding.hpp"

namespace runvard::modular {

namespace {

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text.append(name);
    text.push_back('"');
    return text;
}

std::string reading_failure(int status, std::string_view file) {
    switch (status) {
        case sorbex_cannot_open: return "cannot open the data file " + quoted(file);
        case sorbex_not_text: return "the data file " + quoted(file) + " is not a text file (it holds a NUL byte)";
        case sorbex_read_failed: return "reading the data file " + quoted(file) + " failed";
        case sorbex_bad_document:
            return "the data file " + quoted(file) + " begins as a curve document but breaks its format";
        case vard5::no_such_curve:
            return "the data file " + quoted(file) + " holds no curve (no line of two numbers after its title)";
        case empty_curve: return "the first curve of the data file " + quoted(file) + " holds no points";
        // Unknown statuses still name the file and the number, so no failure is left unexplained.
        default:
            return "the curve library could not read the data file " + quoted(file) + " (status " +
                   std::to_string(status) + ")";
    }
}

std::string range_failure(int status) {
    switch (status) {
        case first_beyond_curve: return "the first point used (--first) lies beyond the last point of the curve";
        case empty_range:
            return "no point from the first one used lies below the Shannon limit s(first) + shannon pi / Dmax (--shannon 0, or an Rg far too large for the curve)";
        // The trial run returns this for any Dmax not above 0, which a tiny refined Dmax rounded
        // to hundredths gives.
        case dmax_not_positive: return "the Dmax found rounds to 0.00: the radius of gyration is too small";
        default: return "the range of points could not be cut (status " + std::to_string(status) + ")";
    }
}

}  // namespace

std::string describe_failure(search_step step, int status, std::string_view data_file, std::string_view output_file) {
    if (status == vard5::out_of_memory) return "the memory that the run needs could not be had";
    switch (step) {
        case search_step::reading: return reading_failure(status, data_file);
        case search_step::range: return range_failure(status);
        case search_step::engine: {
            const std::string text = vard5::describe_status(status);
            // An empty text means the engine has no wording for this status, so its number is
            // shown.
            return "the engine run at the chosen Dmax failed: " +
                   (text.empty() ? "status " + std::to_string(status) : text);
        }
        case search_step::output:
            return "cannot write the output file " + quoted(output_file) + ": " + std::strerror(status);
        // A status with no step falls through to the generic line below.
        case search_step::none: break;
    }
    return "the search failed with status " + std::to_string(status);
}

int exit_status(int status) {
    if (status == 0) return 0;
    // For example, 300 & 0xff = 44, while 512 & 0xff = 0 and gives 1.
    const int low_bits = status & 0xff;
    return low_bits != 0 ? low_bits : 1;
}

}  // namespace runvard::modular
