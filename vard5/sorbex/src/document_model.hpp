#pragma once

#include <vector>

#include "sorbex/document.hpp"

// What the opaque handles point to. A document owns its curves and each curve its points; the
// `next` links are set once a read is complete, when no vector grows any more.

struct sorbex_data {
    double x = 0.0;
    double y = 0.0;
    double y_err = 0.0;
    sorbex_data* next = nullptr;
};

struct sorbex_curve {
    int kind = sorbex_measured_curve;
    std::vector<sorbex_data> points;
    sorbex_curve* next = nullptr;
};

struct sorbex_document {
    std::vector<sorbex_curve> curves;
};
