#include <gtest/gtest.h>

#include <string>

#include "job_failure.hpp"
#include "util/record.hpp"

// A failed job is thrown with its kind; the interactive program ends on it with the kind's
// message and exit status, as the job loop does.

namespace vard::detail {
namespace {

// A record status with its message kept, as a failed read leaves it.
int failed_read() {
    double value = 0.0;
    return util::read_list("abc", {&value});
}

JobFailure caught(void (*fail)()) {
    try {
        fail();
    } catch (const JobFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "nothing was thrown";
    return JobFailure(JobFailure::Kind::stop, "");
}

TEST(JobFailure, CarriesItsKindMessageAndExitStatus) {
    const JobFailure stopped = caught([] { fail_job("Too few data points"); });
    EXPECT_EQ(stopped.kind(), JobFailure::Kind::stop);
    EXPECT_STREQ(stopped.what(), "Too few data points");
    EXPECT_EQ(stopped.exit_status(), 1);

    const JobFailure record = caught([] { require_record(failed_read()); });
    EXPECT_EQ(record.kind(), JobFailure::Kind::record);
    EXPECT_STREQ(record.what(), "Bad real number in item 1 of list input");
    EXPECT_EQ(record.exit_status(), 2);

    const JobFailure written = caught([] { require_written(failed_read()); });
    EXPECT_EQ(written.kind(), JobFailure::Kind::output_record);
    EXPECT_STREQ(written.what(), "Bad real number in item 1 of list input");
    EXPECT_EQ(written.exit_status(), 2);
}

TEST(JobFailure, SuccessfulRecordsPass) {
    EXPECT_NO_THROW(require_record(0));
    EXPECT_NO_THROW(require_written(0));
}

TEST(JobFailureDeathTest, EndsTheProgramAsItsKindSays) {
    EXPECT_EXIT(end_program(JobFailure(JobFailure::Kind::stop, "Too few data points")), testing::ExitedWithCode(1),
                "^STOP Too few data points\n$");
    EXPECT_EXIT(end_program(JobFailure(JobFailure::Kind::record, "End of file on channel 5")),
                testing::ExitedWithCode(2), "^End of file on channel 5\n$");
    EXPECT_EXIT(end_program(JobFailure(JobFailure::Kind::output_record, "Cannot write to channel 2")),
                testing::ExitedWithCode(2), "^Cannot write to channel 2\n$");
}

}  // namespace
}  // namespace vard::detail
