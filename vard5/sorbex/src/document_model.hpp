#pragma once

#include <deque>
#include <string>

#include "sorbex/document.hpp"

// What the opaque handles point to. A document owns its curves and properties, each curve its
// points. They are held in deques, which keep every element in place while more are appended,
// so that handles given out stay valid and each element's `next` link is set once, when its
// successor is appended.

struct sorbex_data {
    double x = 0.0;
    double x_err = 0.0;
    double y = 0.0;
    double y_err = 0.0;
    sorbex_data* next = nullptr;
};

struct sorbex_curve {
    int kind = sorbex_measured_curve;
    std::string title;
    std::deque<sorbex_data> points;
    sorbex_curve* next = nullptr;
};

struct sorbex_property {
    std::string name;
    std::string value;
    sorbex_property* next = nullptr;
};

struct sorbex_document {
    std::deque<sorbex_curve> curves;
    std::deque<sorbex_property> properties;
    std::string file_name;
};

namespace sorbex {

// Appends and links; the point's own `next` is ignored.
sorbex_curve& append_curve(sorbex_document& document, std::string title, int kind);
void append_point(sorbex_curve& curve, const sorbex_data& point);
void append_property(sorbex_document& document, std::string name, std::string value);

}  // namespace sorbex
