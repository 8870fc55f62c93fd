#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outplot/run_distribution.hpp"
#include "outplot/run_intensity.hpp"

// The five curve files of one run, written in the current directory for the plotter: a
// header line, then one row per point of at most five numbers in the layout (1X, 5E15.5).

namespace outplot {

struct CurveFileNames {
    std::string jexp;     // "_Jexp_" + base + ".dat": s, J EXP, ERROR
    std::string jreg;     // "_Jreg_" + base + ".dat": s, J REG
    std::string ireg;     // "_Ireg_" + base + ".dat": s, I REG
    std::string pr;       // "_Pr_" or "_Vr_" + base + ".dat"; empty without a distribution
    std::string pr_norm;  // "_PrN_" or "_VrN_" + base + ".dat"; empty without a distribution

    // In the order they are deleted: Ireg, Jreg, Jexp, Pr, PrN (empty names left out).
    std::vector<std::string> all() const;
};

// Names for the base name (the input's name without directory and extension) and the kind
// of distribution the run holds.
CurveFileNames curve_file_names(std::string_view base, DistributionKind kind);

// "Pr" or "Vr"; empty for none.
std::string_view distribution_tag(DistributionKind kind);

// What the headers say about the source: the input name as given and the run number.
struct CurveSource {
    std::string_view input_name;
    int run = 0;
};

// Writes the Jexp, Jreg and Ireg files; false when one cannot be opened or written. A symbolic
// link under a file's name is not written through: a console line names it, and false.
bool write_intensity_files(const CurveFileNames& names, const CurveSource& source,
                           const IntensityCurves& curves);

// Writes the distribution file and the one normalised to unit area; false when one cannot
// be opened or written (a symbolic link under a name as above). Without a meaningful area (fewer than two rows, or an area of 0 or
// not finite) the normalised file holds its header only.
bool write_distribution_files(const CurveFileNames& names, const CurveSource& source,
                              const DistributionTable& table);

// Area under the table's values by Simpson's rule over its (equidistant) r; nullopt when
// there are fewer than two rows or the area is 0 or not finite.
std::optional<double> distribution_area(const DistributionTable& table);

}  // namespace outplot
