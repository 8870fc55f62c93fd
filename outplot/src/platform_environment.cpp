/*
 * Reads an environment variable and the current directory into fixed-length, blank-padded strings,
 * whose size sets the capacity. Both functions clear the target first, so a failure leaves it
 * blank.
 */
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "outplot/platform.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// Environment variables and the current directory.

namespace outplot {

namespace {

constexpr std::size_t variable_name_limit = 256;
constexpr std::size_t variable_value_limit = 2047;
constexpr std::size_t directory_limit = 2048;

}  // namespace

// Only the first word of `variable` is looked up: leading blanks are skipped and the name ends at
// the next blank, so "  PATH x" looks up PATH. A blank name or an unset variable leaves text
// blank, and a value is cut to 2047 characters and then to text's size.
void S_GETENV(std::string& text, std::string_view variable) {
    util::r02clear(text);
    std::string name(variable.substr(0, variable_name_limit));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return;
    name = name.substr(first);
    name = name.substr(0, name.find(' '));
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return;
    text = util::fixed_text(std::string_view(value).substr(0, variable_value_limit), text.size());
}

// Returns the path length with status 0. It returns 0 with status -1 when getcwd fails or gives an
// empty path, and text's size with status -2 when the path was cut to fit.
int S_GETCWD(std::string& text, int& status) {
    util::r02clear(text);
    status = 0;
    std::vector<char> buffer(directory_limit + 1, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr || buffer[0] == '\0') {
        status = -1;
        return 0;
    }
    const std::string_view directory(buffer.data());
    text = util::fixed_text(directory, text.size());
    if (directory.size() > text.size()) {
        util::i05mes("-E-S_GETCWD- Unsufficient size of returned path string, truncated!");
        status = -2;
        return static_cast<int>(text.size());
    }
    return static_cast<int>(directory.size());
}

}  // namespace outplot
