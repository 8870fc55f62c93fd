/*
 * Checks the terminal choices: system_plotting maps an operating-system name to a screen terminal,
 * a close-window flag and the gnuplot program, while screen_terminal and printer_terminal cut or
 * pad a name to ten or twenty characters. Keyword names give the default, and names with
 * characters gnuplot could read as commands are replaced and flagged.
 */
#include "terminals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace graphics {
namespace {

TEST(SystemPlotting, OperatingSystemChoosesTerminalLabelAndProgram) {
    const struct {
        std::string system;
        std::string screen_terminal;
        bool close_window_label;
        std::string program;
    } cases[] = {
        {"UNIX            ", "x11", false, "gnuplot"},
        {"UNIXWARE", "x11", false, "gnuplot"},
        {"WIN_NT          ", "windows", true, "wgnuplot"},
        {"VMS             ", "windows", true, "gnuplot"},
        {"", "windows", true, "gnuplot"},
    };
    for (const auto& c : cases) {
        const SystemPlotting plotting = system_plotting(c.system);
        EXPECT_EQ(plotting.screen_terminal, c.screen_terminal) << c.system;
        EXPECT_EQ(plotting.close_window_label, c.close_window_label) << c.system;
        EXPECT_EQ(plotting.gnuplot_program, c.program) << c.system;
    }
}

TEST(ScreenTerminal, FirstTenCharactersOrTheSystemTerminal) {
    const struct {
        std::string name;
        std::string system_default;
        std::string terminal;
    } cases[] = {
        {"", "x11", "x11       "},
        {"          ", "x11", "x11       "},
        {"HALF", "windows", "windows   "},
        {"FULL      ", "x11", "x11       "},
        {"QUART", "x11", "x11       "},
        {"THRQUART", "x11", "x11       "},
        {"half", "x11", "half      "},
        {"png", "windows", "png       "},
        {"pngcairo size 800,600", "x11", "pngcairo s"},
        {"HALF      png", "x11", "x11       "},
        {"wxt 1", "x11", "wxt 1     "},
    };
    for (const auto& c : cases) {
        const Terminal terminal = screen_terminal(c.name, c.system_default);
        EXPECT_EQ(terminal.name, c.terminal) << c.name;
        EXPECT_FALSE(terminal.unsafe_name_replaced) << c.name;
    }
}

TEST(PrinterTerminal, FirstTwentyCharactersOrPostscript) {
    const std::string postscript = "postscript          ";
    const struct {
        std::string name;
        std::string terminal;
    } cases[] = {
        {"", postscript},
        {"UPLEFT", postscript},
        {"UPRIGHT", postscript},
        {"DNLEFT", postscript},
        {"DNRIGHT", postscript},
        {"CENTER", postscript},
        {"UPCENTER", postscript},
        {"DNCENTER            ", postscript},
        {"pdfcairo", "pdfcairo            "},
        {"postscript eps color enhanced", "postscript eps color"},
        {"png size 640,480", "png size 640,480    "},
    };
    for (const auto& c : cases) {
        const Terminal terminal = printer_terminal(c.name);
        EXPECT_EQ(terminal.name, c.terminal) << c.name;
        EXPECT_FALSE(terminal.unsafe_name_replaced) << c.name;
    }
}

TEST(TerminalNames, NamesThatGnuplotCouldReadAsCommandsAreReplaced) {
    // Each name holds one of ; ` " @ tab ! $ or ', and both functions fall back, the screen to the
    // given default and the printer to postscript.
    for (const std::string name : {"png;system", "x`ls`", "png \"a\"", "png @m", "png\tx", "svg!ls", "a$b", "x11 'f'"}) {
        const Terminal screen = screen_terminal(name, "x11");
        EXPECT_EQ(screen.name, "x11       ") << name;
        EXPECT_TRUE(screen.unsafe_name_replaced) << name;
        const Terminal printer = printer_terminal(name);
        EXPECT_EQ(printer.name, "postscript          ") << name;
        EXPECT_TRUE(printer.unsafe_name_replaced) << name;
    }
}

TEST(TerminalNames, OnlyTheUsedCharactersAreChecked) {
    // The semicolon lies beyond the ten characters of the screen terminal.
    const Terminal screen = screen_terminal("pngcairo  ;system", "x11");
    EXPECT_EQ(screen.name, "pngcairo  ");
    EXPECT_FALSE(screen.unsafe_name_replaced);
}

}  // namespace
}  // namespace graphics
