#pragma once

#include <string>
#include <string_view>

// Platform services of outplot: looking for a file along a path list, the current directory,
// environment variables, stopwatch timers and waits, and the plotter lookup built on them.
//
// Texts are fixed-length and blank-padded: an output text is a std::string whose size is its
// declared length (never changed); an input text is a string_view whose significant part
// counts. Messages go through util::i05mes.

namespace outplot {

// The plotter as the commands name it (the shell finds it along PATH).
inline constexpr std::string_view plotter_name = "vistrel";
// Where the plotter can be had, the last line of the notice of look_for_plotter.
inline constexpr std::string_view plotter_download_address = "the TEVRA TOOLS download page";

// Full name of an existing file or directory (POSIX names). A name beginning with "/" is
// tested under its own name only. Otherwise the current directory is tried (directory + "/" +
// name), then each entry of `path_list` in order: entries are separated by ":", lose one
// pair of enclosing quotes, and give entry + "/" + name; an empty entry and "." stand for the
// current directory. An absolute name or current-directory candidate longer than the
// record's name-length limit (255) is reported and not tried; a candidate that does not fit
// `result` is not tried. `result` receives the full name, `result_length` its
// length. status: 0 found; -1 not found (result blank, length 0); -2 empty name; -3 `result`
// shorter than `name` (its declared length). Fills the system-information record
// (fill_outplot_system_information) at every call.
void S_FPATH(std::string_view name, std::string_view path_list, std::string& result,
             int& result_length, int& status);

// S_FPATH along the value of the environment variable PATH.
void S_FPATHENV(std::string_view name, std::string& result, int& result_length, int& status);

// The value of the environment variable (its name cut to 256 characters, left-justified,
// ending at its first blank), blank-padded or cut to the size of `text`; blank when the
// variable is not defined or empty.
void S_GETENV(std::string& text, std::string_view variable);

// The current directory, blank-padded into `text`; returns its length. status: 0; -1 the
// directory cannot be had (returns 0); -2 it was longer than `text` and was cut (returns the
// size of `text`, after a message).
int S_GETCWD(std::string& text, int& status);

// Local date and time; count_rate is the clock's count rate per second (1000).
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int count_rate = 0;
};

void S_DATETIME(DateTime& record);

// Julian day number of the date (Julian calendar before 5 October 1582, Gregorian from
// 15 October 1582); -1 for year 0. A negative year counts 1 BC as year 0.
int S_JULDAY(int day, int month, int year);

// Stopwatch timers 1 to 100. A negative id (re)starts timer |id| and returns 0.0; id 0 is
// taken as -1; a positive id returns the seconds elapsed since that timer's start (across
// midnight and date changes). An id beyond 100 in magnitude is refused: a message and -1.0.
double S_TIMER(int id);

// S_TIMER with the clock reading given instead of read from the system.
double S_TIMER_AT(int id, const DateTime& now);

// Returns when more than `seconds` have passed, measured with timer 99 (sleeping a
// millisecond between readings).
void S_WAIT(double seconds);

// Looks for the plotter in the current directory, then along PATH, and writes the four-line
// notice when it is found in neither. Returns true when it was found. The commands use
// plotter_name whatever the result.
bool look_for_plotter();

}  // namespace outplot
