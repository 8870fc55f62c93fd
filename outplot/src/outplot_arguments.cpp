#include "outplot/outplot_arguments.hpp"

#include "outplot/command_line.hpp"
#include "outplot/outplot_flags.hpp"
#include "outplot/run_scan.hpp"
#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

// A word beginning with "-" is an option. One beginning with "/" is an option only when it
// names one, so that an absolute path such as /data/lyz.out is a file name.
bool is_option(std::string_view word) {
    if (word.starts_with('-')) return true;
    if (!word.starts_with('/')) return false;
    std::string option(word.substr(1));
    util::r02case(option, case_upper);
    return is_plot_option(option) || is_run_number(option);
}

}  // namespace

Arguments read_arguments() {
    Arguments arguments;
    const int count = S_NARGS();
    for (int i = 1; i <= count; ++i) {
        // One character more than a file name may hold: a word that fills it did not fit.
        std::string word = S_GETARG(i, file_name_length + 1);
        int length = 0;
        R02LJUST(word, length);
        const std::string_view text = std::string_view(word).substr(0, static_cast<std::size_t>(length));
        if (is_option(text)) {
            std::string option = util::fixed_text(text.substr(1), option_length);
            util::r02case(option, case_upper);
            arguments.options.push_back(std::move(option));
        } else if (arguments.input_name.empty() && length > 0) {
            arguments.input_name = text;
        }
    }
    return arguments;
}

}  // namespace outplot
