#pragma once

#include <cmath>
#include <memory>

#include "vard5/experimental_setup.hpp"
#include "vard5/system_type.hpp"

// An experimental setup whose kernel values tell which s and r they belong to, and which
// counts its releases and its own end: the kernel-matrix and release tests read the matrix
// elements and the lifetimes through it.

namespace vard5::testing_support {

struct setup_log {
    int releases = 0;
    int destroyed = 0;
    int prepared = 0;
};

class scripted_setup final : public experimental_setup {
public:
    explicit scripted_setup(std::shared_ptr<setup_log> log, bool serves = true,
                            bool not_a_number = false)
        : experimental_setup("scripted"), log_(std::move(log)), serves_(serves),
          not_a_number_(not_a_number) {}
    ~scripted_setup() override { ++log_->destroyed; }

    // 1000 s + r, so that every element shows its row's s and its column's r.
    static double value(double s, double r) { return 1000.0 * s + r; }

    void release() override { ++log_->releases; }
    double kernel_value(const system_type&, double s, double r) const override {
        return not_a_number_ ? std::nan("") : value(s, r);
    }
    void query_parameters() override {}
    // Builds the system's kernel table as point collimation does, for the transforms of the
    // results.
    bool prepare(system_type& system, double, double s_max, double r_max) override {
        ++log_->prepared;
        if (serves_) system.build_kernel_table(s_max * r_max);
        return serves_;
    }

private:
    std::shared_ptr<setup_log> log_;
    bool serves_;
    bool not_a_number_;
};

}  // namespace vard5::testing_support
