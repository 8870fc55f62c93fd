/*
 * Wraps the sorbex curve-document library for the engine. Documents are created and freed through
 * a handle held in curve_document, and the other calls work on that handle. Files are read and
 * written by name and format, curves are added or copied out point by point, and properties are
 * set from text, integer or real values or listed back. The engine's blank-padded texts are
 * trimmed before they reach the library, and text_from_nul_string copies library strings back into
 * blank-padded form.
 */
#include "vard5/sorbex_binding.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "util/record.hpp"

namespace vard5 {

namespace {

// Texts of the engine are blank-padded: the padding is no part of what goes to the library.
std::string library_text(std::string_view text) {
    // For an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so that case
    // yields an empty string.
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string_view left_adjusted(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank or empty text yields an empty view.
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Length of the text that the numeric properties are written into.
constexpr std::size_t property_text_length = 128;

}  // namespace

// reset drops whatever handle document held before and takes the new one.
void document_create(curve_document& document) { document.handle_.reset(sorbex_document_create()); }

void document_free(curve_document& document) { document.handle_.reset(); }

int document_read(curve_document& document, std::string_view file_name, std::string_view format) {
    return sorbex_document_read(document.handle(), library_text(file_name).c_str(), library_text(format).c_str());
}

int document_curve_data(const curve_document& document, std::vector<double>& x, std::vector<double>& y,
                        std::vector<double>& y_err, int k) {
    // The vectors must start empty because points are appended to them.
    assert(x.empty() && y.empty() && y_err.empty());
    sorbex_curve* curve = sorbex_document_curve(document.handle());
    // k counts curves from 1: the first curve is taken as it is, then k - 1 next steps follow. For
    // example, k = 3 takes two steps, and k <= 1 gives the first curve.
    for (int step = 1; step < k && curve != nullptr; ++step) curve = sorbex_curve_next(curve);
    // A k beyond the last curve, or a document with no curves, returns no_such_curve and leaves
    // the vectors empty.
    if (curve == nullptr) return no_such_curve;

    // A negative count from the library is read as 0. The count only reserves space; the walk
    // below stops at the end of the linked points.
    const auto count = static_cast<std::size_t>(std::max(sorbex_curve_data_count(curve), 0));
    x.reserve(count);
    y.reserve(count);
    y_err.reserve(count);
    for (sorbex_data* point = sorbex_curve_data(curve); point != nullptr; point = sorbex_data_next(point)) {
        x.push_back(sorbex_data_x(point));
        y.push_back(sorbex_data_y(point));
        y_err.push_back(sorbex_data_y_err(point));
    }
    return 0;
}

int document_write(const curve_document& document, std::string_view file_name, std::string_view format) {
    return sorbex_document_write(document.handle(), library_text(file_name).c_str(), library_text(format).c_str());
}

void document_add_curve(curve_document& document, std::span<const double> x, std::span<const double> y,
                        std::span<const double> y_err, std::string_view title, int kind) {
    sorbex_curve* curve = sorbex_document_add_curve(document.handle(), library_text(title).c_str(), kind);
    // Only as many points are added as the shortest of the three spans holds, each with an x error
    // of 0.
    const std::size_t count = std::min({x.size(), y.size(), y_err.size()});
    for (std::size_t i = 0; i < count; ++i) sorbex_curve_add_data(curve, x[i], 0.0, y[i], y_err[i]);
}

void document_add_property(curve_document& document, std::string_view name, std::string_view value) {
    sorbex_document_add_property(document.handle(), library_text(name).c_str(), library_text(value).c_str());
}

void document_add_integer_property(curve_document& document, std::string_view name, std::int32_t value) {
    std::string text(property_text_length, ' ');
    // write_list leaves the number padded. left_adjusted drops the leading blanks, and
    // library_text later drops the trailing ones.
    [[maybe_unused]] const int status = util::write_list(text, {value});
    assert(status == 0);  // an integer always fits
    document_add_property(document, name, left_adjusted(text));
}

int document_add_real_property(curve_document& document, std::string_view name, double value) {
    std::string text(property_text_length, ' ');
    // F0.4 writes four decimals at minimal width. A nonzero writer status is returned, and in that
    // case no property is added.
    if (const int status = util::write_record(text, "(F0.4)", {value}); status != 0) return status;
    document_add_property(document, name, left_adjusted(text));
    return 0;
}

std::string document_filename(const curve_document& document) {
    const char* name = sorbex_document_filename(document.handle());
    return name == nullptr ? std::string() : std::string(name);
}

std::vector<document_property> document_properties(const curve_document& document) {
    std::vector<document_property> table;
    table.reserve(static_cast<std::size_t>(std::max(sorbex_document_property_count(document.handle()), 0)));
    for (sorbex_property* property = sorbex_document_property_first(document.handle()); property != nullptr;
         property = sorbex_property_next(property)) {
        // The name and value pointers go into document_property exactly as the library returns
        // them.
        table.push_back({sorbex_property_name(property), sorbex_property_value(property)});
    }
    return table;
}

int text_from_nul_string(const char* string, std::string& text) {
    // The text keeps its length and is blanked first. A null string leaves it blank and returns
    // -1, and a longer string is cut to the text's length.
    std::fill(text.begin(), text.end(), ' ');
    if (string == nullptr) return -1;
    const std::size_t length = std::min(std::strlen(string), text.size());
    std::copy_n(string, length, text.begin());
    return 0;
}

}  // namespace vard5
