#pragma once

// The result formats of tolmar: which one a run uses, its header and the text of one result.

#include <cstddef>
#include <optional>
#include <string>

#include "tolmar/guinier.hpp"

namespace tolmar {

enum class OutputFormat { verbose = 1, table = 2, ssv = 3, csv = 4, xml = 5 };

// Verbose for one data file on standard output; otherwise by the output name's extension (.csv,
// .ssv, .xml in any case; table for anything else). A format name, in any case, overrides that;
// an unknown one gives nothing.
std::optional<OutputFormat> choose_output_format(const std::string& output_name, std::size_t data_file_count,
                                                  const std::string& format_name);

// The header line of the format, or null when it has none.
const char* header_line(OutputFormat format);

// One result in the format, every line ended. A data-file name that would break its row (in csv a
// comma, in ssv a blank or a tab; in both a double quote or a line end; in the table a line end)
// stands between double quotes, its double quotes doubled, as CSV quotes a field. The xml format
// has no layout: empty text.
std::string result_text(OutputFormat format, const std::string& file_name, const GuinierResult& result);

}  // namespace tolmar
