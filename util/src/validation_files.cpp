#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/text.hpp"
#include "util/validation.hpp"

// The names come from the command line or the console: they go to open(), access() and
// unlink() as paths and nowhere else.

namespace util {

namespace {

// A blank name and "-" stand for the standard stream, which needs no check.
bool names_standard_stream(std::string_view name) {
    const std::string_view significant = significant_part(name);
    return significant.empty() || significant == "-";
}

// The path a name stands for; none for a name holding NUL, which no path can.
std::optional<std::string> path_of(std::string_view name) {
    const std::string_view significant = significant_part(name);
    if (significant.find('\0') != std::string_view::npos) return std::nullopt;
    return std::string(significant);
}

void copy_name(std::string_view name, std::string* result_name) {
    if (result_name != nullptr && !result_name->empty()) *result_name = fixed_text(name, result_name->size());
}

// Creates the file exclusively, so that a file that appeared meanwhile is neither emptied
// nor removed, then removes it again if the path still leads to the file just made.
bool can_create(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno == EEXIST && ::access(path.c_str(), W_OK) == 0;
    struct stat created {};
    const bool known = ::fstat(descriptor, &created) == 0;
    ::close(descriptor);
    struct stat now {};
    if (known && ::lstat(path.c_str(), &now) == 0 && now.st_dev == created.st_dev && now.st_ino == created.st_ino) {
        ::unlink(path.c_str());
    }
    return true;
}

bool is_readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

bool is_writeable(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    return can_create(path);
}

bool validate_file(std::string_view name, std::string* result_name, bool (*check)(const std::string&)) {
    if (!names_standard_stream(name)) {
        const std::optional<std::string> path = path_of(name);
        if (!path || !check(*path)) return false;
    }
    copy_name(name, result_name);
    return true;
}

}  // namespace

bool validate_file_is_readable(std::string_view name, std::string* result_name) {
    return validate_file(name, result_name, is_readable);
}

bool validate_file_is_writeable(std::string_view name, std::string* result_name) {
    return validate_file(name, result_name, is_writeable);
}

}  // namespace util
