#include "outplot/prompts.hpp"
#include "outplot/text.hpp"
#include "util/int_to_text.hpp"
#include "util/line_input.hpp"
#include "util/text.hpp"
#include "util/words.hpp"

// I05ASKI: asks for an integer, showing the current value (or the last bad answer) as the
// default.

namespace outplot {

void I05ASKI(std::string_view prompt, int& value, std::string_view comment_marks, int width) {
    const util::SystemInformation& record = util::system_information();
    std::string default_text(16, ' ');
    int used = 0;
    int convert_status = 0;
    util::r02i2c1(value, default_text, used, convert_status);
    for (;;) {
        I05ASKD(prompt, default_text, width);
        std::string answer = util::fixed_text(default_text, 1024);
        int length = 0;
        int read_status = 0;
        util::i05rsld(record.input_channel, answer, length, comment_marks, read_status);
        // At the end of the input the default would come back for ever: stop asking.
        if (length == 0 || answers_ended(read_status)) return;
        std::string word(answer.size(), ' ');
        int word_length = 0;
        int word_status = 0;
        util::SaveTTW state{};
        state[0] = 1;
        util::r02tnw(answer, -1, " ,;", word, word_length, state, word_status);
        if (word_status < 0 || word_length == 0) return;
        int status = 0;
        const int typed = R02C2I1(word, status);
        if (status >= 0) {
            value = typed;
            return;
        }
        default_text = util::fixed_text(std::string_view(word).substr(0, static_cast<std::size_t>(word_length)), 16);
    }
}

}  // namespace outplot
