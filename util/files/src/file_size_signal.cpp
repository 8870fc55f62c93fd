/*
 * Ignores SIGXFSZ, so a write beyond the file-size limit fails with EFBIG instead of ending the
 * process.
 */
#include <csignal>

#include "util/safe_output.hpp"

namespace util {

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace util
