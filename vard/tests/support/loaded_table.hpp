#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console.hpp"
#include "files.hpp"
#include "keyword_table.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"

// Tests of the phases in this process: the keyword table loaded without a configuration file,
// the answers set as ready values (so that nothing is asked on the console), and the output
// file open on a file of the test's own.

namespace vard::testing_support {

class LoadedTableTest : public testing::Test {
public:
    static std::string read_file(const std::string& path) { return testing_support::read_file(path); }

protected:
    void SetUp() override {
        directory_ = make_directory("cwd");
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previous_directory_ = previous;
        ASSERT_EQ(chdir(directory_.c_str()), 0);
        unsetenv("VARD");
        unsetenv("TEVRA");
        reset_keyword_table();
        testing::internal::CaptureStdout();
        tabini(8, "UNIXGNU");
        testing::internal::GetCapturedStdout();
        output_path_ = directory_ + "test.out";
        ASSERT_EQ(util::open_channel(output_channel, output_path_, util::OpenMode::write), 0);
    }

    void TearDown() override {
        util::close_channel(output_channel);
        reset_keyword_table();
        ASSERT_EQ(chdir(previous_directory_.c_str()), 0);
    }

    // The keyword's value, used without asking.
    static void answer(std::string_view keyword, std::string_view value) {
        KeywordEntry& entry = table_entry(keyword);
        entry.set_value(value);
        entry.status = EntryStatus::ready;
    }

    // What the output file received so far.
    std::string output() const {
        util::flush_channel(output_channel);
        return read_file(output_path_);
    }

    std::string directory_;

private:
    std::string previous_directory_;
    std::string output_path_;
};

}  // namespace vard::testing_support
