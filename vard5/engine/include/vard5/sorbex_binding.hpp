#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sorbex/document.hpp"

// The engine's binding to the curve-document library (sorbex/document.hpp): thin operations
// on a document record. Texts going to the library lose their trailing blanks (leading blanks
// stay), as the engine's fixed-length texts are blank-padded; texts coming from the library
// come back whole, or, into a text of fixed length, through text_from_nul_string. The
// library's lists of points and properties come back as vectors.
//
// The engine reads through document_create, document_read, document_curve_data and
// document_free (curve_reader.hpp); the operations that write documents and handle
// properties complete the binding for tools that build documents.

namespace vard5 {

// The status of document_curve_data, and of the curve reader, for a document that has no
// curve of the number asked for.
inline constexpr int no_such_curve = 99;

// The binding's document record: the library's document handle, owned. It is empty until
// document_create; document_free, or the end of the record's life, frees the document. An
// empty record is the library's "none": reads and writes fail, additions are dropped, and
// the walks find nothing.
class curve_document {
public:
    sorbex_document* handle() const noexcept { return handle_.get(); }

private:
    struct library_free {
        void operator()(sorbex_document* document) const noexcept { sorbex_document_free(document); }
    };
    std::unique_ptr<sorbex_document, library_free> handle_;

    friend void document_create(curve_document& document);
    friend void document_free(curve_document& document);
};

// One property of a document.
struct document_property {
    std::string name;
    std::string value;
    bool operator==(const document_property&) const = default;
};

// A new, empty document; a document the record held before is freed.
void document_create(curve_document& document);
// Frees the document; safe on an empty record, and twice.
void document_free(curve_document& document);

// Reads the file into the document; an empty format lets the library choose. Returns the
// library's status (0 on success).
[[nodiscard]] int document_read(curve_document& document, std::string_view file_name, std::string_view format = {});

// Curve number k (k <= 1 means the first) into x (s), y (intensity) and y_err (standard
// deviation), one element per point in file order. The vectors must come in empty. Returns 0,
// or no_such_curve with the vectors left empty.
[[nodiscard]] int document_curve_data(const curve_document& document, std::vector<double>& x, std::vector<double>& y,
                                      std::vector<double>& y_err, int k);

// Writes the document; returns the library's status (0 on success).
[[nodiscard]] int document_write(const curve_document& document, std::string_view file_name,
                                 std::string_view format);

// A new curve of the given title and kind, with one point (x[i], error of x 0, y[i], y_err[i])
// for each i below the smallest of the three sizes.
void document_add_curve(curve_document& document, std::span<const double> x, std::span<const double> y,
                        std::span<const double> y_err, std::string_view title = {},
                        int kind = sorbex_measured_curve);

void document_add_property(curve_document& document, std::string_view name, std::string_view value);
// The value as a text: written list-directed, left-adjusted.
void document_add_integer_property(curve_document& document, std::string_view name, std::int32_t value);
// The value as a text: written with "(F0.4)", left-adjusted. A value whose text exceeds 128
// characters (beyond about 1e123) adds nothing and gives the formatted record's nonzero
// status; otherwise 0.
[[nodiscard]] int document_add_real_property(curve_document& document, std::string_view name, double value);

// The name of the file the document was last read from or written to; empty before that.
std::string document_filename(const curve_document& document);
// Every property, in the order they were added.
std::vector<document_property> document_properties(const curve_document& document);

// Fills the text (its size is its fixed length) with blanks, then copies the first
// min(strlen(string), size) characters of the string into it. Returns -1 for a null pointer
// (the text stays blank), else 0.
int text_from_nul_string(const char* string, std::string& text);

}  // namespace vard5
