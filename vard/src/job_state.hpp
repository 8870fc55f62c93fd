#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "expert_parameters.hpp"
#include "held_records.hpp"
#include "numerics/basis_function.hpp"
#include "numerics/design_matrix.hpp"
#include "problem.hpp"
#include "solution_state.hpp"

// The state of the interactive engine: what lasts for the whole program (EngineSession) and
// what one job builds and hands from phase to phase (JobState). The job loop owns both; every
// phase of a job is a function that takes them.

namespace vard {

// Points of both runs of a job together.
inline constexpr std::size_t curve_capacity = 5000;

// The measured curve of a job: s, intensity and standard deviation, run 1 in the points
// [0, n1), run 2 (when there is one) in [n1, size()). An err of 0 means that the data file
// gave none. The three arrays always have the same length, at most curve_capacity.
struct Curve {
    std::vector<double> s;
    std::vector<double> intensity;
    std::vector<double> err;
    std::size_t n1 = 0;

    std::size_t size() const { return s.size(); }
    // Keeps the first n points.
    void truncate(std::size_t n);
    void clear();
};

// The points [first, first + count) of each array of the curve, for the numerical routines.
struct CurveRange {
    std::span<double> s;
    std::span<double> intensity;
    std::span<double> err;
};
CurveRange curve_range(Curve& curve, std::size_t first, std::size_t count);

// Where a plot goes on the screen (the `gralim` viewport): the plot region's offsets and size.
struct Viewport {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// What the engine keeps from its start to its end.
struct EngineSession {
    // "UNIXGNU" or "IBMMSC ", chosen from the operating system at start-up.
    std::string graphics_system;
    Viewport viewport;
    // The gnuplot terminals of every plot, 20 characters each, set in the first job.
    std::string screen_terminal;
    std::string printer_terminal;
    // The keyword table and the configuration file are loaded in the first job only.
    bool keyword_table_loaded = false;
    // The name of the engine output file that holds the records of the jobs so far (its
    // significant part); empty while there is none. A job naming the same file writes on after
    // the earlier jobs.
    std::string output_name;
    // The records the jobs so far wrote to output_name, in order: kept here rather than read back
    // from the file, which another program may have replaced since.
    std::string output_records;
    // The interactive engine's records of the job that runs, until it ends (job_output.hpp).
    HeldRecords held_records;
    // The `form` block: the basis-function table of the kernels. Its count of values lasts
    // from job to job; the job loop sets its power of r back to 0 at the start of every job.
    numerics::BasisFunctionTable form;
    // The criteria parameters and their names, kept from job to job.
    ExpertParameters expert;
    // The files the jobs have read: data and side files (files_read) and kernel files
    // (kernels_read); and the output and kernel files they have written. A later job writes
    // its output file over none of them, and its kernel file over none but a kernel file (the
    // kernel store is rewritten job after job); the file that saves changed expert parameters
    // at the end is none of them.
    std::vector<std::string> files_read;
    std::vector<std::string> kernels_read;
    std::vector<std::string> outputs_written;
    std::vector<std::string> kernels_written;
};

// What one job builds; a fresh JobState starts every job.
struct JobState {
    Curve curve;
    // 1, or 2 when INPUT2 names a data file (whose run may hold no point).
    int runs = 1;
    // The first line of each data file, 80 characters.
    std::array<std::string, 2> titles{std::string(80, ' '), std::string(80, ' ')};
    // The answers to INPUT1 and INPUT2, 255 characters each, and the name of the output file
    // (the significant part of the OUTPUT answer).
    std::string input1;
    std::string input2;
    std::string output;
    // The expert-parameter, form-factor and beam-profile files the job has read, each added by
    // add_side_file: no file it writes may be one.
    std::vector<std::string> side_files;
    // Points skipped at the start of the first run and dropped at the end of the last one.
    int nskip1 = 0;
    int nskip2 = 0;
    // " Input file(s) : " and the data file names, 78 characters: the output file's input-files
    // line and the title of the job's plots.
    std::string input_files_line = std::string(78, ' ');
    // The `zero` block: both ends of p(r) free until the problem definition says otherwise.
    numerics::EndConditions zero;
    // The kernel-storage file the kernel set-up used; "same conditions" takes it into the
    // next job. Empty until the kernel set-up runs.
    std::string kernel_file;
    // The inverse problem: system type, real-space grid, design matrix and normalisation.
    Problem problem;
    // The regularised solution: weights, factorised solver, ALPHA, p(r), Rg, I(0) and errors.
    SolutionState solution;
};

// Adds a side file that the job has read to its side files; no plot may write it either.
void add_side_file(JobState& job, std::string name);

}  // namespace vard
