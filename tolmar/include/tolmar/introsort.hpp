#pragma once

// The unstable sort that ranks Guinier candidates. Candidates of equal rank keep the order this
// sort leaves them in, and that order decides which of them is chosen, so the sort is written out
// here step by step instead of borrowing one whose tie order may differ.
//
// `before(a, b)` must be a strict weak ordering: whether a comes before b.

#include <cstddef>
#include <utility>
#include <vector>

namespace tolmar {

namespace introsort_detail {

// Parts of at most this many elements are left to the final insertion sort.
inline constexpr std::size_t small_part = 16;

// Moves the hole at `hole` down to a leaf along the children that come later, then lets `value`
// rise from there to its place; the heap [first, first + length) keeps its latest element on top.
template <typename T, typename Before>
void sift_into_heap(std::vector<T>& v, std::size_t first, std::size_t hole, std::size_t length, T value,
                    Before before) {
    const std::size_t top = hole;
    std::size_t child = hole;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (before(v[first + child], v[first + child - 1])) --child;
        v[first + hole] = std::move(v[first + child]);
        hole = child;
    }
    if (length % 2 == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        v[first + hole] = std::move(v[first + child - 1]);
        hole = child - 1;
    }
    while (hole > top) {
        const std::size_t parent = (hole - 1) / 2;
        if (!before(v[first + parent], value)) break;
        v[first + hole] = std::move(v[first + parent]);
        hole = parent;
    }
    v[first + hole] = std::move(value);
}

template <typename T, typename Before>
void heap_sort(std::vector<T>& v, std::size_t first, std::size_t last, Before before) {
    const std::size_t length = last - first;
    if (length < 2) return;
    for (std::size_t parent = (length - 2) / 2 + 1; parent-- > 0;) {
        sift_into_heap(v, first, parent, length, std::move(v[first + parent]), before);
    }
    for (std::size_t end = length - 1; end > 0; --end) {
        T value = std::move(v[first + end]);
        v[first + end] = std::move(v[first]);
        sift_into_heap(v, first, 0, end, std::move(value), before);
    }
}

// Moves the median of the first, middle and last elements of [first, last) into the first place.
template <typename T, typename Before>
void median_to_first(std::vector<T>& v, std::size_t first, std::size_t last, Before before) {
    T& a = v[first];
    T& b = v[first + (last - first) / 2];
    T& c = v[last - 1];
    using std::swap;
    if (before(a, b)) {
        if (before(b, c))
            swap(a, b);
        else if (before(a, c))
            swap(a, c);
    } else if (!before(a, c)) {
        if (before(b, c))
            swap(a, c);
        else
            swap(a, b);
    }
}

// Partitions the elements after the first around it; gives the start of the upper part. The
// bounds on the cursors never bind for a strict weak ordering (the median rule leaves an element
// that stops each cursor) but keep a faulty ordering from reading outside the part.
template <typename T, typename Before>
std::size_t partition_around_first(std::vector<T>& v, std::size_t first, std::size_t last, Before before) {
    std::size_t lower = first + 1;
    std::size_t upper = last;
    while (true) {
        while (lower < last && before(v[lower], v[first])) ++lower;
        --upper;
        while (upper > first && before(v[first], v[upper])) --upper;
        if (!(lower < upper)) return lower;
        using std::swap;
        swap(v[lower], v[upper]);
        ++lower;
    }
}

// Partitions [first, last) until every part is small, heap-sorting a part once the depth budget
// is spent.
template <typename T, typename Before>
void partition_parts(std::vector<T>& v, std::size_t first, std::size_t last, std::size_t depth_budget,
                     Before before) {
    while (last - first > small_part) {
        if (depth_budget == 0) {
            heap_sort(v, first, last, before);
            return;
        }
        --depth_budget;
        median_to_first(v, first, last, before);
        const std::size_t cut = partition_around_first(v, first, last, before);
        partition_parts(v, cut, last, depth_budget, before);
        last = cut;
    }
}

// Each element moves left past every neighbour that it comes before, never past an equal one.
// After the partitioning the smallest element lies among the first 16, so this is the same as a
// guarded sort of the first 16 followed by unguarded insertions of the rest.
template <typename T, typename Before>
void insertion_sort(std::vector<T>& v, Before before) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        T value = std::move(v[i]);
        std::size_t hole = i;
        while (hole > 0 && before(value, v[hole - 1])) {
            v[hole] = std::move(v[hole - 1]);
            --hole;
        }
        v[hole] = std::move(value);
    }
}

inline std::size_t floor_log2(std::size_t n) {
    std::size_t log = 0;
    while (n > 1) {
        n /= 2;
        ++log;
    }
    return log;
}

}  // namespace introsort_detail

// Sorts `items` by `before`: partitioning around a median of three with a depth budget of
// 2·floor(log2 n), heap sort for a part that exhausts it, and a final insertion sort.
template <typename T, typename Before>
void introsort(std::vector<T>& items, Before before) {
    if (items.size() < 2) return;
    introsort_detail::partition_parts(items, 0, items.size(), 2 * introsort_detail::floor_log2(items.size()),
                                      before);
    introsort_detail::insertion_sort(items, before);
}

}  // namespace tolmar
