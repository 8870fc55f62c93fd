#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "document_format.hpp"
#include "document_model.hpp"

// sorbex_document_write: the document in the document format, into a file or standard output.

namespace {

bool is_document_format(const char* format) {
    const std::string_view name = format == nullptr ? "" : format;
    return name.empty() || name == "sorbex";
}

// Writes and flushes; false when any part of it failed.
bool put(std::ostream& output, const std::string& text) {
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
    output.flush();
    return static_cast<bool>(output);
}

}  // namespace

int sorbex_document_write(sorbex_document* document, const char* file_name, const char* format) {
    if (document == nullptr || file_name == nullptr) return sorbex_cannot_create;
    if (!is_document_format(format)) return sorbex_unknown_format;
    // Checked before the file is touched, so that a refused document leaves no file behind.
    if (!sorbex::has_only_finite_values(*document)) return sorbex_not_finite;
    const std::string text = sorbex::document_text(*document);
    if (std::string_view(file_name) == "-") {
        if (!put(std::cout, text)) return sorbex_write_failed;
    } else {
        std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
        if (!file) return sorbex_cannot_create;
        if (!put(file, text)) return sorbex_write_failed;
        file.close();
        if (file.fail()) return sorbex_write_failed;
    }
    document->file_name = file_name;
    return 0;
}
