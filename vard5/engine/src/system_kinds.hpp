#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vard5/system_type.hpp"

// The seven kinds of particle system, jobs 0 to 6. Each supplies its kernel K(x), its Rg and
// I(0) formulas and its console questions; jobs 3, 4 and 5 also prepare a curve before it
// is normalised. allocate_system (system_type.hpp) creates them by job number.

namespace vard5 {

// Job 0: p(r) of one particle shape, r up to Dmax. K(x) = 4 pi sin x / x.
class arbitrary_monodisperse final : public system_type {
public:
    arbitrary_monodisperse();
    double kernel(double x) const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
};

// Job 1: a distribution of sphere radii, entering as p(R) R^3. K(x) = 4 pi / 3 sphamp(x)^2.
class polydisperse_spheres final : public system_type {
public:
    polydisperse_spheres();
    double kernel(double x) const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
};

// Job 2: a distribution of sizes whose form factor comes from a file: K is interpolated
// linearly in the table of form-factor values at 0, form_step, 2 form_step, ...; the file
// also gives the power of r. No Rg or I(0) is defined (both 0).
class arbitrary_polydisperse final : public system_type {
public:
    arbitrary_polydisperse();
    double kernel(double x) const override;
    // (form_count() - 1) form_step; negative without a table.
    double kernel_range() const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
    // Frees the kernel table and the form-factor table.
    void release_tables() override;

    // Reads a form-factor file: a first record of the count, the power of r and the step
    // (free format), then the values, eight to a line in fields of ten characters (8E10.3).
    // On success the table, the step, the power and form_factor_file are set. A file that
    // cannot be opened, a count below 2, a power below 0, a step that is not a positive
    // finite number or that puts the table's end (count - 1) step beyond the doubles, a
    // missing or blank value field, a value that is not a finite number, or neighbouring
    // values whose difference is not, leaves the object as it was; `problem` then says why. An object that holds a
    // table already must release it first (asserted).
    bool read_form_factor_file(std::string_view name, std::string& problem);

    int form_count() const { return static_cast<int>(form_table.size()); }

    std::string form_factor_file;
    double form_step = 0.0;
    std::vector<double> form_table;

private:
    // Asks for the file name until a table has been read, saying what was wrong with each
    // file that gave none.
    void ask_form_factor_file();
};

// Job 3: the thickness distribution of flat particles; the curve is multiplied by s^2.
// K(x) = pi cos x.
class monodisperse_flat final : public system_type {
public:
    monodisperse_flat();
    double kernel(double x) const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
    bool normalise(std::span<const double> s, std::span<double> intensity, std::span<double> errors) override;
};

// Job 4: the cross-section distribution of long rods; the curve is multiplied by s.
// K(x) = 2 pi J0(x).
class monodisperse_rods final : public system_type {
public:
    monodisperse_rods();
    double kernel(double x) const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
    bool normalise(std::span<const double> s, std::span<double> intensity, std::span<double> errors) override;
};

// Job 5: a distribution of heights of long cylinders of radius rad56, entering as p(L) L;
// the curve is divided by the cross-section factor (2 J1(rad56 s) / (rad56 s))^2.
// K(x) = 2 Si(x) / x - (sin(x/2) / (x/2))^2.
class polydisperse_long_cylinders final : public system_type {
public:
    polydisperse_long_cylinders();
    double kernel(double x) const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;
    bool normalise(std::span<const double> s, std::span<double> intensity, std::span<double> errors) override;
};

// Job 6: a distribution of outer radii of spherical shells of relative thickness rad56.
// Thin shells (power 2): K(x) = 4 pi (sin x / x)^2; thick ones (power 4): the squared
// amplitude of the shell between (1 - t) R and (1 + t) R, t = rad56.
class polydisperse_spherical_shells final : public system_type {
public:
    polydisperse_spherical_shells();
    double kernel(double x) const override;
    // Infinity for power 2 or 4; negative while the power is neither (no thickness yet).
    double kernel_range() const override;
    void query_parameters() override;
    rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const override;
    rg_i0 reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const override;

    // The power of r that goes with a relative shell thickness: 2 for a thin shell, else 4.
    static int power_for_thickness(double thickness);
};

}  // namespace vard5
