#include <cmath>
#include <optional>
#include <string>

#include "query.hpp"
#include "smearing_profile.hpp"
#include "util/validation.hpp"

namespace vard5 {

namespace {

constexpr std::size_t answer_length = 255;

// Asks the question until the answer is a number within the bounds.
double asked_real(std::string_view prompt, double lower, std::optional<double> upper) {
    std::string answer(answer_length, ' ');
    double value = 0.0;
    do {
        query_real(answer, prompt, 0.0);
    } while (util::validate_real(answer, value, lower, upper) != 0);
    return value;
}

}  // namespace

double slit_smearing::profile_function(double x) const {
    if (!(a_ > 0.0)) return 0.0;
    // The flat top is closed, so that a rectangle (l = 0) keeps its height at its edges.
    const double u = std::abs(x);
    if (u <= (a_ - l_) / 2) return 1.0 / a_;
    if (u < (a_ + l_) / 2) return ((a_ + l_) / 2 - u) / (a_ * l_);
    return 0.0;
}

void slit_smearing::profile_range(double a, double l) {
    a_ = a;
    l_ = l;
    build_table(-(a + l) / 2, (a + l) / 2);
}

bool slit_smearing::normalise_profile() { return n() > 0 && divide_by_area(); }

void slit_smearing::query_parameters() {
    const double a = asked_real("Slit parameter A?", 0.0, std::nullopt);
    const double l = asked_real("Slit parameter L?", 0.0, a);
    profile_range(a, l);
}

}  // namespace vard5
