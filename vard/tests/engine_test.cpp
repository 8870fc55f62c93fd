/*
 * Checks the engine's start-up helpers and prepare_next_job. Three functions turn names into
 * settings: graphics_system_name maps an operating system to a graphics system, gralim and
 * screen_terminal_name map that system to a viewport and a 20-column terminal name, and
 * printer_terminal_name maps a PRINTER answer to a terminal name. start_up is checked for its
 * banner and Unix defaults. NextJobTest uses a loaded keyword table to check which entries a
 * NEXTJOB answer of S or Y leaves ready and which it sets to offer their defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine.hpp"
#include "support/loaded_table.hpp"

// The engine's start-up, its plot settings and what a NEXTJOB answer changes for the next job.

namespace vard {
namespace {

// Pads with blanks up to length. The callers here pass text no longer than length.
std::string padded(const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); }

// Only names beginning with UNIX give "UNIXGNU". Everything else, LINUX and an empty name
// included, gives the 7-column "IBMMSC " with its trailing blank.
TEST(EngineStartUpTest, ChoosesTheGraphicsSystemFromTheOperatingSystem) {
    const struct {
        std::string operating_system;
        std::string system;
    } cases[] = {
        {"UNIX            ", "UNIXGNU"}, {"UNIXWARE", "UNIXGNU"}, {"WIN_NT          ", "IBMMSC "},
        {"WIN_9x", "IBMMSC "},          {"MS_DOS", "IBMMSC "},   {"OS/2", "IBMMSC "},
        {"LINUX", "IBMMSC "},           {"", "IBMMSC "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operating_system);
        EXPECT_EQ(graphics_system_name(c.operating_system), c.system);
    }
}

TEST(EngineStartUpTest, PlotSettingsOfEachGraphicsSystem) {
    const Viewport windows = gralim("IBMMSC ");
    EXPECT_EQ((std::vector<double>{windows.x1, windows.y1, windows.x2, windows.y2}),
              (std::vector<double>{0.1, 0.1, 0.8, 0.8}));
    const Viewport unix = gralim("UNIXGNU");
    EXPECT_EQ((std::vector<double>{unix.x1, unix.y1, unix.x2, unix.y2}), (std::vector<double>{0.0, 0.0, 0.9, 0.9}));

    EXPECT_EQ(screen_terminal_name("UNIXGNU"), padded("x11", 20));
    EXPECT_EQ(screen_terminal_name("IBMMSC "), padded("windows", 20));
    EXPECT_EQ(screen_terminal_name("OTHER  "), std::string(20, ' '));
}

// The answer is given in 255 columns. Case is ignored, and up to four leading blanks are accepted
// while five are not. Any name not on the list, including "cgmcgmcgm", falls back to postscript.
TEST(EngineStartUpTest, PrinterTerminalFromThePrinterAnswer) {
    const struct {
        std::string printer;
        std::string terminal;
    } cases[] = {
        {"postscr", "postscript"}, {"GIF", "gif"},          {"  latex  ", "latex"},  {"Corel", "corel"},
        {"cgm", "cgm"},            {"png", "postscript"},   {"cgmcgmcgm", "postscript"}, {"", "postscript"},
        {"    gif", "gif"},        {"     gif", "postscript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        EXPECT_EQ(printer_terminal_name(padded(c.printer, 255)), padded(c.terminal, 20));
    }
}

TEST(EngineStartUpTest, WritesTheBannerAndTakesTheUnixSettings) {
    testing::internal::CaptureStdout();
    const EngineSession session = start_up();
    const std::string dashes = std::string(16, ' ') + "- - - - - - - - - - - - - - - - - - - - - - - - - \n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              dashes + "           V A R D  ---  Version 4.6                   \n" + dashes);
    EXPECT_EQ(session.graphics_system, "UNIXGNU");
    EXPECT_EQ(session.viewport.x2, 0.9);
    EXPECT_FALSE(session.keyword_table_loaded);
    EXPECT_TRUE(session.output_name.empty());
}

class NextJobTest : public testing_support::LoadedTableTest {};

// Drops trailing blanks. An all-blank text gives an empty string.
std::string significant(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// S keeps the previous job's conditions. INPUT1 offers its default instead of the file's value.
// LKERN becomes Y with the job's kernel file. NSKIP1, NSKIP2 and ISCALE become ready with their
// defaults, so NSKIP2's answer of 4 gives way to 0.
TEST_F(NextJobTest, SameConditionsKeepTheKernelSkipsAndScale) {
    answer("INPUT1", "from_file.dat");
    table_entry("INPUT1").set_default("last.dat");
    table_entry("NSKIP1").set_default("7");
    answer("NSKIP2", "4");
    JobState job;
    job.kernel_file = "my.kern";
    prepare_next_job(job, 'S');

    const struct {
        std::string keyword;
        EntryStatus status;
        std::string value;
    } expected[] = {
        {"INPUT1", EntryStatus::default_offered, "last.dat"},
        {"LKERN", EntryStatus::ready, "Y"},
        {"KERNEL", EntryStatus::ready, "my.kern"},
        {"NSKIP1", EntryStatus::ready, "7"},
        // A value from the configuration file gives way to the default.
        {"NSKIP2", EntryStatus::ready, "0"},
        {"ISCALE", EntryStatus::ready, "1"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.keyword);
        const KeywordEntry& entry = table_entry(e.keyword);
        EXPECT_EQ(entry.status, e.status);
        // Values may carry leading and trailing blanks, so both are cut before the comparison.
        EXPECT_EQ(significant(entry.value).substr(significant(entry.value).find_first_not_of(' ')), e.value);
    }
}

// Y asks again for each of the six entries by offering its default. Entries outside these six,
// such as JOBTYP, keep the status they had.
TEST_F(NextJobTest, NewConditionsAskForTheKernelSkipsAndScale) {
    answer("NSKIP1", "3");
    answer("JOBTYP", "1");
    prepare_next_job(JobState{}, 'Y');
    for (const std::string keyword : {"INPUT1", "LKERN", "KERNEL", "NSKIP1", "NSKIP2", "ISCALE"}) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(table_entry(keyword).status, EntryStatus::default_offered);
    }
    // Other answers from the configuration file stay in force.
    EXPECT_EQ(table_entry("JOBTYP").status, EntryStatus::ready);
}

}  // namespace
}  // namespace vard
