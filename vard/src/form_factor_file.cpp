#include "form_factor_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "util/record.hpp"

namespace vard {

FormFactorReading read_form_factor_file(int channel, numerics::BasisFunctionTable& form) {
    std::int32_t count = 0;
    std::int32_t power = 0;
    double step = 0.0;
    if (util::read_list(channel, {&count, &power, &step}) != 0) return FormFactorReading::unreadable;
    if (count < 2 || count > numerics::BasisFunctionTable::capacity) return FormFactorReading::bad_count;
    // The kernels multiply by the inverse step and measure positions up to the table's end: a
    // step so small that it has no inverse, or so large that the end is beyond the doubles, is
    // no step.
    if (!(step > 0.0) || !std::isfinite(1.0 / step) || !std::isfinite(step * (count - 1))) {
        return FormFactorReading::bad_step;
    }

    std::vector<double> values(static_cast<std::size_t>(count));
    std::vector<util::InRef> variables;
    variables.reserve(values.size());
    for (double& value : values) variables.emplace_back(&value);
    if (util::read_record(channel, "(8E10.3)", variables) != 0) return FormFactorReading::unreadable;
    for (const double value : values) {
        if (!std::isfinite(value)) return FormFactorReading::bad_value;
    }
    // The lookup interpolates between neighbours: their differences must be numbers too.
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (!std::isfinite(values[i] - values[i - 1])) return FormFactorReading::bad_value;
    }

    std::copy(values.begin(), values.end(), form.tab.begin());
    form.ntab = count;
    form.ipow = power;
    form.step = step;
    form.rstep = 1.0 / step;
    return FormFactorReading::read;
}

std::string_view form_factor_refusal(FormFactorReading reading) {
    switch (reading) {
        case FormFactorReading::bad_count:
            return " The number of form-factor values must be between 2 and 2500!";
        case FormFactorReading::bad_step: return " The step of the form-factor table must be positive!";
        case FormFactorReading::bad_value: return " A form-factor value is not a number!";
        default: return {};
    }
}

}  // namespace vard
