/*
 * Splits the last component of a path into a name and an extension, writing each into the caller's
 * blank-padded buffers, whose current sizes are their capacities. R02PFN chooses the FAT/UNIX
 * rules or the VMS rules by file-system family. Both strip the directory part at the last
 * separator and split at a dot. Both then store each part through store_part, which reports a part
 * too long for its buffer and records -5. Warnings (1) are combined through merge_status, so they
 * never override an error already set.
 */
#include "file_spec_internal.hpp"
#include "outplot/file_spec.hpp"
#include "util/messages.hpp"

// R02PFN: the last part of a specification split into name and extension.

namespace outplot {

namespace {

using file_spec::continuation;
using file_spec::Family;
using file_spec::quoted;

// The text supplies its own ": ", so messages read "-E- R02PFN: ...".
void report(std::string_view text) { util::i05mes("-E- R02PFN" + std::string(text)); }

// A value and, on further lines, "truncated to:" and the value as cut.
std::string shown_cut(std::string_view value, std::string_view cut) {
    return continuation + quoted(value) + continuation + "truncated to:" + continuation + quoted(cut);
}

// Stores a part into its output; a part too long for it is cut with the message.
void store_part(std::string& output, std::string_view part, std::string_view what, int& status) {
    if (!file_spec::store(output, part)) {
        // -5 replaces only a non-negative status. An earlier error stays.
        file_spec::merge_status(status, -5);
        report(": Unsufficient space to represent the file " + std::string(what) + ":" +
               shown_cut(part, part.substr(0, output.size())));
    }
}

void split_fat_or_unix(std::string_view file_name, std::string& name, std::string& extension,
                       const std::string& identifier, Family family, int& status) {
    const std::string text = file_spec::trimmed(file_name);
    // UNIX splits only at "/", while FAT and NTFS split at ":" and "\". For example,
    // "C:\dir\file.txt" leaves "file.txt".
    const std::string_view separators = family == Family::unix_like ? "/" : ":\\";
    const std::size_t after = text.find_last_of(separators);
    const std::string last = after == std::string::npos ? text : text.substr(after + 1);
    // A final ".." leaves both outputs blank and the status unchanged.
    if (last == "..") return;
    // "~" is rejected only on UNIX. -9 is set directly, and both outputs stay blank.
    if (family == Family::unix_like && last.find('~') != std::string::npos) {
        status = -9;
        report(": " + quoted("~") + " sign is not allowed in the file name:" + continuation + quoted(last));
        return;
    }
    // The last dot is used, so "a.b.c" gives the name "a.b" and the extension "c". ".profile"
    // gives an empty name, and "a." gives an empty extension.
    const std::size_t dot = last.rfind('.');
    std::string base = dot == std::string::npos ? last : last.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : last.substr(dot + 1);
    // `identifier` is already trimmed and upper-cased, so only an exact "FAT16" triggers the 8.3
    // shortening.
    const bool fat16 = identifier == "FAT16";
    if (fat16 && base.size() > 8) {
        // For example, "LONGFILENAME" becomes "LONGFI~1" with warning status 1.
        const std::string shortened = base.substr(0, 6) + "~1";
        file_spec::merge_status(status, 1);
        report(": FAT16 case. Too long file name:" + shown_cut(base, shortened));
        base = shortened;
    }
    store_part(name, base, "name", status);
    // For example, "html" is cut to "htm", again with warning 1.
    if (fat16 && ext.size() > 3) {
        file_spec::merge_status(status, 1);
        report(": FAT16 case. Too long file extension:" + shown_cut(ext, ext.substr(0, 3)));
        ext.resize(3);
    }
    store_part(extension, ext, "extension", status);
}

// VMS: name, ".", extension and ";" with the version, after the last "[", "]" or ":".
void split_vms(std::string_view file_name, std::string& name, std::string& extension, int& status) {
    const std::string text = file_spec::trimmed(file_name);
    // The VMS name follows the last "[", "]" or ":", so "DISK:[DIR]F.T;2" leaves "F.T;2".
    const std::size_t after = text.find_last_of("[]:");
    const std::string last = after == std::string::npos ? text : text.substr(after + 1);
    const std::size_t semicolon = last.find(';');
    // With no ";", substr(0, npos) keeps the whole component.
    const std::string before_version = last.substr(0, semicolon);
    const std::size_t dot = before_version.find('.');
    // Two dots before the version give -1 and leave both outputs blank.
    if (dot != std::string::npos && before_version.find('.', dot + 1) != std::string::npos) {
        status = -1;
        report(": Too many dot signs in " + quoted(last));
        return;
    }
    std::string base = before_version.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : before_version.substr(dot + 1);
    int limit_status = 0;
    // The VMS NAME limit (256 from the limit table) is applied to both the name and the extension.
    // Cutting here only warns with 1 and sends no message.
    const auto limit = static_cast<std::size_t>(Z03FSLEN("VMS", "NAME", limit_status));
    for (std::string* part : {&base, &ext}) {
        if (part->size() > limit) {
            part->resize(limit);
            file_spec::merge_status(status, 1);
        }
    }
    // The version is appended after the length cut, so "A.B;3" gives the extension "B;3".
    if (semicolon != std::string::npos) ext += last.substr(semicolon);
    store_part(name, base, "name", status);
    store_part(extension, ext, "extension", status);
}

}  // namespace

void R02PFN(std::string_view file_name, std::string& name, std::string& extension,
            std::string_view file_system, int& status) {
    status = 0;
    // Both outputs are blanked first, so every early return leaves them blank.
    file_spec::store(name, "");
    file_spec::store(extension, "");
    // A zero-width buffer cannot hold any part.
    if (name.empty() || extension.empty()) {
        status = -5;
        report(": Zero file name string dimension.");
        return;
    }
    const std::string identifier = file_spec::normalised_identifier(file_system);
    switch (const Family family = file_spec::family_of(identifier)) {
        case Family::fat:
        case Family::unix_like:
            split_fat_or_unix(file_name, name, extension, identifier, family, status);
            return;
        case Family::vms:
            split_vms(file_name, name, extension, status);
            return;
        case Family::unknown:
            break;
    }
    // Only the unknown family reaches this point.
    status = -10;
    util::i05mes("-E- R02PFN: Wrong file system identifier: " +
                 quoted(identifier.empty() ? "-unknown-" : file_spec::trimmed(file_system)) + continuation +
                 "must be FAT16, FAT32, NTFS, UNIX, VMS" + continuation + "Check whether " +
                 quoted("@sysinf.fd") + " is included in the main program.");
}

}  // namespace outplot
