#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "spot_function.hpp"
#include "numerics/numerical_helpers.hpp"
#include "util/channel_numbers.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

// Reader of the beam-profile file. Every count, size and step is checked against what it
// fills before anything is allocated or divided by it; a value the list-directed read
// leaves unset (a null value) counts as missing.

namespace vard5 {

namespace {

constexpr int beam_profile_channel = util::modular_channels::side_file;
constexpr std::int32_t unset_count = std::numeric_limits<std::int32_t>::min();
constexpr double unset_real = std::numeric_limits<double>::quiet_NaN();

using read_result = std::variant<beam_profile, beam_profile_refusal>;

read_result refused(std::string reason) { return beam_profile_refusal{std::move(reason)}; }

// The beam-profile file open on its channel for the reader's lifetime.
class open_file {
public:
    explicit open_file(const std::string& path)
        : status_(util::open_channel(beam_profile_channel, path, util::OpenMode::read)) {}
    ~open_file() {
        if (status_ == 0) util::close_channel(beam_profile_channel);
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    bool is_open() const { return status_ == 0; }

private:
    int status_;
};

bool positive_finite(double value) { return std::isfinite(value) && value > 0.0; }

bool all_finite(std::span<const double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Reads values.size() reals list-directed from a new line, each preset to NaN so that a
// missing (null) value shows as not finite. The read's status.
int read_reals(std::span<double> values) {
    std::vector<util::InRef> variables;
    variables.reserve(values.size());
    for (double& value : values) {
        value = unset_real;
        variables.emplace_back(&value);
    }
    return util::read_list(beam_profile_channel, variables);
}

// The size line: n and the pixel size, or n alone (pixel size 1.0).
std::optional<std::string> read_size_line(beam_profile& profile) {
    const std::optional<std::string> line = util::read_line(beam_profile_channel);
    if (!line) return "the file ends before the image size";
    std::int32_t n = unset_count;
    double step = 1.0;
    if (util::read_list(*line, {&n, &step}) != 0 || n == unset_count) {
        n = unset_count;
        step = 1.0;
        if (util::read_list(*line, {&n}) != 0 || n == unset_count) {
            return "the image size is missing or not an integer";
        }
    }
    if (n < 1 || n > max_image_size) {
        return "the image size " + std::to_string(n) + " is outside 1 to " + std::to_string(max_image_size);
    }
    if (!positive_finite(step)) return "the pixel size is not a positive number";
    profile.n = n;
    profile.step = step;
    return std::nullopt;
}

std::optional<std::string> read_image(beam_profile& profile) {
    const auto size = static_cast<std::size_t>(profile.n);
    std::vector<double> row(size);
    for (std::size_t i = 0; i < size; ++i) {
        const int status = read_reals(row);
        const std::string which = "row " + std::to_string(i + 1) + " of the image";
        if (status < 0) return "the file ends before the end of " + which;
        if (status > 0 || !all_finite(row)) return which + " holds a value that is missing or not a finite number";
        profile.spot.insert(profile.spot.end(), row.begin(), row.end());
    }
    if (profile.n >= 2 && !radial_profile(profile.spot, profile.n)) {
        return "the image sums to 0, or has no weight outside its centre";
    }
    return std::nullopt;
}

// The optional wavelength block; nothing when the file ends after the image or its
// wavelength line cannot be read.
std::optional<std::string> read_wavelength_table(beam_profile& profile) {
    if (!util::read_line(beam_profile_channel)) return std::nullopt;
    std::int32_t m = unset_count;
    double x0 = unset_real;
    double step = unset_real;
    if (util::read_list(beam_profile_channel, {&m, &x0, &step}) != 0) return std::nullopt;
    if (m == unset_count || std::isnan(x0) || std::isnan(step)) {
        return "the wavelength line lacks its count, first wavelength or step";
    }
    if (m < 1 || m > max_wavelength_count) {
        return "the wavelength count " + std::to_string(m) + " is outside 1 to " +
               std::to_string(max_wavelength_count);
    }
    if (m == 2) return "a wavelength table of 2 nodes has no weight between its end nodes";
    if (!positive_finite(x0) || !positive_finite(step)) {
        return "the first wavelength or the wavelength step is not a positive number";
    }
    std::vector<double> weights(static_cast<std::size_t>(m));
    const int status = read_reals(weights);
    if (status < 0) return "the file ends before the last wavelength weight";
    if (status > 0 || !all_finite(weights)) {
        return "a wavelength weight is missing or not a finite number";
    }
    std::vector<double> x(weights.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = x0 + static_cast<double>(i) * step;
    if (!std::isfinite(x.back())) return "the wavelength grid does not end at a finite wavelength";
    if (m == 1) {
        if (!(weights[0] > 0.0)) return "the single wavelength weight is not positive";
        // The engine moves the grid's middle, here the node, to 1: the step scales by 1 / x0.
        if (!std::isfinite(step / x0)) return "the wavelength step is too large for the first wavelength";
    } else {
        const double area = numerics::trap(x, weights);
        if (!positive_finite(area)) return "the wavelength weights have no positive area";
        bool inner_weight = false;
        for (std::size_t i = 1; i + 1 < weights.size(); ++i) inner_weight = inner_weight || weights[i] != 0.0;
        if (!inner_weight) return "the wavelength weights are all 0 between the end nodes";
    }
    profile.wavelength = beam_profile::wavelength_table{x0, step, std::move(weights)};
    return std::nullopt;
}

}  // namespace

read_result read_beam_profile(const std::string& path) {
    const open_file file(path);
    if (!file.is_open()) return refused("the file cannot be opened");
    if (!util::read_line(beam_profile_channel)) return refused("the file is empty");
    beam_profile profile;
    if (std::optional<std::string> reason = read_size_line(profile)) return refused(std::move(*reason));
    if (std::optional<std::string> reason = read_image(profile)) return refused(std::move(*reason));
    if (std::optional<std::string> reason = read_wavelength_table(profile)) return refused(std::move(*reason));
    return profile;
}

}  // namespace vard5
