#include "numerics/locate.hpp"

#include <algorithm>

namespace numerics {

int locate(std::span<const double> table, double value) {
    // Bisection for the first entry above value; a NaN value is above no entry and below
    // none, and the predicate then fails at once.
    const auto first_above =
        std::partition_point(table.begin(), table.end(), [value](double t) { return t <= value; });
    return static_cast<int>(first_above - table.begin());
}

}  // namespace numerics
