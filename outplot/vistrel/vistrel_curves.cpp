/*
 * Turns the text of a curve file into a Curve. The first line becomes the title as it stands, and
 * each later line whose words are all finite numbers becomes a row of at most most_columns values.
 * read_curve loads a whole file in binary mode and passes its text to parse_curve. It returns
 * nullopt when the file cannot be opened or the read goes bad.
 */
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "vistrel_plot.hpp"

namespace vistrel {

namespace {

constexpr std::size_t most_columns = 3;

// The numbers of a line separated by blanks or tabs; nullopt when a word is not a finite
// number.
std::optional<std::vector<double>> numbers_of(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        double value = 0.0;
        const char* end = word.data() + word.size();
        // from_chars reads without regard to locale, and the stop != end test refuses words with
        // trailing characters, such as 1e3x.
        const auto [stop, error] = std::from_chars(word.data(), end, value);
        if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

}  // namespace

Curve parse_curve(const std::string& text) {
    Curve curve;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return curve;
    curve.title = line;
    while (std::getline(lines, line)) {
        std::optional<std::vector<double>> numbers = numbers_of(line);
        if (!numbers || numbers->empty()) continue;
        if (numbers->size() > most_columns) numbers->resize(most_columns);
        curve.rows.push_back(std::move(*numbers));
    }
    return curve;
}

std::optional<Curve> read_curve(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return parse_curve(text.str());
}

}  // namespace vistrel
