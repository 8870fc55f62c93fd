#pragma once

#include <string>
#include <string_view>

#include "document_model.hpp"

// The library's own text format (described in sorbex/document.hpp), both ways.

namespace sorbex {

inline constexpr std::string_view document_first_line = "# sorbex curve document";

// False when a number of the document is infinite or not a number: the format holds only
// finite numbers, the forms that the reader takes.
bool has_only_finite_values(const sorbex_document& document);

// The whole document as the text of a file, first line included.
std::string document_text(const sorbex_document& document);

// Takes a line that follows the first line into the document; false when the line breaks the
// format (then the document may hold part of it).
bool take_document_line(std::string_view line, sorbex_document& document);

}  // namespace sorbex
