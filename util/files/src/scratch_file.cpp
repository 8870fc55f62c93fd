/*
 * Opens a named scratch file as a stdio stream, truncating or appending by mode, and refuses a
 * symbolic link at the name itself.
 */
#include "util/safe_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace util {

OwnedStream open_scratch_file(const std::string& name, const char* mode) {
    const bool append = std::string_view(mode).starts_with('a');
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int descriptor = ::open(name.c_str(), flags, 0666);
    if (descriptor < 0) return nullptr;
    OwnedStream stream(::fdopen(descriptor, mode));
    if (!stream) {
        // Keeps fdopen's errno, which close may overwrite, for the caller.
        const int saved = errno;
        ::close(descriptor);
        errno = saved;
    }
    return stream;
}

}  // namespace util
