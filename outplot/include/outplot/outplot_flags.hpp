#pragma once

#include <span>
#include <string>
#include <string_view>

// Which plots to make and whether to keep the curve files, from the options.

namespace outplot {

struct PlotFlags {
    bool intensities = true;
    bool distribution = true;
    bool keep = false;
};

// "I" plots the intensities, "P" or "D" the distribution, "K" keeps the curve files; an
// option must be exactly one of these letters. Without "I", "P" or "D" both plots are made.
// Any other option (run numbers included) is passed over.
PlotFlags plot_flags(std::span<const std::string> options);

// Whether the option (without its "/" or "-", any case) is one of the letters above.
bool is_plot_option(std::string_view option);

}  // namespace outplot
