#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data_input.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"

// The batch form of the engine reads its data with the same reader and says nothing on the
// console, not even when a data file is cut at the capacity.

namespace vard {
namespace {

TEST(BatchRunReaderTest, CutAtTheCapacitySilently) {
    const std::string base = testing::TempDir() + "vard_batch_reader_" + std::to_string(getpid());
    {
        std::ofstream data(base + ".dat");
        data << "title\n";
        for (std::size_t k = 1; k <= curve_capacity + 10; ++k) data << k << ' ' << 1.0 << '\n';
    }
    ASSERT_EQ(util::open_channel(data_channel, base + ".dat", util::OpenMode::read), 0);
    ASSERT_EQ(util::open_channel(output_channel, base + ".out", util::OpenMode::write), 0);
    Curve curve;
    std::string title;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_run(data_channel, 1, 0, curve, title), RunReading::read);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(curve.size(), curve_capacity);
    util::close_channel(data_channel);
    util::close_channel(output_channel);
    std::remove((base + ".dat").c_str());
    std::remove((base + ".out").c_str());
}

}  // namespace
}  // namespace vard
