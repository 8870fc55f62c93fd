#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The kind of particle system a curve comes from: the size range of the distribution, the
// power of r that goes with it, the norm factor of the intensities and a tabulated kernel
// K(x), x = s r, from which every kernel-matrix element and every forward transform is
// taken. Seven kinds (jobs 0 to 6, system_kinds.hpp) supply the kernel, the curve
// preparation, the Rg and I(0) formulas and the console questions.

namespace vard5 {

// Radius of gyration and forward intensity of one solution.
struct rg_i0 {
    double rg = 0.0;
    double i0 = 0.0;
};

class system_type {
public:
    virtual ~system_type() = default;
    system_type(const system_type&) = delete;
    system_type& operator=(const system_type&) = delete;

    // Kind of system, e.g. "arbitrary monodisperse (job = 0)"; the output file prints it.
    std::string description;
    // Power m of r: the kernel matrix, the transform and the moments multiply p(r) by r^m.
    int power = 0;
    double rmin = 0.0;
    double rmax = 0.0;  // Dmax for job 0
    // Cylinder radius (job 5), relative shell thickness (job 6), otherwise 0.
    double rad56 = 0.0;
    // Norm factor of the intensities; 0 until the first dataset is normalised.
    double norm = 0.0;

    // I(s_i) = norm * trapezoid over r of K(s_i r_j) p_j r_j^power, for every s_i.
    // r and p have equal lengths; result has as many values as s.
    void transform(std::span<const double> r, std::span<const double> p, std::span<const double> s,
                   std::span<double> result) const;

    // K(x) interpolated linearly in the table. x must lie in [0, table_limit()]: the
    // experimental setups build the table for every argument they ask; an argument outside
    // it is a logic error and throws std::out_of_range rather than reading past the table.
    double kernel_lookup(double x) const;

    // Makes the table cover 0 .. xmax in steps of 0.01 (int(xmax / 0.01) + 2 entries); a
    // table larger than needed is kept. A non-finite or negative xmax, a table of more entries
    // than an int counts, or one whose last argument lies beyond kernel_range(), throws
    // std::length_error. At most stored_entries entries are held; kernel_lookup computes the
    // ones after them when it needs them, the same values the table would hold.
    void build_kernel_table(double xmax);

    // The largest argument that kernel_lookup accepts with the present table (-1 without one).
    double table_limit() const;
    // The entries the table covers, held or computed when looked up.
    int table_size() const { return table_entries_; }
    static constexpr double table_step = 0.01;
    // The most entries a table holds (8 MiB). A measured curve needs a few thousand (s_max Dmax
    // of some tens); a curve whose range ends at one outlying s would ask for up to 2^31, all
    // but a few of them never looked up, so those are computed when they are.
    static constexpr int stored_entries = 1 << 20;

    // The kind's own kernel K(x); only the table's building and its lookups beyond the entries
    // it holds call it.
    virtual double kernel(double x) const = 0;

    // The largest argument at which kernel() is defined: infinity for the analytic kernels,
    // the end of the form-factor table for job 2; negative while the kernel is not defined
    // at all (job 2 before its table is read, job 6 before its shell thickness is known).
    virtual double kernel_range() const;

    // Console questions for the size range and the extra parameter.
    virtual void query_parameters() = 0;

    // Rg and I(0) of the distribution p on the grid r, norm included. Fewer than two points,
    // or r and p of different lengths, throw std::invalid_argument.
    virtual rg_i0 real_space_rg(std::span<const double> r, std::span<const double> p) const = 0;

    // Rg and I(0) from a Guinier line through intensities at small s.
    virtual rg_i0 reciprocal_space_rg(std::span<const double> s,
                                      std::span<const double> intensity) const = 0;

    // Prepares a curve for the kind (jobs 3, 4, 5 rescale it by s), sets the norm factor from
    // it while the factor is 0 (its largest intensity, values that are not numbers skipped),
    // and divides intensities and errors by the factor. Returns false, with the curve left
    // prepared but undivided and a factor of 0 left unset, when the factor is not a positive
    // finite number (an all-zero, negative or NaN curve).
    virtual bool normalise(std::span<const double> s, std::span<double> intensity,
                           std::span<double> errors);

    // Frees the kernel table (and a kind's own tables).
    virtual void release_tables();

protected:
    system_type(std::string description_text, int power_of_r);

    // The shared parts of the kinds' Rg and I(0) formulas.
    struct guinier_line {
        double slope = 0.0;
        double i0 = 0.0;
    };
    static guinier_line guinier_fit(std::span<const double> s, std::span<const double> intensity);
    rg_i0 real_space_moments(double factor, std::span<const double> r,
                             std::span<const double> p) const;

    // The norm-factor step of normalise, shared by the kinds that prepare the curve first.
    bool set_norm_and_divide(std::span<double> intensity, std::span<double> errors);

private:
    // Entry i of the table: held, or computed as the table would have held it.
    double table_entry(int i) const;

    std::vector<double> kernel_table_;
    int table_entries_ = 0;
};

// Creates the system of job 0 .. 6 in an empty holder, with rmin, rmax and rad56 set to the
// given values or 0; a given rad56 also sets the power of job 6 (2 for a thin shell, else
// 4). Another job leaves the holder empty and returns false. A holder that already holds a
// system is a programming error (asserted).
bool allocate_system(std::unique_ptr<system_type>& holder, int job,
                     std::optional<double> rmin = std::nullopt,
                     std::optional<double> rmax = std::nullopt,
                     std::optional<double> rad56 = std::nullopt);

}  // namespace vard5
