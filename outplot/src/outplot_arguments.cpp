#include "outplot/outplot_arguments.hpp"

#include "outplot/command_line.hpp"
#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

Arguments read_arguments() {
    Arguments arguments;
    const int count = S_NARGS();
    for (int i = 1; i <= count; ++i) {
        std::string word = S_GETARG(i, file_name_length);
        int length = 0;
        R02LJUST(word, length);
        if (R02FCIS(word, "/-")) {
            std::string option = util::fixed_text(std::string_view(word).substr(1), option_length);
            util::r02case(option, case_upper);
            arguments.options.push_back(std::move(option));
        } else if (arguments.input_name.empty() && length > 0) {
            arguments.input_name = word.substr(0, static_cast<std::size_t>(length));
        }
    }
    return arguments;
}

}  // namespace outplot
