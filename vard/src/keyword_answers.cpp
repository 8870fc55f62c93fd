/*
 * ask_count converts the first four characters of an answer, ignoring blanks, and asks again until
 * a conversion succeeds. answered_yes looks only at the first character of the answer.
 */
#include "keyword_answers.hpp"

#include <cstdint>
#include <string>

#include "keyword_table.hpp"
#include "util/record.hpp"

namespace vard::detail {

int ask_count(std::string_view keyword, int flag) {
    for (;;) {
        const std::string answer = ctable(keyword, flag);
        std::int32_t count = 0;
        const int status = util::read_record(std::string_view(answer).substr(0, 4), "(BN,I4)", {&count});
        if (status == 0) return count;
        // The failed read's status becomes the flag, so the table treats the value as rejected.
        flag = status;
    }
}

bool answered_yes(std::string_view keyword) {
    int flag = 0;
    const std::string answer = ctable(keyword, flag);
    return !answer.empty() && (answer.front() == 'Y' || answer.front() == 'y');
}

}  // namespace vard::detail
