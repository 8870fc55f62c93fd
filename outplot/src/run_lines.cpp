/*
 * Reads an output file into lines and holds the word helpers the run readers share: normalising a
 * line, counting and splitting its words, and reading the value of its fifth word. count_words and
 * line_words split at blanks or commas, while fifth_word_value splits at blanks only.
 */
#include "outplot/run_lines.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "outplot/command_line.hpp"
#include "outplot/text.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"
#include "util/text_to_number.hpp"
#include "util/words.hpp"

namespace outplot {

namespace {

constexpr std::string_view word_separators = " ,";
constexpr std::size_t word_length = 256;

}  // namespace

// A directory gives EISDIR before anything is opened. Otherwise open_error takes the channel's
// open status, and nothing is returned when it is nonzero. The channel is closed once every line
// has been read.
std::optional<std::vector<std::string>> read_output_file(const std::string& path, int channel,
                                                         int& open_error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        open_error = EISDIR;
        return std::nullopt;
    }
    open_error = util::open_channel(channel, path, util::OpenMode::read);
    if (open_error != 0) return std::nullopt;
    std::vector<std::string> lines;
    while (std::optional<std::string> line = util::read_line(channel)) {
        // Lines longer than line_buffer_length are cut to that length, the same width
        // normalised_line works in.
        if (line->size() > line_buffer_length) line->resize(line_buffer_length);
        lines.push_back(std::move(*line));
    }
    util::close_channel(channel);
    return lines;
}

std::string normalised_line(std::string_view line) {
    // The line is padded or cut to line_buffer_length, and R02NORM reports how much of it was
    // kept. A negative length, which R02NORM gives for an invalid range, is clamped to 0 and
    // yields an empty string.
    std::string text = util::fixed_text(line, line_buffer_length);
    int length = 0;
    R02NORM(text, norm_skip_blanks, norm_skip_blanks, norm_squeeze_inner, case_upper, length);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

int count_words(std::string_view line) { return util::r02numw1(line, word_separators); }

std::vector<std::string> line_words(std::string_view line) {
    std::vector<std::string> words;
    util::SaveTTW state{};
    state[0] = 1;
    std::string word(word_length, ' ');
    int length = 0;
    int status = 0;
    while (util::r02tnw1(line, word_separators, word, length, state, status)) {
        words.emplace_back(util::significant_part(word));
    }
    return words;
}

double fifth_word_value(std::string_view line) {
    WordCursor cursor;
    std::string word(word_length, ' ');
    int length = 0;
    int status = 0;
    R02GEL0(line, 5, " ", word, length, cursor, status);
    // A negative status, an empty fifth word and a word that does not convert all give 0. A zero
    // therefore cannot be told apart from a missing value.
    if (status < 0 || length == 0) return 0.0;
    int conversion = 0;
    const double value = util::r02c2r1(word, conversion);
    return conversion == 0 ? value : 0.0;
}

}  // namespace outplot
