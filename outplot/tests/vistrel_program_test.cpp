// The vistrel program itself: its refusals. Showing a plot is tested under a virtual X
// server by the vistrel_display test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_support/program_run.hpp"

namespace {

using test_support::run_program;
using test_support::TempFolder;

// Removes DISPLAY from the environment of the programs started meanwhile.
class NoDisplay {
public:
    // Saves DISPLAY only if it was set, so the destructor restores a set value and leaves an unset
    // one unset.
    NoDisplay() {
        if (const char* display = std::getenv("DISPLAY")) saved_ = display;
        ::unsetenv("DISPLAY");
    }
    ~NoDisplay() {
        if (saved_) ::setenv("DISPLAY", saved_->c_str(), 1);
    }
    // Copying is refused so that the saved value is restored once, by its one owner.
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(VistrelProgram, WithoutADisplayItSaysSoAndFails) {
    TempFolder folder("vistrel_program");
    test_support::write_file(folder.file("c.dat"), " title\n 0 1\n 1 2\n");
    const NoDisplay no_display;
    // c.dat holds a title and two rows, so vistrel gets past its file checks and reaches the
    // display check, which ends it with status 1.
    const test_support::ProgramRun run = run_program(VISTREL_PROGRAM, folder.path(), {"vistrel", "c.dat", "/ERR"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vistrel: no display to show the plot on (DISPLAY is not set)\n");
}

TEST(VistrelProgram, RefusesMissingFilesAndFilesWithoutPoints) {
    TempFolder folder("vistrel_program");
    test_support::write_file(folder.file("empty.dat"), " title only\n");
    // With /ERR as the only word there is no file, so vistrel prints its usage and exits with 2.
    // rfind at position 0 checks only the start of the message.
    const test_support::ProgramRun none = run_program(VISTREL_PROGRAM, folder.path(), {"vistrel", "/ERR"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err.rfind("Usage: vistrel FILE...", 0), 0u) << none.err;
    const test_support::ProgramRun missing = run_program(VISTREL_PROGRAM, folder.path(), {"vistrel", "gone.dat"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vistrel: cannot read \"gone.dat\"\n");
    const test_support::ProgramRun empty = run_program(VISTREL_PROGRAM, folder.path(), {"vistrel", "empty.dat"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "vistrel: the files hold no points to plot\n");
}

}  // namespace
