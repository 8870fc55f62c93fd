#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace vard::testing_support {

// The whole contents of a file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vard::testing_support
