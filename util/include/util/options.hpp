#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Command-line options of the front ends. main hands its command line over with
// set_command_line; the program describes its options and positional arguments in two
// tables and calls getoptions until it returns -1. Each call consumes one item (or an
// option and its value) and returns the code the table gives it, with the value in
// optarg(). Every error ends the program through die with exit status 1.
//
// An option is written "-letter", "-name" or "--name", its value as the next item or after
// "=" ("--rg=2.5", "-r 2.5"). "-" alone, an item not beginning with "-" and every item
// after "--" are positional. The modular engine's build also takes "/letter" and "/name";
// there a word beginning with "/" that names no option (an absolute path such as
// "/data/x.dat") is positional, and the value of an option may begin with "/".

namespace util {

// One option of a program.
struct optdef {
    std::string long_name;      // without dashes; trailing blanks are ignored
    char short_name;            // blank for none
    std::int32_t has_argument;  // 0 no value, 1 a value required, 2 a value only after "="
    std::int32_t code;          // what getoptions returns for it
};

// One positional argument; positional items fill the table's entries in order.
struct argdef {
    std::string name;       // named in capitals when a required argument is missing
    std::int32_t required;  // 1 required, anything else optional
    std::int32_t code;      // what getoptions returns for it
};

// Length of optarg and of a command-line item (a longer item is cut).
inline constexpr std::size_t optarg_length = 255;

// Why an item of main's command line would not reach the program as it was given, or nothing:
// the parser keeps optarg_length characters of an item, and the blank-padded texts it fills
// drop trailing blanks and control characters, so a longer item, or one that ends in such a
// character, would name another file than the one given. The text is the "error: ..." line
// for die; `program` names the program in it.
std::optional<std::string> command_line_item_refusal(std::string_view item, std::string_view program);
// Checks every item of main's command line before it is set, ending the program through die
// with the refusal of the first item refused.
void check_command_line_items(int argc, const char* const* argv, std::string_view program);

// Replaces the command line (the items after the program name) and starts parsing anew.
void set_command_line(std::vector<std::string> items);
// The same from main's arguments; argv[0], the program name, is skipped.
void set_command_line(int argc, const char* const* argv);
// Starts parsing the current command line again from its first item.
void reset_options();

// The code of the option or positional argument just consumed; -1 when the command line is
// used up.
std::int32_t getoptions(std::span<const optdef> options, std::span<const argdef> arguments);

// The value of the item just returned, blank-padded to optarg_length: the option's value
// (blank for an option without one) or the positional argument itself.
const std::string& optarg();
// Number of the next item to look at, counting from 1.
std::int32_t optind();
// Number of positional arguments returned so far.
std::int32_t argind();
// 1 once "--" has been met, else 0.
std::int32_t argsonly();

// The text with the letters a..z turned into A..Z.
std::string toupper(std::string_view text);

// Writes the message up to its last non-blank character as a list-directed record on
// standard error (so after one blank) and ends the program with exit status 1.
[[noreturn]] void die(std::string_view message);

// The smallest channel number from 11 upwards that is not open.
std::int32_t getunit();

}  // namespace util
