#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "job_state.hpp"
#include "numerics/basis_function.hpp"
#include "numerics/design_matrix.hpp"
#include "problem.hpp"
#include "solution.hpp"
#include "sphere.hpp"

// A measured-looking job for the tests of the solve: a homogeneous sphere's scattering curve
// with relative noise from a fixed seed, and the problem that the problem definition and the
// kernel set-up would leave for it (JOB 0, p(0) = p(RMAX) = 0, data divided by their largest
// intensity).

namespace vard::testing_support {

struct SphereJob {
    Problem problem;
    numerics::EndConditions zero{2, 2};
    numerics::BasisFunctionTable form;
    Curve curve;
    numerics::CriteriaParameters vardexp = numerics::initial_criteria_parameters();
    numerics::CriterionNames names = numerics::initial_criterion_names();
    bool changed = false;
    SolutionState state;

    SolveContext context() {
        const int runs = curve.size() > curve.n1 ? 2 : 1;
        return SolveContext{problem, zero, form, curve, runs, vardexp, names, changed, PlotSetup{}, state};
    }
};

// The problem of a measured curve (already in the job's curve, not yet normalised): `nr` knots
// from rmin to rmax, the basis function of JOB 0 and its design matrix, the data divided by
// their largest intensity.
inline void define_sphere_problem(SphereJob& job, double rmin, double rmax, int nr) {
    Problem& problem = job.problem;
    problem.job = monodisperse;
    problem.rmin = rmin;
    problem.rmax = rmax;
    problem.nr = nr;
    problem.r_step = (rmax - rmin) / (nr - 1);
    make_real_space_grid(problem, job.zero);
    const Curve& curve = job.curve;
    fill_basis_table(job.form, monodisperse, 0.0, problem.r.back() * curve.s.back());
    job.form.ipow = 0;
    const auto knots = std::span<const double>(problem.r).subspan(static_cast<std::size_t>(job.zero.izmin - 1));
    problem.design_matrix.assign(curve.size() * static_cast<std::size_t>(problem.nf), 0.0);
    const int n1 = static_cast<int>(curve.n1);
    numerics::pticrk(problem.design_matrix, knots, curve.s, problem.nf, n1, 1, job.form, job.zero);
    if (curve.size() > curve.n1) {
        numerics::pticrk(problem.design_matrix, knots, curve.s, problem.nf, n1, 2, job.form, job.zero);
    }
    problem.imax = *std::max_element(curve.intensity.begin(), curve.intensity.end());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        job.curve.intensity[i] /= problem.imax;
        job.curve.err[i] /= problem.imax;
    }
}

// Appends points s0 + i ds, i = 0 .. count - 1, of `intensity` times `scale` with the given
// relative error plus an absolute floor (times the scale), drawn from the generator.
inline void append_run(Curve& curve, const std::function<double(double)>& intensity, double s0, double ds, int count,
                       double relative_error, double scale, std::mt19937& generator, double floor = 0.0) {
    std::normal_distribution<double> deviate(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        const double s = s0 + i * ds;
        const double exact = scale * intensity(s);
        const double err = relative_error * exact + scale * floor;
        curve.s.push_back(s);
        curve.intensity.push_back(exact + err * deviate(generator));
        curve.err.push_back(err);
    }
}

// The sphere of radius 40 at s = 0.004 i, i = 1..100, with 1 % noise, RMAX 80 and 61 knots.
inline void make_sphere_job(SphereJob& job, unsigned seed = 20240611) {
    std::mt19937 generator(seed);
    append_run(job.curve, [](double s) { return sphere_intensity(40.0, s); }, 0.004, 0.004, 100, 0.01, 1.0,
               generator);
    job.curve.n1 = job.curve.size();
    define_sphere_problem(job, 0.0, 80.0, 61);
}

}  // namespace vard::testing_support
