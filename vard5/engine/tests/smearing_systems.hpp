#pragma once

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "vard5/system_type.hpp"

// System kinds for the smeared setups' tests: a Gaussian kernel whose smeared forms have
// closed forms, and one whose kernel stops being a number beyond a given argument.

namespace vard5::testing_support {

// A figure in three significant digits, for the properties the accuracy tests record.
inline std::string scientific(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", value);
    return text;
}

class test_system : public system_type {
public:
    explicit test_system(std::string description) : system_type(std::move(description), 0) {}
    void query_parameters() override {}
    rg_i0 real_space_rg(std::span<const double>, std::span<const double>) const override { return {}; }
    rg_i0 reciprocal_space_rg(std::span<const double>, std::span<const double>) const override { return {}; }
};

// K(x) = exp(-x^2).
class gaussian_system final : public test_system {
public:
    gaussian_system() : test_system("gaussian kernel") {}
    double kernel(double x) const override { return std::exp(-x * x); }
};

// K(x) = 1 up to x = limit, then not a number.
class broken_system final : public test_system {
public:
    explicit broken_system(double limit) : test_system("kernel without values"), limit_(limit) {}
    double kernel(double x) const override { return x <= limit_ ? 1.0 : std::nan(""); }

private:
    double limit_;
};

}  // namespace vard5::testing_support
