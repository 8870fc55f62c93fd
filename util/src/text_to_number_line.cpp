#include <string>

#include "util/text.hpp"
#include "util/text_to_number.hpp"
#include "util/words.hpp"

// r02c2ra1: the numbers of one line of data.

namespace util {

namespace {

// One character more than r02c2r1 converts, so that a longer word reaches it as too long
// instead of being cut silently into another number.
constexpr std::size_t word_text_length = 257;

}  // namespace

void r02c2ra1(std::string_view line, std::span<double> values, int nmax, int& nread, int& ierr) {
    ierr = 0;
    if (r02len(line) == 0) {
        ierr = -3;
        return;
    }
    if (nmax < 1 || static_cast<std::size_t>(nmax) > values.size()) {
        ierr = -4;
        return;
    }
    nread = 0;
    SaveTTW state{};
    state[0] = 1;
    std::string word(word_text_length, ' ');
    int wordlen = 0;
    int status = 0;
    while (nread < nmax) {
        if (!r02tnw1(line, " ,;", word, wordlen, state, status)) {
            ierr = -1;
            return;
        }
        int code = 0;
        const double value = r02c2r1(word, code);
        if (code < 0) {
            ierr = -2;
            return;
        }
        values[static_cast<std::size_t>(nread)] = value;
        ++nread;
    }
}

}  // namespace util
