#pragma once

#include <string_view>

#include "solution.hpp"

// The ALPHA plot: the total estimate of every scored ALPHA against lg(ALPHA), drawn point by
// point while the scan and the golden-section search run. It never outlives the search.

namespace vard::detail {

class AlphaPlot {
public:
    // Not drawing: every call does nothing.
    AlphaPlot() = default;
    // Opens the plot for a scan that starts at alpha0 and spans 21 decades below it.
    AlphaPlot(const PlotSetup& plots, double alpha0);

    bool is_open() const { return open_; }
    // The plot title (mode 1 for the scan, 2 for a search or warning, 3 for the result).
    void title(std::string_view text, int mode) const;
    // One scored ALPHA with the given pen style and marker.
    void point(double alpha, double total, int style, std::string_view marker) const;
    // Shows the plot with its final title and closes it.
    void close(std::string_view text, int mode);

private:
    bool open_ = false;
};

}  // namespace vard::detail
