#pragma once

#include <ostream>
#include <string>

#include "numerics/design_matrix.hpp"

// The end conditions of a test case as the log shows them. The printer lives in the namespace of
// the type, where argument-dependent lookup finds it for a case that holds the conditions and
// for a tuple of them alike.

namespace numerics {

inline void PrintTo(const EndConditions& zero, std::ostream* out) {
    *out << "izmin " << zero.izmin << ", izmax " << zero.izmax;
}

// The end conditions as a part of a test name.
inline std::string end_conditions_name(const EndConditions& zero) {
    return "izmin_" + std::to_string(zero.izmin) + "_izmax_" + std::to_string(zero.izmax);
}

}  // namespace numerics
