/*
 * Counts the r points a solution may still vary, runs the pipeline, and frees every dataset, array
 * and matrix the problem holds, along with its system.
 */
#include "vard5/vard_data.hpp"

#include <vector>

namespace vard5 {

// Each end forced to zero takes one point out of the count: nr = 6 with both ends forced leaves 4.
int vard_data::free_point_count() const {
    return nr - (force_zero_rmin ? 1 : 0) - (force_zero_rmax ? 1 : 0);
}

int vard_data::run() { return run_pipeline(); }

void vard_data::release() {
    for (vard_dataset& dataset : datasets) dataset.release();
    std::vector<vard_dataset>().swap(datasets);
    for (std::vector<double>* array :
         {&r, &p, &p_error, &s, &j_exp, &j_reg, &errors, &weights, &weighted_data, &s_low,
          &i_reg_low, &i_reg}) {
        std::vector<double>().swap(*array);
    }
    // Resizing an Eigen matrix to nothing frees its storage.
    kernel_matrix.resize(0, 0);
    weighted_kernel_matrix.resize(0, 0);
    system.reset();
}

}  // namespace vard5
