#include <stdexcept>

#include "numerics/numerical_helpers.hpp"

namespace numerics {

void sort3(std::span<double> a, std::span<double> b, std::span<double> c) {
    if (b.size() != a.size() || c.size() != a.size()) {
        throw std::invalid_argument("sort3: the three arrays differ in length");
    }
    const std::size_t n = a.size();
    if (n < 2) return;

    // Heapsort on 1-based positions, so that the children of i are 2i and 2i+1; the order
    // in which equal keys leave depends on exactly these steps.
    struct Element {
        double a, b, c;
    };
    auto lift = [&](std::size_t i) { return Element{a[i - 1], b[i - 1], c[i - 1]}; };
    auto place = [&](std::size_t i, const Element& e) {
        a[i - 1] = e.a;
        b[i - 1] = e.b;
        c[i - 1] = e.c;
    };

    std::size_t l = n / 2 + 1;
    std::size_t r = n;
    for (;;) {
        Element lifted;
        if (l > 1) {
            // Building the heap: sift each parent down in turn.
            lifted = lift(--l);
        } else {
            // Taking the largest element off the heap to the end of the array.
            lifted = lift(r);
            place(r, lift(1));
            if (--r == 1) {
                place(1, lifted);
                return;
            }
        }
        std::size_t i = l;
        std::size_t j = 2 * l;
        while (j <= r) {
            if (j < r && a[j - 1] < a[j]) ++j;
            if (!(lifted.a < a[j - 1])) break;
            place(i, lift(j));
            i = j;
            j *= 2;
        }
        place(i, lifted);
    }
}

}  // namespace numerics
