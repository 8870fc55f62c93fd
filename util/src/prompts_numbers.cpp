#include <algorithm>
#include <optional>

#include "util/channels.hpp"
#include "util/number_to_text.hpp"
#include "util/prompts.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "util/text_to_number.hpp"
#include "util/words.hpp"

namespace util {

namespace {

constexpr std::size_t answer_length = 25;
// The default reads "<x1>,<x2>": x1 right-aligned to column 12, the comma in column 13,
// x2 right-aligned to column 25.
constexpr std::size_t first_value_end = 12;

// The value as the prompts show it: four significant digits, general layout.
std::string value_text(double value) {
    std::string text(answer_length, ' ');
    int used = 0;
    int ierr = 0;
    r02r2c1(value, text, 1, 3, used, 2, 1, ierr);
    return text.substr(0, static_cast<std::size_t>(used));
}

// Copies `piece` so that it ends at 1-based column `end`, dropping what would fall before
// column 1.
void put_right_aligned(std::string& text, std::string_view piece, std::size_t end) {
    const std::size_t kept = std::min(piece.size(), end);
    text.replace(end - kept, kept, piece.substr(piece.size() - kept));
}

std::string pair_default(double x1, double x2) {
    std::string text(answer_length, ' ');
    put_right_aligned(text, value_text(x1), first_value_end);
    text[first_value_end] = ',';
    put_right_aligned(text, value_text(x2), answer_length);
    return text;
}

// An answer word: empty, a number, or not a number.
struct Word {
    bool empty;
    bool valid;
    double value;
};

Word next_number(std::string_view answer, SaveTTW& state) {
    std::string word(answer.size(), ' ');
    int length = 0;
    int status = 0;
    r02tnw(answer, -1, " ,;", word, length, state, status);
    if (r02len(word) == 0) return {true, true, 0.0};
    int ierr = 0;
    const double value = r02c2r1(word, ierr);
    return {false, ierr >= 0, value};
}

}  // namespace

void askdnum2(std::string_view question, double& x1, double& x2) {
    const std::string default_text = pair_default(x1, x2);
    for (;;) {
        std::string answer(answer_length, ' ');
        askans(question, default_text, answer);
        // The default shows rounded values; taking it back keeps the exact ones.
        if (significant_part(answer) == significant_part(default_text)) return;

        SaveTTW state{};
        state[0] = 1;
        const Word first = next_number(answer, state);
        const Word second = next_number(answer, state);
        if (first.valid && second.valid) {
            if (!first.empty) x1 = first.value;
            if (!second.empty) x2 = second.value;
            return;
        }
        require_record(write_record(console_output, "( ' ASKDNUM2 -E- Invalud input, please enter again' )"));
    }
}

}  // namespace util
