#include <cstdlib>

#include "util/channels.hpp"
#include "util/options.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace util {

void die(std::string_view message) {
    // Whatever the program has written on the console comes before the error line.
    flush_channel(console_output);
    const std::string_view significant = significant_part(message);
    write_list(standard_error, {significant});
    flush_channel(standard_error);
    std::exit(EXIT_FAILURE);
}

}  // namespace util
