#include "run_files.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "plot_state.hpp"
#include "vard/platform/file_identity.hpp"

namespace graphics {

namespace {

// Kept as names: a file that the run is still to write has no identity until it is made.
std::vector<std::string>& run_files() {
    static std::vector<std::string> files;
    return files;
}

}  // namespace

void note_run_file(std::string_view name) {
    std::vector<std::string>& files = run_files();
    if (std::find(files.begin(), files.end(), name) == files.end()) files.emplace_back(name);
}

bool kept_for_the_run(std::string_view name) {
    if (!vard::same_file_as_any(std::string(name), run_files())) return false;
    report(" GNUPLOT --E-: " + std::string(name) + " is a file of the run, not written");
    return true;
}

}  // namespace graphics
