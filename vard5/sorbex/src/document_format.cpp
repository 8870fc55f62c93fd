/*
 * Writes a document as text and reads it back one line at a time. document_text emits the first
 * line, then one line per property, then for each curve a curve line followed by one line of four
 * numbers per point. take_document_line sends each later line by its head to take_property,
 * take_curve or take_point, which append into the document through the model's append functions.
 * Points always go into the last curve appended, so a curve line has to come before its points.
 * Quoting and number printing are chosen so that the reading helpers take back what the writer
 * produced.
 */
#include "document_format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "number_word.hpp"
#include "point_line.hpp"

namespace sorbex {

namespace {

// Each head ends in one blank, so exactly one blank must sit between the keyword and the first
// field: with two blanks the head matches, but take_quoted then meets a blank instead of a quote
// and fails.
constexpr std::string_view property_head = "# property ";
constexpr std::string_view curve_head = "# curve ";

// Shortest text that reads back as the same value (std::to_chars without a format).
template <typename Number>
void append_number(std::string& text, Number value) {
    // 32 characters hold the shortest form of any double or int. to_chars writes no terminator, so
    // only the characters up to result.ptr are appended.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.append(buffer.data(), result.ptr);
}

// Only the quote, the backslash, LF and CR are escaped, so the quoted text stays on one line; tabs
// and other bytes go through as they are. Example: the value a"b is written as "a\"b".
void append_quoted(std::string& text, std::string_view value) {
    text.push_back('"');
    for (const char c : value) {
        switch (c) {
            case '"': text.append("\\\""); break;
            case '\\': text.append("\\\\"); break;
            case '\n': text.append("\\n"); break;
            case '\r': text.append("\\r"); break;
            default: text.push_back(c);
        }
    }
    text.push_back('"');
}

// Takes a quoted text off the front of `rest`.
std::optional<std::string> take_quoted(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"') {
            rest.remove_prefix(i + 1);
            return value;
        }
        if (rest[i] != '\\') {
            value.push_back(rest[i]);
            continue;
        }
        // A backslash that is the last character leaves nothing to escape.
        if (++i == rest.size()) return std::nullopt;
        switch (rest[i]) {
            case '"':
            case '\\': value.push_back(rest[i]); break;
            case 'n': value.push_back('\n'); break;
            case 'r': value.push_back('\r'); break;
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// Takes one blank off the front of `rest`.
bool take_blank(std::string_view& rest) {
    if (rest.empty() || rest.front() != ' ') return false;
    rest.remove_prefix(1);
    return true;
}

// from_chars takes an optional '-' but no '+' and no leading blank. A number too large for int
// gives an error, not a clipped value.
std::optional<int> take_integer(std::string_view& rest) {
    int value = 0;
    const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || stop == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()));
    return value;
}

// # property "NAME" "VALUE"
bool take_property(std::string_view rest, sorbex_document& document) {
    // The line must be exactly two quoted fields separated by one blank, with nothing after them.
    // Example: "a b" "1" gives the name a b and the value 1.
    std::optional<std::string> name = take_quoted(rest);
    if (!name || !take_blank(rest)) return false;
    std::optional<std::string> value = take_quoted(rest);
    if (!value || !rest.empty()) return false;
    append_property(document, std::move(*name), std::move(*value));
    return true;
}

// # curve KIND "TITLE"
bool take_curve(std::string_view rest, sorbex_document& document) {
    // Any int is taken as the kind, negative ones included; it is not checked against the known
    // kinds.
    const std::optional<int> kind = take_integer(rest);
    if (!kind || !take_blank(rest)) return false;
    std::optional<std::string> title = take_quoted(rest);
    if (!title || !rest.empty()) return false;
    append_curve(document, std::move(*title), *kind);
    return true;
}

// X Y YERR XERR, into the last curve.
bool take_point(std::string_view rest, sorbex_document& document) {
    // A point line before any curve line has no curve to go into, so it breaks the format.
    if (document.curves.empty()) return false;
    std::array<double, 4> values{};
    // The four words come in the written order x, y, y_err, x_err, and the same separators as in
    // plain files apply (blanks, tabs, commas, semicolons).
    for (double& value : values) {
        const std::optional<double> number = number_of_word(next_word(rest));
        if (!number) return false;
        value = *number;
    }
    // A fifth word breaks the format.
    if (!next_word(rest).empty()) return false;
    // sorbex_data is laid out as x, x_err, y, y_err, next, so the written order is rearranged here
    // and values[3], the x error, goes second.
    append_point(document.curves.back(), {values[0], values[3], values[1], values[2], nullptr});
    return true;
}

}  // namespace

// Checks all four numbers of every point; a document without points passes.
bool has_only_finite_values(const sorbex_document& document) {
    for (const sorbex_curve& curve : document.curves) {
        for (const sorbex_data& p : curve.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.x_err) || !std::isfinite(p.y) || !std::isfinite(p.y_err)) {
                return false;
            }
        }
    }
    return true;
}

std::string document_text(const sorbex_document& document) {
    std::string text(document_first_line);
    text.push_back('\n');
    for (const sorbex_property& property : document.properties) {
        text.append(property_head);
        append_quoted(text, property.name);
        text.push_back(' ');
        append_quoted(text, property.value);
        text.push_back('\n');
    }
    for (const sorbex_curve& curve : document.curves) {
        text.append(curve_head);
        // The kind is an int, so it prints as a plain integer, the form take_integer reads back.
        append_number(text, curve.kind);
        text.push_back(' ');
        append_quoted(text, curve.title);
        text.push_back('\n');
        for (const sorbex_data& p : curve.points) {
            // Example: x 0.1, y 5, y_err 1, x_err 0 gives the line "0.1 5 1 0".
            for (const double value : {p.x, p.y, p.y_err, p.x_err}) {
                append_number(text, value);
                text.push_back(' ');
            }
            // Every value is followed by a blank, so the last blank is turned into the line end.
            text.back() = '\n';
        }
    }
    return text;
}

bool take_document_line(std::string_view line, sorbex_document& document) {
    // Lines that are empty or hold only blanks and tabs are skipped wherever they appear.
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    if (line.starts_with(property_head)) return take_property(line.substr(property_head.size()), document);
    if (line.starts_with(curve_head)) return take_curve(line.substr(curve_head.size()), document);
    // Any other line is read as a point, a line starting with '#' included, so it fails unless it
    // holds four numbers.
    return take_point(line, document);
}

}  // namespace sorbex
