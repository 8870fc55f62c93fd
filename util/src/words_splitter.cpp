#include <algorithm>
#include <string>

#include "util/build_variant.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"
#include "util/words.hpp"

// The general line splitter r02gel: an eight-state machine over the characters of a line,
// driven by a delimiter list, a boundary-pair list and a linker list.

namespace util {

namespace {

constexpr std::size_t list_work_length = 32;

enum class CharType { space, delimiter, word, linker, boundary };

// A character list as the splitter sees it: cut or padded to the work length, compared
// over its significant part (empty for a blank list).
class CharList {
public:
    explicit CharList(std::string_view list)
        : text_(fixed_text(list, list_work_length)),
          length_(static_cast<std::size_t>(r02len(text_))) {}

    std::string_view members() const { return std::string_view(text_).substr(0, length_); }
    bool empty() const { return length_ == 0; }
    bool holds(char c) const { return members().find(c) != std::string_view::npos; }
    // 1-based position of c among the members, 0 when absent.
    std::size_t position_of(char c) const {
        const std::size_t at = members().find(c);
        return at == std::string_view::npos ? 0 : at + 1;
    }
    // Character at a 1-based position of the work text, a blank beyond it.
    char at(std::size_t position) const {
        return position >= 1 && position <= text_.size() ? text_[position - 1] : ' ';
    }
    // The members for a message: one blank for an empty list.
    std::string shown() const { return empty() ? std::string(" ") : std::string(members()); }

private:
    std::string text_;
    std::size_t length_;
};

// outplot's build words the splitter's messages its own way: the severity first
// ("-E-R02GEL- ..."), further lines indented by 11 blanks rather than 13.
bool outplot_messages() { return build_variant().splitter_severity_first_messages; }

std::string head(char severity) {
    return outplot_messages() ? std::string("-") + severity + "-R02GEL- " : message_head("R02GEL", severity);
}
std::string continuation() { return std::string(outplot_messages() ? 11 : 13, ' '); }

void report(std::string_view words) { i05mes(head('E') + std::string(words)); }
void report_failed() { report("Processing failed."); }

// One list of the conflict message; outplot's form encloses the list in bars.
void report_list(std::string_view label, const CharList& list) {
    const std::string shown = list.shown();
    i05mes(continuation() + std::string(label) + (outplot_messages() ? "|" + shown + "|" : shown));
}

enum class Step { go_on, done };

// One call of the splitter: the lists, the caller's outputs and state.
class SplitCall {
public:
    SplitCall(std::string_view line, int nword, const CharList& delimiters,
              const CharList& boundaries, const CharList& linkers, int modebound,
              std::string& word, int& wordlen, int& wordstart, SplitterState& s, int& status)
        : line_(line), nword_(nword), delimiters_(delimiters), boundaries_(boundaries),
          linkers_(linkers), modebound_(modebound), word_(word), wordlen_(wordlen),
          wordstart_(wordstart), s_(s), status_(status) {}

    void run() {
        if (s_.state == 1 && lists_conflict()) {
            report("Nonunique character in delimiter/bound/link lists!");
            report_list("delimiters: ", delimiters_);
            report_list("boundaries: ", boundaries_);
            report_list("linkers:    ", linkers_);
            fail(-4);
            return;
        }
        if (s_.state < 1 || s_.state > 8) {
            report((outplot_messages() ? "State value outside range [1:8]: " : "State value outside [1:8]: ") +
                   std::to_string(s_.state));
            i05mes(continuation() +
                   (outplot_messages() ? "Check for R02GEL initialization." : "Check the R02GEL initialization."));
            fail(-5);
            return;
        }
        if (s_.state == 8) {
            report_failed();
            // A failed record never reports success, whatever the caller's variable held.
            if (status_ >= -1) status_ = -5;
            return;
        }
        status_ = 0;
        const int length = r02len(line_);
        if (restarts()) restart();
        while (s_.state != 7 && s_.position < length) {
            ++s_.position;
            char c = line_[static_cast<std::size_t>(s_.position - 1)];
            if (r02issp(c)) c = ' ';
            s_.currchar = c;
            if (take(c) == Step::done) return;
        }
        finish_line();
    }

private:
    bool lists_conflict() const {
        for (const char c : delimiters_.members()) {
            if (boundaries_.holds(c) || linkers_.holds(c)) return true;
        }
        for (const char c : linkers_.members()) {
            if (boundaries_.holds(c)) return true;
        }
        return false;
    }

    void fail(int status) {
        s_.state = 8;
        status_ = status;
        report_failed();
    }

    // The next word continues from the saved place only when a word has been passed there.
    bool restarts() const {
        return nword_ != -1 || s_.state == 1 || s_.nwordcurr < 1 || s_.position < 1;
    }

    void restart() {
        s_.state = 1;
        s_.position = 0;
        s_.nwordcurr = 0;
        s_.boundlevel = 0;
        s_.currdelim = ' ';
        s_.prevdelim = ' ';
        r02clear(s_.boundstack);
        wordstart_ = 0;
    }

    Step take(char c) {
        CharType type = CharType::word;
        if (s_.state == 5) {
            if (!boundary_test(c, type)) return Step::done;
            append(c);
            if (s_.boundlevel == 0) s_.state = 4;
            return Step::go_on;
        }
        if (delimiters_.holds(c)) {
            type = c == ' ' ? CharType::space : CharType::delimiter;
        } else if (delimiters_.empty() && c == ' ') {
            type = CharType::space;
        } else if (linkers_.holds(c)) {
            if (s_.state == 1 || s_.state == 3) {
                report("No left word for linking.");
                status_ = -2;
                return Step::done;
            }
            type = CharType::linker;
        } else if (!boundary_test(c, type)) {
            return Step::done;
        }
        return act(c, type);
    }

    // Tracks the nesting of boundary characters; type becomes boundary for a character that
    // opens a group at level 0. False after an error, which is already reported.
    bool boundary_test(char c, CharType& type) {
        type = CharType::word;
        const std::size_t i = boundaries_.position_of(c);
        if (i == 0) return true;
        if (i % 2 == 0) {
            if (s_.boundlevel == 0 || top() != boundaries_.at(i - 1)) return unmatched(c);
            pop();
            return true;
        }
        if (boundaries_.at(i + 1) == c) {  // a quote pair: the same character closes it
            if (s_.boundlevel == 0) {
                if (!push(c)) return false;
                type = CharType::boundary;
            } else if (top() == c) {
                pop();
            } else if (s_.boundlevel > 1 && open_below_top(c)) {
                return unmatched(c);
            }
            return true;
        }
        if (!push(c)) return false;
        if (s_.boundlevel == 1) type = CharType::boundary;
        return true;
    }

    Step act(char c, CharType type) {
        switch (type) {
            case CharType::space:
                if (s_.state == 2) s_.state = 4;
                return Step::go_on;
            case CharType::delimiter:
                ++s_.nwordcurr;
                s_.prevdelim = s_.currdelim;
                s_.currdelim = c;
                if (s_.state == 3) {
                    make_word_empty();  // an empty word between two delimiters
                } else {
                    s_.state = 3;
                }
                return wanted() ? give_word(0) : Step::go_on;
            case CharType::linker:
                s_.state = 6;
                append(c);
                return Step::go_on;
            case CharType::word:
            case CharType::boundary:
                break;
        }
        const bool boundary = type == CharType::boundary;
        if (boundary && s_.state == 2 && modebound_ == 0) {
            // Read the boundary again in state 4, where it ends the word.
            pop();
            --s_.position;
            s_.state = 4;
            return Step::go_on;
        }
        if (s_.state == 4 && (!boundary || modebound_ == 0)) {
            // The word has ended; its successor's first character is read again in state 3.
            s_.state = 3;
            --s_.position;
            if (boundary) pop();
            ++s_.nwordcurr;
            s_.prevdelim = s_.currdelim;
            s_.currdelim = ' ';
            return wanted() ? give_word(0) : Step::go_on;
        }
        if (s_.state == 4) {  // a boundary group glued to the word before it
            append(c);
            s_.state = 5;
            return Step::go_on;
        }
        if (s_.state == 1 || s_.state == 3) {
            start_word(c);
        } else {
            append(c);
        }
        s_.state = s_.boundlevel == 0 ? 2 : 5;
        return Step::go_on;
    }

    void finish_line() {
        switch (s_.state) {
            case 1:
                status_ = -1;
                break;
            case 3:
                ++s_.nwordcurr;
                make_word_empty();
                status_ = nword_ >= 1 && s_.nwordcurr < nword_ ? -1 : 1;
                break;
            case 5:  // a boundary group left open
                report_unmatched(top());
                break;
            case 7:
                make_word_empty();
                status_ = -1;
                break;
            default:  // 2, 4 and 6: the line ends the word
                ++s_.nwordcurr;
                s_.prevdelim = s_.currdelim;
                if (wanted() || nword_ == 0) {
                    give_word(1);
                } else {
                    make_word_empty();
                    status_ = -1;
                }
                break;
        }
        s_.state = 7;
    }

    bool wanted() const { return s_.nwordcurr == nword_ || nword_ == -1; }

    Step give_word(int status) {
        status_ = status + (cut_ ? 2 : 0);
        return Step::done;
    }

    void start_word(char c) {
        make_word_empty();
        wordstart_ = s_.position;
        append(c);
    }

    void make_word_empty() {
        r02clear(word_);
        wordlen_ = 0;
        wordstart_ = 0;
        cut_ = false;
    }

    void append(char c) {
        ++wordlen_;
        if (static_cast<std::size_t>(wordlen_) <= word_.size()) {
            word_[static_cast<std::size_t>(wordlen_ - 1)] = c;
            cut_ = false;
        } else {
            i05mes(head('W') + "Exceeded maximum word length (" + std::to_string(word_.size()) + ").");
            cut_ = true;
        }
    }

    // The boundary stack, guarded against a level that does not fit it.
    bool level_in_stack() const {
        return s_.boundlevel >= 1 && static_cast<std::size_t>(s_.boundlevel) <= s_.boundstack.size();
    }
    char top() const {
        return level_in_stack() ? s_.boundstack[static_cast<std::size_t>(s_.boundlevel - 1)] : ' ';
    }
    void pop() {
        if (level_in_stack()) s_.boundstack[static_cast<std::size_t>(s_.boundlevel - 1)] = ' ';
        if (s_.boundlevel > 0) --s_.boundlevel;
    }
    bool push(char c) {
        if (s_.boundlevel < 0 || static_cast<std::size_t>(s_.boundlevel) >= s_.boundstack.size()) {
            report("Boundaries nested too deeply: " + std::string(1, c));
            s_.state = 8;
            status_ = -3;
            return false;
        }
        s_.boundstack[static_cast<std::size_t>(s_.boundlevel)] = c;
        ++s_.boundlevel;
        return true;
    }
    bool open_below_top(char c) const {
        const std::size_t below = std::min(static_cast<std::size_t>(s_.boundlevel - 1), s_.boundstack.size());
        return std::string_view(s_.boundstack).substr(0, below).find(c) != std::string_view::npos;
    }

    // A boundary character that closes nothing open: the line is rejected.
    bool unmatched(char c) {
        report_unmatched(c);
        s_.state = 8;
        return false;
    }
    void report_unmatched(char c) {
        report(outplot_messages() ? "Unmatched boundaries [" + std::string(1, c) + "]"
                                  : "Unmatched boundaries: " + std::string(1, c));
        status_ = -3;
    }

    std::string_view line_;
    int nword_;
    const CharList& delimiters_;
    const CharList& boundaries_;
    const CharList& linkers_;
    int modebound_;
    std::string& word_;
    int& wordlen_;
    int& wordstart_;
    SplitterState& s_;
    int& status_;
    bool cut_ = false;  // the word lost characters that did not fit
};

}  // namespace

void r02gel(std::string_view line, int nword, std::string_view delimiters,
            std::string_view boundaries, std::string_view linkers, int modebound,
            std::string& word, int& wordlen, int& wordstart, SplitterState& splitter,
            int& status) {
    r02clear(word);
    wordlen = 0;
    wordstart = 0;
    const CharList delimiter_list(delimiters);
    const CharList boundary_list(boundaries);
    const CharList linker_list(linkers);
    SplitCall(line, nword, delimiter_list, boundary_list, linker_list, modebound, word, wordlen,
              wordstart, splitter, status)
        .run();
}

}  // namespace util
