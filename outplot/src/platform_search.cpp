#include <sys/stat.h>

#include "outplot/command_line.hpp"
#include "outplot/platform.hpp"
#include "outplot/prompts.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// Looking for a file in the current directory and along a path list.

namespace outplot {

namespace {

constexpr std::size_t name_work_length = 256;
constexpr std::size_t path_variable_length = 4096;
constexpr std::string_view path_list_separator = ":";
constexpr std::string_view quote_pairs = "''\"\"";

// A file or a directory of that name exists.
bool exists(const std::string& candidate) {
    struct stat status_record{};
    return stat(candidate.c_str(), &status_record) == 0;
}

// The text left-justified, without trailing blanks.
std::string left_justified(std::string text) {
    int length = 0;
    R02LJUST(text, length);
    return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// Entry i (1-based) of the path list with one pair of enclosing quotes removed.
std::string path_entry(std::string_view path_list, int i) {
    std::string word(path_list.size(), ' ');
    int word_length = 0;
    int status = 0;
    WordCursor cursor;
    R02TNW3(path_list, i, path_list_separator, "", "", word, word_length, cursor, status);
    if (status < 0) return {};
    word = util::fixed_text(left_justified(word), word.size());
    char opening = ' ';
    int length = 0;
    R02UNQ(word, quote_pairs, opening, length);
    return left_justified(word);
}

// The candidate an entry gives: below the entry (".." included), or the name itself for an
// empty entry and ".", which stand for the current directory.
std::string candidate_in(const std::string& entry, const std::string& name) {
    if (entry.empty() || entry == ".") return name;
    return entry + "/" + name;
}

class Search {
public:
    Search(std::string& result, int& result_length, int& status)
        : result_(result), result_length_(result_length), status_(status) {}

    // True (status 0, the result filled) when the candidate fits the result and exists.
    bool found(const std::string& candidate) {
        if (candidate.size() > result_.size() || !exists(candidate)) return false;
        result_ = util::fixed_text(candidate, result_.size());
        result_length_ = static_cast<int>(candidate.size());
        status_ = 0;
        return true;
    }

    void fail(int status) {
        util::r02clear(result_);
        result_length_ = 0;
        status_ = status;
    }

private:
    std::string& result_;
    int& result_length_;
    int& status_;
};

// The current directory's candidate, when the directory can be had and the name fits.
bool found_in_current_directory(Search& search, const std::string& name, int limit) {
    std::string directory_text(name_work_length, ' ');
    int directory_status = 0;
    const int length = S_GETCWD(directory_text, directory_status);
    if (length == 0) {
        util::i05mes("-E-[S_FPATH] Failed to get current directory: too long PATH string");
        return false;
    }
    const std::string directory = directory_text.substr(0, static_cast<std::size_t>(length));
    if (length + 1 + static_cast<int>(name.size()) > limit) {
        util::i05mes("-E-[S_FPATH] Too long full file name:/&@PATH = [" + directory + "]/&@NAME = [" + name + "]");
        return false;
    }
    return search.found(directory + "/" + name);
}

}  // namespace

void S_FPATH(std::string_view name, std::string_view path_list, std::string& result, int& result_length,
             int& status) {
    fill_outplot_system_information();
    const int limit = util::system_information().name_length_limits[0];
    Search search(result, result_length, status);
    if (result.size() < name.size()) {
        util::i05mes("-E-[S_FPATH] Length of file name greater than the returned string.");
        search.fail(-3);
        return;
    }
    const std::string wanted = left_justified(util::fixed_text(name, name_work_length));
    if (wanted.empty()) {
        util::i05mes("-E-[S_FPATH] Empty file name, nothing to inquire.");
        search.fail(-2);
        return;
    }
    search.fail(-1);
    if (wanted.starts_with('/')) {
        // A name from the root is tested under its own name only.
        if (static_cast<int>(wanted.size()) > limit) {
            util::i05mes("-E-[S_FPATH] Too long full file name:/&@[" + wanted + "]");
        } else if (search.found(wanted)) {
            return;
        }
        search.fail(-1);
        return;
    }
    if (found_in_current_directory(search, wanted, limit)) return;
    const int entries = R02NUMW3(path_list, path_list_separator, "", "");
    for (int i = 1; i <= entries; ++i) {
        const std::string entry = path_entry(path_list, i);
        if (search.found(candidate_in(entry, wanted))) return;
    }
    search.fail(-1);
}

void S_FPATHENV(std::string_view name, std::string& result, int& result_length, int& status) {
    std::string path(path_variable_length, ' ');
    S_GETENV(path, "PATH");
    S_FPATH(name, path, result, result_length, status);
}

}  // namespace outplot
