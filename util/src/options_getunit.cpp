#include "util/channels.hpp"
#include "util/options.hpp"

namespace util {

std::int32_t getunit() {
    // Channels below 11 are the suite's fixed ones (console, data, output and work files).
    std::int32_t channel = 11;
    while (channel_is_open(channel)) ++channel;
    return channel;
}

}  // namespace util
