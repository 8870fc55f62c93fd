#pragma once

#include <string>
#include <vector>

#include "vard5/vard_data.hpp"

// The problem object bound to files: a list of input files, each with the range of points to
// use, and an output file. One run reads every input's first curve into the dataset of the
// same number, cuts each dataset to its range, runs the pipeline and writes the output file
// of layout 5.0 (output_file.hpp).

namespace vard5 {

// One input: a data file read through the curve reader, and its range of points, 1-based
// and inclusive. An empty name means no file.
struct input_file_spec {
    std::string file_name;
    int first = 0;
    int last = 0;
};

class vard_file : public vard_data {
public:
    // The longest curve that is read; points beyond it are left out (points_left_out tells).
    static constexpr int reading_limit = 10000;

    // Input k feeds dataset k, so datasets has at least as many elements as inputs.
    std::vector<input_file_spec> inputs;
    // Empty: no output file.
    std::string output_file_name;

    // Points that the last read_inputs left out because a curve was longer than
    // reading_limit (0 when every curve fitted).
    int points_left_out = 0;

    // read_inputs, prepare_ranges, the pipeline, write_output; stops at the first nonzero
    // status and returns it.
    [[nodiscard]] int run() override;
    // Releases the problem object and the inputs; the output name stays.
    void release() override;

    // Fills every named input's dataset from its file's first curve and clamps its range to
    // the points read; returns the reader's status (the library's, or 99 without a curve).
    [[nodiscard]] virtual int read_inputs();
    // Writes the output file when a name is set: as a new file in the same folder, moved over
    // the named one once complete (a device such as /dev/null is written as it is). The
    // open's error number, or the write's or the move's, on failure, and no_solution for a
    // problem that holds none (holds_solution, output_file.hpp); the named file is then left
    // as it was.
    [[nodiscard]] virtual int write_output();
    // Cuts every dataset to its range [first, last].
    [[nodiscard]] virtual int prepare_ranges();

    // Reads the inputs to count the points of their ranges (n) and derives the number of
    // real-space points min(floor(8 sqrt(n)), n, 256) (nr); the datasets are emptied again.
    // n and nr stay unchanged on a failed read, whose status is returned.
    [[nodiscard]] int count_real_space_points(int& n, int& nr);
};

}  // namespace vard5
