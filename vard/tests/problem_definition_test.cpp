/*
 * Each case is a DefinitionCase passed to the fixture's run. answers_for turns base_answers into
 * the table's ready values minus the asked keywords, and the child reads the case's answers string
 * for those. It then runs define_problem on a sphere curve of the case's length and prints
 * summary, and the captured output must equal not_found_line plus the expected console text. When
 * a case gives an output text, test.out in the fixture's directory is compared after the child has
 * exited. run_second_job plays two jobs in one child to check that a stored kernel is read back or
 * refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "job_failure.hpp"
#include "kernel_file.hpp"
#include "problem.hpp"
#include "problem_definition.hpp"
#include "support/engine_run.hpp"
#include "support/problem_job.hpp"

// The problem definition's dialogue, played in death-test children: the keywords a case is
// not about are ready, the others are answered on standard input, and the child prints the
// problem it was left with after the console lines of the dialogue.

namespace vard {
namespace {

using testing_support::bare;
using testing_support::invalid_line;
using testing_support::not_found_line;
using testing_support::offered;
using testing_support::ReadyAnswers;

// Prompt texts as the table's descriptions hold them, combined with offered and bare to form the
// expected prompt lines.
const std::string jobtyp = "Type of system        (0/1/2/3/4/5/6)";
const std::string nreal = "Number of points in real space";
const std::string rmax = "Rmax for evaluating p(r)";
const std::string lkern = "Kernel already calculated       (Y/N)";
const std::string forfac = "Form factor file for JOB=2";
const std::string rad56 = "Cylinder radius  / relative thickness";
// Printed before each design-matrix computation, so a second job that reads its kernel shows no
// such line.
const std::string wait_line = " Evaluating design matrix. Please wait...\n";

const std::string monodisperse_lines =
    "   --  Arbitrary monodisperse system  --\n  Rmin=0,  Rmax is maximum particle diameter\n";
const std::string spheres_lines = " --  Polydisperse system of spheres --\n  Rmin, Rmax are minimum and maximum radii\n";

// A JOB 0 problem over [0, 80] with both ends held at zero, every question answered already.
ReadyAnswers base_answers() {
    return {{"EXPERT", "none"}, {"LKERN", "No"},       {"JOBTYP", "0"}, {"LZRMIN", "Yes"}, {"LZRMAX", "Yes"},
            {"RMIN", "0"},      {"RMAX", "80"},        {"NREAL", "0"},  {"KERNEL", "kern.bin"}, {"IDET", "0"},
            {"RAD56", "0"},     {"FORFAC", "form.dat"}};
}

// The base answers without the keywords that the case asks on the console, and with its own.
ReadyAnswers answers_for(const std::vector<std::string>& asked, const ReadyAnswers& changed = {}) {
    // Only base keywords appear: an asked keyword is dropped even when changed holds it, and a
    // changed keyword missing from the base answers is never added.
    ReadyAnswers ready;
    for (const auto& entry : base_answers()) {
        if (std::find(asked.begin(), asked.end(), entry.first) != asked.end()) continue;
        bool replaced = false;
        for (const auto& change : changed) {
            if (change.first == entry.first) {
                ready.push_back(change);
                replaced = true;
            }
        }
        if (!replaced) ready.push_back(entry);
    }
    return ready;
}

// %g prints 80 as 80 and 0.2 as 0.2. ends joins izmin and izmax, e.g. 22 with both ends at zero,
// and the last word tells whether the kernel was read or computed.
std::string summary(const EngineSession& session, const JobState& job) {
    const Problem& p = job.problem;
    char line[300];
    std::snprintf(line, sizeof line, "JOB %d NR %d NF %d RMIN %g RMAX %g ends %d%d ipow %d ntab %d RAD56 %g %s\n", p.job,
                  p.nr, p.nf, p.rmin, p.rmax, job.zero.izmin, job.zero.izmax, session.form.ipow, session.form.ntab,
                  p.rad56, p.kernel_source == KernelSource::read ? "read" : "computed");
    return line;
}

struct DefinitionCase {
    std::string name;
    std::vector<std::string> asked;  // keywords answered on the console
    ReadyAnswers changed;            // ready values other than the base answers
    std::string answers;
    // Length of the synthetic sphere curve; it sets the offered default number of knots and the
    // limit that NR is cut to.
    std::size_t points = 100;
    std::string console;  // after the table's "not found" line
    std::string output;   // what the output file receives ("" to leave it unchecked)
};

class ProblemDefinitionDeathTest : public testing::Test {
protected:
    // A fresh directory for each test; the child's test.out is read from here.
    std::string directory_ = testing_support::make_directory("cwd");

    // prepare, if given, alters the session before define_problem runs. An empty output string
    // leaves test.out unchecked, so a case that expects an empty file must check it itself.
    void run(const DefinitionCase& c, const std::function<void(EngineSession&)>& prepare = nullptr) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                testing_support::start_problem_child(directory_, c.answers, answers_for(c.asked, c.changed));
                EngineSession session;
                if (prepare) prepare(session);
                JobState job;
                job.curve = testing_support::sphere_curve(c.points);
                define_problem(session, job);
                testing_support::print(summary(session, job));
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(not_found_line + c.console));
        if (!c.output.empty()) {
            EXPECT_EQ(testing_support::read_file(directory_ + "test.out"), c.output);
        }
    }
};

const std::string both_conditions =
    "           Condition P(rmin) = 0 is used. \n           Condition P(rmax) = 0 is used. \n";

TEST_F(ProblemDefinitionDeathTest, SystemTypeFromTheFirstCharacter) {
    // Type 1 gives power 3 and a 2500-entry table, with the same knots and range as the
    // monodisperse base.
    const std::string done = "JOB 1 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 3 ntab 2500 RAD56 0 computed\n";
    // Only the first character counts, so "12" is type 1. 7, 9 and "x" are refused and asked again
    // with the bare prompt, which offers no default. A blank line takes the offered 0.
    const DefinitionCase cases[] = {
        {"12 is type 1", {"JOBTYP"}, {}, "12\n", 100,
         offered(jobtyp, "   0") + spheres_lines + wait_line + done, both_conditions},
        {"types above 6 asked again", {"JOBTYP"}, {}, "7\n9\n1\n", 100,
         offered(jobtyp, "   0") + invalid_line("JOBTYP") + bare(jobtyp) + invalid_line("JOBTYP") + bare(jobtyp) +
             spheres_lines + wait_line + done,
         ""},
        {"a letter asked again", {"JOBTYP"}, {}, "x\n1\n", 100,
         offered(jobtyp, "   0") + invalid_line("JOBTYP") + bare(jobtyp) + spheres_lines + wait_line + done, ""},
        {"blank takes the default 0", {"JOBTYP"}, {}, "\n", 100,
         offered(jobtyp, "   0") + monodisperse_lines + wait_line +
             "JOB 0 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 0 ntab 2500 RAD56 0 computed\n",
         ""},
    };
    for (const DefinitionCase& c : cases) run(c);
}

// The two answers count by their first letter in either case. A yes gives 2 in ends and a no gives
// 1, and only the conditions in use are written to test.out.
TEST_F(ProblemDefinitionDeathTest, EndConditions) {
    const struct {
        std::string lzrmin;
        std::string lzrmax;
        std::string ends;
        std::string output;
    } cases[] = {
        {"Yes", "Yes", "22", both_conditions},
        {"no", "Yes", "12", "           Condition P(rmax) = 0 is used. \n"},
        {"Y", "N", "21", "           Condition P(rmin) = 0 is used. \n"},
        {"N", "n", "11", ""},
    };
    for (const auto& c : cases) {
        // nf is 81 + 2 minus both end codes, e.g. ends "12" gives 81 + 2 - 1 - 2 = 80.
        const int nf = 81 - (c.ends[0] - '0') - (c.ends[1] - '0') + 2;
        run({"LZRMIN " + c.lzrmin + ", LZRMAX " + c.lzrmax,
             {},
             {{"LZRMIN", c.lzrmin}, {"LZRMAX", c.lzrmax}},
             "",
             100,
             monodisperse_lines + wait_line + "JOB 0 NR 81 NF " + std::to_string(nf) + " RMIN 0 RMAX 80 ends " + c.ends +
                 " ipow 0 ntab 2500 RAD56 0 computed\n",
             c.output.empty() ? "" : c.output});
        // run leaves an empty output unchecked, so the case without conditions checks here that
        // test.out stayed empty.
        if (c.output.empty()) {
            EXPECT_EQ(testing_support::read_file(directory_ + "test.out"), "");
        }
    }
}

// NR is cut to the build limit of 256, or to the number of data points, with the notice on the
// console. In the build-limit case the notice also follows the condition lines in test.out.
TEST_F(ProblemDefinitionDeathTest, NumberOfKnots) {
    const std::string reduced_256 = "\n     Number of real space points  is too large! Modified to NR = 256\n\n";
    const std::string reduced_120 = "\n     Number of real space points  is too large! Modified to NR = 120\n\n";
    const auto result = [](int nr) {
        return "JOB 0 NR " + std::to_string(nr) + " NF " + std::to_string(nr - 2) +
               " RMIN 0 RMAX 80 ends 22 ipow 0 ntab 2500 RAD56 0 computed\n";
    };
    // Only three characters of the answer are read, so "1019" gives 101. 4 and -7 are refused as
    // fewer than five, and after "abc" an answer of 0 takes the offered default of 20.
    const DefinitionCase cases[] = {
        {"blank takes the default of 400 points", {"NREAL"}, {}, "\n", 400,
         monodisperse_lines + offered(nreal, "   161") + wait_line + result(161), ""},
        {"too many for the build", {"NREAL"}, {}, "300\n", 400,
         monodisperse_lines + offered(nreal, "   161") + reduced_256 + wait_line + result(256),
         both_conditions + reduced_256},
        {"more than the data points", {"NREAL"}, {}, "150\n", 120,
         monodisperse_lines + offered(nreal, "    81") + reduced_120 + wait_line + result(120), ""},
        {"only the first three characters", {"NREAL"}, {}, "1019\n", 120,
         monodisperse_lines + offered(nreal, "    81") + wait_line + result(101), ""},
        {"fewer than five asked again", {"NREAL"}, {}, "4\n-7\n5\n", 100,
         monodisperse_lines + offered(nreal, "    81") + " At least 5 real space points are needed!\n" +
             invalid_line("NREAL") + bare(nreal) + " At least 5 real space points are needed!\n" +
             invalid_line("NREAL") + bare(nreal) + wait_line + result(5),
         ""},
        {"not a number asked again", {"NREAL"}, {}, "abc\n0\n", 20,
         monodisperse_lines + offered(nreal, "    20") + invalid_line("NREAL") + bare(nreal) + wait_line + result(20),
         ""},
    };
    for (const DefinitionCase& c : cases) run(c);
}

// RMAX has no default, so it is asked with the bare prompt. -1 and 0 are refused as not positive,
// and 30 as not above RMIN 50. A monodisperse system uses RMIN 0 whatever the table holds. A
// Dmax*Smin above pi only warns, on the console and in test.out, before the kernel is computed.
TEST_F(ProblemDefinitionDeathTest, RealSpaceRange) {
    const std::string positive = " Maximum size must be a positive number!\n";
    const std::string above = " Maximum size must be greater than Rmin!\n";
    const std::string warning = "\n Warning: Dmax*Smin =  4.000   is greater than Pi !\n\n";
    const DefinitionCase cases[] = {
        {"RMAX not positive, then not above RMIN", {"RMAX"}, {{"JOBTYP", "1"}, {"RMIN", "50"}}, "-1\n0\n30\n90\n", 100,
         spheres_lines + bare(rmax) + positive + invalid_line("RMAX") + bare(rmax) + positive + invalid_line("RMAX") +
             bare(rmax) + above + invalid_line("RMAX") + bare(rmax) + wait_line +
             "JOB 1 NR 81 NF 79 RMIN 50 RMAX 90 ends 22 ipow 3 ntab 2500 RAD56 0 computed\n",
         ""},
        {"RMIN of a monodisperse system is 0 whatever the table says", {}, {{"RMIN", "50"}, {"RMAX", "30"}}, "", 100,
         monodisperse_lines + wait_line + "JOB 0 NR 81 NF 79 RMIN 0 RMAX 30 ends 22 ipow 0 ntab 2500 RAD56 0 computed\n",
         ""},
        {"Dmax*Smin beyond pi is a warning", {}, {{"RMAX", "1000"}}, "", 100,
         monodisperse_lines + warning + wait_line +
             "JOB 0 NR 81 NF 79 RMIN 0 RMAX 1000 ends 22 ipow 0 ntab 2500 RAD56 0 computed\n",
         both_conditions + warning},
    };
    for (const DefinitionCase& c : cases) run(c);
}

// The RAD56 prompt comes between the title line and the range line. Cylinders keep power 1, and
// shells get power 2 for RAD56 0 and power 4 for 0.2.
TEST_F(ProblemDefinitionDeathTest, CylindersAndShellsAskTheirParameterBetweenTheLines) {
    const std::string cylinders = " -- Polydisperse system of long cylinders --\n";
    const std::string heights = " Rmin,  Rmax are minimum and maximum heights of cylinders\n";
    const std::string shells = " -- Polydisperse system of spherical shells --\n";
    const std::string radii = " Rmin,  Rmax are minimum and maximum outer radii \n";
    const DefinitionCase cases[] = {
        {"cylinders", {"RAD56"}, {{"JOBTYP", "5"}}, "15\n", 100,
         cylinders + offered(rad56, "  0.0") + heights + wait_line +
             "JOB 5 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 1 ntab 2500 RAD56 15 computed\n",
         ""},
        {"thin shells", {"RAD56"}, {{"JOBTYP", "6"}}, "\n", 100,
         shells + offered(rad56, "  0.0") + radii + wait_line +
             "JOB 6 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 2 ntab 2500 RAD56 0 computed\n",
         ""},
        {"thick shells", {"RAD56"}, {{"JOBTYP", "6"}}, "0.2\n", 100,
         shells + offered(rad56, "  0.0") + radii + wait_line +
             "JOB 6 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 4 ntab 2500 RAD56 0.2 computed\n",
         ""},
    };
    for (const DefinitionCase& c : cases) run(c);
}

TEST_F(ProblemDefinitionDeathTest, FormFactorFileOfSystemTypeTwo) {
    std::string table;
    // A table of 100 values, eight to a line. The headers below show the count as first number and
    // the step as last: bad.dat fails on its count of 1 and step.dat on its step of 0.
    for (int k = 0; k < 100; ++k) table += "     1.000" + std::string(k % 8 == 7 ? "\n" : "");
    testing_support::write_file(directory_ + "form.dat", "100 2 0.05\n" + table + "\n");
    testing_support::write_file(directory_ + "bad.dat", "1 2 0.05\n     1.000\n");
    testing_support::write_file(directory_ + "step.dat", "100 2 0\n" + table + "\n");
    const std::string polydisperse =
        "       --  Arbitrary polydisperse system --\n  Rmin, Rmax are minimum and maximum characteristic sizes\n";
    // Refusals come in order: a missing file gets only the invalid line, a count of 1 is outside 2
    // to 2500, and a step of 0 is not positive. The accepted form.dat sets ntab 100 and power 2.
    run({"missing, one value and zero step refused",
         {"FORFAC"},
         {{"JOBTYP", "2"}, {"RMIN", "10"}},
         "none.dat\nbad.dat\nstep.dat\nform.dat\n",
         100,
         bare(forfac) + invalid_line("FORFAC") + bare(forfac) +
             " The number of form-factor values must be between 2 and 2500!\n" + invalid_line("FORFAC") + bare(forfac) +
             " The step of the form-factor table must be positive!\n" + invalid_line("FORFAC") + bare(forfac) +
             polydisperse + wait_line + "JOB 2 NR 81 NF 79 RMIN 10 RMAX 80 ends 22 ipow 2 ntab 100 RAD56 0 computed\n",
         ""});
}

// Console text for a read kernel, naming the type, knots and range it was stored for.
const std::string kernel_read =
    "\n The intergal kernel corresponding to JOB = 0,\n NR =  81, RMIN =  0.00, RMAX =  80.00  is read\n\n";
const std::string computed_job = "JOB 0 NR 81 NF 79 RMIN 0 RMAX 80 ends 22 ipow 0 ntab 2500 RAD56 0 computed\n";

// No kern.bin exists yet in the fresh directory, so Y is refused without an error line, and N
// computes the kernel.
TEST_F(ProblemDefinitionDeathTest, MissingKernelFileAsksLkernAgain) {
    run({"no kern.bin to read", {"LKERN"}, {}, "Y\nN\n", 100,
         offered(lkern, "  No") + invalid_line("LKERN") + bare(lkern) + monodisperse_lines + wait_line + computed_job,
         both_conditions});
}

// Two jobs in one child: the first computes and stores the kernel, `between` may spoil the file
// or the table, and the second answers LKERN with "Y".
void run_second_job(const std::string& directory, const std::string& answers,
                    const std::function<void(EngineSession&)>& between, const std::string& console) {
    // The first job holds only rmax at zero (LZRMIN N), giving ends 12 and NF 80. same compares
    // the design matrix, knots, imax and the curve's intensities of both jobs, so a read kernel
    // must give equal values in all four.
    EXPECT_EXIT(
        {
            testing_support::start_problem_child(directory, answers, answers_for({}, {{"LZRMIN", "N"}}));
            EngineSession session;
            JobState first;
            first.curve = testing_support::sphere_curve(100);
            define_problem(session, first);
            testing_support::print("-- second job\n");
            if (between) between(session);
            testing_support::set_ready("LKERN", "Y");
            JobState second;
            second.curve = testing_support::sphere_curve(100);
            define_problem(session, second);
            testing_support::print(summary(session, second));
            const bool same = second.problem.design_matrix == first.problem.design_matrix &&
                              second.problem.r == first.problem.r && second.problem.imax == first.problem.imax &&
                              second.curve.intensity == first.curve.intensity;
            testing_support::print(same ? "same problem\n" : "another problem\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(not_found_line + console));
}

// Console lines of the first job, which computes the kernel and stores it in kern.bin, the file
// KERNEL names.
const std::string first_job = monodisperse_lines + wait_line + "-- second job\n";
const std::string rmax_condition = "           Condition P(rmax) = 0 is used. \n";

// Reading prints kernel_read and the rmax condition on the console. test.out holds the first job's
// condition line and then both lines of the second job, so the file grows across jobs.
TEST_F(ProblemDefinitionDeathTest, KernelReadBackGivesTheSameProblem) {
    run_second_job(directory_, "", nullptr,
                   first_job + kernel_read + rmax_condition +
                       "JOB 0 NR 81 NF 80 RMIN 0 RMAX 80 ends 12 ipow 0 ntab 2500 RAD56 0 read\nsame problem\n");
    EXPECT_EQ(testing_support::read_file(directory_ + "test.out"), rmax_condition + kernel_read + rmax_condition);
}

// Each spoiled case makes the read fail with the error line and asks LKERN again, answered N from
// standard input. The truncated and foreign files recompute the same problem, while a table count
// of 2499 gives a different design matrix.
TEST_F(ProblemDefinitionDeathTest, KernelFileThatDoesNotFitIsRefused) {
    const std::string refused = "  Error reading the kernel file !\n" + invalid_line("LKERN") + bare(lkern);
    const std::string recomputed = monodisperse_lines + wait_line +
                                   "JOB 0 NR 81 NF 80 RMIN 0 RMAX 80 ends 12 ipow 0 ntab 2500 RAD56 0 computed\n"
                                   "same problem\n";
    const struct {
        const char* name;
        std::function<void(EngineSession&)> between;
    } cases[] = {
        {"truncated", [](EngineSession&) { std::filesystem::resize_file("kern.bin", 1000); }},
        {"foreign", [](EngineSession&) { testing_support::write_file("kern.bin", "not a kernel\n"); }},
        {"table of another count", [](EngineSession& session) { session.form.ntab = 2499; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's new count stays, so that job recomputes with it.
        const std::string again = std::string(c.name) == "table of another count"
                                      ? monodisperse_lines + wait_line +
                                            "JOB 0 NR 81 NF 80 RMIN 0 RMAX 80 ends 12 ipow 0 ntab 2499 RAD56 0 computed\n"
                                            "another problem\n"
                                      : recomputed;
        run_second_job(directory_, "N\n", c.between, first_job + refused + again);
    }
}

// Four points are below the minimum of five. define_problem throws JobFailure, and end_program
// ends the child with code 1 and the STOP message, which EXPECT_EXIT matches against the child's
// error output.
TEST_F(ProblemDefinitionDeathTest, TooFewDataPointsEndTheProgram) {
    EXPECT_EXIT(
        {
            testing_support::start_problem_child(directory_, "", base_answers());
            EngineSession session;
            JobState job;
            job.curve = testing_support::sphere_curve(4);
            // The job loop ends the program on the failure that the phase throws.
            try {
                define_problem(session, job);
            } catch (const detail::JobFailure& failure) {
                detail::end_program(failure);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(1), "STOP Too few data points: a distribution needs at least 5");
}

}  // namespace
}  // namespace vard
