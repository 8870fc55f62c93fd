/*
 * Parses a VMS specification of the form NODE::DEVICE:[DIRECTORY]NAME.EXTENSION;VERSION.
 * split_vms_words cuts the text at ":", "." and ";" while keeping bracket groups whole. VmsParser
 * classifies each non-empty word by its first character and its neighbouring separators, then
 * stores it into its element. NODE through EXTENSION must each appear in strictly increasing
 * order, while OTHER is exempt from the order and may follow any element.
 */
#include <vector>

#include "file_spec_internal.hpp"
#include "util/text.hpp"
#include "util/words.hpp"

// R02PFS for VMS: NODE::DEVICE:[DIRECTORY]NAME.EXTENSION;VERSION

namespace outplot::file_spec {

namespace {

struct VmsWord {
    std::string text;
    char before = ' ';
    char after = ' ';
};

// Splits at ":", "." and ";" keeping "[...]" and "<...>" groups whole. Returns the
// splitter's failure status (-3 unbalanced brackets), 0 when the words were taken.
int split_vms_words(const std::string& spec, std::vector<VmsWord>& words) {
    util::SplitterState splitter;
    // The buffer is as wide as the specification, so any word fits in it.
    std::string word(spec.size(), ' ');
    for (;;) {
        int length = 0;
        int start = 0;
        int status = 0;
        util::r02gel(spec, -1, ":.;", "[]<>", "", 0, word, length, start, splitter, status);
        if (status == -1) return 0;
        // Splitter errors below -1 (such as -3) are passed back. Any status above 1 becomes -4.
        if (status < 0 || status > 1) return status < -1 ? status : -4;
        const bool last = status == 1;
        words.push_back({word.substr(0, static_cast<std::size_t>(length)), splitter.prevdelim,
                         last ? ' ' : splitter.currdelim});
        if (last) return 0;
    }
}

class VmsParser {
public:
    VmsParser(const std::string& spec, FileSpecElements& elements, int& status)
        : spec_(spec), elements_(elements), status_(status) {}

    void run() {
        std::vector<VmsWord> words;
        if (const int split_status = split_vms_words(spec_, words); split_status != 0) {
            if (split_status == -3) {
                fail(-3, element_directory, "Wrong directory field (unbalanced parenthesis) in:");
            } else {
                fail(-4, element_none, nullptr);
            }
            return;
        }
        for (std::size_t i = 0; i < words.size() && status_ >= 0; ++i) {
            // Empty words are skipped here. The empty word between the colons of "::" is consumed
            // by classify.
            if (words[i].text.empty()) continue;
            std::string text = words[i].text;
            const int code = classify(words, i);
            // The outer brackets are stripped, so "[A.B]" gives "A.B". A one-character group gives
            // an empty directory.
            if (code == element_directory) text = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
            take(code, text);
        }
    }

private:
    // The element a word stands for; a NODE also uses up the empty word between its "::".
    static int classify(const std::vector<VmsWord>& words, std::size_t& i) {
        const VmsWord& word = words[i];
        // front() is reached only for non-empty words, because empty ones were skipped by the
        // caller.
        if (word.text.front() == '[' || word.text.front() == '<') return element_directory;
        if (word.after == ':') {
            // "NODE::" yields "NODE" followed by an empty word that ends at ":". For example,
            // "NODE::DISK:[DIR]F.TXT;2" fills NODE, DEVICE, DIRECTORY, NAME, EXTENSION and OTHER.
            if (i + 1 < words.size() && words[i + 1].text.empty() && words[i + 1].after == ':') {
                ++i;
                return element_node;
            }
            return element_device;
        }
        if (word.before == '.') return element_extension;
        if (word.before == ';') return element_other;
        return element_name;
    }

    void take(int code, const std::string& text) {
        std::string& element = elements_[static_cast<std::size_t>(code - 1)];
        // A repeated ordered element fails this order check with -2 before the duplicate check is
        // reached, so -1 arises only for a second OTHER, as in "F.T;1;2".
        if (code != element_other && code <= last_code_) {
            fail(-2, code, nullptr);
            return;
        }
        if (util::r02len(element) > 0) {
            fail(-1, code, nullptr);
            return;
        }
        // The element buffer's width is the limit. A word longer than that gives -5.
        if (!store(element, text)) {
            fail(-5, code, nullptr);
            return;
        }
        // OTHER does not advance the order, so an extension may still follow a version.
        if (code != element_other) last_code_ = code;
    }

    void fail(int status, int code, const char* error) {
        status_ = status;
        if (error != nullptr) report_parse_error(error, spec_);
        report_parse_summary(status, parse_label(code), spec_);
    }

    const std::string& spec_;
    FileSpecElements& elements_;
    int& status_;
    int last_code_ = element_none;
};

}  // namespace

void parse_vms(const std::string& spec, FileSpecElements& elements, int& status) {
    VmsParser(spec, elements, status).run();
}

}  // namespace outplot::file_spec
