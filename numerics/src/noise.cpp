/*
 * Makes uniform and Gaussian deviates for noising a curve. unif replaces the state by the
 * fractional part of 987 times it; gauss draws points in the unit disc by rejection and turns each
 * into two normal deviates, handing out the second on the next call.
 */
#include "numerics/noise.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace numerics {

double NoiseGenerator::unif() {
    const double scaled = 987.0 * x_;
    x_ = scaled - std::trunc(scaled);
    return x_;
}

double NoiseGenerator::gauss(double mean, double sigma) {
    if (pending_) {
        pending_ = false;
        return mean + sigma * v_ * std::sqrt(-2 * std::log(s_) / s_);
    }
    // A point uniform in the unit disc gives two independent normal deviates.
    double u = 0.0;
    do {
        u = 2 * unif() - 1;
        v_ = 2 * unif() - 1;
        s_ = u * u + v_ * v_;
    } while (s_ > 1);
    pending_ = true;
    return mean + sigma * u * std::sqrt(-2 * std::log(s_) / s_);
}

void random(std::span<const double> y, std::span<double> ynoisy, std::span<const double> err,
            int k) {
    const bool absolute = k < 0;
    if (ynoisy.size() != y.size() || (absolute && err.size() != y.size()) ||
        (!absolute && !y.empty() && err.empty())) {
        throw std::invalid_argument("random: y, ynoisy and err do not belong together");
    }
    NoiseGenerator generator;
    // Every call builds a new generator and discards |k| uniform values first, so |k| sets where
    // in the sequence the noise starts.
    for (long long step = std::llabs(k); step > 0; --step) generator.unif();

    // k < 0 adds absolute errors err[i]; otherwise err[0] < 0 adds noise of sqrt(|y|) and err[0]
    // >= 0 a relative error err[0].
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (absolute) {
            ynoisy[i] = y[i] + generator.gauss(0, err[i]);
        } else if (err[0] < 0) {
            ynoisy[i] = y[i] + generator.gauss(0, std::sqrt(std::abs(y[i])));
        } else {
            ynoisy[i] = y[i] * (1 + generator.gauss(0, err[0]));
        }
    }
}

}  // namespace numerics
