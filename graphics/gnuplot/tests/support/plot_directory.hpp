#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/plot.hpp"

namespace graphics::testing_support {

namespace fs = std::filesystem;

// A fresh temporary directory made the current one, where the plot files go; afterwards the
// previous directory is current again and the temporary one is deleted. gnuplot gets an empty
// standard input, so that its closing pause never waits, and new files get the usual
// permissions.
class PlotDirectory {
public:
    PlotDirectory() : previous_(fs::current_path()), previous_mask_(::umask(022)) {
        std::string pattern = (fs::temp_directory_path() / "graphics_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::current_path(path_);
        set_gnuplot_input(vard::ChildInput::null_device);
    }
    ~PlotDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
        ::umask(previous_mask_);
    }
    PlotDirectory(const PlotDirectory&) = delete;
    PlotDirectory& operator=(const PlotDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path previous_;
    mode_t previous_mask_;
    fs::path path_;
};

inline std::vector<std::string> file_lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the current directory that begin with "kqgnu", sorted.
inline std::vector<std::string> plot_file_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("kqgnu", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace graphics::testing_support
