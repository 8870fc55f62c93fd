#pragma once

#include <span>

// Gaussian noise for the Monte-Carlo error estimate: a uniform generator of our own,
// normal deviates drawn from it by the polar method, and `random`, which makes one noisy
// copy of a curve. Every copy restarts the generator from one fixed seed, so a given skip
// count always yields the same copy.

namespace numerics {

class NoiseGenerator {
public:
    // The fixed seed, with no deviate pending.
    NoiseGenerator() = default;

    // Advances the state to the fractional part of 987 times itself and returns it.
    double unif();
    // A normal deviate of the given mean and standard deviation. Deviates come in pairs:
    // every second call returns the other coordinate of the point drawn before.
    double gauss(double mean, double sigma);

private:
    double x_ = 0.5284163;  // state of the uniform generator, in [0, 1)
    bool pending_ = false;  // the second deviate of the last pair is waiting
    double v_ = 0.0;        // second coordinate of the last accepted point
    double s_ = 0.0;        // its squared radius
};

// One noisy copy ynoisy of the curve y (as many values), from a fresh generator advanced
// by |k| uniform steps. k < 0: point i gets noise of standard deviation err[i] (absolute
// errors; err as long as y). k >= 0: only err[0] is read; err[0] < 0 gives counting
// statistics, noise of sqrt|y[i]|, otherwise y[i] is multiplied by 1 + a deviate of
// standard deviation err[0] (one relative error for all points). An empty curve reads
// nothing. Arrays of other lengths throw std::invalid_argument.
void random(std::span<const double> y, std::span<double> ynoisy, std::span<const double> err,
            int k);

}  // namespace numerics
