#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data_input.hpp"
#include "output_file.hpp"
#include "test_support/reader_agreement.hpp"
#include "util/channels.hpp"

// The batch form reads the data file again with the engine's own reader, after the classic
// runvard's loader: the reader must see the points that the loader sees (checked against the
// same table in the front end's tests).

namespace vard {
namespace {

using test_support::ReaderAgreementCase;

class ReadersAgree : public ::testing::TestWithParam<ReaderAgreementCase> {};

TEST_P(ReadersAgree, EngineReaderSeesTheAgreedPoints) {
    const ReaderAgreementCase& c = GetParam();
    const std::string base = testing::TempDir() + "vard_reader_agreement_" + std::to_string(getpid());
    std::ofstream(base + ".dat") << c.file;

    // The engine's reader copies the run header into its output file.
    ASSERT_EQ(util::open_channel(output_channel, base + ".out", util::OpenMode::write), 0);
    ASSERT_EQ(util::open_channel(data_channel, base + ".dat", util::OpenMode::read), 0);
    Curve curve;
    std::string title(80, ' ');
    EXPECT_EQ(read_run(data_channel, 1, 0, curve, title), RunReading::read);
    util::close_channel(data_channel);
    util::close_channel(output_channel);
    std::remove((base + ".dat").c_str());
    std::remove((base + ".out").c_str());

    ASSERT_EQ(curve.size(), c.points.size());
    for (std::size_t k = 0; k < curve.size(); ++k) {
        EXPECT_DOUBLE_EQ(curve.s[k], c.points[k].s) << k;
        EXPECT_DOUBLE_EQ(curve.intensity[k], c.points[k].intensity) << k;
        EXPECT_DOUBLE_EQ(curve.err[k], c.points[k].error) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadersAgree, ::testing::ValuesIn(test_support::reader_agreement_cases()));

}  // namespace
}  // namespace vard
