#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_support.hpp"
#include "test_support/text_shape.hpp"

// The output file appears whole: a reader finds the earlier file or the complete new one, never
// half of a failed run or the records of two runs mixed.

namespace {

using namespace runvard_test;

// The output file without its date-time stamp (line 4), the one line that depends on the moment.
std::string without_stamp(const std::string& text) { return test_support::without_line(text, 4); }

TEST(ProgramOutputFile, AFinalRunThatFailsHalfWayLeavesTheEarlierFileAsItWas) {
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    write_file(folder.file("sphere.out"), "the output of an earlier run\n");
    // The output file is several times larger: its writing fails after the first records.
    const ProgramRun run = test_support::run_program_with_file_size_limit(RUNVARD_PROGRAM, folder.path(),
                                                                          {"runvard", "sphere.dat"}, 1000);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind(" Dmax = ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("Guinier"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              " error: the final run at Dmax failed (the output file could not be completely written: File too large); "
              "no output file sphere.out\n");
    EXPECT_EQ(read_file(folder.file("sphere.out")), "the output of an earlier run\n");
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"sphere.dat", "sphere.out"}));
}

// Runs that write one output name at once, half of them leaving out the first point so that
// the two outputs differ in every block. Each run works in a folder of its own and names the
// shared files by the same relative names as the runs that made the reference outputs. Overlapping writes in place mix
// the outputs in some rounds only: several rounds show it.
TEST(ProgramOutputFile, RunsWritingOneNameAtOnceLeaveOneWholeFile) {
    TempFolder folder;
    // A short curve keeps the runs quick.
    write_sphere_curve(folder.file("sphere.dat"), 30.0, 100);
    const std::vector<std::string> skips{"0", "1"};
    std::vector<std::string> references;
    for (const std::string& skip : skips) {
        const std::string run_folder = folder.file("reference" + skip);
        std::filesystem::create_directory(run_folder);
        const ProgramRun run = run_runvard(run_folder, {"-s", skip, "-o", "../reference.out", "../sphere.dat"});
        ASSERT_EQ(run.status, 0) << run.err;
        references.push_back(without_stamp(read_file(folder.file("reference.out"))));
    }
    ASSERT_NE(references[0], references[1]);

    constexpr int runs = 8;
    constexpr int rounds = 5;
    std::vector<std::string> expected{"reference.out", "reference0", "reference1", "shared.out", "sphere.dat"};
    for (int k = 0; k < runs; ++k) {
        expected.push_back("run" + std::to_string(k));
        std::filesystem::create_directory(folder.file(expected.back()));
    }
    std::sort(expected.begin(), expected.end());
    for (int round = 0; round < rounds; ++round) {
        write_file(folder.file("shared.out"), "the output of an earlier run\n");
        std::vector<ProgramRun> results(runs);
        std::vector<std::thread> threads;
        for (std::size_t k = 0; k < results.size(); ++k) {
            threads.emplace_back([&, k] {
                results[k] = run_runvard(folder.file("run" + std::to_string(k)),
                                         {"-s", skips[k % skips.size()], "-o", "../shared.out", "../sphere.dat"});
            });
        }
        for (std::thread& thread : threads) thread.join();

        for (const ProgramRun& run : results) EXPECT_EQ(run.status, 0) << run.err;
        const std::string shared = without_stamp(read_file(folder.file("shared.out")));
        ASSERT_TRUE(shared == references[0] || shared == references[1]) << "round " << round << ":\n" << shared;
        // Nothing is left beside it: no new file of a run.
        ASSERT_EQ(files_in(folder.path()), expected);
    }
}

}  // namespace
