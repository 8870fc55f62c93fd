/*
 * Lays out one prompt line: the prompt from column 1, then a run of dots, then a default field "<
 * ... >" ending at column end. The line is blanked first, and put drops any character that falls
 * outside it.
 */
#include <algorithm>

#include "util/prompts.hpp"
#include "util/text.hpp"

namespace util {

namespace {

// Writes `piece` into the line with its first character at 1-based `position`; characters
// that would fall outside the line are dropped.
void put(std::string& line, int position, std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const int at = position + static_cast<int>(i);
        if (at >= 1 && at <= static_cast<int>(line.size())) line[static_cast<std::size_t>(at - 1)] = piece[i];
    }
}

}  // namespace

void r02mplf(std::string_view prompt, std::string_view default_text, std::string& line, int lenact,
             int lendefb) {
    const int n = static_cast<int>(line.size());
    if (n == 0) return;
    r02clear(line);
    int lp = r02len(prompt);
    const int ld = r02len(default_text);

    // The default field: "< ", the default right-aligned, " >".
    const int width = ld > 0 ? std::min(std::max(lendefb, ld + 4), n) : 0;
    const int shown = ld > 0 ? std::clamp(width - 4, 0, ld) : 0;
    const int separator = width > 0 ? 1 : 0;
    // Shortens the prompt so that it, a separating blank and the default field fit; e.g. n 75 and
    // width 16 allow lp up to 58.
    if (lp > 0 && lp + width > n - separator) lp = std::max(0, n - width - separator);

    // E.g. lenact 57, lp 20, width 16: end is 57, the prompt fills columns 1-20, 19 dots fill
    // 22-40, and the field fills 42-57.
    const int end = std::min(n, std::max({lenact, 1, lp + width + 1}));
    put(line, 1, prompt.substr(0, static_cast<std::size_t>(lp)));
    if (width > 0) {
        put(line, end - width + 1, "< ");
        put(line, end - 1 - shown, default_text.substr(0, static_cast<std::size_t>(shown)));
        put(line, end - 1, " >");
    }
    const int dots = end - width - lp - (lp > 0 ? 1 : 0) - separator;
    if (dots >= 1) put(line, lp > 0 ? lp + 2 : 1, std::string(static_cast<std::size_t>(dots), '.'));
}

}  // namespace util
