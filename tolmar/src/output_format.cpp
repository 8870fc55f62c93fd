#include "tolmar/output_format.hpp"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tolmar {

namespace {

std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The data-file name as a field of a row. A name that holds one of the characters that would break
// the row is written between double quotes with each double quote doubled, as CSV (RFC 4180)
// quotes a field; any other name is written as it is.
std::string name_field(const std::string& name, const char* breaking) {
    if (name.find_first_of(breaking) == std::string::npos) return name;
    std::string field = "\"";
    for (const char c : name) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

std::string verbose_text(const GuinierResult& r, double rg_error) {
    const double percent = std::floor(100.0 * rg_error / r.rg_estimate + 0.5);
    std::string text = printed("Rg   =   %.3g +/- %.2g (%.0f%%)\n", r.rg_estimate, rg_error, percent);
    text += printed("I(0) =   %.3g +/- %.2g\n", r.i0_estimate, r.i0_error);
    text += printed("Points   %d to %d (%d total)\n", r.first_point, r.last_point, r.last_point - r.first_point + 1);
    text += printed("Quality: %.0f%%\n", 100.0 * r.quality);
    if (r.aggregated) text += "Possibly aggregated.\n";
    return text;
}

std::string table_row(const std::string& file_name, const GuinierResult& r, double rg_error) {
    const double relative = rg_error / r.rg_estimate;
    std::string row = printed("%6.2f ", r.rg_estimate);
    // A NaN relative error fails the test as well.
    row += 1.0 > relative ? printed("%3.0f%% ", std::floor(100.0 * relative + 0.5)) : std::string("999% ");
    row += printed("%10.3g", r.i0_estimate);
    row += printed("%5d -%4d (%3d) ", r.first_point, r.last_point, r.last_point - r.first_point + 1);
    row += printed("%5.0f%% ", 100.0 * r.quality);
    row += r.aggregated ? "A  " : "   ";
    // Its columns are fixed in width and the name comes last: only a line end would break the row.
    return row + name_field(file_name, "\r\n") + "\n";
}

// The nine values of the ssv and csv rows, separated by `separator`.
std::string values(const GuinierResult& r, double rg_error, char separator) {
    return printed("%g%c%g%c%g%c%g%c%d%c%d%c%g%c%d", r.rg_estimate, separator, rg_error, separator, r.i0_estimate,
                   separator, r.i0_error, separator, r.first_point, separator, r.last_point, separator, r.quality,
                   separator, r.aggregated ? 1 : 0);
}

}  // namespace

std::optional<OutputFormat> choose_output_format(const std::string& output_name, std::size_t data_file_count,
                                                  const std::string& format_name) {
    OutputFormat format = OutputFormat::table;
    if (output_name.empty() && data_file_count == 1) {
        format = OutputFormat::verbose;
    } else if (const std::size_t dot = output_name.rfind('.'); dot != std::string::npos) {
        const std::string extension = lower_case(output_name.substr(dot));
        if (extension == ".csv") format = OutputFormat::csv;
        if (extension == ".ssv") format = OutputFormat::ssv;
        if (extension == ".xml") format = OutputFormat::xml;
    }
    if (format_name.empty()) return format;
    const std::string name = lower_case(format_name);
    if (name == "csv") return OutputFormat::csv;
    if (name == "ssv") return OutputFormat::ssv;
    if (name == "table") return OutputFormat::table;
    if (name == "xml") return OutputFormat::xml;
    return std::nullopt;
}

const char* header_line(OutputFormat format) {
    if (format == OutputFormat::table) return "  Rg  stdev       I(0)   Guinier points  Quality  File";
    if (format == OutputFormat::csv) return "File,Rg,Rg StDev,I(0),I(0) StDev,First point,Last point,Quality,Aggregated";
    return nullptr;
}

std::string result_text(OutputFormat format, const std::string& file_name, const GuinierResult& result) {
    // The error shown covers the spread of Rg over the candidate intervals too.
    const double rg_error = result.rg_error + result.rg_spread;
    switch (format) {
    case OutputFormat::verbose: return verbose_text(result, rg_error);
    case OutputFormat::table: return table_row(file_name, result, rg_error);
    // Readers of blank-separated columns split at tabs as well.
    case OutputFormat::ssv:
        return values(result, rg_error, ' ') + " " + name_field(file_name, " \t\"\r\n") + "\n";
    case OutputFormat::csv: return name_field(file_name, ",\"\r\n") + "," + values(result, rg_error, ',') + "\n";
    case OutputFormat::xml: break;
    }
    return {};
}

}  // namespace tolmar
