#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "document_format.hpp"
#include "document_model.hpp"
#include "point_line.hpp"

// sorbex_document_read: the choice of the format and the reading of both formats.

namespace {

enum class Format { chosen_by_file, plain, document, unknown };

Format format_named(const char* format) {
    const std::string_view name = format == nullptr ? "" : format;
    if (name.empty()) return Format::chosen_by_file;
    if (name == "plain") return Format::plain;
    if (name == "sorbex") return Format::document;
    return Format::unknown;
}

// The lines of a text file; a NUL byte or an input error ends the reading with its status.
// The NUL is caught as soon as it is read, so that a binary file, or a device such as
// /dev/zero, is not taken into memory as one endless line first.
class Lines {
public:
    explicit Lines(std::istream& input) : input_(input) {}

    bool next(std::string& line) {
        line.clear();
        if (status_ != 0) return false;
        bool any = false;
        for (char c = 0; input_.get(c);) {
            any = true;
            if (c == '\n') return true;
            if (c == '\0') {
                status_ = sorbex_not_text;
                return false;
            }
            line.push_back(c);
        }
        return any;  // the last line, which has no line end
    }
    int status() const { return status_ != 0 ? status_ : (input_.bad() ? sorbex_read_failed : 0); }

private:
    std::istream& input_;
    int status_ = 0;
};

std::string_view without_trailing(std::string_view line, std::string_view characters) {
    return line.substr(0, line.find_last_not_of(characters) + 1);
}

// The lines after the first: every line that holds a point goes into one measured curve, which
// the document keeps only when it has points.
int read_plain(Lines& lines, std::string_view first_line, sorbex_document& document) {
    sorbex_curve& curve =
        sorbex::append_curve(document, std::string(without_trailing(first_line, " \t\r")), sorbex_measured_curve);
    std::string line;
    while (lines.next(line)) {
        if (const auto point = sorbex::point_of_line(line)) {
            sorbex::append_point(curve, {point->x, 0.0, point->y, point->y_err, nullptr});
        }
    }
    if (curve.points.empty()) document.curves.pop_back();
    return lines.status();
}

// The lines after the document format's first line.
int read_document(Lines& lines, sorbex_document& document) {
    std::string line;
    while (lines.next(line)) {
        if (!sorbex::take_document_line(without_trailing(line, "\r"), document)) return sorbex_bad_document;
    }
    return lines.status();
}

int read_lines(std::istream& input, Format format, sorbex_document& document) {
    Lines lines(input);
    std::string first_line;
    if (!lines.next(first_line)) {
        // An empty file: no document, and a plain file without points.
        if (lines.status() != 0) return lines.status();
        return format == Format::document ? sorbex_bad_document : 0;
    }
    const bool document_format = without_trailing(first_line, " \t\r") == sorbex::document_first_line;
    if (format == Format::document && !document_format) return sorbex_bad_document;
    if (format != Format::plain && document_format) return read_document(lines, document);
    return read_plain(lines, first_line, document);
}

}  // namespace

int sorbex_document_read(sorbex_document* document, const char* file_name, const char* format) {
    if (document == nullptr || file_name == nullptr) return sorbex_cannot_open;
    const Format chosen = format_named(format);
    if (chosen == Format::unknown) return sorbex_unknown_format;
    sorbex_document read;
    int status = 0;
    if (std::string_view(file_name) == "-") {
        std::cin.clear();  // standard input read to its end before keeps its end mark
        status = read_lines(std::cin, chosen, read);
    } else {
        std::ifstream file(file_name, std::ios::binary);
        if (!file) return sorbex_cannot_open;
        status = read_lines(file, chosen, read);
    }
    if (status != 0) return status;
    read.file_name = file_name;
    // The deques hand their storage over whole: the links between their elements stay valid.
    *document = std::move(read);
    return 0;
}
