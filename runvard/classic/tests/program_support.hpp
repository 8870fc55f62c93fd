#pragma once

#include <string>

// Running the built runvard program in a temporary folder for the end-to-end tests.

namespace runvard_test {

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with the given argument text (already quoted as a shell needs) in `folder`.
ProgramRun run_runvard(const std::string& folder, const std::string& arguments);

// Writes the scattering curve of a homogeneous sphere of radius r: `points` values of s spread
// evenly up to s r = 12, intensities with 1 % Gaussian noise from a fixed seed, errors 1 %.
void write_sphere_curve(const std::string& path, double radius, int points = 300, unsigned seed = 20261214);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);

}  // namespace runvard_test
