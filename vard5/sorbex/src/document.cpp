/*
 * Implements the C handle functions of the curve document over the model types of
 * document_model.hpp. Each function checks its handle for null, then either appends through the
 * sorbex:: helpers or reads one field of the model. Walks over curves, points and properties start
 * at the front of the document's container and follow each element's next pointer. create hands a
 * new document to the caller, and free takes ownership back and deletes it.
 */
#include "sorbex/document.hpp"

#include <memory>

#include "document_model.hpp"

// The document's life, its building and its walks. Reading and writing are in
// document_read.cpp and document_write.cpp.

namespace {

// Null texts become empty ones, so the model's strings are never built from a null pointer.
const char* text_of(const char* text) { return text == nullptr ? "" : text; }

}  // namespace

// release gives up the unique_ptr's ownership, leaving the caller the only owner until
// sorbex_document_free.
sorbex_document* sorbex_document_create() { return std::make_unique<sorbex_document>().release(); }

// The unique_ptr adopts the pointer and deletes the document when it goes out of scope; a null
// pointer deletes nothing.
void sorbex_document_free(sorbex_document* document) { std::unique_ptr<sorbex_document> owned(document); }

const char* sorbex_document_filename(sorbex_document* document) {
    return document == nullptr ? "" : document->file_name.c_str();
}

sorbex_curve* sorbex_document_add_curve(sorbex_document* document, const char* title, int kind) {
    return document == nullptr ? nullptr : &sorbex::append_curve(*document, text_of(title), kind);
}

void sorbex_curve_add_data(sorbex_curve* curve, double x, double x_err, double y, double y_err) {
    // The new point is built with no next point of its own.
    if (curve != nullptr) sorbex::append_point(*curve, {x, x_err, y, y_err, nullptr});
}

sorbex_curve* sorbex_document_curve(sorbex_document* document) {
    return document == nullptr || document->curves.empty() ? nullptr : &document->curves.front();
}

sorbex_curve* sorbex_curve_next(sorbex_curve* curve) { return curve == nullptr ? nullptr : curve->next; }

sorbex_curve* sorbex_document_curve_find(sorbex_document* document, int kind) {
    // A linear walk that stops at the first match, so among several curves of one kind only the
    // earliest is ever found.
    for (sorbex_curve* curve = sorbex_document_curve(document); curve != nullptr; curve = curve->next) {
        if (curve->kind == kind) return curve;
    }
    return nullptr;
}

// A null curve reads as kind 0, just as the other getters give 0 or an empty text.
int sorbex_curve_kind(sorbex_curve* curve) { return curve == nullptr ? 0 : curve->kind; }

const char* sorbex_curve_title(sorbex_curve* curve) { return curve == nullptr ? "" : curve->title.c_str(); }

int sorbex_curve_data_count(sorbex_curve* curve) {
    return curve == nullptr ? 0 : static_cast<int>(curve->points.size());
}

sorbex_data* sorbex_curve_data(sorbex_curve* curve) {
    return curve == nullptr || curve->points.empty() ? nullptr : &curve->points.front();
}

sorbex_data* sorbex_data_next(sorbex_data* point) { return point == nullptr ? nullptr : point->next; }

double sorbex_data_x(sorbex_data* point) { return point == nullptr ? 0.0 : point->x; }
double sorbex_data_x_err(sorbex_data* point) { return point == nullptr ? 0.0 : point->x_err; }
double sorbex_data_y(sorbex_data* point) { return point == nullptr ? 0.0 : point->y; }
double sorbex_data_y_err(sorbex_data* point) { return point == nullptr ? 0.0 : point->y_err; }

void sorbex_document_add_property(sorbex_document* document, const char* name, const char* value) {
    if (document != nullptr) sorbex::append_property(*document, text_of(name), text_of(value));
}

int sorbex_document_property_count(sorbex_document* document) {
    return document == nullptr ? 0 : static_cast<int>(document->properties.size());
}

sorbex_property* sorbex_document_property_first(sorbex_document* document) {
    return document == nullptr || document->properties.empty() ? nullptr : &document->properties.front();
}

sorbex_property* sorbex_property_next(sorbex_property* property) {
    return property == nullptr ? nullptr : property->next;
}

const char* sorbex_property_name(sorbex_property* property) {
    return property == nullptr ? "" : property->name.c_str();
}

const char* sorbex_property_value(sorbex_property* property) {
    return property == nullptr ? "" : property->value.c_str();
}
