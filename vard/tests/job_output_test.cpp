#include "job_output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "job_failure.hpp"
#include "output_file.hpp"
#include "support/console.hpp"
#include "support/engine_run.hpp"
#include "test_support/program_run.hpp"
#include "util/file_descriptor.hpp"

// How the interactive engine hands a job's records to the output file at the job's end: the
// whole file again for a file that takes whole contents, only the job's own records for one of
// the process's descriptors.

namespace vard {
namespace {

using testing_support::read_file;
using testing_support::write_file;

const std::string working_directory = "   *******   Working Directory :\n";
const std::string input_files = "   *******    Input file(s) : a.dat\n";

// One job that writes `lines` working-directory blocks and then the input-files block, with a
// refused attempt dropped on the way, and commits them to `name`.
void run_job(EngineSession& session, const std::string& name, int lines) {
    hold_job_records(session);
    const std::size_t start = held_records_mark(session);
    write_input_files("refused attempt");
    drop_held_records(session, start);
    for (int k = 0; k < lines; ++k) write_working_directory();
    write_input_files(" Input file(s) : a.dat");
    commit_job_records(session, name);
}

TEST(JobOutputTest, SameNameTakesEveryJobAnotherNameStartsAfresh) {
    const std::string directory = testing_support::make_directory("out");
    const std::string first = directory + "first.out";
    const std::string second = directory + "second.out";
    write_file(first, "old contents\n");
    EngineSession session;

    run_job(session, first, 1);
    EXPECT_EQ(read_file(first), working_directory + input_files);
    run_job(session, first, 2);
    const std::string both_jobs = working_directory + input_files + working_directory + working_directory + input_files;
    EXPECT_EQ(read_file(first), both_jobs);

    run_job(session, second, 0);
    EXPECT_EQ(read_file(second), input_files);
    EXPECT_EQ(read_file(first), both_jobs);
    // Back at the first name, the file starts again from its beginning.
    run_job(session, first, 0);
    EXPECT_EQ(read_file(first), input_files);
    EXPECT_EQ(session.output_name, first);
    // Another name of the same file writes on after the earlier job, as the same name does.
    const std::string same_file_again = directory + "./first.out";
    run_job(session, same_file_again, 0);
    EXPECT_EQ(read_file(first), input_files + input_files);
    // Only the output file is left in the folder: no new file of a replacement stays behind.
    EXPECT_EQ(test_support::files_in(directory), (std::vector<std::string>{"first.out", "second.out"}));
}

TEST(JobOutputTest, ADescriptorTakesOnlyEachJobsOwnRecords) {
    const std::string log = testing_support::scratch_path("log");
    write_file(log, "earlier line\n");
    const util::FileDescriptor descriptor(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_GE(descriptor.get(), 0);
    EngineSession session;
    for (const std::string name : {"/dev/fd/", "/proc/self/fd/"}) {
        run_job(session, name + std::to_string(descriptor.get()), 0);
        run_job(session, name + std::to_string(descriptor.get()), 1);
    }
    EXPECT_EQ(read_file(log), "earlier line\n" + input_files + working_directory + input_files + input_files +
                                  working_directory + input_files);
}

TEST(JobOutputTest, AFileThatCannotBeWrittenFailsTheJobAndNamesTheCause) {
    const std::string directory = testing_support::make_directory("out");
    EngineSession session;
    run_job(session, directory + "kept.out", 1);
    const std::string missing_folder = directory + "missing/x.out";
    try {
        run_job(session, missing_folder, 1);
        ADD_FAILURE() << "the job did not fail";
    } catch (const detail::JobFailure& failure) {
        EXPECT_EQ(failure.kind(), detail::JobFailure::Kind::output_record);
        EXPECT_EQ(std::string(failure.what()), "Cannot write to the output file " + missing_folder +
                                                   ": the folder \"" + directory + "missing\" does not exist");
    }
    try {
        run_job(session, "/dev/full", 1);
        ADD_FAILURE() << "the job did not fail";
    } catch (const detail::JobFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot write to the output file /dev/full: No space left on device");
    }
    EXPECT_EQ(read_file(directory + "kept.out"), working_directory + input_files);
}

// Records that the system refuses to hold (the memory for them runs out) fail the job as the
// output file; a write refused elsewhere (the console) while the held records are sound does not.
TEST(JobOutputTest, OnlyHeldRecordsThatTheSystemRefusedAreAFailureOfTheOutputFile) {
    if (test_support::sanitized_build) {
        GTEST_SKIP() << "the address sanitizer ends the process when its allocator meets a bound on the address space";
    }
    const std::string outcome = test_support::in_process_with_little_memory(16L << 20, [] {
        EngineSession session;
        hold_job_records(session);
        const detail::JobFailure console(detail::JobFailure::Kind::output_record,
                                         "Cannot write to channel 6: No space left on device", ENOSPC);
        if (held_records_refused(console)) return std::string("a console failure taken for the output file's");
        try {
            // 330 MB of records, far more than the memory left.
            for (int k = 0; k < 10'000'000; ++k) write_working_directory();
            held_records_mark(session);
        } catch (const detail::JobFailure& failure) {
            if (!held_records_refused(failure)) return "not taken for the output file's: " + std::string(failure.what());
            return failure.system_error() == ENOMEM ? std::string() : "another cause: " + std::string(failure.what());
        }
        return std::string("330 MB of records were held in 16 MB");
    });
    EXPECT_EQ(outcome, "");
}

}  // namespace
}  // namespace vard
