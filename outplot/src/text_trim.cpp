#include <string>

#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

// The significant part of a text under a trimming set.
class Trimmer {
public:
    Trimmer(std::string& text, std::string_view set)
        : text_(text), set_(util::significant_part(set)) {}

    int length() const { return util::lencs(text_); }
    bool in_set(int position) const {
        return position >= 1 && position <= length() &&
               set_.find(text_[static_cast<std::size_t>(position - 1)]) != std::string_view::npos;
    }
    // Deletes the character at `position`: the rest moves left, the last position is blanked.
    void erase(int position) {
        text_.erase(static_cast<std::size_t>(position - 1), 1);
        text_.push_back(' ');
    }
    // Deletes up to `count` members of the set met from the left; count < 0 deletes all.
    void erase_from_left(int count) {
        for (int i = 1; i <= length() && count != 0;) {
            if (in_set(i)) {
                erase(i);
                --count;
            } else {
                ++i;
            }
        }
    }
    void erase_last_member() {
        for (int i = length(); i >= 1; --i) {
            if (in_set(i)) {
                erase(i);
                return;
            }
        }
    }
    void erase_leading() {
        while (in_set(1)) erase(1);
    }
    void erase_trailing() {
        while (length() > 0 && in_set(length())) erase(length());
    }

private:
    std::string& text_;
    std::string_view set_;
};

}  // namespace

void R02TRIM(std::string& text, std::string_view set, int mode, int& length) {
    Trimmer trimmer(text, set);
    if (mode > 0) {
        trimmer.erase_from_left(mode);
    } else if (mode == 0 || mode == -5) {
        trimmer.erase_from_left(1);
    } else if (mode == -2) {
        if (trimmer.in_set(trimmer.length())) trimmer.erase(trimmer.length());
        if (trimmer.in_set(1)) trimmer.erase(1);
    } else if (mode == -3) {
        trimmer.erase_leading();
    } else if (mode == -4) {
        trimmer.erase_trailing();
    } else if (mode == -6) {
        trimmer.erase_last_member();
    } else {
        trimmer.erase_from_left(-1);
    }
    length = trimmer.length();
}

}  // namespace outplot
