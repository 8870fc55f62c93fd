#include "vard5/vard_file.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "curve_reader.hpp"
#include "output_file.hpp"
#include "util/channel_numbers.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

namespace {

bool names_a_file(const std::string& name) { return !util::significant_part(name).empty(); }

// Points first..last (1-based, inclusive) of values; none when the range is empty.
std::vector<double> range_of(const std::vector<double>& values, int first, int last) {
    const auto begin = static_cast<std::size_t>(std::max(first, 1) - 1);
    const auto end = std::min(static_cast<std::size_t>(std::max(last, 0)), values.size());
    if (begin >= end) return {};
    return {values.begin() + static_cast<std::ptrdiff_t>(begin),
            values.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

int vard_file::run() {
    int status = read_inputs();
    if (status == 0) status = prepare_ranges();
    if (status == 0) status = run_pipeline();
    if (status == 0) status = write_output();
    return status;
}

void vard_file::release() {
    vard_data::release();
    std::vector<input_file_spec>().swap(inputs);
}

int vard_file::read_inputs() {
    assert(datasets.size() >= inputs.size());
    points_left_out = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        input_file_spec& input = inputs[k];
        if (!names_a_file(input.file_name)) continue;
        vard_dataset& dataset = datasets[k];
        assert(dataset.s.empty() && dataset.intensity.empty() && dataset.errors.empty());
        int npts = 0;
        int points_in_curve = 0;
        const int status = read_first_curve(input.file_name, reading_limit, dataset.s, dataset.intensity,
                                            dataset.errors, npts, &points_in_curve);
        if (status != 0) return status;
        points_left_out += points_in_curve - npts;
        input.first = std::max(input.first, 1);
        input.last = std::min(input.last, npts);
        dataset.scaling_coefficient = 1.0;
    }
    return 0;
}

int vard_file::prepare_ranges() {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const input_file_spec& input = inputs[k];
        vard_dataset& dataset = datasets[k];
        for (std::vector<double>* values : {&dataset.s, &dataset.intensity, &dataset.errors}) {
            *values = range_of(*values, input.first, input.last);
        }
    }
    return 0;
}

int vard_file::write_output() {
    if (!names_a_file(output_file_name)) return 0;
    // Before anything is opened: a problem without a solution leaves the old file as it was.
    if (!holds_solution(*this)) return no_solution;
    const int channel = util::modular_channels::output;
    // A new file that replaces the old one once complete, so that a reader never sees a
    // half-written file or one mixed from two runs.
    const std::string name(util::significant_part(output_file_name));
    if (const int status = util::open_channel(channel, name, util::OpenMode::replace); status != 0) return status;
    const int status = write_vard_file(channel, *this);
    if (status == 0) return util::commit_channel(channel);
    // Closing a replacement that was not committed leaves the old file as it was.
    util::close_channel(channel);
    return status;
}

int vard_file::count_real_space_points(int& n, int& nr) {
    const int status = read_inputs();
    if (status != 0) return status;
    std::int64_t points = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // A range supplies no more points than its dataset holds (the read clamps a named
        // input's range, an unnamed one's is as the caller set it), and none when it is empty;
        // nr then comes out 0 and the run refuses it.
        const std::int64_t last = std::min<std::int64_t>(inputs[k].last, std::ssize(datasets[k].s));
        points += std::max<std::int64_t>(last - std::max(inputs[k].first, 1) + 1, 0);
    }
    for (vard_dataset& dataset : datasets) {
        for (std::vector<double>* values : {&dataset.s, &dataset.intensity, &dataset.errors}) {
            std::vector<double>().swap(*values);
        }
    }
    n = static_cast<int>(std::min<std::int64_t>(points, std::numeric_limits<int>::max()));
    nr = std::min({static_cast<int>(8.0 * std::sqrt(static_cast<double>(n))), n, 256});
    return 0;
}

}  // namespace vard5
