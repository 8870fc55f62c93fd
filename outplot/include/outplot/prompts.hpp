#pragma once

#include <string>
#include <string_view>

#include "util/system_information.hpp"

// outplot's console dialogue: prompt lines, the file-name prompt with completion from a
// default, the integer prompt and labelled value lines; and outplot's form of the
// system-information record, which these routines read.
//
// Texts are fixed-length and blank-padded: an in/out text is a std::string whose size is
// its declared length (never changed); an input text is a string_view whose significant
// part counts. Answers are read from the record's input channel, prompts and lines are
// written on its output channel (util/channels.hpp).

namespace outplot {

// The fields outplot's record holds beyond util's record. The common fields (channels,
// screen size, name-length limits, the names of operating system, file system and
// processor, the title) stay in util::system_information(), the one record util's own
// routines read.
struct SystemSeparators {
    std::string directory = std::string(4, ' ');        // "/" for UNIX, "[]<>" for VMS
    std::string device = std::string(4, ' ');           // ":"
    std::string extension = std::string(4, ' ');        // "." (";" for VMS)
    std::string path_characters = std::string(2, ' ');  // "//" for UNIX
};

// The separator fields of the process-wide record.
SystemSeparators& system_separators();

// Fills util::system_information() and system_separators() for the operating system named
// ("UNIX", "MS_DOS", "OS_2", "WIN_NT", "WIN_9X", "VMS"; any other name gets the defaults of
// the FAT32 row, its extension separator left as it was). The two further values are 33
// and 34, the fifth value 60, the processor "x86_64", the title ". TEVRA TOOLS".
// outplot runs on Linux and fills the record for "UNIX": file system "UNIX", screen 128 by
// 50, name limits 255 and 255, "/" separators.
void fill_outplot_system_information(std::string_view operating_system = "UNIX");

// True when the line reader's status tells that no answer will come any more: the end of the
// input (1) or a failed read (negative). A line of comment only (2) and a last answer
// without a line end (3) are answers like any other.
inline bool answers_ended(int read_status) { return read_status == 1 || read_status < 0; }

// Writes the prompt (its first characters, a blank and dots up to the requested width) as
// " prompt ....: " without a line end, so that the answer starts after column `width`.
// A prompt ending in ":" loses that colon. A screen width below 4 in the record gives two
// messages and the width 60.
void I05ASK(std::string_view prompt, int width);

// Builds "prompt ..... < default >" fitted to width - 3 in an 80-character text
// (util::r02mplf) and writes it with I05ASK and the width.
void I05ASKD(std::string_view prompt, std::string_view default_text, int width);

// Asks for a file name; on entry `file_name` holds the default (such as "*.out"), on return
// the answer completed from the default (name, extension) and composed for the record's
// file system, blank-padded. An empty answer or "." keeps the default. Answers that do not
// parse or compose are asked again after the parser's messages. `comment_marks` cut the
// answer. status: 0; 2 blank default (file_name blanked); 3 no file system in the record
// ("FAT32" used); a nonzero status of parsing the default (negative: file_name blanked,
// nothing asked); -1 the composed name was cut to file_name's size; -7 the input ended
// before an answer was given (file_name keeps the default).
void I05EFND(std::string_view prompt, std::string& file_name, std::string_view comment_marks,
             int width, int& status);

// Asks for an integer with `value` as the default; an empty answer keeps it, the first word
// of the answer (separators " ,;") is converted by R02C2I1, a word that does not convert is
// asked again and shown as the next default. The end of the input leaves `value` unchanged.
void I05ASKI(std::string_view prompt, int& value, std::string_view comment_marks, int width);

// Writes one line "label ------ : value" with the value starting in `value_column`, filled
// with `fill`. Channels not positive, 5 and 6 mean the record's output channel. status:
// the write status (0 written).
void I05SHOWI(int channel, std::string_view label, int value, int value_column, char fill,
              int& status);

// Lays out label, value and unit in `line` (blanked first; its size is the line length L,
// 1024 in outplot). A negative `value_column` right-justifies the label before it. `length`
// is the column of the last character placed (0 for an empty line).
void I05LAYL(std::string_view label, std::string_view value, std::string_view unit,
             int value_column, int unit_column, char fill, std::string& line, int& length);

// Writes a blank and the line's significant part (at most 127 characters) as one record;
// an empty line writes nothing. Channel convention as I05SHOWI. status: 0 or the write
// status.
void I05WRL(int channel, std::string_view line, int& status);

}  // namespace outplot
