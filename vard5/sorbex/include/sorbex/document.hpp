#pragma once

// The curve-document library: reads a SAS data file into a document of curves of points. Handles
// are opaque pointers, null meaning "none"; a document owns its curves and points, which stay
// valid until sorbex_document_free.
//
// Files are plain text. Every line whose first two words are numbers is a point (s, I and, when
// the third word is a number too, the standard deviation of I, else 0); words are separated by
// blanks, tabs, commas or semicolons. Every other line (titles, headers, blank lines) is passed
// over. All points of a file form one measured curve (kind 3); a file without points gives a
// document without curves. The file name "-" reads standard input.

struct sorbex_document;
struct sorbex_curve;
struct sorbex_data;

// The kind of a curve that holds a measured curve.
inline constexpr int sorbex_measured_curve = 3;

// Read statuses: 0 is success.
inline constexpr int sorbex_cannot_open = 1;  // no file of that name can be opened for reading
inline constexpr int sorbex_not_text = 2;     // the file holds a NUL byte: it is not a text file
inline constexpr int sorbex_read_failed = 3;  // reading stopped on an input error

sorbex_document* sorbex_document_create();
// Reads the file into the document, replacing what it held. The format may be null or empty: the
// library knows one format. Gives 0, or one of the statuses above.
int sorbex_document_read(sorbex_document* document, const char* file_name, const char* format);
void sorbex_document_free(sorbex_document* document);

// The first curve, or null; the next curve, or null.
sorbex_curve* sorbex_document_curve(sorbex_document* document);
sorbex_curve* sorbex_curve_next(sorbex_curve* curve);
// The first curve of the given kind, or null.
sorbex_curve* sorbex_document_curve_find(sorbex_document* document, int kind);

int sorbex_curve_data_count(sorbex_curve* curve);
// The first point, or null; the next point in file order, or null.
sorbex_data* sorbex_curve_data(sorbex_curve* curve);
sorbex_data* sorbex_data_next(sorbex_data* point);

double sorbex_data_x(sorbex_data* point);
double sorbex_data_y(sorbex_data* point);
double sorbex_data_y_err(sorbex_data* point);
