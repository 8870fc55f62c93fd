#include "util/messages.hpp"

#include <algorithm>

#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/int_to_text.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace util {

namespace {

constexpr std::string_view line_break_mark = "/&@";

// Writes a blank and at most `line_length - 1` characters of the text's significant part as
// one console record; a blank text gives an empty record.
int write_message_line(std::string_view text, std::size_t line_length) {
    std::string line(1, ' ');
    line.append(text);
    line = fixed_text(line, line_length);
    const std::string_view significant(line.data(), static_cast<std::size_t>(r02len(line)));
    return write_record(console_output, "( A )", {significant});
}

// outplot's form: every "/&@" mark starts a new line; an empty piece is an empty line, and
// nothing is printed after a mark that ends the text.
int write_marked_lines(std::string_view text) {
    const std::string_view significant = significant_part(text);
    std::size_t position = 0;
    for (;;) {
        const std::size_t mark = significant.find(line_break_mark, position);
        const std::string_view piece = significant.substr(position, mark == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : mark - position);
        std::string line;
        if (!piece.empty()) line.append(1, ' ').append(piece);
        if (const int status = write_record(console_output, "( A )", {std::string_view(line)})) {
            return status;
        }
        if (mark == std::string_view::npos) return 0;
        position = mark + line_break_mark.size();
        if (position >= significant.size()) return 0;
    }
}

}  // namespace

void i05mes(std::string_view text) {
    const int status = build_variant().split_message_marks ? write_marked_lines(text)
                                                           : write_message_line(text, 256);
    if (status != 0) z01err1("I05MES", status);
}

void i05mes2(std::string_view text) { write_message_line(text, 80); }

std::string message_head(std::string_view name, char severity) {
    const std::size_t dashes = name.size() < 8 ? 8 - name.size() : 0;
    return std::string(name) + " " + std::string(dashes, '-') + "-" + severity + "- ";
}

void z01err1(std::string_view name, int code) {
    std::string number(11, ' ');
    int used = 0;
    int ierr = 0;
    r02i2c1(code, number, used, ierr);
    const std::string_view routine = significant_part(name);
    const std::string line = message_head(routine, 'E') + "Error code: {" +
                             number.substr(0, static_cast<std::size_t>(used)) + "}.";
    i05mes2(fixed_text(line, 80));
}

}  // namespace util
