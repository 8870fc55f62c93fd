#pragma once

#include <string>

#include "test_support/program_run.hpp"

// Running the built runvard program in a temporary folder for the end-to-end tests.

namespace runvard_test {

using test_support::file_exists;
using test_support::ProgramRun;
using test_support::read_file;
using test_support::write_file;

struct TempFolder : test_support::TempFolder {
    TempFolder() : test_support::TempFolder("runvard_classic") {}
};

// Runs the program in `folder` with the arguments of the text, which are separated by blanks.
ProgramRun run_runvard(const std::string& folder, const std::string& arguments);

// Writes the scattering curve of a homogeneous sphere of radius r: `points` values of s spread
// evenly up to s r = 12, intensities with 1 % Gaussian noise from a fixed seed, errors 1 %.
void write_sphere_curve(const std::string& path, double radius, int points = 300, unsigned seed = 20261214);

}  // namespace runvard_test
