// Writes the data file of a homogeneous sphere with 1 % Gaussian noise, the same curve the
// runvard tests use, for the figure scripts of bench/ (build/bin/sphere_curve).
//   sphere_curve FILE RADIUS POINTS SEED
// s runs evenly up to s R = 12; each error is 1 % of the exact intensity.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include "test_support/sphere_curve.hpp"

namespace {

// The whole text as a number of type T, or false.
template <typename T>
bool parse(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether the file holds the title line and every point: the writer reports no write error itself.
bool written_whole(const char* path, int points) {
    std::ifstream in(path);
    const auto lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    return !in.bad() && lines == points + 1;
}

}  // namespace

int main(int argc, char** argv) {
    double radius = 0.0;
    int points = 0;
    unsigned seed = 0;
    if (argc != 5 || !parse(argv[2], radius) || !(radius > 0.0) || !parse(argv[3], points) || points < 2 ||
        !parse(argv[4], seed)) {
        std::cerr << "usage: sphere_curve FILE RADIUS POINTS SEED (radius above 0, at least 2 points)\n";
        return 1;
    }
    test_support::write_sphere_curve(argv[1], radius, points, seed);
    if (!written_whole(argv[1], points)) {
        std::cerr << "sphere_curve: could not write the whole curve to " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
