#pragma once

#include <span>
#include <string>
#include <vector>

#include "job_state.hpp"
#include "numerics/basis_function.hpp"
#include "numerics/criteria.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/solver.hpp"
#include "problem.hpp"
#include "solution_state.hpp"

// The regularised solution of a job: the ALPHA search (alpha_search.hpp) weights the data,
// factorises the problem once and chooses ALPHA; the final solve here computes p(r), the
// fitted and unsmeared curves, the radii of gyration and forward intensities, shows them in
// the results menu and writes the final-results blocks of the output file; the Monte-Carlo
// estimate (error_estimate.hpp) adds the errors before the distribution table is written.
//
// Intensities and deviations are solved divided by the largest intensity Imax; everything
// written or plotted is multiplied back by it.

namespace vard {

// Where the job's plots go, and the input-files line that their titles begin with.
struct PlotSetup {
    std::string screen_terminal;
    std::string printer_terminal;
    Viewport viewport;
    std::string input_files_line;
};

// The solve of one job: the problem with its end conditions and basis function, the curve
// (solved in place: the second run is scaled), the criteria parameters that last from job to
// job, and this job's solution.
struct SolveContext {
    const Problem& problem;
    numerics::EndConditions zero;
    const numerics::BasisFunctionTable& form;
    Curve& curve;
    // 1, or 2 when the curve's second run holds points.
    int runs;
    numerics::CriteriaParameters& vardexp;
    const numerics::CriterionNames& criterion_names;
    // Set when the menu changes a weight or width: the end of the program offers to save them.
    bool& expert_parameters_changed;
    PlotSetup plots;
    SolutionState& state;
};

// The solve of a job as the job loop hands it over.
SolveContext solve_context(EngineSession& session, JobState& job);

// The job loop's phases after the kernel set-up, in this order: the ALPHA search, the results
// with their menu, and the error estimate followed by the distribution table that closes the job.
void run_alpha_search(EngineSession& session, JobState& job);
void run_results(EngineSession& session, JobState& job);
void run_error_estimate(EngineSession& session, JobState& job);

// The results of the job at the ALPHA that the search chose: the final solve, and with the
// results dialogue the plots and the menu, until the user accepts; then the final results and
// the fit table of the output file.
void settle_solution(SolveContext& context);

// The distribution table and the Rg and I(0) lines that close the job in the output file
// (also on the console without the results dialogue).
void write_distribution(const SolveContext& context);

// The factor of the forward intensity of spherical shells (JOB 6) of relative thickness t
// not 0, (2 t (t^2 + 3))^2; 1 for every other problem.
double shell_factor(const Problem& problem);

// The grid of the extrapolation for a curve beginning s1, s2 (s2 = s1 when it has one point):
// count = s1 / (s2 - s1) + 0.1 truncated, within 1..28, h = s1 / count, or s2 - s1 when that
// is below 1e-4. A spacing that is not positive is replaced by 1e-4, so that no grid divides
// by zero.
ExtrapolationGrid extrapolation_grid(double s1, double s2);

// How many of the grid's first points the Guinier fit takes: 2 / (RMAX h) + 1 truncated,
// within 3..count + 3.
int guinier_fit_points(const ExtrapolationGrid& grid, double rmax);

// What an answer at the results menu's prompt asks for.
enum class MenuAction {
    help,        // a word, or a number that names no option
    new_alpha,   // a negative number: solve again at its absolute value
    accept,      // 0 or a blank line
    criterion,   // 1..6: change the weight and width of that criterion
    new_search,  // 7: golden-section search around the current ALPHA
    replot,      // 8 or more: the plots again, asking for their ranges
};
struct MenuChoice {
    MenuAction action = MenuAction::help;
    // The criterion 0..5 for MenuAction::criterion.
    int criterion = 0;
    // The ALPHA typed for MenuAction::new_alpha.
    double alpha = 0.0;
};
// The choice for the value read with "(E12.0)" and the status of that read (nonzero: the
// answer was not a number).
MenuChoice classify_menu_answer(int read_status, double value);

// Quality class 1..5 of a total estimate and its 14-character word.
int quality_class(double total);
const std::string& quality_word(double total);

}  // namespace vard
