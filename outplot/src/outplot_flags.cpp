#include "outplot/outplot_flags.hpp"

#include <array>

#include "outplot/keyword.hpp"
#include "outplot/outplot_arguments.hpp"
#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

// Eight entries of eight characters, the last four empty: a longer option than one letter
// then matches no entry.
const std::array<std::string, 8>& option_keywords() {
    static const std::array<std::string, 8> table{
        util::fixed_text("I", option_length), util::fixed_text("D", option_length),
        util::fixed_text("P", option_length), util::fixed_text("K", option_length),
        std::string(option_length, ' '),      std::string(option_length, ' '),
        std::string(option_length, ' '),      std::string(option_length, ' ')};
    return table;
}

// The letter of the keyword the option names, or a blank when it names none.
char keyword_letter(std::string_view option) {
    std::string word = util::fixed_text(option, option_length);
    int result = 0;
    int length = 0;
    int status = 0;
    R02KEY(word, option_keywords(), static_cast<int>(option_keywords().size()), result, length, status);
    return result == 1 && status == 0 ? word[0] : ' ';
}

}  // namespace

bool is_plot_option(std::string_view option) {
    if (option.size() > option_length) return false;
    std::string word(option);
    util::r02case(word, case_upper);
    return keyword_letter(word) != ' ';
}

PlotFlags plot_flags(std::span<const std::string> options) {
    if (options.empty()) return {};
    PlotFlags flags{false, false, false};
    for (const std::string& option : options) {
        switch (keyword_letter(option)) {
            case 'I': flags.intensities = true; break;
            case 'P':
            case 'D': flags.distribution = true; break;
            case 'K': flags.keep = true; break;
            default: break;
        }
    }
    if (!flags.intensities && !flags.distribution) flags.intensities = flags.distribution = true;
    return flags;
}

}  // namespace outplot
