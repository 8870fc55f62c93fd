/*
 * Splits a command line into words at blanks and tabs, keeping double-quoted parts whole. It hands
 * the words to run_command after checking the command's significant length.
 */
#include "util/messages.hpp"
#include "util/text.hpp"
#include "vard/platform/command.hpp"

namespace vard {

namespace {

constexpr int longest_command = 1024;

bool is_word_separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> command_words(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    // A quote only toggles quoting and marks a word begun. So "" alone gives an empty word, x"y
    // z"w gives xy zw, and an unclosed quote runs to the end.
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (is_word_separator(c) && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

int S_SYSTEM(std::string_view command) {
    // Only significant characters count, so trailing blanks never push a command over the limit.
    if (util::r02len(command) > longest_command) {
        util::i05mes("S_SYSTEM -E- Command line is longer than 1024 characters! ");
        return -1;
    }
    const std::vector<std::string> words = command_words(command);
    if (words.empty()) return 0;
    return run_command(words);
}

}  // namespace vard
