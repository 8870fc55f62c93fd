#include "keyword_table_state.hpp"

// The batch engine's answers: the value of a ready entry and nothing else. There is no one to
// ask for another value, so a rejected, unready or unconvertible entry is reported to the
// caller instead of being asked again (which would never end).

namespace vard::detail {

namespace {

void require_answer(const KeywordEntry& entry, int flag) {
    if (flag != 0 || entry.status != EntryStatus::ready) throw KeywordUnanswerable(entry.keyword);
}

}  // namespace

std::string batch_text(const KeywordEntry& entry, int flag, std::size_t length) {
    require_answer(entry, flag);
    return left_justified(entry.value, length);
}

double batch_number(const KeywordEntry& entry, int flag) {
    require_answer(entry, flag);
    const std::optional<double> number = read_number_field(entry.value);
    if (!number) throw KeywordUnanswerable(entry.keyword);
    return *number;
}

}  // namespace vard::detail
