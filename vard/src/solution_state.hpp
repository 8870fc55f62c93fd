#pragma once

#include <string>
#include <vector>

#include "numerics/solver.hpp"

// What the solve of a job makes and keeps from the ALPHA search to the error estimate; it lives
// in the job's state (see solution.hpp for the phases).

namespace vard {

// The extrapolation of the solution's intensity towards s = 0: count points below s(1) with
// spacing h, and the grid s'(k) = (k - 1) h of count + 3 points that the Guinier fit uses.
struct ExtrapolationGrid {
    int count = 1;
    double h = 0.0;
    std::vector<double> s;
    std::vector<double> s2;
};

// Everything the solve of a job makes, from the ALPHA search to the error estimate.
struct SolutionState {
    // The title of the job's result plots: the input-files line followed by " *** JOB = " and
    // the system type, 78 characters at most.
    std::string plot_title;
    // Scale coefficient found for the second run (0 with one run) and the one applied.
    double coef_found = 0.0;
    double coef = 1.0;
    // Weight of each point and the weighted intensities.
    std::vector<double> weights;
    std::vector<double> weighted_data;
    // The measured s range (both runs' spans) and the stabiliser weight.
    double srange = 0.0;
    double q = 0.0;
    // The highest useful ALPHA, and the upper end of the scanned range (the first ALPHA of a
    // scan, else the highest ALPHA itself) that the final results name.
    double highest_alpha = 0.0;
    double scan_top = 0.0;
    // The measure of inconsistency of the data with the real-space range.
    double an1 = 0.0;
    numerics::SolverWorkspace workspace{0};
    // p at ALPHA and p2 at 1.01 ALPHA on all NR knots, fixed ends 0; the fitted curve J REG.
    std::vector<double> p;
    std::vector<double> p2;
    std::vector<double> ifit;
    double alpha = 0.0;
    // ALPHA keyword 1e-19 or less: result plots and menu; otherwise straight to the file.
    bool results_dialogue = false;
    // The first character of the PLORES answer; the menu's replot makes it 'R'.
    char plot_answer = 'N';

    // Results of the final solve: the unsmeared intensity I REG at the measured points, the
    // extrapolation with ln(|I|) of its points (divided by 2.303 for the plots), and the radii
    // of gyration and forward intensities of both spaces (I(0) times Imax).
    std::vector<double> ireg;
    ExtrapolationGrid extrapolation;
    std::vector<double> lg_extrapolated;
    double rg_reciprocal = 0.0;
    double i0_reciprocal = 0.0;
    double rg_real = 0.0;
    double i0_real = 0.0;
    // The errors of the Monte-Carlo estimate: of p(r) (in the units of the written
    // distribution) and of the real-space Rg and I(0); 0 when it did not run.
    std::vector<double> p_error;
    double rg_error = 0.0;
    double i0_error = 0.0;
};

}  // namespace vard
