#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"
#include "runvard/loader.hpp"
#include "util/channels.hpp"
#include "vard/data_input.hpp"
#include "vard/job_state.hpp"
#include "vard/output_file.hpp"

namespace {

using runvard_test::TempFolder;
using runvard_test::write_file;

// The front end counts skips on its loader's points, the engine applies them to its own reader's
// points: on files sorted by s, without duplicate s and without rows the loader drops, both must
// see the same points in the same order.
class ReadersAgree : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadersAgree, OnTheSamePoints) {
    TempFolder folder;
    const std::string path = folder.file("curve.dat");
    write_file(path, GetParam());

    std::vector<double> s(100), intensity(100), error(100);
    std::string title(256, ' ');
    int n = 0, columns = 0, header_lines = 0, status = 0;
    runvard::loadatfmy(runvard::LoadMode::read_sas, 2, path, title, s, intensity, error, n, columns, header_lines, 2,
                       status);
    ASSERT_EQ(status, 0);

    // The engine's reader copies the run header into its output file.
    ASSERT_EQ(util::open_channel(vard::output_channel, folder.file("engine.out"), util::OpenMode::write), 0);
    constexpr int engine_channel = 3;
    ASSERT_EQ(util::open_channel(engine_channel, path, util::OpenMode::read), 0);
    vard::Curve curve;
    std::string engine_title(80, ' ');
    EXPECT_EQ(vard::read_run(engine_channel, 1, 0, curve, engine_title), vard::RunReading::read);
    util::close_channel(engine_channel);
    util::close_channel(vard::output_channel);

    ASSERT_EQ(curve.size(), static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < curve.size(); ++k) {
        EXPECT_DOUBLE_EQ(curve.s[k], s[k]) << k;
        EXPECT_DOUBLE_EQ(curve.intensity[k], intensity[k]) << k;
        EXPECT_DOUBLE_EQ(curve.err[k], error[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadersAgree,
    ::testing::Values("Title line\n0.01 100 1\n0.02 90 1\n0.03 80 1\n0.04 70 1\n",
                      "Title\nsecond header 1 2\n\n0.01 100 1\n0.02 90 1\n\n0.03 80 1\n0.04 -5 1\n0.05 -7 1\n",
                      "Title\n0.01 100 1 7\n0.02 90 1 7\n0.03 80 1 7\n0.04 70 1 7\n"));

}  // namespace
