#pragma once

#include <memory>
#include <string>

#include "vard5/system_type.hpp"

// How the instrument sees a dataset: the system's ideal kernel K(s r), smeared by the
// collimation, the spread of wavelengths and the shape of the primary beam. Every dataset
// owns one setup. Kinds: 0 point collimation (here), 1 slit collimation
// (slit_collimation.hpp), 2 spot function (spot_function.hpp).

namespace vard5 {

class experimental_setup {
public:
    virtual ~experimental_setup() = default;

    // "point collimation", "slit collimation" or "spot function"; the output file prints it.
    const std::string& name() const { return name_; }

    // Frees the setup's tables.
    virtual void release() = 0;

    // The kernel element for momentum transfer s and distance r, as the setup sees it. The
    // caller multiplies it by the r step and r^power (kernel_matrices.hpp).
    virtual double kernel_value(const system_type& system, double s, double r) const = 0;

    // Console questions for the setup's parameters; none for point collimation.
    virtual void query_parameters() = 0;

    // Called once per dataset and run, before any kernel matrix is built: makes the system's
    // kernel table cover every argument that kernel_value will look up for s <= s_max and
    // r <= r_max. ds is the spacing of the dataset's first two points. Returns false when
    // the setup cannot serve (for example a profile of zero area); the run then fails.
    [[nodiscard]] virtual bool prepare(system_type& system, double ds, double s_max,
                                       double r_max) = 0;

protected:
    explicit experimental_setup(std::string name) : name_(std::move(name)) {}
    experimental_setup(const experimental_setup&) = default;
    experimental_setup& operator=(const experimental_setup&) = default;

private:
    std::string name_;
};

// No smearing: K(s, r) = K(s r) of the system.
class point_collimation final : public experimental_setup {
public:
    point_collimation() : experimental_setup("point collimation") {}
    void release() override {}
    double kernel_value(const system_type& system, double s, double r) const override;
    void query_parameters() override {}
    [[nodiscard]] bool prepare(system_type& system, double ds, double s_max, double r_max) override;
};

enum setup_kind : int { point = 0, slit = 1, spot = 2 };

// Creates the setup of kind 0, 1 or 2 in an empty holder; another kind leaves the holder
// empty and returns false. A holder that already holds a setup is a programming error
// (asserted).
bool allocate_setup(std::unique_ptr<experimental_setup>& holder, int kind);

}  // namespace vard5
