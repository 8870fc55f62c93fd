#include "numerics/guinier.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "numerics/gammq.hpp"
#include "numerics/line_fit.hpp"
#include "numerics/locate.hpp"
#include "numerics/numerical_helpers.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace numerics {

namespace {

// Points taken for the first fit when the estimate chooses its own range.
constexpr int first_fit_points = 10;
// Guinier's law holds up to s Rg = 1.3.
constexpr double guinier_limit = 1.3;
// e^100, the forward intensity reported for an intercept above 100. (An intercept that is
// not a number never gets there: its chi2 has no goodness of fit.)
constexpr double largest_i0 = 2.6881171418161356e43;

// The Guinier plot of the first points: x = s^2, y = ln(s^k |I|) and its standard deviation.
// A point of I <= 0 counts with its relative error increased by 5, which all but removes
// it from a weighted fit.
class GuinierPlot {
public:
    GuinierPlot(std::span<const double> s, std::span<const double> intensity,
                std::span<const double> error, int k)
        : s_(s), intensity_(intensity), error_(error), k_(k) {}

    // Adds the points up to the count n.
    void fill(int n) {
        for (auto i = x_.size(); i < static_cast<std::size_t>(n); ++i) {
            const double magnitude = std::abs(intensity_[i]) + 1e-20;
            x_.push_back(s_[i] * s_[i]);
            y_.push_back(k_ * std::log(s_[i] + 1e-20) + std::log(magnitude));
            sigma_.push_back(error_[i] / magnitude + (intensity_[i] <= 0 ? 5.0 : 0.0));
            if (error_[i] <= 0) weighted_ = false;
        }
    }

    struct Line {
        FitResult fit;
        double scale;  // factor of the standard deviations in the fit
    };

    // Line through the first n points, weighted while every point filled so far has an
    // error. Standard deviations far below the values are scaled up for the fit, so that
    // its weights stay within range; the factor is reported.
    Line line(int n) const {
        const std::span x = std::span(x_).first(n);
        const std::span y = std::span(y_).first(n);
        std::vector<double> sigma(sigma_.begin(), sigma_.begin() + n);
        double scale = 1.0;
        if (weighted_) {
            const double f = f01norm2(y) / f01norm2(sigma);
            if (f > 1000) {
                for (double& value : sigma) value *= f;
                scale = f;
            }
        }
        return {fit(x, y, sigma, weighted_), scale};
    }

private:
    std::span<const double> s_, intensity_, error_;
    int k_;
    std::vector<double> x_, y_, sigma_;
    bool weighted_ = true;
};

}  // namespace

GuinierEstimate estrg(std::span<const double> s, std::span<const double> intensity,
                      std::span<const double> error, int& nrg, int type) {
    if (intensity.size() != s.size() || error.size() != s.size()) {
        throw std::invalid_argument("estrg: s, intensity and error must have the same length");
    }
    if (type < guinier_globular || type > guinier_flat) {
        util::write_list(util::console_output, {std::string_view(" ESTRG -E- : iType = "), type,
                                                std::string_view(" not supported")});
        return guinier_failure;
    }
    const int n = static_cast<int>(std::min<std::size_t>(s.size(), guinier_max_points));
    if (n < guinier_min_points) {
        util::write_list(util::console_output, {std::string_view(" ESTRG -E- : N = "), n,
                                                std::string_view(" points, at least 5 needed")});
        return guinier_failure;
    }
    const double shape = 3.0 - type;  // Rg^2 = shape |slope|
    GuinierPlot plot(s, intensity, error, type);

    if (nrg == 0) {
        // Choose the range from a first Rg: the points with s Rg0 <= 1.3.
        const int first = std::min(first_fit_points, n);
        plot.fill(first);
        const double slope = plot.line(first).fit.b;
        if (!(slope <= 0)) return guinier_failure;  // rising, or no line at all
        nrg = locate(s, guinier_limit / std::sqrt(shape * std::abs(slope)));
    }
    const int taken = std::clamp(nrg, guinier_min_points, n);
    if (taken != nrg) {
        util::write_record(util::console_output,
                           "( ' ESTRG -W- : Nrg = ',i3,' estimated, ',i3,'  taken' )",
                           {nrg, taken});
        nrg = taken;
    }
    plot.fill(nrg);
    const GuinierPlot::Line line = plot.line(nrg);
    const FitResult& f = line.fit;

    // chi2 of the unscaled standard deviations.
    const std::optional<double> quality =
        gammq(0.5 * (nrg - 2), 0.5 * f.chi2 * line.scale * line.scale);
    if (!quality) return guinier_failure;

    GuinierEstimate estimate;
    estimate.quality = *quality;
    const double rg = std::sqrt(shape * std::abs(f.b));
    estimate.rg = f.b < 0 ? rg : -rg;  // a rising or flat curve gives Rg <= 0
    estimate.rg_error = (f.sigb / line.scale) * 0.5 * shape / (std::abs(estimate.rg) + 1e-20);
    estimate.i0 = f.a > 100 ? largest_i0 : std::exp(f.a);
    estimate.i0_error = (f.siga / line.scale) * estimate.i0;
    return estimate;
}

}  // namespace numerics
