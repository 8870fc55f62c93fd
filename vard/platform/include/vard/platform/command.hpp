#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Running other programs. A program is started directly with its argument vector, never
// through a command interpreter, so that no text in an argument can become a command.

namespace vard {

// What a started program reads as its standard input.
enum class ChildInput {
    inherited,         // this process's standard input
    null_device,       // /dev/null: the program sees an empty input at once
    terminal_or_null,  // this process's input when that is a terminal, else the controlling
                       // terminal, else /dev/null: a program that waits for the user never
                       // reads the answers piped into this process
};

// Starts arguments[0] (looked up in PATH when it holds no slash) with the given arguments and
// waits for it to end. Returns 0 when it ended with status 0; the system error number when it
// could not be started (the system's text for it is written on the console); its exit status
// when that is not 0, or 128 plus the signal number when a signal ended it.
int run_command(std::span<const std::string> arguments, ChildInput input = ChildInput::inherited);

// The words of a command line: runs of characters between blanks or tabs. A part in double
// quotes belongs to its word with its blanks, the quotes removed.
std::vector<std::string> command_words(std::string_view command);

// Runs a command line given as one text: its words (command_words) are started with
// run_command, without a command interpreter, and the result is run_command's. A command of
// more than 1024 significant characters is not started: a console message and -1.
// A blank command starts nothing and gives 0.
int S_SYSTEM(std::string_view command);

}  // namespace vard
