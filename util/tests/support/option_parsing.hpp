#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "util/options.hpp"
#include "util/text.hpp"

namespace util::testing_support {

// One result of getoptions with the significant part of optarg.
struct Returned {
    std::int32_t code;
    std::string value;
    bool operator==(const Returned&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Returned& returned) {
    return out << "{" << returned.code << ", \"" << returned.value << "\"}";
}

// Every code getoptions returns for the command line, with optarg, up to the closing -1.
inline std::vector<Returned> parse(std::vector<std::string> items, std::span<const optdef> options,
                                   std::span<const argdef> arguments) {
    set_command_line(std::move(items));
    std::vector<Returned> returned;
    for (std::int32_t code = getoptions(options, arguments); code != -1; code = getoptions(options, arguments)) {
        returned.push_back({code, std::string(optarg().substr(0, static_cast<std::size_t>(r02len(optarg()))))});
    }
    return returned;
}

}  // namespace util::testing_support
