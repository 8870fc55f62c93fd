/*
 * Builds the argument lists for the external plotter and starts it as a separate process. Both
 * lists begin with plotter_name. start_program hands that name to posix_spawnp, which looks it up
 * on PATH, and returns posix_spawnp's result: 0 on success or an error number.
 */
#include "outplot/start_plotter.hpp"

#include <fcntl.h>
#include <spawn.h>

#include <cerrno>

#include "outplot/platform.hpp"
#include "vard/platform/posix_handles.hpp"

extern char** environ;

namespace outplot {

std::vector<std::string> intensity_plot_arguments(const CurveFileNames& names) {
    return {std::string(plotter_name), names.jexp, names.jreg, names.ireg, "/BC=15", "/WX=10",
            "/WY=5", "/WW=40", "/WH=40", "/EXITCR"};
}

std::vector<std::string> distribution_plot_arguments(const CurveFileNames& names,
                                                     std::string_view x_title,
                                                     std::string_view y_title) {
    return {std::string(plotter_name),
            "/A",
            names.pr_norm,
            "/BC=15",
            "/WX=51",
            "/WY=5",
            "/WW=40",
            "/WH=40",
            "/THICK",
            "/ERR",
            "/XT=" + std::string(x_title),
            "/YT=" + std::string(y_title),
            "/EXITCR"};
}

int start_program(std::span<const std::string> arguments) {
    // An empty list has no program name, so EINVAL is returned before anything is spawned.
    if (arguments.empty()) return EINVAL;
    std::vector<char*> argv;
    // posix_spawnp takes non-const char pointers. argv points into the argument strings, so they
    // must stay alive until the call returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    vard::SpawnFileActions actions;
    // Descriptor 0 of the child is reopened read-only on /dev/null, so the plotter does not read
    // the caller's console input. A failure here is returned as its error number.
    const int redirected =
        posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    if (redirected != 0) return redirected;
    pid_t child = 0;
    // The plotter runs on by itself; the process is not waited for (outplot ends soon after,
    // and the plotter is then adopted by the system).
    return posix_spawnp(&child, argv[0], actions.get(), nullptr, argv.data(), environ);
}

}  // namespace outplot
