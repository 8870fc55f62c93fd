#include <ctime>

// The clock of the golden-output builds of the programs: every reading gives the same moment,
// Mon Dec 14 10:31:07 2026 (UTC), so that the Monte-Carlo errors, which both engines seed from
// their date-time stamp, come out the same in every run. Linked into test builds only; a
// definition in the executable takes the place of the C library's time().

extern "C" std::time_t time(std::time_t* result) noexcept {
    constexpr std::time_t pinned = 1797244267;
    if (result != nullptr) *result = pinned;
    return pinned;
}
