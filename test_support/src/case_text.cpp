/*
 * Turns texts and numbers into the words that test messages and test names show. quoted() writes a
 * text as a C++ string literal, escaping quotes, backslashes and control bytes, and exact() writes
 * a double with the fewest digits that read back as the same value. as_name() turns a text or a
 * number into a name of letters, digits and underscores, spelling out every other character. The
 * vector overloads join their items in braces with ", " between them.
 */
#include "test_support/case_text.hpp"

#include <charconv>
#include <cstdio>

namespace test_support {
namespace {

bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The byte's code in two hexadecimal digits after the prefix.
std::string hex_code(const char* prefix, char c) {
    char code[8];
    // The cast to unsigned char keeps a byte above 0x7F from being sign-extended, so it always
    // gives two digits; with the prefix "\\x" at most five bytes are used.
    std::snprintf(code, sizeof code, "%s%02X", prefix, static_cast<unsigned char>(c));
    return code;
}

// The word that stands in a test name for a character other than a letter or a digit.
std::string spelled(char c) {
    switch (c) {
        case ' ': return "blank";
        case '\t': return "tab";
        case '\n': return "newline";
        case '.': return "dot";
        case ',': return "comma";
        case ':': return "colon";
        case ';': return "semicolon";
        case '/': return "slash";
        case '\\': return "backslash";
        case '\'': return "apostrophe";
        case '"': return "quote";
        case '-': return "minus";
        case '+': return "plus";
        case '=': return "equals";
        case '_': return "underscore";
        case '!': return "exclamation";
        case '*': return "star";
        // Any character not in the list becomes "x" and its code, so '\x7f' gives "x7F".
        default: return hex_code("x", c);
    }
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': result += "\\\""; break;
            case '\\': result += "\\\\"; break;
            case '\n': result += "\\n"; break;
            case '\t': result += "\\t"; break;
            case '\r': result += "\\r"; break;
            default:
                // Only printable ASCII is kept as it is; every byte above '~', whether char is
                // signed or not, falls outside the range and is written as "\x" and two hex
                // digits.
                if (c >= ' ' && c <= '~') {
                    result += c;
                } else {
                    result += hex_code("\\x", c);
                }
        }
    }
    return result + "\"";
}

std::string quoted(const std::vector<std::string>& texts) {
    std::string result = "{";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) result += ", ";
        result += quoted(texts[i]);
    }
    return result + "}";
}

std::string exact(double value) {
    char digits[32];
    // With no format given, to_chars writes the shortest text that parses back to the same double,
    // for example 0.1 as "0.1" rather than its full binary expansion.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

std::string exact(const std::vector<double>& values) {
    std::string result = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) result += ", ";
        result += exact(values[i]);
    }
    return result + "}";
}

// A run of letters and digits is kept whole, and a run of one other character becomes its spelled
// word plus the run's length when longer than one; runs are joined by '_'. For example, "a  b"
// becomes "a_blank2_b".
std::string as_name(std::string_view text) {
    if (text.empty()) return "empty";
    std::string name;
    for (std::size_t start = 0; start < text.size();) {
        const char first = text[start];
        std::size_t end = start + 1;
        if (!name.empty()) name += '_';
        if (is_letter_or_digit(first)) {
            while (end < text.size() && is_letter_or_digit(text[end])) ++end;
            name += text.substr(start, end - start);
        } else {
            while (end < text.size() && text[end] == first) ++end;
            name += spelled(first);
            if (end - start > 1) name += std::to_string(end - start);
        }
        start = end;
    }
    return name;
}

// Works from exact(), so -1.5 becomes "minus1p5" and 1e+20 becomes "1e20", with the exponent's '+'
// dropped.
std::string as_name(double value) {
    std::string name;
    for (const char c : exact(value)) {
        if (c == '-') {
            name += "minus";
        } else if (c == '.') {
            name += 'p';
        } else if (c != '+') {
            name += c;
        }
    }
    return name;
}

}  // namespace test_support
