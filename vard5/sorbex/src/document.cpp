#include "sorbex/document.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "document_model.hpp"
#include "point_line.hpp"

namespace {

// Reads the points of every line of the stream into one measured curve.
int read_points(std::istream& input, sorbex_curve& curve) {
    std::string line;
    while (std::getline(input, line)) {
        if (line.find('\0') != std::string::npos) return sorbex_not_text;
        if (const auto point = sorbex::point_of_line(line)) {
            curve.points.push_back({point->x, point->y, point->y_err, nullptr});
        }
    }
    return input.bad() ? sorbex_read_failed : 0;
}

void link(sorbex_document& document) {
    for (std::size_t c = 0; c < document.curves.size(); ++c) {
        sorbex_curve& curve = document.curves[c];
        curve.next = c + 1 < document.curves.size() ? &document.curves[c + 1] : nullptr;
        for (std::size_t p = 0; p < curve.points.size(); ++p) {
            curve.points[p].next = p + 1 < curve.points.size() ? &curve.points[p + 1] : nullptr;
        }
    }
}

}  // namespace

sorbex_document* sorbex_document_create() { return std::make_unique<sorbex_document>().release(); }

void sorbex_document_free(sorbex_document* document) { std::unique_ptr<sorbex_document> owned(document); }

int sorbex_document_read(sorbex_document* document, const char* file_name, const char* /*format*/) {
    if (document == nullptr || file_name == nullptr) return sorbex_cannot_open;
    document->curves.clear();
    sorbex_curve curve;
    int status = 0;
    if (std::string(file_name) == "-") {
        status = read_points(std::cin, curve);
    } else {
        std::ifstream file(file_name, std::ios::binary);
        if (!file) return sorbex_cannot_open;
        status = read_points(file, curve);
    }
    if (status != 0) return status;
    if (!curve.points.empty()) document->curves.push_back(std::move(curve));
    link(*document);
    return 0;
}

sorbex_curve* sorbex_document_curve(sorbex_document* document) {
    return document == nullptr || document->curves.empty() ? nullptr : &document->curves.front();
}

sorbex_curve* sorbex_curve_next(sorbex_curve* curve) { return curve == nullptr ? nullptr : curve->next; }

sorbex_curve* sorbex_document_curve_find(sorbex_document* document, int kind) {
    for (sorbex_curve* curve = sorbex_document_curve(document); curve != nullptr; curve = curve->next) {
        if (curve->kind == kind) return curve;
    }
    return nullptr;
}

int sorbex_curve_data_count(sorbex_curve* curve) {
    return curve == nullptr ? 0 : static_cast<int>(curve->points.size());
}

sorbex_data* sorbex_curve_data(sorbex_curve* curve) {
    return curve == nullptr || curve->points.empty() ? nullptr : &curve->points.front();
}

sorbex_data* sorbex_data_next(sorbex_data* point) { return point == nullptr ? nullptr : point->next; }

double sorbex_data_x(sorbex_data* point) { return point->x; }
double sorbex_data_y(sorbex_data* point) { return point->y; }
double sorbex_data_y_err(sorbex_data* point) { return point->y_err; }
