#include "runvard/modular/autovard_data.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "vard5/constants.hpp"
#include "vard5/experimental_setup.hpp"
#include "vard5/run_status.hpp"
#include "vard5/system_type.hpp"

namespace runvard::modular {

int autovard_data::run() { return autovard_run(); }

int autovard_data::prepare_ranges() { return limit_to_shannon_channels(); }

int autovard_data::run_at_dmax(double trial_dmax, bool estimate_error) {
    // The release after every run leaves the object empty.
    assert(inputs.empty() && datasets.empty() && !system);
    failed_step_ = search_step::reading;
    try {
        const int status = fill_and_run(trial_dmax, estimate_error);
        if (status == 0) failed_step_ = search_step::none;
        return status;
    } catch (const std::bad_alloc&) {
        // failed_step_ names the step that asked for the memory.
        return vard5::out_of_memory;
    }
}

int autovard_data::fill_and_run(double trial_dmax, bool estimate_error) {
    inputs = {{std::string(util::significant_part(input_file)), first, INT_MAX}};
    datasets.resize(1);
    output_file_name = std::string(util::significant_part(output_file));
    vard5::allocate_setup(datasets[0].setup, vard5::point);
    vard5::allocate_system(system, 0);
    system->rmin = 0.0;
    system->rmax = trial_dmax;
    estimate_error_flag = estimate_error;
    force_zero_rmin = true;
    force_zero_rmax = true;
    initial_alpha = 0.0;
    criteria.init();

    if (!(trial_dmax > 0.0)) {
        failed_step_ = search_step::range;
        return dmax_not_positive;
    }
    int points = 0;
    int status = count_real_space_points(points, nr);
    if (status == 0) status = read_inputs();
    if (status == 0 && datasets[0].s.empty()) status = empty_curve;
    if (status != 0) return status;
    failed_step_ = search_step::range;
    status = prepare_ranges();
    if (status != 0) return status;
    failed_step_ = search_step::engine;
    return run_pipeline();
}

int autovard_data::limit_to_shannon_channels() {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        vard5::input_file_spec& input = inputs[k];
        const std::vector<double>& s = datasets[k].s;
        // read_inputs raises first to at least 1 for a named input; 0 reads as 1 for any.
        const int first_point = std::max(input.first, 1);
        if (static_cast<std::size_t>(first_point) > s.size()) return first_beyond_curve;
        const double limit = s[static_cast<std::size_t>(first_point - 1)] +
                             static_cast<double>(shannon) * vard5::pi / system->rmax;
        int below = 0;
        for (const double value : s) {
            if (value < limit) ++below;
        }
        input.last = below;
    }
    const int status = vard_file::prepare_ranges();
    if (status != 0) return status;
    for (const vard5::vard_dataset& dataset : datasets) {
        if (dataset.s.empty()) return empty_range;
    }
    // The real-space points were counted on the uncut range; fewer points cannot carry more.
    nr = std::min(nr, static_cast<int>(datasets[0].s.size()));
    return 0;
}

double autovard_data::trial_total(double trial_dmax) {
    // A failed trial scores 0, the total its criteria table starts with: a run whose results
    // were refused after scoring must not win the scan either.
    const int status = run_at_dmax(trial_dmax, false);
    const double total = status == 0 ? criteria.total_estimate() : 0.0;
    release();
    // A trial without its memory is no failed trial: scored 0, it would steer the search to
    // another Dmax. It ends the search the way the final run ends without memory.
    if (status == vard5::out_of_memory) throw std::bad_alloc();
    return total;
}

vard5::search_bracket autovard_data::scan_dmax(double radius_of_gyration) {
    std::array<double, scan_points> trial_dmax{};
    std::array<double, scan_points> totals{};
    for (int i = 0; i < scan_points; ++i) {
        const auto at = static_cast<std::size_t>(i);
        trial_dmax[at] = scan_dmax_at(i, radius_of_gyration);
        totals[at] = trial_total(trial_dmax[at]);
    }
    return vard5::bracket_best(trial_dmax, totals);
}

double autovard_data::refine_dmax(const vard5::search_bracket& bracket) {
    return refine_bracket(bracket, [this](double x) { return trial_total(x); });
}

int autovard_data::autovard_run() {
    double chosen = 0.0;
    try {
        chosen = refine_dmax(scan_dmax(rg));
    } catch (const std::bad_alloc&) {
        release();
        return vard5::out_of_memory;
    }
    int status = run_at_dmax(chosen, true);
    if (status == 0) {
        dmax = chosen;
        total_estimate = criteria.total_estimate();
        failed_step_ = search_step::output;
        try {
            status = write_output();
        } catch (const std::bad_alloc&) {
            status = vard5::out_of_memory;
        }
        if (status == 0) failed_step_ = search_step::none;
    }
    release();
    return status;
}

}  // namespace runvard::modular
