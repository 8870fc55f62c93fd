/*
 * Builds a job's design matrix from a computed kernel. It asks for the experimental set-up until
 * an allowed one is given, then zeroes a matrix of points × nf values. For each run it sets up the
 * smearing and, unless the system type is form_factor_polydisperse, retabulates the basis function
 * out to the largest s·r seen so far. The set-up's numerical routine then fills that run's rows.
 */
#include "kernel_compute.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "engine_console.hpp"
#include "kernel_run.hpp"
#include "keyword_table.hpp"
#include "numerics/design_matrix.hpp"
#include "problem.hpp"
#include "problem_report.hpp"
#include "util/record.hpp"

namespace vard::detail {

namespace {

// Answers above this are refused. Set-ups 0 and 1 pick their own routine, and any other accepted
// value goes to the beam-profile routine in fill_run_rows.
constexpr int last_setup = 2;

// The beam kernel measures a pixel by the spacing of the run's first two points.
bool has_run_of_one_point(const Curve& curve, int runs) {
    // Run 2's points are those from n1 on. With a single run, only n1 is checked.
    return curve.n1 == 1 || (runs == 2 && curve.size() - curve.n1 == 1);
}

int ask_experimental_setup(const Curve& curve, int runs) {
    int flag = 0;
    for (;;) {
        const std::string answer = ctable("IDET", flag);
        std::int32_t idet = 0;
        // Only the answer's first character is read. A read that fails leaves flag nonzero, and
        // the loop asks again with it.
        flag = util::read_record(std::string_view(answer).substr(0, 1), "(I1)", {&idet});
        if (flag != 0) continue;
        if (idet > last_setup) {
            flag = 1;
        } else if (idet == 2 && has_run_of_one_point(curve, runs)) {
            console_record("(A)", {" A beam profile needs two or more points in every run!"});
            flag = 1;
        } else {
            return idet;
        }
    }
}

void fill_run_rows(int idet, int run, const RunSmearing& smearing, const EngineSession& session,
                   JobState& job) {
    Problem& problem = job.problem;
    // The knots start at index izmin - 1. With izmin 1 all of r is passed; with izmin 2 the first
    // knot is left out.
    const std::span<const double> knots = std::span<const double>(problem.r).subspan(job.zero.izmin - 1);
    const std::span<const double> s = job.curve.s;
    const int n1 = static_cast<int>(job.curve.n1);
    switch (idet) {
        case 0:
            numerics::pticrk(problem.design_matrix, knots, s, problem.nf, n1, run, session.form, job.zero);
            break;
        case 1:
            numerics::pticrd(problem.design_matrix, knots, s, problem.nf, n1, run, session.form,
                             smearing.sefun, job.zero);
            break;
        default:
            numerics::pticrf(problem.design_matrix, knots, s, problem.nf, n1, run, smearing.beam.nbeam,
                             smearing.prof, smearing.beam.bstep, session.form, smearing.sefun, job.zero);
            break;
    }
}

}  // namespace

void compute_design_matrix(EngineSession& session, JobState& job) {
    Problem& problem = job.problem;
    const int idet = ask_experimental_setup(job.curve, job.runs);
    // One matrix for all runs, zeroed first, so that each run's routine fills only its own rows.
    problem.design_matrix.assign(job.curve.size() * static_cast<std::size_t>(problem.nf), 0.0);
    double x_max = 0.0;
    for (int run = 1; run <= job.runs; ++run) {
        const RunSmearing smearing = set_up_run_smearing(idet, run, job);
        if (!smearing.beam_file.empty()) add_side_file(job, smearing.beam_file);
        // The table of a computed basis function ends at the largest s * r of all runs so far.
        if (problem.job != form_factor_polydisperse) {
            // x_max takes run 1's value, then only grows, so the table rebuilt for run 2 still
            // reaches run 1's points.
            const double x = problem.r.back() * smeared_s_top(idet, run, smearing, job.curve);
            x_max = run == 1 ? x : std::max(x_max, x);
            if (smearing.wavelength) {
                write_wavelength(smearing.wavelength->moments, smearing.wavelength->tl, smearing.wavelength->wl);
            }
            fill_basis_table(session.form, problem.job, problem.rad56, x_max);
        }
        fill_run_rows(idet, run, smearing, session, job);
    }
}

}  // namespace vard::detail
