#include "support/fake_plotter.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace outplot_test {

namespace {

// Records go to calls/PID.args, written under another name first so that a record that can
// be seen is complete; the copies are made before it.
std::string script_text(const std::string& folder) {
    return "#!/bin/sh\n"
           "out='" + folder + "'\n"
           "for a in \"$@\"; do\n"
           "  case \"$a\" in /*) ;; *) cp -- \"$a\" \"$out/copies/$a\" ;; esac\n"
           "done\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out/calls/$$.part\"\n"
           "mv \"$out/calls/$$.part\" \"$out/calls/$$.args\"\n";
}

std::vector<PlotterCall> finished_calls(const std::string& folder) {
    std::vector<PlotterCall> calls;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/calls")) {
        if (entry.path().extension() != ".args") continue;
        PlotterCall call;
        std::istringstream lines(test_support::read_file(entry.path().string()));
        for (std::string line; std::getline(lines, line);) call.arguments.push_back(line);
        calls.push_back(std::move(call));
    }
    // The distribution plot is the one whose first argument is /A.
    std::sort(calls.begin(), calls.end(), [](const PlotterCall& a, const PlotterCall& b) {
        const bool a_distribution = !a.arguments.empty() && a.arguments[0] == "/A";
        const bool b_distribution = !b.arguments.empty() && b.arguments[0] == "/A";
        return !a_distribution && b_distribution;
    });
    return calls;
}

}  // namespace

FakePlotter::FakePlotter(const test_support::TempFolder& folder) : folder_(folder.path()) {
    for (const char* sub : {"/bin", "/calls", "/copies"}) std::filesystem::create_directory(folder_ + sub);
    const std::string script = folder_ + "/bin/vistrel";
    test_support::write_file(script, script_text(folder_));
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    old_path_ = path == nullptr ? "/usr/bin:/bin" : path;
    ::setenv("PATH", (folder_ + "/bin:" + old_path_).c_str(), 1);
}

FakePlotter::~FakePlotter() { ::setenv("PATH", old_path_.c_str(), 1); }

std::vector<PlotterCall> FakePlotter::calls(std::size_t count) const {
    // The plotter runs on after outplot has ended; give it a few seconds to finish.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (finished_calls(folder_).size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return finished_calls(folder_);
}

std::string FakePlotter::copy_of(const std::string& name) const {
    const std::string path = folder_ + "/copies/" + name;
    return test_support::file_exists(path) ? test_support::read_file(path) : std::string();
}

}  // namespace outplot_test
