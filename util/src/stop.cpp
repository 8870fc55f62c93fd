/*
 * Ends the program in one of two ways. It either exits silently with success, or flushes stdout
 * and prints "STOP" and the text on stderr before exiting with success or failure.
 */
#include "util/stop.hpp"

#include <cstdio>
#include <cstdlib>

namespace util {

namespace {

[[noreturn]] void stop_with_text(std::string_view text, int exit_status) {
    std::fflush(stdout);
    std::fprintf(stderr, "STOP %.*s\n", static_cast<int>(text.size()), text.data());
    std::exit(exit_status);
}

}  // namespace

void stop() { std::exit(EXIT_SUCCESS); }

void stop(std::string_view text) { stop_with_text(text, EXIT_SUCCESS); }

void stop_on_error(std::string_view text) { stop_with_text(text, EXIT_FAILURE); }

}  // namespace util
