/*
 * Returns the lowest channel number, from first_free_channel upward, that is not open.
 */
#include "util/channels.hpp"
#include "util/options.hpp"

namespace util {

std::int32_t getunit() {
    std::int32_t channel = first_free_channel;
    while (channel_is_open(channel)) ++channel;
    return channel;
}

}  // namespace util
