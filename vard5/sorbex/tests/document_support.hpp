#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sorbex/document.hpp"

// What the library's tests take out of a document, as plain values that compare and print.

namespace sorbex_test {

struct Point {
    double x = 0.0;
    double y = 0.0;
    double y_err = 0.0;
    double x_err = 0.0;
    bool operator==(const Point&) const = default;
};

struct Curve {
    int kind = 0;
    std::string title;
    std::vector<Point> points;
    bool operator==(const Curve&) const = default;
};

struct Property {
    std::string name;
    std::string value;
    bool operator==(const Property&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& point);
std::ostream& operator<<(std::ostream& out, const Curve& curve);
std::ostream& operator<<(std::ostream& out, const Property& property);

// A document that frees itself.
struct Document {
    std::unique_ptr<sorbex_document, void (*)(sorbex_document*)> handle{sorbex_document_create(),
                                                                          sorbex_document_free};
    sorbex_document* get() const { return handle.get(); }
};

// The points of a curve, walked from its first point.
std::vector<Point> points_of(sorbex_curve* curve);
// Every curve of the document, walked from its first curve.
std::vector<Curve> curves_of(sorbex_document* document);
std::vector<Property> properties_of(sorbex_document* document);

}  // namespace sorbex_test
