/*
 * Parses a file specification into NODE, DEVICE, DIRECTORY, NAME, EXTENSION and OTHER. R02PFS
 * first rejects over-long input and trims the text. It then hands FAT, NTFS and UNIX
 * specifications to SeparatedParser and VMS ones to parse_vms. SeparatedParser cuts the text into
 * words that carry their neighbouring separators, classifies each word in turn, and uses `level_`
 * to reject parts that come out of order. The last word goes to R02PFN for the name and extension.
 * Node, device and directory are gathered and stored once at the end, even after a failure.
 */
#include <vector>

#include "file_spec_internal.hpp"
#include "outplot/command_line.hpp"
#include "outplot/file_spec.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// R02PFS: a specification parsed into its elements (FAT, NTFS and UNIX here; VMS in
// file_spec_parse_vms.cpp).

namespace outplot {

namespace {

using file_spec::Family;

// Specifications longer than this are rejected with -6. It is also the width of the word buffer
// used by the splitter.
constexpr int spec_limit = 256;

// One word of the file specification with the separators around it (a blank at either end).
struct SpecWord {
    std::string text;
    char before = ' ';
    char after = ' ';
    bool last = false;
};

// The words of the file specification split at the separators; false when the splitter fails.
bool split_words(const std::string& spec, std::string_view separators, std::vector<SpecWord>& words) {
    // The cursor carries the splitter's position between calls. `restart` is cleared after each
    // call, so the later calls continue through the same text.
    WordCursor cursor;
    std::string word(spec_limit, ' ');
    for (;;) {
        int length = 0;
        int status = 0;
        R02GEL0(spec, -1, separators, word, length, cursor, status);
        cursor.restart = 0;
        // Splitter status -1 means no word remains, 1 means this is the last word, and 0 means
        // more words follow. Any other status counts as a failure.
        if (status == -1) return true;
        if (status < 0 || status > 1) return false;
        const bool last = status == 1;
        // The last word has no following separator, so its `after` is set to a blank.
        words.push_back({word.substr(0, static_cast<std::size_t>(length)), cursor.splitter.prevdelim,
                         last ? ' ' : cursor.splitter.currdelim, last});
        if (last) return true;
    }
}

// The FAT, NTFS and UNIX rules over the words of the file specification.
class SeparatedParser {
public:
    SeparatedParser(const std::string& spec, FileSpecElements& elements, std::string_view file_system,
                    Family family, int& status)
        : spec_(spec), elements_(elements), file_system_(file_system), status_(status),
          directory_separator_(family == Family::unix_like ? '/' : '\\'),
          rooted_(family == Family::unix_like && spec.starts_with('/') && !spec.starts_with("//")) {}

    void run() {
        std::vector<SpecWord> words;
        const std::string separators = family_separators();
        if (!split_words(spec_, separators, words)) {
            // A splitter failure sets -4 and produces only the summary message. The elements are
            // still stored below.
            fail(-4, nullptr);
        } else {
            // The loop stops at the first negative status. `i` is passed by reference so that
            // take_node can consume the word that follows.
            for (std::size_t i = 0; i < words.size() && status_ >= 0; ++i) take(words, i);
        }
        store_elements();
    }

private:
    std::string family_separators() const {
        return directory_separator_ == '/' ? std::string("/") : std::string(":\\");
    }

    void take(const std::vector<SpecWord>& words, std::size_t& i) {
        const SpecWord& word = words[i];
        // The last word is the file name. It is empty when the specification ends with a
        // separator, as in "/usr/lib/", which leaves NAME blank.
        if (word.last) {
            if (!word.text.empty()) take_file_name(word.text);
        } else if (word.text.empty() && word.before == directory_separator_ &&
                   word.after == directory_separator_) {
            // An empty word between two directory separators marks a node, as in "\\server\dir\f"
            // on FAT.
            take_node(words, i);
        } else if (word.after == ':') {
            take_device(word.text);
        } else {
            take_directory_part(word.text);
        }
    }

    // Two separators in a row: the next word names the server, unless a device mark ends it.
    void take_node(const std::vector<SpecWord>& words, std::size_t& i) {
        label_ = element_node;
        if (level_ == element_none) {
            // The next word becomes the node unless it ends in ":". Once a directory has been
            // seen, a doubled separator such as "a//b" is simply ignored, and a second node mark
            // after a node gives -1.
            if (i + 1 < words.size() && words[i + 1].after != ':') {
                ++i;
                node_ = words[i].text;
                level_ = element_node;
            }
        } else if (level_ == element_node) {
            fail(-1, "Non-unique server name not allowed in:");
        }
    }

    void take_device(const std::string& text) {
        label_ = element_device;
        // A device after a directory gives -2, and a second device gives -1.
        if (level_ > element_device) {
            fail(-2, "Device-after-directory specification in:");
        } else if (level_ == element_device) {
            fail(-1, "Non-unique device specification in:");
        } else {
            device_ = text;
            level_ = element_device;
        }
    }

    void take_directory_part(const std::string& text) {
        label_ = element_directory;
        // Empty parts (from doubled or leading separators) and "." add nothing.
        if (text.empty() || text == ".") return;
        if (text == "..") {
            // ".." removes the previous part unless that part is itself "..", so "a/b/../c" gives
            // "a/c". With nothing to remove, ".." is dropped after a node or device and kept
            // otherwise, so "../x" stays relative.
            if (!directory_parts_.empty() && directory_parts_.back() != "..") {
                directory_parts_.pop_back();
                // `level_` is recomputed after removing a part, so a device may follow again once
                // every directory part is gone.
                level_ = level_before_directory();
                return;
            }
            if (level_ == element_node || level_ == element_device) return;
        }
        directory_parts_.push_back(text);
        level_ = element_directory;
    }

    int level_before_directory() const {
        if (!directory_parts_.empty()) return element_directory;
        if (!device_.empty()) return element_device;
        return node_.empty() ? element_none : element_node;
    }

    void take_file_name(const std::string& text) {
        label_ = element_name;
        // A file name straight after a node, such as "//host/f", gives -2.
        if (level_ == element_node) {
            fail(-2,
                 "File name can not follow NODE specification directly, it should be preceeded by DEVICE "
                 "field in:");
            return;
        }
        int name_status = 0;
        R02PFN(text, elements_[element_name - 1], elements_[element_extension - 1], file_system_, name_status);
        // R02PFN statuses below -1 (-5, -9, -10) become -4 here. A status of -1 or 1 is merged
        // into the parse status.
        if (name_status < -1) {
            fail(-4, nullptr);
            return;
        }
        file_spec::merge_status(status_, name_status);
        // `level_` becomes EXTENSION when an extension was stored, and NAME otherwise.
        level_ = util::r02len(elements_[element_extension - 1]) > 0 ? element_extension : element_name;
    }

    void fail(int status, const char* error) {
        status_ = status;
        // The error line is optional. The summary line appears only for statuses -1 to -5.
        if (error != nullptr) file_spec::report_parse_error(error, spec_);
        file_spec::report_parse_summary(status, file_spec::parse_label(label_), spec_);
    }

    void store_elements() {
        // These are stored even after a failure, and the result of store is ignored, so overlong
        // parts are cut without a message. For example, FAT "C:\a\b\f.txt" gives the device "C"
        // and the directory "a\b".
        file_spec::store(elements_[element_node - 1], node_);
        file_spec::store(elements_[element_device - 1], device_);
        std::string directory = rooted_ ? std::string(1, '/') : std::string();
        for (std::size_t i = 0; i < directory_parts_.size(); ++i) {
            if (i > 0) directory += directory_separator_;
            directory += directory_parts_[i];
        }
        file_spec::store(elements_[element_directory - 1], directory);
    }

    const std::string& spec_;
    FileSpecElements& elements_;
    std::string_view file_system_;
    int& status_;
    char directory_separator_;
    bool rooted_;  // a UNIX specification from the root: its DIRECTORY begins with "/"
    int level_ = element_none;  // kind of the last element part recognised
    int label_ = element_none;  // element being handled, named in the summary message
    std::string node_;
    std::string device_;
    std::vector<std::string> directory_parts_;
};

void report_too_long(std::string_view spec, int length) {
    file_spec::report_parse_error(
        "File spec. too long: " + std::to_string(length) + " > " + std::to_string(spec_limit) + " in", spec);
}

void report_unknown_file_system(std::string_view file_system) {
    const std::string identifier = file_spec::trimmed(file_system);
    util::i05mes("-E- R02PFS: Unknown file system identifier: " +
                 file_spec::quoted(identifier.empty() ? "-unknown-" : identifier) + file_spec::continuation +
                 "Must be FAT, FAT32, UNIX, VMS, ..." + file_spec::continuation + "Check for " +
                 file_spec::quoted("include @sysinf.fd") + " in the MAIN program.");
}

}  // namespace

void R02PFS(std::string_view spec, FileSpecElements& elements, std::string_view file_system, int& status) {
    status = 0;
    for (std::string& element : elements) util::r02clear(element);
    // The length is checked before trimming, so leading blanks count towards the limit of 256.
    const int length = util::r02len(spec);
    if (length > spec_limit) {
        status = -6;
        report_too_long(spec.substr(0, static_cast<std::size_t>(length)), length);
        return;
    }
    const std::string text = file_spec::trimmed(spec);
    if (text.empty()) {
        // A blank specification returns status 2 with every element blank.
        status = 2;
        return;
    }
    switch (const Family family = file_spec::family_of(file_system)) {
        case Family::fat:
        case Family::unix_like:
            // The parser keeps a reference to `text`, which stays valid because the temporary
            // parser ends within this statement.
            SeparatedParser(text, elements, file_system, family, status).run();
            return;
        case Family::vms:
            file_spec::parse_vms(text, elements, status);
            return;
        case Family::unknown:
            break;
    }
    status = -10;
    report_unknown_file_system(file_system);
}

}  // namespace outplot
