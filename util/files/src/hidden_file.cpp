#include "hidden_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>

namespace util::detail {

namespace {

constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// As many names as mkstemp tries before it gives up.
constexpr int attempts = 238328;

// A seed that another run starting in the same folder does not share; the system's entropy,
// else (a sandbox that refuses the call) the clock and the process number.
std::uint64_t seed() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
}

}  // namespace

int create_hidden_file(const std::string& target, mode_t mode, std::string& name) {
    // A short name in the same folder: the rename stays on one file system, and a long target
    // name cannot push the new name past the system's limit.
    const std::string prefix = std::filesystem::path(target).replace_filename(".sas-new-");
    std::mt19937_64 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string candidate = prefix;
        for (int k = 0; k < 6; ++k) candidate += letters[letter(random)];
        errno = 0;
        const int descriptor = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0) name = std::move(candidate);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace util::detail
