/*
 * Turns what the C API gives into plain values that the tests compare and gtest prints. The
 * walkers follow the `next` handles from the first element until null, so a null curve or document
 * gives an empty list.
 */
#include "document_support.hpp"

namespace sorbex_test {

// The order x, y, y_err, x_err matches the fields of Point, so a failed comparison prints each
// value next to its field.
std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << "{" << point.x << ", " << point.y << ", " << point.y_err << ", " << point.x_err << "}";
}

std::ostream& operator<<(std::ostream& out, const Curve& curve) {
    out << "curve " << curve.kind << " \"" << curve.title << "\":";
    for (const Point& point : curve.points) out << " " << point;
    return out;
}

std::ostream& operator<<(std::ostream& out, const Property& property) {
    return out << property.name << "=" << property.value;
}

std::vector<Point> points_of(sorbex_curve* curve) {
    std::vector<Point> points;
    for (sorbex_data* p = sorbex_curve_data(curve); p != nullptr; p = sorbex_data_next(p)) {
        // The C API's argument order differs from Point's field order, so x_err is passed last
        // here to fill the last field.
        points.push_back({sorbex_data_x(p), sorbex_data_y(p), sorbex_data_y_err(p), sorbex_data_x_err(p)});
    }
    return points;
}

std::vector<Curve> curves_of(sorbex_document* document) {
    std::vector<Curve> curves;
    for (sorbex_curve* c = sorbex_document_curve(document); c != nullptr; c = sorbex_curve_next(c)) {
        curves.push_back({sorbex_curve_kind(c), sorbex_curve_title(c), points_of(c)});
    }
    return curves;
}

std::vector<Property> properties_of(sorbex_document* document) {
    std::vector<Property> properties;
    for (sorbex_property* p = sorbex_document_property_first(document); p != nullptr; p = sorbex_property_next(p)) {
        properties.push_back({sorbex_property_name(p), sorbex_property_value(p)});
    }
    return properties;
}

}  // namespace sorbex_test
