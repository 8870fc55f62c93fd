#pragma once

#include <memory>
#include <vector>

#include "vard5/criteria_table.hpp"
#include "vard5/matrix.hpp"
#include "vard5/system_type.hpp"
#include "vard5/vard_dataset.hpp"

// The problem object of the modular engine: everything about one indirect-transform problem.
// A caller fills the inputs (datasets with their setups, the system with rmin and rmax, nr,
// the end conditions, the alpha setting, the error-estimate flag, the criteria table by its
// init), calls run once and reads the results; release then frees everything the object
// owns and leaves the scalars, so the object can be set up and run again.
//
// After a successful run the intensities, p(r) and their errors are absolute; the datasets,
// the merged weighted arrays and the kernel matrices stay divided by the norm factor.
// Vectors run from 0 (r(1) of the formulas is r[0]); an empty vector is an absent one.

namespace vard5 {

class vard_data {
public:
    vard_data() = default;
    vard_data(const vard_data&) = delete;
    vard_data& operator=(const vard_data&) = delete;
    virtual ~vard_data() = default;

    // Inputs.
    std::vector<vard_dataset> datasets;
    std::unique_ptr<system_type> system;
    int initial_seed = 0;

    // The merged curve (merging.hpp), in ascending s.
    int point_count = 0;
    std::vector<double> s;
    std::vector<double> j_exp;
    std::vector<double> weighted_data;
    std::vector<double> j_reg;
    std::vector<double> errors;
    std::vector<double> weights;
    // The regularised intensity between 0 and the first measured s (may stay absent) and at
    // every merged s.
    std::vector<double> s_low;
    std::vector<double> i_reg_low;
    std::vector<double> i_reg;

    double rg_reciprocal = 0.0;
    double i0_reciprocal = 0.0;
    double rg_real = 0.0;
    double rg_real_error = 0.0;
    double i0_real = 0.0;
    double i0_real_error = 0.0;

    // The real-space grid and the distribution.
    int nr = 0;
    double dr = 0.0;
    std::vector<double> r;
    std::vector<double> p;
    std::vector<double> p_error;

    double initial_alpha = 0.0;  // 0: search alpha
    double current_alpha = 0.0;
    double highest_alpha = 0.0;
    bool force_zero_rmin = false;  // p(rmin) = 0 imposed: the first r point gets no column
    bool force_zero_rmax = false;  // p(rmax) = 0 imposed: the last r point gets no column
    bool estimate_error_flag = false;

    criteria_table criteria;
    matrix kernel_matrix;           // merged: one row per point, one column per free r point
    matrix weighted_kernel_matrix;  // the same with the weights applied
    double factorise_weight = 0.0;

    // Number of free r points: nr less the forced ends.
    int free_point_count() const;
    // Offset of the first free r point in r and p: 1 when p(rmin) is forced, else 0.
    int first_free_point() const { return force_zero_rmin ? 1 : 0; }

    // Turns the set-up object into one solution (run_pipeline.cpp); returns a run_status. A
    // set-up that the run cannot serve (check_run_preconditions, pipeline_steps.hpp) is
    // refused before anything is computed or changed.
    [[nodiscard]] virtual int run();

    // Frees everything the object owns: the datasets with their setups, the arrays, the
    // system. Safe in any state and any number of times; the scalars keep their values.
    virtual void release();

    // Hooks of the pipeline; they do nothing here.
    virtual void before_kernels() {}
    // Called after every kernel-matrix row with its s; nonzero stops the run with aborted.
    virtual int check_abort(double /*s*/) { return 0; }
    virtual void after_prepare() {}
    virtual void after_solve() {}

protected:
    // The pipeline itself, for derived classes whose run wraps it. Memory that cannot be had
    // ends it with out_of_memory.
    [[nodiscard]] int run_pipeline();

private:
    [[nodiscard]] int run_pipeline_steps();
};

}  // namespace vard5
