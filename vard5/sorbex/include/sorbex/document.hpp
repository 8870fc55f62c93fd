#pragma once

// The curve-document library: SAS data files read into documents of curves of points, and
// documents written in the library's own text format. Handles are opaque pointers, null
// meaning "none"; texts are NUL-terminated strings. A document owns its curves, points and
// properties: their handles stay valid while more are added, until the document is read
// again or freed. Every function takes a null handle as "none" and then does nothing (or
// gives null, 0 or an empty text).
//
// Numbers. A word is a number when all of it has the form the suite's engines read from data
// files (their list-directed number forms):
//     [sign] mantissa [exponent]
//     sign      "+" or "-"
//     mantissa  digits, with at most one decimal point anywhere among them: "12", "12.",
//               "1.5", ".5" (at least one digit)
//     exponent  a letter E, e, D or d, optionally followed by a sign, then digits
//               ("8.00000D-03", "1.5e3", "2E+05"), or a sign alone followed by digits
//               ("1.5-3" is 1.5e-3, "2+4" is 2e4)
// The value is the double nearest to the decimal value. Not numbers: a word with anything
// else in it ("0.1x", "1e", "1.5e+", "."), repeat counts ("3*0.5"), and "inf" or "nan",
// which the engines do not read either; a value too large for a double, or so small that it
// would read as 0, is not a number either.
// Words are separated by blanks, tabs, commas, semicolons and carriage returns.
//
// Plain data files (format "plain"). The first line is the title of the file, whatever it
// holds: the engines take it as their run title, so a title such as "2024 5 sphere run" is
// never a point. Every later line whose first two words are numbers is a point: s, I and,
// when the third word is a number too, the standard deviation of I (else 0; the error of s
// is 0). Every other line (column headers, blank lines, comments) is passed over. All points
// form one measured curve (kind 3) whose title is the first line without its trailing blanks;
// a file without points gives a document without curves and without properties.
//
// The document format (format "sorbex"), which sorbex_document_write writes and a read takes
// back unchanged. Lines end in "\n" (a "\r" before it is ignored on reading):
//     # sorbex curve document                  the first line, exactly so
//     # property "NAME" "VALUE"                one per property, in order
//     # curve KIND "TITLE"                     starts a curve: its kind (an integer), its title
//     X Y YERR XERR                            one per point of that curve, in order
// Texts stand between double quotes, with \" for a quote, \\ for a backslash, \n for a line
// end and \r for a carriage return; the words of a line are separated by one blank. Numbers
// are written in the shortest form that reads back as the same double, so a written document
// read again gives back the same curves, points, titles, kinds and properties. Blank lines
// are passed over; any other line is a fault in the file (sorbex_bad_document). The first
// line and the "#" lines are no data lines for the engines' own readers, which end their data
// at the "# curve" line after the first curve: for them a written document is a data file
// that holds its first curve (s, I, the error of I, and the error of s, which they ignore).
//
// Reading with a null or empty format chooses the document format when the file's first line
// is the document format's first line, and the plain format otherwise. The file name "-"
// reads standard input and writes standard output.

struct sorbex_document;
struct sorbex_curve;
struct sorbex_data;
struct sorbex_property;

// The kind of a curve that holds a measured curve.
inline constexpr int sorbex_measured_curve = 3;

// Statuses of a read or a write: 0 is success.
inline constexpr int sorbex_cannot_open = 1;     // no file of that name can be opened for reading
inline constexpr int sorbex_not_text = 2;        // the file holds a NUL byte: it is not a text file
inline constexpr int sorbex_read_failed = 3;     // reading stopped on an input error
inline constexpr int sorbex_unknown_format = 4;  // a format name other than "", "plain" and "sorbex"
inline constexpr int sorbex_bad_document = 5;    // a line that breaks the document format, or no
                                                 // document format's first line when "sorbex" is asked
inline constexpr int sorbex_cannot_create = 6;   // the file cannot be opened for writing
inline constexpr int sorbex_write_failed = 7;    // writing the file failed (a full disk, ...)
inline constexpr int sorbex_not_finite = 8;      // a value to write is infinite or not a number:
                                                 // nothing is written

sorbex_document* sorbex_document_create();
// Reads the file into the document, replacing its curves, properties and file name; a failed
// read leaves the document as it was. Handles into the document are void after a successful
// read. Gives 0, or one of the statuses above.
int sorbex_document_read(sorbex_document* document, const char* file_name, const char* format);
// Writes the document in the document format (format null, empty or "sorbex"); the file is
// created or truncated. Gives 0, or one of the statuses above.
int sorbex_document_write(sorbex_document* document, const char* file_name, const char* format);
void sorbex_document_free(sorbex_document* document);

// The name of the file last read or written with success ("" before that). The text is valid
// until the next read, write or free.
const char* sorbex_document_filename(sorbex_document* document);

// A new curve at the end of the document, with no points; a null title is an empty one.
sorbex_curve* sorbex_document_add_curve(sorbex_document* document, const char* title, int kind);
// A new point at the end of the curve.
void sorbex_curve_add_data(sorbex_curve* curve, double x, double x_err, double y, double y_err);

// The first curve, or null; the next curve, or null.
sorbex_curve* sorbex_document_curve(sorbex_document* document);
sorbex_curve* sorbex_curve_next(sorbex_curve* curve);
// The first curve of the given kind, or null.
sorbex_curve* sorbex_document_curve_find(sorbex_document* document, int kind);
int sorbex_curve_kind(sorbex_curve* curve);
const char* sorbex_curve_title(sorbex_curve* curve);

int sorbex_curve_data_count(sorbex_curve* curve);
// The first point, or null; the next point in file order, or null.
sorbex_data* sorbex_curve_data(sorbex_curve* curve);
sorbex_data* sorbex_data_next(sorbex_data* point);

double sorbex_data_x(sorbex_data* point);
double sorbex_data_x_err(sorbex_data* point);
double sorbex_data_y(sorbex_data* point);
double sorbex_data_y_err(sorbex_data* point);

// A property (a name and a value) at the end of the document's list; null texts are empty.
void sorbex_document_add_property(sorbex_document* document, const char* name, const char* value);
int sorbex_document_property_count(sorbex_document* document);
// The first property, or null; the next one in the order they were added, or null.
sorbex_property* sorbex_document_property_first(sorbex_document* document);
sorbex_property* sorbex_property_next(sorbex_property* property);
const char* sorbex_property_name(sorbex_property* property);
const char* sorbex_property_value(sorbex_property* property);
