#include "extended_attributes.hpp"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace util::detail {

namespace {

// Runs a size-then-fill pair of attribute calls until the buffer holds the whole answer (the
// attributes can change between the two calls). Nullopt when the system refuses.
template <typename Call>
std::optional<std::string> attribute_text(Call call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        const ssize_t got = call(text.data(), text.size());
        if (got >= 0) {
            text.resize(static_cast<std::size_t>(got));
            return text;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

// The names in a list of NUL-terminated names.
std::vector<std::string> names_in(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\0', start);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > start) names.push_back(list.substr(start, stop - start));
        start = stop + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> names_of(const std::string& file) {
    const auto list = attribute_text([&](char* buffer, std::size_t size) { return ::llistxattr(file.c_str(), buffer, size); });
    if (!list) return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    return names_in(*list);
}

std::optional<std::vector<std::string>> names_of(int file) {
    const auto list = attribute_text([&](char* buffer, std::size_t size) { return ::flistxattr(file, buffer, size); });
    if (!list) return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    return names_in(*list);
}

std::optional<std::string> value_of(const std::string& file, const std::string& name) {
    return attribute_text(
        [&](char* buffer, std::size_t size) { return ::lgetxattr(file.c_str(), name.c_str(), buffer, size); });
}

std::optional<std::string> value_of(int file, const std::string& name) {
    return attribute_text([&](char* buffer, std::size_t size) { return ::fgetxattr(file, name.c_str(), buffer, size); });
}

}  // namespace

bool take_extended_attributes(const std::string& old_file, int new_file) {
    const auto old_names = names_of(old_file);
    const auto new_names = names_of(new_file);
    if (!old_names || !new_names) return false;
    for (const std::string& name : *new_names) {
        if (std::find(old_names->begin(), old_names->end(), name) == old_names->end() &&
            ::fremovexattr(new_file, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : *old_names) {
        const auto value = value_of(old_file, name);
        if (!value) return false;
        // An attribute the system gave the new file already (a security label) is not set again:
        // setting it may need powers that giving it did not.
        if (value_of(new_file, name) == value) continue;
        if (::fsetxattr(new_file, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    return true;
}

}  // namespace util::detail
