#pragma once

#include <string>
#include <vector>

#include "test_support/program_run.hpp"

// A stand-in for the plotter in the whole-program tests: a small shell script named vistrel,
// put first on PATH, that records its argument vector and copies the curve files it is
// given before outplot removes them.

namespace outplot_test {

// One call of the fake plotter.
struct PlotterCall {
    std::vector<std::string> arguments;  // without the program name
};

class FakePlotter {
public:
    // Writes the script into folder/bin and puts that folder first on PATH until the end of
    // the object's life. Copies go to folder/copies, records to folder/calls.
    explicit FakePlotter(const test_support::TempFolder& folder);
    ~FakePlotter();
    FakePlotter(const FakePlotter&) = delete;
    FakePlotter& operator=(const FakePlotter&) = delete;

    // Waits (a few seconds at most) until `count` calls have finished, and returns every
    // finished call, the intensity plot first.
    std::vector<PlotterCall> calls(std::size_t count) const;
    // The copy the plotter made of a curve file ("" when it made none).
    std::string copy_of(const std::string& name) const;

private:
    std::string folder_;
    std::string old_path_;
};

}  // namespace outplot_test
