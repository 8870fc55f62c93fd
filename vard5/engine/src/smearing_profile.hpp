#pragma once

#include <vector>

// One-dimensional weight functions that the smeared experimental setups integrate against:
// the distribution of relative wavelengths (a triangle about 1) and the profile of a slit
// (a trapezoid about 0). Each knows its analytic form and keeps a table of it over its
// support, in steps of about 0.01, that can be normalised to unit area and interpolated.
// Profiles are values: a copy duplicates the table.

namespace vard5 {

class smearing_profile {
public:
    virtual ~smearing_profile() = default;

    // The table: n nodes x(i) = x0 + i step (0-based) and the profile's weights there; an
    // empty table has n = 0.
    int n() const { return static_cast<int>(x_.size()); }
    const std::vector<double>& x() const { return x_; }
    const std::vector<double>& weights() const { return weights_; }
    double x0() const { return x0_; }
    double step() const { return step_; }

    // Frees the table; harmless on an empty one.
    void release();

    // The table's weight at x by linear interpolation between the two nodes around it; 0 at
    // and beyond the first and last nodes, and for a table of fewer than two nodes.
    double profile_value(double x) const;

    // Scales the table to unit trapezoid area (a wavelength table also moves its grid's
    // middle to 1). Returns false, the table unchanged, when its area is not a positive
    // finite number; a single node is a delta of weight 1.
    [[nodiscard]] virtual bool normalise_profile() = 0;

    // Asks the profile's parameters on the console and tabulates the profile.
    virtual void query_parameters() = 0;

    // The analytic weight at x.
    virtual double profile_function(double x) const = 0;

    // Tabulates profile_function over [lo, hi], replacing a table held before: steps of 0.01
    // when hi - lo is a whole number of them (within rounding), otherwise the fewest equal
    // steps below 0.01, so that the last node is hi and the whole support is covered. A
    // support wider than 0 gets at least three nodes, so that one lies inside it.
    void build_table(double lo, double hi);

    // Sets a table of given weights at x0, x0 + step, ... (a tabulated distribution read
    // from a file), replacing the table held before.
    void set_table(double x0, double step, std::vector<double> weights);

protected:
    smearing_profile() = default;
    smearing_profile(const smearing_profile&) = default;
    smearing_profile& operator=(const smearing_profile&) = default;

    // Divides every weight by the trapezoid area of the table; false when that area is not
    // a positive finite number.
    bool divide_by_area();
    void rescale_grid(double factor);

private:
    std::vector<double> x_;
    std::vector<double> weights_;
    double x0_ = 0.0;
    double step_ = 0.0;
};

// Relative wavelengths: a triangle about 1 of full width at half maximum fwhm.
class wavelength_smearing final : public smearing_profile {
public:
    double fwhm() const { return fwhm_; }

    // Moves the grid's middle to 1 (so that the relative wavelengths average to 1), then
    // scales to unit area. Also false, the table unchanged, when the moved step is not a
    // finite number (a single node far below its step).
    [[nodiscard]] bool normalise_profile() override;
    // "FWHM of wavelength distribution [0.0-1.0)?", default 0.0, 0 <= fwhm <= 0.999999.
    void query_parameters() override;
    // (1 + F - x) / F^2 on [1, 1 + F), (x + F - 1) / F^2 on (1 - F, 1), else 0.
    double profile_function(double x) const override;

    // Sets fwhm and tabulates the triangle over [1 - fwhm, 1 + fwhm]. A width below 2^-52
    // (no spread a double can show) gives a single node at 1: one wavelength.
    void profile_range(double fwhm);

private:
    double fwhm_ = 0.0;
};

// A slit: a trapezoid about 0 with a flat top 1/a on |x| <= (a - l)/2 that falls linearly to
// 0 at |x| = (a + l)/2, of unit area; 0 <= l <= a.
class slit_smearing final : public smearing_profile {
public:
    double a() const { return a_; }
    double l() const { return l_; }

    // Scales to unit area; the grid stays.
    [[nodiscard]] bool normalise_profile() override;
    // "Slit parameter A?" (0 <= a), then "Slit parameter L?" (0 <= l <= a), defaults 0.0.
    void query_parameters() override;
    // The trapezoid; 0 everywhere for a <= 0 (no slit).
    double profile_function(double x) const override;

    // Sets a and l and tabulates the trapezoid over [-(a + l)/2, (a + l)/2].
    void profile_range(double a, double l);

private:
    double a_ = 0.0;
    double l_ = 0.0;
};

}  // namespace vard5
