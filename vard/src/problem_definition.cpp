#include "problem_definition.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine_console.hpp"
#include "expert_parameters.hpp"
#include "form_factor_file.hpp"
#include "job_failure.hpp"
#include "kernel_setup.hpp"
#include "keyword_table.hpp"
#include "problem.hpp"
#include "problem_report.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

constexpr double pi_single = static_cast<double>(3.1416f);
constexpr int fewest_default_points = 41;

int knot_limit() { return util::build_variant().real_space_point_limit; }

bool begins_with(std::string_view answer, char lower_case) {
    return !answer.empty() && (answer.front() == lower_case || answer.front() == lower_case - 'a' + 'A');
}

// The two console lines that name a system type and the meaning of its range.
struct SystemTypeLines {
    std::string_view name;
    std::string_view range;
};

constexpr std::array<SystemTypeLines, last_system_type + 1> system_type_lines{{
    {"   --  Arbitrary monodisperse system  --", "  Rmin=0,  Rmax is maximum particle diameter"},
    {" --  Polydisperse system of spheres --", "  Rmin, Rmax are minimum and maximum radii"},
    {"       --  Arbitrary polydisperse system --", "  Rmin, Rmax are minimum and maximum characteristic sizes"},
    {"  --  Monodisperse system of flat particles --", "  Rmin=0,  Rmax is maximum particle thichkess"},
    {" -- Monodisperse system of rod-like particles --", " Rmin=0,  Rmax is maximum diameter of particle cross-section"},
    {" -- Polydisperse system of long cylinders --", " Rmin,  Rmax are minimum and maximum heights of cylinders"},
    {" -- Polydisperse system of spherical shells --", " Rmin,  Rmax are minimum and maximum outer radii "},
}};

bool has_second_parameter(int job) { return job == long_cylinders || job == spherical_shells; }

// The polydisperse types have a range of sizes that need not start at 0.
bool asks_rmin(int job) {
    return job == sphere_polydisperse || job == form_factor_polydisperse || has_second_parameter(job);
}

// Only the first character of the answer counts, so "12" is type 1.
int ask_system_type() {
    int flag = 0;
    for (;;) {
        const std::string answer = ctable("JOBTYP", flag);
        std::int32_t job = 0;
        flag = util::read_record(std::string_view(answer).substr(0, 1), "(I1)", {&job});
        if (flag != 0) continue;
        if (job <= last_system_type) return job;
        flag = 1;
    }
}

// 2 (p = 0 imposed at that end, which the output file notes) unless the answer begins with N.
int ask_end_condition(std::string_view keyword, void (*write_condition)(detail::Echo)) {
    int flag = 0;
    if (begins_with(ctable(keyword, flag), 'n')) return 1;
    write_condition(detail::Echo::file_only);
    return 2;
}

// The form-factor file's name once it has been read; the job's output file is refused.
std::string ask_form_factor(numerics::BasisFunctionTable& form, const JobState& job) {
    int flag = 0;
    for (;;) {
        const std::string name = util::file_name(ctable("FORFAC", flag));
        if (same_file(name, job.output)) {
            detail::console_record("(A)", {" The form-factor file must not be the output file!"});
            flag = 1;
            continue;
        }
        flag = util::open_channel(side_file_channel, name, util::OpenMode::read);
        if (flag != 0) continue;
        const FormFactorReading reading = read_form_factor_file(side_file_channel, form);
        util::close_channel(side_file_channel);
        if (reading == FormFactorReading::read) return name;
        if (const std::string_view refusal = form_factor_refusal(reading); !refusal.empty()) {
            detail::console_record("(A)", {refusal});
        }
        flag = 1;
    }
}

// The system type's lines, with RAD56 asked between them for JOB 5 and 6; its power of r.
void ask_system_parameter(Problem& problem, numerics::BasisFunctionTable& form) {
    const SystemTypeLines& lines = system_type_lines[static_cast<std::size_t>(problem.job)];
    detail::console_record("(A)", {lines.name});
    problem.rad56 = 0.0;
    if (has_second_parameter(problem.job)) {
        int flag = 0;
        problem.rad56 = rtable("RAD56", flag);
    }
    detail::console_record("(A)", {lines.range});
    if (problem.job != form_factor_polydisperse) form.ipow = basis_power(problem.job, problem.rad56);
}

// RMAX must be positive and, since the knots run from RMIN to RMAX, above RMIN.
double ask_rmax(double rmin) {
    int flag = 0;
    for (;;) {
        const double rmax = rtable("RMAX", flag);
        flag = 1;
        if (rmax <= 0.0) {
            detail::console_record("(A)", {" Maximum size must be a positive number!"});
        } else if (rmax <= rmin) {
            detail::console_record("(A)", {" Maximum size must be greater than Rmin!"});
        } else {
            return rmax;
        }
    }
}

void offer_default_points(int points) {
    std::string field(3, ' ');
    util::require_record(util::write_record(field, "(I3)", {static_cast<std::int32_t>(points)}));
    table_entry("NREAL").set_default("   " + field);
}

// An answer of 0 (or blank) takes the default; more knots than the data or the build allow are
// cut down to that number; fewer than five are asked for again.
int ask_real_space_points(int default_points, int data_points) {
    int flag = 0;
    for (;;) {
        const std::string answer = ctable("NREAL", flag);
        std::int32_t nr = 0;
        flag = util::read_record(std::string_view(answer).substr(0, 3), "(BN,I3)", {&nr});
        if (flag != 0) continue;
        if (nr == 0) nr = default_points;
        if (nr > knot_limit() || nr > data_points) {
            nr = std::min(data_points, knot_limit());
            detail::write_points_reduced(nr);
        }
        if (nr >= fewest_real_space_points) return nr;
        detail::console_record("(A)", {" At least 5 real space points are needed!"});
        flag = 1;
    }
}

// Steps from LKERN on; the flag says that the kernel-storage file of the last attempt failed.
void define_from_kernel_question(EngineSession& session, JobState& job, int& flag) {
    Problem& problem = job.problem;
    if (begins_with(ctable("LKERN", flag), 'y')) {
        problem.kernel_source = KernelSource::read;
        return;
    }
    problem.kernel_source = KernelSource::compute;
    problem.job = ask_system_type();
    job.zero.izmin = ask_end_condition("LZRMIN", detail::write_rmin_condition);
    job.zero.izmax = ask_end_condition("LZRMAX", detail::write_rmax_condition);
    if (problem.job == form_factor_polydisperse) add_side_file(job, ask_form_factor(session.form, job));
    ask_system_parameter(problem, session.form);

    int flag_rmin = 0;
    problem.rmin = asks_rmin(problem.job) ? rtable("RMIN", flag_rmin) : 0.0;
    problem.rmax = ask_rmax(problem.rmin);
    const double s1 = job.curve.s.front();
    if (dmax_smin_exceeds_pi(s1, problem.rmax)) detail::write_range_warning(s1 * problem.rmax);

    const int data_points = static_cast<int>(job.curve.size());
    const int default_points = default_real_space_points(job.curve.size());
    offer_default_points(default_points);
    problem.nr = ask_real_space_points(default_points, data_points);
    problem.r_step = (problem.rmax - problem.rmin) / (problem.nr - 1);
    make_real_space_grid(problem, job.zero);
}

}  // namespace

int default_real_space_points(std::size_t data_points) {
    const auto q = static_cast<int>(8.0f * std::sqrt(static_cast<float>(data_points)));
    const int d = std::clamp(10 * (q / 10) + 1, fewest_default_points, knot_limit());
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(d), data_points));
}

bool dmax_smin_exceeds_pi(double s1, double rmax) { return s1 * rmax > pi_single; }

void define_problem(EngineSession& session, JobState& job) {
    if (job.curve.size() < static_cast<std::size_t>(fewest_real_space_points)) {
        detail::fail_job("Too few data points: a distribution needs at least 5");
    }
    if (std::string expert_file = ask_expert_file(session.expert, job.output); !expert_file.empty()) {
        add_side_file(job, std::move(expert_file));
    }
    int flag = 0;
    do {
        define_from_kernel_question(session, job, flag);
    } while (!set_up_kernel(session, job, flag));
}

}  // namespace vard
