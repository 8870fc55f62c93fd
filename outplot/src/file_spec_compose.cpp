/*
 * Builds a file specification from its six elements by the rules of the FAT, UNIX or VMS family.
 * Each family has a table of forms, one per element in code order, that says whether the element
 * is written, which end characters are stripped, what surrounds it and which characters it must
 * not hold. R02CFS walks the elements in order, cuts each one to the family's field length with a
 * warning, rejects one that holds a forbidden character, and appends the rest.
 */
#include <array>

#include "file_spec_internal.hpp"
#include "outplot/file_spec.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// R02CFS: a specification composed from its elements by the rules of a file-system family.

namespace outplot {

namespace {

using file_spec::Family;

// How one element is written: the characters stripped from its ends (twice for `strip_twice`),
// the text before and after it, and the characters it must not hold.
struct ElementForm {
    bool written;
    std::string_view strip;
    bool strip_twice;
    std::string_view before;
    std::string_view after;
    std::string_view forbidden;
    bool drops_trailing_dot;  // a "." that already ends the text is dropped first
};

using FamilyForms = std::array<ElementForm, 6>;

constexpr std::string_view vms_forbidden = ":[]<>{}.;";

constexpr FamilyForms fat_forms = {{
    {true, "\\", false, "\\\\", "\\", "", false},
    {true, ":\\", true, "", ":\\", ":\\.", false},
    {true, "\\", false, "", "\\", ":", false},
    {true, "", false, "", "", ":\\", false},
    {true, ".", false, ".", "", ":\\.", false},
    {false, "", false, "", "", "", false},
}};

// UNIX writes a node as //node/ and never writes a device; directory /tmp, name f and extension
// dat give /tmp/f.dat.
constexpr FamilyForms unix_forms = {{
    {true, "/", false, "//", "/", "", false},
    {false, "", false, "", "", "", false},
    {true, "/", false, "", "/", "", false},
    {true, "", false, "", "", "/", false},
    {true, ".", false, ".", "", "/", true},
    {false, "", false, "", "", "", false},
}};

// VMS gives N::D:[X]F.E;1 for node N, device D, directory X, name F, extension E and version 1.
// The name always carries a trailing dot, which the extension replaces.
constexpr FamilyForms vms_forms = {{
    {true, ":", false, "", "::", vms_forbidden, false},
    {true, ":", false, "", ":", vms_forbidden, false},
    {true, "[]<>{}", false, "[", "]", ":[]<>{};", false},
    {true, "", false, "", ".", vms_forbidden, false},
    {true, ".", false, ".", "", vms_forbidden, true},
    {true, ";", false, ";", "", vms_forbidden, false},
}};

constexpr std::array<std::string_view, 6> limit_names = {"NODE", "DEVICE", "DIRECTORY",
                                                         "NAME", "EXTENSION", "OTHER"};

// The element's name in this routine's messages.
std::string_view compose_label(int code, Family family) {
    static constexpr std::array<std::string_view, 6> labels = {"NODE",      "DEVICE",    "DIRECTORY",
                                                               "FILE",      "EXTENSION", "OTHER"};
    // Under VMS the sixth element is the version.
    if (code == element_other && family == Family::vms) return "VERSION";
    return labels[static_cast<std::size_t>(code - 1)];
}

// Removes one character of the set from each end of the text, where one stands there.
std::string stripped(std::string text, std::string_view set) {
    if (set.empty()) return text;
    // The back is stripped first, then the front, so a one-character text that is in the set
    // becomes empty.
    if (!text.empty() && set.find(text.back()) != std::string_view::npos) text.pop_back();
    if (!text.empty() && set.find(text.front()) != std::string_view::npos) text.erase(0, 1);
    return text;
}

void warn_cut(std::string_view label, std::string_view text, std::string_view cut) {
    const std::string lead = file_spec::continuation + " ";
    util::i05mes(util::message_head("R02CFS", 'W') + "Exceeded " + std::string(label) + " field length:" + lead +
                 file_spec::quoted(text) + file_spec::continuation + " truncated to:" + lead + file_spec::quoted(cut));
}

// The UNIX directory keeps a leading "/": a directory from the root stays absolute.
std::string unix_directory(const std::string& directory) {
    // For example, data becomes data/, /usr/lib/ stays /usr/lib/, and / alone stays /.
    if (!directory.starts_with('/')) return stripped(directory, "/") + "/";
    std::string rest = directory.substr(1);
    if (rest.ends_with('/')) rest.pop_back();
    return rest.empty() ? std::string("/") : "/" + rest + "/";
}

}  // namespace

void R02CFS(std::string& spec, const FileSpecElements& elements, std::string_view file_system, int& status) {
    status = 0;
    util::r02clear(spec);
    const Family family = file_spec::family_of(file_system);
    // An unknown family is rejected with -10 before any element is looked at, and the spec stays
    // blank.
    if (family == Family::unknown) {
        status = -10;
        util::i05mes(util::message_head("R02CFS", 'E') + "Unknown file system: " +
                     file_spec::quoted(file_spec::trimmed(file_system)) + ".");
        return;
    }
    const FamilyForms& forms = family == Family::fat ? fat_forms : family == Family::vms ? vms_forms : unix_forms;
    std::string composed;
    for (int code = element_node; code <= element_other; ++code) {
        const ElementForm& form = forms[static_cast<std::size_t>(code - 1)];
        std::string text = file_spec::trimmed(elements[static_cast<std::size_t>(code - 1)]);
        int limit_status = 0;
        const int limit = Z03FSLEN(file_system, limit_names[static_cast<std::size_t>(code - 1)], limit_status);
        // An element that the family does not write, one without a positive field length, or an
        // empty one is passed over silently.
        if (!form.written || limit <= 0 || text.empty()) continue;
        // The UNIX directory is not stripped here, so a leading / survives; unix_directory
        // supplies both of its ends.
        const bool unix_directory_form = family == Family::unix_like && code == element_directory;
        if (!unix_directory_form) {
            text = stripped(text, form.strip);
            if (form.strip_twice) text = stripped(text, form.strip);
        }
        // The cut comes before the forbidden-character check, so only the part that is kept is
        // checked.
        if (text.size() > static_cast<std::size_t>(limit)) {
            const std::string cut = text.substr(0, static_cast<std::size_t>(limit));
            warn_cut(compose_label(code, family), text, cut);
            text = cut;
        }
        if (text.find_first_of(form.forbidden) != std::string::npos) {
            // status -1 leaves the spec blank: nothing composed so far is stored.
            status = -1;
            util::i05mes(util::message_head("R02CFS", 'E') + "Wrong " + std::string(compose_label(code, family)) +
                         " specification: " + file_spec::quoted(text) + ".");
            return;
        }
        // A VMS name adds F., then the extension E drops that dot and writes .E, giving F.E rather
        // than F..E.
        if (form.drops_trailing_dot && composed.ends_with('.')) composed.pop_back();
        composed += unix_directory_form ? unix_directory(text) : std::string(form.before) + text + std::string(form.after);
    }
    file_spec::store(spec, composed);
}

}  // namespace outplot
