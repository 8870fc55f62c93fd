#pragma once

#include <array>
#include <string>
#include <string_view>

// File specifications: a file name seen as up to six elements (node, device, directory,
// name, extension, other), read and written by the rules of a named file system.
//
// Texts are fixed-length and blank-padded: an output text is a std::string whose size is
// its declared length (the routines never change that size); an input text is a
// string_view whose significant part (up to its last non-space character) counts.
// File-system identifiers ("FAT", "FAT16", "FAT32", "NTFS", "UNIX", "VMS") are compared
// without regard to case.
//
// Statuses: 0 success, positive a warning (the work was done, something was cut or
// assumed), negative an error (the outputs are not to be used). Messages go through
// util::i05mes; their continuation lines begin with twelve blanks.

namespace outplot {

// Element codes; the code is also the order in which elements may follow each other.
enum FileSpecElement : int {
    element_none = 0,
    element_node = 1,       // server
    element_device = 2,     // drive
    element_directory = 3,
    element_name = 4,
    element_extension = 5,
    element_other = 6,      // version (VMS)
};

// The six elements, index code - 1. Every text has the same caller-chosen declared length
// (file_spec_text_length in outplot).
using FileSpecElements = std::array<std::string, 6>;

inline constexpr std::size_t file_spec_text_length = 256;

// Six blank texts of the given declared length.
FileSpecElements blank_file_spec_elements(std::size_t length = file_spec_text_length);

// Parses `spec` into `elements` (each blanked first, keeping its size).
// status: 0 parsed; 2 empty specification; 1 a field was cut (VMS) or a FAT16 name/extension
// was shortened; -1 repeated element; -2 element out of order; -3 unbalanced VMS directory
// brackets; -4 word splitting failed or R02PFN rejected the file name (such as a "~" in a
// UNIX name); -5 an element longer than its text; -6 specification longer than 256
// characters; -10 unknown file system.
// On UNIX a specification beginning with a single "/" keeps that root at the start of its
// DIRECTORY ("/data/run1.out": DIRECTORY "/data"; "/run1.out": DIRECTORY "/"), and R02CFS
// writes it back, so that absolute names stay absolute.
void R02PFS(std::string_view spec, FileSpecElements& elements, std::string_view file_system,
            int& status);

// Composes `spec` (blanked first, keeping its size; the result is cut to it) from the
// elements. status: 0 composed; -1 a forbidden character in an element (spec stays blank);
// -10 file system not of the FAT family, NTFS, UNIX or VMS (spec stays blank).
void R02CFS(std::string& spec, const FileSpecElements& elements, std::string_view file_system,
            int& status);

// One element of `spec`: `element_id` is "NODE", "DEVICE", "DIRECTORY", "NAME",
// "EXTENSION" or "OTHER" (whole, any case). `element` is blank-padded to its size; `length`
// is the element's length (cut to the size of `element`). status: R02PFS's status; -11 an
// unknown element name (blank result); 1 the element was cut to `element`.
void R02FSE(std::string& element, std::string_view spec, std::string_view element_id,
            std::string_view file_system, int& length, int& status);

// Splits the last part of a specification into `name` and `extension` (both blanked first,
// keeping their sizes). status: 0; 1 FAT16 shortening (or VMS field cut); -1 too many dots
// (VMS); -5 an output of length 0 or too short; -9 "~" in a UNIX name; -10 unknown file
// system.
void R02PFN(std::string_view file_name, std::string& name, std::string& extension,
            std::string_view file_system, int& status);

// The longest text an element may hold on a file system. `element_id` is recognised by
// its beginning ("NO", "DEV", "DIR", "NA", "EX", "OT"; any case); an unknown element gives
// 0. status: 0; -10 unknown file system (limits of 255 and a warning).
int Z03FSLEN(std::string_view file_system, std::string_view element_id, int& status);

}  // namespace outplot
