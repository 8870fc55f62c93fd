/*
 * Extracts one named element from a file specification. The whole specification is parsed by
 * R02PFS into a fresh set of elements, and the element that matches the identifier is copied into
 * the caller's blank-padded buffer. The parse status is passed on as it is, unless the identifier
 * is unknown (-11) or the copy has to be cut, which raises a status of 0 to 1.
 */
#include <array>

#include "file_spec_internal.hpp"
#include "outplot/file_spec.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// R02FSE: one element of a specification.

namespace outplot {

void R02FSE(std::string& element, std::string_view spec, std::string_view element_id,
            std::string_view file_system, int& length, int& status) {
    // The order matches the element codes, so the index found here addresses `elements` directly.
    // The whole name must match after trimming and upper-casing: "name" is accepted, but "NAM"
    // gives -11.
    static constexpr std::array<std::string_view, 6> element_ids = {"NODE", "DEVICE", "DIRECTORY",
                                                                   "NAME", "EXTENSION", "OTHER"};
    util::r02clear(element);
    length = 0;
    FileSpecElements elements = blank_file_spec_elements();
    // A failed parse does not stop the lookup. The element is still read from whatever R02PFS left
    // in it, and the negative status is returned with it.
    R02PFS(spec, elements, file_system, status);
    const std::string id = file_spec::normalised_identifier(element_id);
    std::size_t index = 0;
    while (index < element_ids.size() && element_ids[index] != id) ++index;
    if (index == element_ids.size()) {
        status = -11;
        util::i05mes("-E-R02FSE- Wrong element identifier: " + file_spec::quoted(file_spec::trimmed(element_id)) +
                     ".");
        return;
    }
    // The value runs only up to the length r02len reports, so the element's blank padding is not
    // copied.
    const std::string_view value(elements[index].data(), static_cast<std::size_t>(util::r02len(elements[index])));
    length = static_cast<int>(value.size());
    if (!file_spec::store(element, value)) {
        util::i05mes("-E-[R02FSE] File name element truncated!");
        // When the value is cut, `length` reports the buffer width rather than the element's full
        // length.
        length = static_cast<int>(element.size());
        if (status == 0) status = 1;
    }
}

}  // namespace outplot
