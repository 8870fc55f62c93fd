#pragma once

#include <string_view>

#include "numerics/basis_function.hpp"

// The form-factor file of system type 2: the user's own basis function for a polydisperse
// system. Its first record, list-directed, holds the number of values n, the power of r and the
// step of the table; then come the n values, eight fields of ten characters a line ("(8E10.3)",
// a field without a decimal point having three implied decimals).

namespace vard {

enum class FormFactorReading {
    read,
    unreadable,  // a record could not be read, or the file ended early
    bad_count,   // the count does not fit the table: fewer than 2 or more than its capacity
    bad_step,    // the step is not a positive number, too small to have a finite inverse, or so
                 // large that the table's end is not a finite number
    bad_value,   // a value of the table, or its difference from the one before, is not finite
};

// Reads the file open on `channel` into the basis-function table: its values, count, power,
// step and inverse step. The table changes only when the whole file was read and fits.
FormFactorReading read_form_factor_file(int channel, numerics::BasisFunctionTable& form);

// The console line that explains why a file that was read cannot be used; empty for `read`
// and `unreadable`, which the keyword dialogue reports as an invalid input.
std::string_view form_factor_refusal(FormFactorReading reading);

}  // namespace vard
