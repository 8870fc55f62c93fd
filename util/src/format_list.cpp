/*
 * Turns the text of a format list into a FormatList tree and caches the result by that text.
 * parse_format first looks in the cache, else runs a FormatParser: parse descends through
 * parse_items and parse_item, with parse_field, parse_quoted and read_number reading the pieces
 * while a single position pos_ moves forward through the text. The first failure writes error_ and
 * returns false back up the chain, and the partly built list is dropped. Only after the whole tree
 * is built are its expanded size checked and its reversion start set; describe renders a data
 * descriptor back for messages.
 */
#include "format_list.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace util {

namespace {

// Uppercasing by ASCII range alone lets "f8.2" parse the same as "F8.2".
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Recursive-descent parser of one format list. Blanks outside quoted and counted literals
// carry no meaning, also between the digits of a number ("1 0X" is "10X").
class FormatParser {
public:
    explicit FormatParser(std::string_view text) : text_(text) {}

    bool parse(FormatList& list) {
        skip_blanks();
        // Blanks may come before the "(", but nothing else may.
        if (at_end() || text_[pos_] != '(') return fail("it must begin with \"(\"");
        ++pos_;
        // The outer level counts as depth 1, and parse_items also consumes its closing ")".
        if (!parse_items(list.items, 1)) return false;
        skip_blanks();
        if (!at_end()) return fail("characters follow the closing \")\"");
        // For example "(1000(1001I5))" expands to 1000 × 1001 = 1,001,000 items and is rejected,
        // while "(1000(1000I5))" is exactly at the limit and passes.
        if (expanded_size(list.items) > max_expanded_items) {
            return fail("its repeats expand it to more than " +
                        std::to_string(max_expanded_items) + " items");
        }
        // Only top-level items are scanned, and the last group found wins; groups nested inside
        // groups do not count, and with no group the start stays 0.
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (list.items[i].kind == Descriptor::group) list.reversion_start = i;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;

    // The number of items the walk meets once through, repeats unrolled; it stops counting
    // just above the limit.
    static long long expanded_size(const std::vector<FormatItem>& items) {
        long long size = 0;
        for (const FormatItem& item : items) {
            const long long one = item.kind == Descriptor::group ? expanded_size(item.group) : 1;
            size = std::min(size + item.repeat * one, max_expanded_items + 1);
        }
        return size;
    }

    bool at_end() const { return pos_ >= text_.size(); }
    // Callers check at_end() first.
    char peek() const { return upper(text_[pos_]); }

    void skip_blanks() {
        while (!at_end() && is_blank(text_[pos_])) ++pos_;
    }

    bool fail(const std::string& reason) {
        error_ = "Bad format list \"" + std::string(text_) + "\": " + reason;
        // Positions in the message are 1-based and are left out when the fault is the end of the
        // text.
        if (!at_end()) error_ += " at character " + std::to_string(pos_ + 1);
        return false;
    }

    // An unsigned number, blanks allowed between its digits; `number` stays empty when no
    // digit follows.
    bool read_number(std::optional<int>& number) {
        // Blanks after the digits are consumed as well, so the next character is never a blank.
        // The limit is checked after each digit, which keeps value far from overflow.
        skip_blanks();
        number.reset();
        long long value = 0;
        while (!at_end() && (is_digit(text_[pos_]) || is_blank(text_[pos_]))) {
            if (is_digit(text_[pos_])) {
                value = value * 10 + (text_[pos_] - '0');
                if (value > max_format_number) {
                    return fail("a number above " + std::to_string(max_format_number));
                }
                number = static_cast<int>(value);
            }
            ++pos_;
        }
        return true;
    }

    bool read_required_number(int& number, const char* what) {
        std::optional<int> value;
        if (!read_number(value)) return false;
        if (!value) return fail(std::string("missing ") + what);
        number = *value;
        return true;
    }

    // Optional ".d" or ".m" after a width.
    bool read_decimals(FormatItem& item, bool required) {
        skip_blanks();
        if (at_end() || text_[pos_] != '.') {
            return required ? fail("missing \".d\" after " + describe(item)) : true;
        }
        ++pos_;
        item.has_digits = true;
        return read_required_number(item.digits, "digits after \".\"");
    }

    // Items up to and including the closing parenthesis of the current level.
    bool parse_items(std::vector<FormatItem>& items, int depth) {
        // No comma is needed between items, so "(I5F8.2)" gives two fields. A leading comma, ",,"
        // and ",)" are rejected, but an empty "()" is accepted.
        bool after_comma = false;
        for (;;) {
            skip_blanks();
            if (at_end()) return fail("missing \")\"");
            const char c = text_[pos_];
            if (c == ')' || c == ',') {
                if (after_comma || (c == ',' && items.empty())) {
                    return fail(std::string("an item is missing before \"") + c + "\"");
                }
                ++pos_;
                if (c == ')') return true;
                after_comma = true;
                continue;
            }
            if (!parse_item(items, depth)) return false;
            after_comma = false;
        }
    }

    bool parse_item(std::vector<FormatItem>& items, int depth) {
        std::optional<int> count;
        if (!read_number(count)) return false;
        skip_blanks();
        if (at_end()) return fail("missing \")\"");
        if (count && *count == 0) return fail("a count of 0");
        FormatItem item;
        const char letter = peek();
        if (count) {
            if (letter == ')' || letter == ',') return fail("a count without a descriptor");
            // "/" is not in this set, so "3/" is a slash repeated three times.
            const std::string_view uncounted = "'\"$TB";
            if (uncounted.find(letter) != std::string_view::npos) {
                return fail(std::string("a count before \"") + text_[pos_] + "\"");
            }
            // The count of nX and nH is part of the descriptor, not a repeat count.
            if (letter != 'X' && letter != 'H') item.repeat = *count;
        }
        switch (letter) {
            case '(':
                // Counting the outer parentheses as level 1, at most max_group_depth levels are
                // accepted.
                if (depth >= max_group_depth) return fail("groups nested too deep");
                ++pos_;
                item.kind = Descriptor::group;
                if (!parse_items(item.group, depth + 1)) return false;
                break;
            case '\'':
            case '"':
                item.kind = Descriptor::literal;
                if (!parse_quoted(item.literal)) return false;
                break;
            case 'H':
                if (!count) return fail("\"H\" without its count of characters");
                ++pos_;
                // H takes exactly count raw characters, blanks and parentheses included; in "(1H
                // ,I3)" the literal is a single blank.
                if (text_.size() - pos_ < static_cast<std::size_t>(*count)) {
                    return fail("fewer characters than the count of \"H\"");
                }
                item.kind = Descriptor::literal;
                item.literal = std::string(text_.substr(pos_, static_cast<std::size_t>(*count)));
                pos_ += static_cast<std::size_t>(*count);
                break;
            case '/':
                ++pos_;
                item.kind = Descriptor::slash;
                break;
            case '$':
                ++pos_;
                item.kind = Descriptor::dollar;
                break;
            case 'X':
                ++pos_;
                item.kind = Descriptor::skip;
                // A bare X skips one position.
                item.width = count.value_or(1);
                break;
            case 'T':
                ++pos_;
                item.kind = Descriptor::tab;
                if (!read_required_number(item.width, "column after \"T\"")) return false;
                // Tab columns are 1-based.
                if (item.width == 0) return fail("column 0 after \"T\"");
                break;
            case 'B':
                ++pos_;
                skip_blanks();
                // Blanks between B and N are allowed, as elsewhere.
                if (at_end() || peek() != 'N') return fail("unknown descriptor after \"B\"");
                ++pos_;
                item.kind = Descriptor::blank_null;
                break;
            case 'I':
            case 'F':
            case 'E':
            case 'G':
            case 'A':
                ++pos_;
                if (!parse_field(letter, item)) return false;
                break;
            default: return fail(std::string("unknown descriptor \"") + text_[pos_] + "\"");
        }
        items.push_back(std::move(item));
        return true;
    }

    bool parse_field(char letter, FormatItem& item) {
        switch (letter) {
            case 'I': item.kind = Descriptor::integer; break;
            case 'F': item.kind = Descriptor::fixed; break;
            case 'E': item.kind = Descriptor::exponent; break;
            case 'G': item.kind = Descriptor::general; break;
            default: item.kind = Descriptor::text; break;
        }
        std::optional<int> width;
        if (!read_number(width)) return false;
        // Only A may omit its width; it then takes the length of its value.
        if (!width && item.kind != Descriptor::text) {
            return fail(std::string("missing width after \"") + letter + "\"");
        }
        item.has_width = width.has_value();
        item.width = width.value_or(0);
        // I0 and F0.d mean "as many characters as needed"; a zero width for E, G or A is an error.
        const bool width_zero_allowed =
            item.kind == Descriptor::integer || item.kind == Descriptor::fixed;
        if (item.has_width && item.width == 0 && !width_zero_allowed) {
            return fail(std::string("width 0 after \"") + letter + "\"");
        }
        if (item.kind == Descriptor::text) return true;
        return read_decimals(item, item.kind != Descriptor::integer);
    }

    // A quoted literal; a doubled quote inside stands for one quote.
    bool parse_quoted(std::string& literal) {
        // With 'it''s' the literal becomes it's. Only the opening quote character is doubled; the
        // other kind of quote is kept as it stands.
        const char quote = text_[pos_++];
        for (;;) {
            if (at_end()) return fail("a quoted text without its closing quote");
            const char c = text_[pos_++];
            if (c == quote) {
                if (at_end() || text_[pos_] != quote) return true;
                ++pos_;
            }
            literal.push_back(c);
        }
    }
};

// Parsed lists by their text. Lists are program constants, so the cache stays small; it is
// emptied if a program ever builds many lists on the fly.
constexpr std::size_t max_cached_lists = 512;

// std::less<> lets find() look up a string_view without building a std::string. The map is created
// on first use.
std::map<std::string, std::shared_ptr<const FormatList>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const FormatList>, std::less<>> lists;
    return lists;
}

}  // namespace

// These five kinds each consume one value; the walk stops before them when no value is left.
bool is_data_descriptor(Descriptor kind) {
    return kind == Descriptor::integer || kind == Descriptor::fixed ||
           kind == Descriptor::exponent || kind == Descriptor::general || kind == Descriptor::text;
}

std::shared_ptr<const FormatList> parse_format(std::string_view text, std::string& error) {
    auto& lists = cache();
    // Failures are not cached, so a malformed list is parsed again, and its error set again, on
    // every call.
    if (const auto found = lists.find(text); found != lists.end()) return found->second;
    auto list = std::make_shared<FormatList>();
    FormatParser parser(text);
    if (!parser.parse(*list)) {
        error = parser.error();
        return nullptr;
    }
    // The whole cache is emptied at once; lists already handed out stay alive through their shared
    // pointers.
    if (lists.size() >= max_cached_lists) lists.clear();
    lists.emplace(std::string(text), list);
    return list;
}

std::string describe(const FormatItem& item) {
    // Non-data kinds give an empty string. has_digits is tested first, so a fixed item of width 8
    // with 4 digits gives "F8.4".
    char letter = 'A';
    switch (item.kind) {
        case Descriptor::integer: letter = 'I'; break;
        case Descriptor::fixed: letter = 'F'; break;
        case Descriptor::exponent: letter = 'E'; break;
        case Descriptor::general: letter = 'G'; break;
        case Descriptor::text: break;
        default: return "";
    }
    // Widths and digit counts are at most max_format_number, so 32 bytes hold any result.
    char text[32];
    if (item.has_digits) {
        std::snprintf(text, sizeof text, "%c%d.%d", letter, item.width, item.digits);
    } else if (item.has_width) {
        std::snprintf(text, sizeof text, "%c%d", letter, item.width);
    } else {
        std::snprintf(text, sizeof text, "%c", letter);
    }
    return text;
}

}  // namespace util
