/*
 * Appends curves, points and properties to their deques and chains each new element to the one
 * before it through `next`. A new element always starts with `next` null, and its predecessor is
 * linked only once the element is in place.
 */
#include "document_model.hpp"

#include <utility>

namespace sorbex {

namespace {

// Appends the element and links the one before it to it.
template <typename Element>
Element& append_linked(std::deque<Element>& elements, Element element) {
    element.next = nullptr;
    // The address is taken before emplace_back. Appending at the end of a deque keeps references
    // to existing elements valid, so it still names the old last element.
    Element* const last = elements.empty() ? nullptr : &elements.back();
    Element& added = elements.emplace_back(std::move(element));
    if (last != nullptr) last->next = &added;
    return added;
}

}  // namespace

sorbex_curve& append_curve(sorbex_document& document, std::string title, int kind) {
    sorbex_curve curve;
    curve.kind = kind;
    curve.title = std::move(title);
    return append_linked(document.curves, std::move(curve));
}

void append_point(sorbex_curve& curve, const sorbex_data& point) { append_linked(curve.points, point); }

void append_property(sorbex_document& document, std::string name, std::string value) {
    append_linked(document.properties, sorbex_property{std::move(name), std::move(value), nullptr});
}

}  // namespace sorbex
