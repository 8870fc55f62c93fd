#pragma once

#include <memory>
#include <vector>

#include "vard5/experimental_setup.hpp"
#include "vard5/matrix.hpp"

// One measured curve of a problem object: its points, the experimental setup through which
// the instrument saw them, the kernel matrix that maps p at the free r points onto them, and
// the weighted copies of the data and of the kernel matrix that the solver works with.
// Vectors run from 0; an empty vector or matrix is an absent one.

namespace vard5 {

class vard_dataset {
public:
    vard_dataset() = default;
    // A copy would share the owned setup, so datasets are moved, never copied.
    vard_dataset(const vard_dataset&) = delete;
    vard_dataset& operator=(const vard_dataset&) = delete;
    vard_dataset(vard_dataset&&) = default;
    vard_dataset& operator=(vard_dataset&&) = default;
    ~vard_dataset() = default;

    // Number of points; set to the length of s when the kernel matrix is built.
    int point_count = 0;
    std::vector<double> s;          // increasing
    std::vector<double> intensity;  // normalised; a further dataset also rescaled
    std::vector<double> errors;     // normalised, never rescaled
    std::vector<double> weights;
    std::vector<double> weighted_data;
    matrix kernel_matrix;           // one row per point, one column per free r point
    matrix weighted_kernel_matrix;
    // Factor that brought the intensities onto the first dataset's scale; 1 for the first.
    double scaling_coefficient = 0.0;
    std::unique_ptr<experimental_setup> setup;

    // Weights by point spacing (and by the errors when every error is above 2^-52), the
    // weighted data and the weighted kernel matrix. Needs s, intensity, errors and the kernel
    // matrix, and at least two points. A dataset weighted before (without a release) is
    // refused with weighted_twice, fewer than two points with dataset_too_short, arrays of
    // different lengths or s that are not finite, decrease or never rise with unusable_data;
    // otherwise returns ok.
    [[nodiscard]] int prepare_weights();
    // Whether prepare_weights has run since the dataset was created or released.
    bool weighted() const { return weighted_; }

    // Releases and frees the setup, then every vector and matrix. Safe in any state.
    void release();

private:
    bool weighted_ = false;
};

}  // namespace vard5
