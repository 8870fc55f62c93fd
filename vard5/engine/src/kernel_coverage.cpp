#include "kernel_coverage.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "util/messages.hpp"
#include "util/record.hpp"

namespace vard5 {

namespace {

// Relative margin of the table over the largest argument: far above the rounding of a few
// operations, far below a table step.
constexpr double rounding_margin = 1e-9;

}  // namespace

void setup_message(std::string_view setup, char severity, std::string_view text) {
    util::i05mes(util::message_head(setup, severity) + std::string(text));
}

bool cover_kernel_arguments(system_type& system, double x_largest, std::string_view setup) {
    if (std::isfinite(x_largest) && x_largest >= 0.0) {
        try {
            system.build_kernel_table(x_largest * (1.0 + rounding_margin));
            return true;
        } catch (const std::length_error&) {
            // Reported below with the argument.
        }
    }
    std::string text(80, ' ');
    (void)util::write_record(text, "('the kernel table cannot reach the largest argument', E12.4)",
                             {x_largest});
    setup_message(setup, 'E', text);
    return false;
}

}  // namespace vard5
