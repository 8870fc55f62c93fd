#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "smearing_profile.hpp"
#include "vard5/experimental_setup.hpp"

// The spot function: the system's kernel smeared by the two-dimensional profile of the
// primary beam, an n x n image read from a beam-profile file, and by a distribution of
// wavelengths that the same file may tabulate (else it is asked as a FWHM). prepare reduces
// the image to a smoothed, normalised radial profile about the beam's centroid; kernel_value
// averages the ideal kernel over rings of that profile, over the angle around each ring and
// over the wavelength nodes.
//
// Beam-profile file (text; numbers list-directed, so a row may run on over further lines):
//   a title line
//   n and the pixel size in units of the data's s spacing (1.0 when the line holds n alone)
//   n rows of n values, each row beginning on a new line
// and optionally
//   a title line
//   m, the first relative wavelength x0 and the wavelength step
//   m weights of the wavelength distribution

namespace vard5 {

// The contents of a beam-profile file that passed every check.
struct beam_profile {
    int n = 0;
    double step = 1.0;
    std::vector<double> spot;  // row by row: element (i, j) at i n + j, 0-based
    // The tabulated wavelength distribution, when the file holds one.
    struct wavelength_table {
        double x0 = 0.0;
        double step = 0.0;
        std::vector<double> weights;
    };
    std::optional<wavelength_table> wavelength;
};

// Why a beam-profile file was refused, in a few words for the console.
struct beam_profile_refusal {
    std::string reason;
};

// Reads and checks a beam-profile file. Refused: a file that cannot be opened; a missing or
// unreadable image size, a size below 1 or above max_image_size, a pixel size that is not a
// positive finite number; a row with a missing value or one that is not a finite number; an
// image that sums to 0 or whose radial profile has no weight outside its centre; a
// wavelength count below 1 or above max_wavelength_count, or of 2 (two end nodes carry no
// weight); a first wavelength or a step that is not a positive finite number, a grid that
// does not end at a finite wavelength, or a single node whose step over its wavelength is
// not finite; missing or non-finite weights; weights of no positive area or with nothing
// between the end nodes.
// A file that ends after the image, or whose wavelength line cannot be read, has no table.
std::variant<beam_profile, beam_profile_refusal> read_beam_profile(const std::string& path);

inline constexpr int max_image_size = 1024;
inline constexpr int max_wavelength_count = 100000;

// The normalised radial profile of an n x n image (n >= 2) about its centroid: rings 0.75
// pixel apart, ring averages times the ring's radius, smoothed with weights 1, 2, 1 (the
// outermost ring by (2 p(n) + p(n-1)) 4/3) and scaled to sum to 1; weight 0 for ring 1.
// nullopt for an image that sums to 0, or whose profile sums to 0 or is not finite.
std::optional<std::vector<double>> radial_profile(const std::vector<double>& spot, int n);

class spot_function final : public experimental_setup {
public:
    spot_function() : experimental_setup("spot function") {}

    // Frees the wavelength table, the image and the radial weights; harmless in any state.
    void release() override;

    // Sum over the wavelength nodes l (weight P(l), 0 at the end nodes; one node weighs 1)
    // of P(l) times, for a one-pixel beam, K(s r / l); for a larger one the rings' average
    //   sum over rings i >= 2 of w(i) / pi * trapezoid over phi in [0, pi] of
    //   K(sqrt(s^2 + t^2 + 2 s t cos phi) r / l),   t = (i - 1) 0.75 step ds,
    // with 5 to 42 angle nodes (3 t r / l of them) and the outermost ring halved. The sum is
    // multiplied by the wavelength step when there are two nodes or more.
    double kernel_value(const system_type& system, double s, double r) const override;

    // "Beam profile file name?" until a file is read completely; a file without a wavelength
    // table, into a setup that has none, is followed by the FWHM question. A refused file
    // gives " error: failed to parse beam profile" and a line that says why.
    void query_parameters() override;

    // Stores ds, builds the radial weights, normalises the wavelength table and builds the
    // system's kernel table for the largest argument kernel_value looks up. False, with a
    // message, for a setup without an image or wavelength table, a wavelength table with
    // no weight between its end nodes, a non-finite ds, or a table that cannot be built.
    [[nodiscard]] bool prepare(system_type& system, double ds, double s_max, double r_max) override;

    // Takes a beam profile read by read_beam_profile (the radial weights wait for prepare);
    // without a wavelength table of its own the setup keeps the one it has.
    void set_beam_profile(beam_profile profile);

    double s_step() const { return s_step_; }
    double ring_width() const { return ring_width_; }
    // The name answered last, blank-padded to 1024 characters.
    const std::string& file_name() const { return file_name_; }
    double step() const { return step_; }
    int n() const { return n_; }
    const std::vector<double>& spot() const { return spot_; }
    const std::vector<double>& radial_weights() const { return radial_weights_; }

    wavelength_smearing wavelength;

private:
    double s_step_ = 0.0;
    double ring_width_ = 0.0;
    std::string file_name_ = std::string(1024, ' ');
    double step_ = 0.0;
    int n_ = 0;
    std::vector<double> spot_;            // n x n, row by row
    std::vector<double> radial_weights_;  // n values after prepare
};

}  // namespace vard5
