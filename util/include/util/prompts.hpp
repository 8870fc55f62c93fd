#pragma once

#include <string>
#include <string_view>

// Questions on the console: the prompt is written on channel 6 without a line end, the
// answer read from channel 5, where "!" starts a comment.

namespace util {

// Lays out a prompt line in `line` (its size is the line's length): the prompt, a blank, a
// leader of dots, a blank and the default between "< " and " >", right-aligned in a field
// of at least `lendefb` characters, the whole at least `lenact` characters long when it
// fits the line. A prompt too long for the line is cut so that the default field and the
// blank before it still fit; an empty default gives no brackets.
// So "Smax", "0.25", lenact 30, lendefb 10 give "Smax .............. <   0.25 >".
void r02mplf(std::string_view prompt, std::string_view default_text, std::string& line, int lenact,
             int lendefb);

// Asks the question and reads the answer into `answer` (its size is the answer's length).
// A question too long for the prompt line is first printed in pieces of about 40
// characters broken at blanks; the rest and the default form the prompt line (r02mplf with
// 75 characters, lenact 57, lendefb 16) written as " <prompt line>: " without a line end.
// An empty or comment-only answer gives the default. When the input has ended the program
// ends with exit status 1 and no message.
void askans(std::string_view question, std::string_view default_text, std::string& answer);

// Asks for two numbers on one line, showing the current values as the default
// ("      0.1000,      0.5000"). The default itself (or an empty answer) keeps both; words
// are separated by blanks, commas or semicolons; an empty word keeps its value, so one word
// changes only x1 and ", 0.7" only x2. A word that is not a number prints
// " ASKDNUM2 -E- Invalud input, please enter again" and asks again; the values change only
// when every word given converts.
void askdnum2(std::string_view question, double& x1, double& x2);

}  // namespace util
