#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/program_run.hpp"

// quarn called from GNU Octave, a real MEX host: octave-cli finds the built plug-in on its path,
// loads it and resolves its interface calls against its own.

namespace {

using test_support::ProgramRun;

const std::string syntax_message = "Syntax: <filepos>=quarn(<filename>,<search string>)";

// An Octave string literal holding the text.
std::string octave_string(const std::string& text) {
    std::string literal = "'";
    for (const char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class QuarnInOctaveTest : public testing::Test {
protected:
    test_support::TempFolder folder_{"quarn_octave"};

    void SetUp() override {
        ASSERT_STRNE(QUARN_OCTAVE_CLI, "") << "octave-cli was not found when the build was configured: "
                                              "install the Debian package octave and configure again";
        // A sanitized plug-in needs the sanitizer's run-time first in the process, and Octave is not
        // built with it: it is preloaded. Octave's own memory still held at exit is no leak of ours.
        if (const std::string runtime = QUARN_SANITIZER_RUNTIME; !runtime.empty()) {
            const char* options = std::getenv("ASAN_OPTIONS");
            setenv("LD_PRELOAD", runtime.c_str(), 1);
            setenv("ASAN_OPTIONS", (std::string(options == nullptr ? "" : options) + ":detect_leaks=0").c_str(), 1);
        }
    }

    // Runs the statements in a fresh octave-cli, in the test's folder with the plug-in's folder on
    // Octave's path; no shell, standard input from /dev/null. A call that blocks ends the run
    // after five minutes (status 124) instead of hanging the test.
    ProgramRun octave(const std::string& statements) const {
        return test_support::run_program(
            QUARN_TIMEOUT, folder_.path(),
            {"timeout", "--kill-after=10", "300", QUARN_OCTAVE_CLI, "--no-gui", "--norc", "--quiet", "--eval",
             "addpath(" + octave_string(QUARN_PLUGIN_DIR) + "); " + statements});
    }
};

TEST_F(QuarnInOctaveTest, GivesThePositionOfTheFirstLineHoldingTheText) {
    std::string content = "header line\n";
    while (content.size() < 1234) content += std::string(std::min<std::size_t>(99, 1234 - content.size() - 1), 'x') + "\n";
    ASSERT_EQ(content.size(), 1234u);
    content += "Rg = 31.0, marker here\n";
    const double long_line_start = static_cast<double>(content.size());
    std::string long_line(300, '.');
    long_line.replace(9, 5, "ALPHA");    // characters 10 to 14
    long_line.replace(249, 5, "OMEGA");  // characters 250 to 254
    long_line.replace(196, 5, "SPLIT");  // characters 197 to 201: across the first two pieces
    content += long_line + "\nlast line without end";
    test_support::write_file(folder_.file("t.txt"), content);
    test_support::write_file(folder_.file("empty.txt"), "");
    // The host cuts a search text to 199 characters: the cut text is found in the second line.
    const std::string a199(199, 'a');
    test_support::write_file(folder_.file("cut.txt"), "b" + a199 + "\n" + a199 + "\n");

    const struct {
        std::string file;
        std::string text;
        double position;
    } cases[] = {
        {"t.txt", "header", 0},
        {"t.txt", "marker", 1234},
        {"t.txt", "ALPHA", long_line_start},
        {"t.txt", "OMEGA", long_line_start + 199},
        {"t.txt", "SPLIT", -1},
        {"t.txt", "without end", long_line_start + 301},
        {"t.txt", "absent", -1},
        {"t.txt", "", 0},
        {"empty.txt", "", -1},
        {"cut.txt", a199 + "zzz", 201},
    };
    std::string statements;
    std::string expected;
    for (const auto& c : cases) {
        statements += "printf('%.17g\\n', quarn(" + octave_string(c.file) + ", " + octave_string(c.text) + "));\n";
        std::ostringstream line;
        line << c.position << "\n";
        expected += line.str();
    }
    // The result is a real double scalar, and comes even when no output is asked for.
    statements += "p = quarn('t.txt', 'marker'); printf('%s %dx%d\\n', class(p), size(p));\n";
    statements += "quarn('t.txt', 'marker')\n";
    expected += "double 1x1\nans = 1234\n";

    const ProgramRun run = octave(statements);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << run.err;
}

TEST_F(QuarnInOctaveTest, ErrorsGoToTheInterpreterWhichGoesOn) {
    test_support::write_file(folder_.file("t.txt"), "one\ntwo\n");
    // A name of 199 characters, which a longer name cut to 199 would read instead.
    const std::string name199(199, 'n');
    test_support::write_file(folder_.file(name199), "one\ntwo\n");
    ASSERT_EQ(::mkfifo(folder_.file("fifo").c_str(), 0600), 0);
    const struct {
        std::string call;
        std::string message;
    } cases[] = {
        {"quarn('missing.txt', 'two')", "Data file not found."},
        // An input that is no character array is a call of the wrong form.
        {"quarn(1, 'two')", syntax_message},
        {"quarn('t.txt', 5)", syntax_message},
        {"quarn(\"t.txt\", {'two'})", syntax_message},
        {"quarn({'t.txt'}, 'two')", syntax_message},
        {"quarn(int8('t.txt'), 'two')", syntax_message},
        // Only a readable regular file is a data file; a FIFO without a writer must not block.
        {"quarn('fifo', 'two')", "Data file not found."},
        {"quarn('.', 'two')", "Data file not found."},
        {"quarn('/dev/null', 'two')", "Data file not found."},
        {"quarn('/proc/self/mem', 'two')", "Data file not found."},  // its read fails at once
        {"quarn('" + name199 + "x', 'two')", "File name longer than 199 characters."},
        {"quarn(['t.txt' char(0) 'x'], 'two')", "File name holds a NUL character."},
        {"quarn('t.txt')", syntax_message},
        {"quarn()", syntax_message},
        {"quarn('t.txt', 'two', 'three')", syntax_message},
    };
    // Each failed call is caught in the session, and the next call still works.
    std::string statements;
    for (const auto& c : cases) {
        statements += "try, " + c.call + "; disp('no error'); catch err, disp(err.message); end\n";
        statements += "printf('%.17g\\n', quarn('t.txt', 'two'));\n";
    }
    const ProgramRun run = octave(statements);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 2 * std::size(cases)) << run.out << run.err;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_TRUE(lines[2 * k].ends_with(cases[k].message)) << cases[k].call << " gave: " << lines[2 * k];
        EXPECT_EQ(lines[2 * k + 1], "4") << "after " << cases[k].call;
    }
}

TEST_F(QuarnInOctaveTest, AnUncaughtErrorIsOctavesOwnErrorNotACrash) {
    const ProgramRun run = octave("quarn('missing.txt', 'x')");
    EXPECT_EQ(run.status, 1) << run.err;  // an error ends --eval with status 1; a crash gives a signal
    EXPECT_NE(run.err.find("error: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Data file not found."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
