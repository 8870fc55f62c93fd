#include "alpha_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alpha_search_plot.hpp"
#include "engine_console.hpp"
#include "job_failure.hpp"
#include "keyword_answers.hpp"
#include "keyword_table.hpp"
#include "numerics/second_run_scale.hpp"
#include "numerics/weighting.hpp"
#include "solution_evaluation.hpp"
#include "solution_records.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard {

namespace {

constexpr int max_scan_trials = 31;
// The scan's step downwards, a single-precision constant.
constexpr double scan_factor = static_cast<double>(0.2f);

std::string job_plot_title(std::string_view input_files_line, int job) {
    std::string title(util::significant_part(input_files_line));
    title += " *** JOB = " + std::to_string(job);
    return title.substr(0, 78);
}

std::size_t run_size(const Curve& curve, int run) { return run == 1 ? curve.n1 : curve.size() - curve.n1; }

// The scale coefficient of the second run, found by a joint fit, offered as the default of COEF
// and applied to the second run's intensities and deviations.
void merge_second_run(SolveContext& context) {
    Curve& curve = context.curve;
    SolutionState& state = context.state;
    // A joint fit needs two points in each run; a second run of a single point is taken as it is.
    if (run_size(curve, 1) < 2 || run_size(curve, 2) < 2) return;
    detail::console_record("(' Evaluating scaling coefficient. Please wait ... ')");
    const int nf = context.problem.nf;
    std::vector<double> g(static_cast<std::size_t>(nf) * nf);
    std::vector<double> v(g.size());
    std::vector<double> fit(static_cast<std::size_t>(nf));
    double coef = numerics::clsq(static_cast<int>(curve.n1), curve.s, curve.intensity, curve.err,
                                 context.problem.design_matrix, nf, g, v, fit);
    state.coef_found = coef;
    detail::write_coefficient_found(coef);
    std::string text(8, ' ');
    // A coefficient too large for the field would offer a default of asterisks.
    if (util::write_record(text, "(F8.4)", {coef}) == 0 && text.find('*') == std::string::npos) {
        table_entry("COEF").set_default(text);
    }
    int flag = 0;
    const double answer = rtable("COEF", flag);
    if (answer != 0.0) coef = answer;
    state.coef = coef;
    detail::write_coefficient_taken(coef);
    for (std::size_t i = curve.n1; i < curve.size(); ++i) {
        curve.intensity[i] *= coef;
        curve.err[i] *= coef;
    }
}

// Whether the s values of the data span more than the arithmetic holds: their largest over
// their smallest positive one overflows. Sizes on the scale of the first points (about 1/s)
// then overflow with the last, so a kernel that is not finite comes from the data.
bool s_span_beyond_computation(const std::vector<double>& s) {
    double smallest = std::numeric_limits<double>::infinity();
    double largest = 0.0;
    for (const double value : s) {
        if (value > 0.0) smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    return std::isfinite(smallest) && !std::isfinite(largest / smallest);
}

// Weights of both runs and the measured s range (the spans of both runs added).
void weigh_points(SolveContext& context) {
    const Curve& curve = context.curve;
    SolutionState& state = context.state;
    state.weights.assign(curve.size(), 0.0);
    run_weights(curve.s, curve.err, 0, curve.n1 - 1, state.weights);
    state.srange = curve.s[curve.n1 - 1] - curve.s.front();
    if (context.runs == 2) {
        run_weights(curve.s, curve.err, curve.n1, curve.size() - 1, state.weights);
        state.srange += curve.s.back() - curve.s[curve.n1];
    }
}

// Weights the problem, finds the highest ALPHA and factorises the problem at 1000 times it.
// Returns the result of that full solve, whose solution is in p.
numerics::SolverResult factorise(SolveContext& context) {
    const Problem& problem = context.problem;
    const Curve& curve = context.curve;
    SolutionState& state = context.state;
    const int nf = problem.nf;
    const int n = static_cast<int>(curve.size());
    state.q = std::min(1e10, 1000.0 * problem.r.back() * problem.r.back());
    state.workspace.resize(numerics::solver_workspace_length(nf, n));
    state.weighted_data.assign(curve.size(), 0.0);
    numerics::ptic10(problem.design_matrix, state.workspace.writable(), state.weights, nf, n, curve.intensity,
                     state.weighted_data);
    // Numbers beyond the computation's range show first here; what they come from is asked again.
    using Source = detail::NotFinite::Source;
    // The solver works with the squares of the weights: each must be a finite number above the
    // smallest one the arithmetic holds at full precision.
    for (const double w : state.weights) {
        if (!(w * w >= std::numeric_limits<double>::min()) || !std::isfinite(w * w)) {
            throw detail::NotFinite(Source::data,
                                    "VARD: the weights of the data lie beyond the range of the computation: the "
                                    "intensities or their errors are too large or too small");
        }
    }
    detail::require_finite(state.weighted_data, Source::data,
                           "the weighted intensities are not finite numbers: the intensities lie beyond the range "
                           "of the computation");
    const auto weighted_kernel = state.workspace.view().first(problem.design_matrix.size());
    if (s_span_beyond_computation(curve.s)) {
        detail::require_finite(weighted_kernel, Source::data,
                               "the weighted kernel is not finite: the s values of the data span more than the "
                               "computation can hold");
    }
    detail::require_finite(weighted_kernel, Source::problem,
                           "the weighted kernel is not finite: the kernel does not fit these data");
    state.highest_alpha =
        std::max(numerics::alfa1(nf, n, state.q, problem.r_step, state.workspace.view()), 1e-15);
    detail::require_finite(state.highest_alpha, Source::problem,
                           "the highest ALPHA is not a finite number: the range of sizes does not fit these data");
    detail::write_highest_alpha(state.highest_alpha);

    detail::console_record("(' Evaluating stabilizer matrix. Please wait ...')");
    state.p.assign(problem.r.size(), 0.0);
    state.p2.assign(problem.r.size(), 0.0);
    state.ifit.assign(curve.size(), 0.0);
    const double alpha0 = 1000.0 * state.highest_alpha;
    const numerics::SolverResult result =
        detail::solve_at(context, state.weighted_data, alpha0, numerics::SolverMode::full, state.p);
    state.an1 = std::sqrt(std::abs(result.mu2 / state.srange));
    detail::require_finite(state.p, Source::problem,
                           "the solution at the highest ALPHA is not finite: the range of sizes or the kernel does not "
                           "fit these data");
    detail::require_finite(state.an1, Source::problem,
                           "the measure of inconsistency is not a finite number: the range of sizes or the kernel does "
                           "not fit these data");
    detail::write_inconsistency(state.an1);
    return result;
}

// Scores ALPHA from alpha0 downwards until 31 trials are counted or one scores exactly 0 (that
// one leaves its row but is not counted). The first trial is the factorising solve itself.
std::vector<ScanEntry> scan(SolveContext& context, const numerics::SolverResult& first,
                            const detail::AlphaPlot& plot) {
    std::vector<ScanEntry> counted;
    // The ALPHA values of the trials after the first, solved together before any is scored: the
    // scan's values do not depend on its scores, and a pair the scan stops before is not used.
    std::vector<double> later_alphas;
    for (double next = context.state.scan_top * scan_factor; later_alphas.size() + 1 < max_scan_trials;
         next *= scan_factor) {
        later_alphas.push_back(next);
    }
    const detail::SolvedPairs later = detail::solve_pairs(context, later_alphas);
    double alpha = context.state.scan_top;
    for (int k = 1; k <= max_scan_trials; ++k) {
        double total = 0.0;
        if (k == 1) {
            const std::string text = detail::record_text(80, "(10X,'Evaluating grid of estimates. Please wait ...')");
            if (plot.is_open()) {
                plot.title(text, 1);
            } else {
                detail::console_text(text);
            }
            detail::write_alpha_table_header();
            total = detail::score_solution(context, alpha, first);
        } else {
            total = detail::score_solutions(context, detail::use_pair(context, later, static_cast<std::size_t>(k - 2)));
        }
        detail::write_alpha_table_row(alpha, context.vardexp);
        if (total == 0.0) break;
        plot.point(alpha, total, 9, "D");
        counted.push_back({alpha, total});
        alpha *= scan_factor;
    }
    return counted;
}

// No maximum inside the scanned range: the best trial (the first ALPHA when none counted).
void settle_without_bracket(SolveContext& context, const std::vector<ScanEntry>& counted, const Bracket& bracket,
                            detail::AlphaPlot& plot) {
    plot.close(detail::record_text(80, "('Warning: total estimate is monotonous in the ALPHA range')"), 2);
    const double first = counted.empty() ? context.state.scan_top : counted.front().alpha;
    const double last = counted.empty() ? first : counted.back().alpha;
    detail::console_record(
        "(/10X,                                                           "
        "'Total estimate shows no maximum within the expected range', /10X, E20.4, '   <  ALPHA  < ', E20.4,"
        "                            /10X, 'You can try to find better solution outside this range.'/)",
        {last, first});
    detail::write_alpha_table_header();
    context.state.alpha = counted.empty() ? first : bracket.best;
}

// The golden-section search on the bracket, each scored ALPHA of its loop written as a row of
// the ALPHA table (and drawn); ALPHA becomes the best one found.
void search_bracket(SolveContext& context, const Bracket& bracket, detail::AlphaPlot& plot) {
    const std::string heading =
        detail::record_text(80, "( ' ***  Golden section search to maximize estimate  ***')");
    if (plot.is_open()) {
        plot.title(heading, 2);
    } else {
        detail::console_text(heading);
    }
    detail::write_alpha_table_header();
    context.state.alpha = golden_section(bracket, [&](double alpha, GoldenStep step) {
        const double total = detail::evaluate_alpha(context, alpha);
        if (step != GoldenStep::start) {
            detail::write_alpha_table_row(alpha, context.vardexp);
            plot.point(alpha, total, 12, step == GoldenStep::upper_probe ? "D" : "S");
        }
        return total;
    });
    const std::string found =
        detail::record_text(80, "( ' ***  The ALPHA value is found to be ', E11.3, '  *** ')", {context.state.alpha});
    if (plot.is_open()) {
        plot.close(found, 3);
    } else {
        detail::console_text(found);
    }
}

}  // namespace

void search_alpha(SolveContext& context) {
    SolutionState& state = context.state;
    state.plot_title = job_plot_title(context.plots.input_files_line, context.problem.job);
    if (context.runs == 2) merge_second_run(context);
    weigh_points(context);
    const numerics::SolverResult first = factorise(context);

    int flag = 0;
    const double v = rtable("ALPHA", flag);
    state.results_dialogue = v <= 1e-19;
    state.scan_top = state.highest_alpha;
    if (v < 0.0) {
        state.alpha = -v;
        return;
    }
    state.scan_top = 1000.0 * state.highest_alpha;
    detail::AlphaPlot plot;
    if (v == 0.0 && detail::answered_yes("PLOALPH")) plot = detail::AlphaPlot(context.plots, state.scan_top);

    const std::vector<ScanEntry> counted = scan(context, first, plot);
    const Bracket bracket = find_bracket(counted);
    if (!bracket.complete()) {
        settle_without_bracket(context, counted, bracket, plot);
        return;
    }
    detail::write_golden_section_heading();
    search_bracket(context, bracket, plot);
}

void refine_alpha(SolveContext& context) {
    const double alpha = context.state.alpha;
    const Bracket bracket{std::max(alpha * 1e-4, 1e-35), alpha, std::min(alpha * 1e4, 1e35)};
    detail::AlphaPlot no_plot;
    search_bracket(context, bracket, no_plot);
}

}  // namespace vard
