#include "program_support.hpp"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace runvard_test {

TempFolder::TempFolder() {
    std::string pattern = "/tmp/runvard_classic_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

ProgramRun run_runvard(const std::string& folder, const std::string& arguments) {
    const std::string out = folder + "/.stdout";
    const std::string err = folder + "/.stderr";
    const std::string command = "cd '" + folder + "' && '" + RUNVARD_PROGRAM + "' " + arguments + " >'" + out +
                                "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

void write_sphere_curve(const std::string& path, double radius, int points, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::ofstream out(path);
    out << "Homogeneous sphere, radius " << radius << "\n" << std::scientific << std::setprecision(7);
    for (int i = 1; i <= points; ++i) {
        const double s = 12.0 / radius * i / points;
        const double x = s * radius;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude;
        out << s << ' ' << intensity * (1.0 + noise(generator)) << ' ' << 0.01 * intensity << '\n';
    }
}

}  // namespace runvard_test
