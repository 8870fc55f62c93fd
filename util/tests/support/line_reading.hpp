#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "util/channels.hpp"

// What the line-reader tests of every build share: data files on a channel, and one line read.

namespace util::testing_support {

// One line as the reader gives it back.
struct Line {
    std::string text;  // without its blank padding
    int length;
    int status;
};

// Opens a temporary file holding `content` on `channel`. The file is removed at once: the open
// channel keeps it readable.
inline void open_data(int channel, const std::string& content) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "line_input_" + test->name() + "_" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_EQ(open_channel(channel, path, OpenMode::read), 0);
    std::remove(path.c_str());
}

}  // namespace util::testing_support
