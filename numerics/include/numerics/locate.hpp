#pragma once

#include <span>

// Search of an increasing table.

namespace numerics {

// The position j of value in the increasing table: table[j-1] <= value < table[j] in the
// 1-based reading, that is, the number of entries that do not exceed value. 0 when value
// lies below the first entry (or is NaN), table.size() at or beyond the last.
int locate(std::span<const double> table, double value);

}  // namespace numerics
