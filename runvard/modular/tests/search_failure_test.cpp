/*
 * Tests that exit_status() turns a run's status into a process exit code and that
 * describe_failure() turns a failed step and its status into one line of text. Both are free
 * functions tried over tables of cases, with no shared state.
 */
#include "runvard/modular/search_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sorbex/document.hpp"
#include "vard5/run_status.hpp"
#include "vard5/sorbex_binding.hpp"

namespace runvard::modular {
namespace {

// The cases show the rule. A status from 0 to 255 stays as it is, and a negative one becomes 256
// plus it (-11 gives 245). A nonzero status whose low byte is zero (256, 512, -256) gives 1, so a
// failure never exits as success.
TEST(ExitStatus, AFailedSearchNeverEndsWithZero) {
    const struct {
        int status;
        int exit;
    } cases[] = {{0, 0},      {1, 1},      {99, 99},      {255, 255},       {256, 1}, {512, 1},
                 {257, 1},    {-1, 255},   {-11, 245},    {first_beyond_curve, 155}, {-256, 1},
                 {ENOSPC, ENOSPC}};
    for (const auto& c : cases) EXPECT_EQ(exit_status(c.status), c.exit) << c.status;
}

// Each step has its own wording. An unnamed reading status falls back to "(status 42)" and an
// unnamed engine status to "status -77". Output statuses are errno values shown through strerror,
// and out_of_memory gives the same line at any step.
TEST(FailureLine, SaysWhatEveryStatusMeansInOneLine) {
    const struct {
        search_step step;
        int status;
        std::string line;
    } cases[] = {
        {search_step::reading, sorbex_cannot_open, "cannot open the data file \"d.dat\""},
        {search_step::reading, sorbex_not_text, "the data file \"d.dat\" is not a text file (it holds a NUL byte)"},
        {search_step::reading, sorbex_read_failed, "reading the data file \"d.dat\" failed"},
        {search_step::reading, sorbex_bad_document,
         "the data file \"d.dat\" begins as a curve document but breaks its format"},
        {search_step::reading, vard5::no_such_curve,
         "the data file \"d.dat\" holds no curve (no line of two numbers after its title)"},
        {search_step::reading, 42, "the curve library could not read the data file \"d.dat\" (status 42)"},
        {search_step::reading, empty_curve, "the first curve of the data file \"d.dat\" holds no points"},
        {search_step::range, first_beyond_curve,
         "the first point used (--first) lies beyond the last point of the curve"},
        {search_step::range, empty_range,
         "no point from the first one used lies below the Shannon limit s(first) + shannon pi / Dmax (--shannon 0, or an Rg far too large for the curve)"},
        {search_step::range, dmax_not_positive, "the Dmax found rounds to 0.00: the radius of gyration is too small"},
        {search_step::engine, vard5::no_norm_factor,
         "the engine run at the chosen Dmax failed: " + vard5::describe_status(vard5::no_norm_factor)},
        {search_step::engine, -77, "the engine run at the chosen Dmax failed: status -77"},
        {search_step::output, ENOSPC, "cannot write the output file \"o.out\": " + std::string(std::strerror(ENOSPC))},
        {search_step::output, EACCES, "cannot write the output file \"o.out\": " + std::string(std::strerror(EACCES))},
        {search_step::reading, vard5::out_of_memory, "the memory that the run needs could not be had"},
        {search_step::engine, vard5::out_of_memory, "the memory that the run needs could not be had"},
    };
    for (const auto& c : cases) {
        // Only the reading and output lines name a file: "d.dat" as the data file, "o.out" as the
        // output.
        EXPECT_EQ(describe_failure(c.step, c.status, "d.dat", "o.out"), c.line) << c.status;
    }
}

TEST(FailureLine, EveryEngineStatusHasItsOwnText) {
    // The loop assumes the engine's statuses run without gaps from no_solution to aborted. Each
    // one must have its own text, so none may reach the "status N" fallback or hold a line break.
    for (int status = vard5::no_solution; status <= vard5::aborted; ++status) {
        const std::string line = describe_failure(search_step::engine, status, "d.dat", "o.out");
        EXPECT_EQ(line.find("status"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace runvard::modular
