#include "tolmar/introsort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using tolmar::introsort;

// A key to sort by and a tag that tells equal keys apart.
struct Item {
    int key;
    int tag;
};

bool by_key(const Item& a, const Item& b) { return a.key < b.key; }

std::vector<Item> items_with_keys(const std::vector<int>& keys) {
    std::vector<Item> items;
    for (std::size_t k = 0; k < keys.size(); ++k) items.push_back({keys[k], static_cast<int>(k)});
    return items;
}

std::vector<int> tags(const std::vector<Item>& items) {
    std::vector<int> result;
    for (const Item& item : items) result.push_back(item.tag);
    return result;
}

class TolmarIntrosortOrders : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TolmarIntrosortOrders, RandomKeysWithManyRepeats) {
    std::mt19937 generator(static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<int> key(0, static_cast<int>(GetParam() / 3));
    std::vector<int> keys(GetParam());
    for (int& k : keys) k = key(generator);
    std::vector<Item> items = items_with_keys(keys);
    introsort(items, by_key);
    std::vector<int> sorted_keys;
    for (const Item& item : items) sorted_keys.push_back(item.key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(sorted_keys, keys);
    // Nothing lost or duplicated.
    std::vector<int> all_tags = tags(items);
    std::sort(all_tags.begin(), all_tags.end());
    for (std::size_t k = 0; k < all_tags.size(); ++k) EXPECT_EQ(all_tags[k], static_cast<int>(k));
}

TEST_P(TolmarIntrosortOrders, DescendingAndAscendingRuns) {
    std::vector<int> keys;
    for (std::size_t k = 0; k < GetParam(); ++k) keys.push_back(k % 2 == 0 ? static_cast<int>(GetParam() - k) : static_cast<int>(k));
    std::vector<Item> items = items_with_keys(keys);
    introsort(items, by_key);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), by_key));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TolmarIntrosortOrders, ::testing::Values(0, 1, 2, 3, 16, 17, 18, 33, 100, 1000, 5000));

TEST(TolmarIntrosort, SmallArraysKeepEqualKeysInPlace) {
    // Sixteen elements or fewer go straight to the insertion sort, which is stable.
    std::vector<Item> items = items_with_keys({3, 1, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1});
    introsort(items, by_key);
    EXPECT_EQ(tags(items), (std::vector<int>{1, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14, 0, 4, 7, 10, 13}));
}

TEST(TolmarIntrosort, SeventeenEqualKeysFollowTheMedianAndPartitionSwaps) {
    // The median of three equal keys is the middle element, swapped into the first place; the
    // partition then stops both cursors at every element and swaps the pairs (1,16) ... (8,9),
    // cutting at 9; the insertion sort leaves the equal keys where they are.
    std::vector<Item> items = items_with_keys(std::vector<int>(17, 7));
    introsort(items, by_key);
    EXPECT_EQ(tags(items), (std::vector<int>{8, 16, 15, 14, 13, 12, 11, 10, 9, 0, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(TolmarIntrosort, MedianOfFirstMiddleAndLastBecomesThePivot) {
    // 17 elements: first key 5, middle (position 8) key 9, last key 1; the others 5 as well. The
    // median is the first element itself, so nothing moves before the partition, which swaps the
    // 9 at position 8 with the 1 at the end.
    std::vector<int> keys(17, 5);
    keys[8] = 9;
    keys[16] = 1;
    std::vector<Item> items = items_with_keys(keys);
    introsort(items, by_key);
    EXPECT_EQ(items.front().tag, 16);
    EXPECT_EQ(items.back().tag, 8);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), by_key));
}

TEST(TolmarIntrosort, HeapSortOrdersAPartOnItsOwn) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> key(0, 50);
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 31u, 200u}) {
        std::vector<int> keys(size + 6);
        for (int& k : keys) k = key(generator);
        std::vector<Item> items = items_with_keys(keys);
        // Only the part [3, size + 3) is sorted; the three elements on each side stay.
        tolmar::introsort_detail::heap_sort(items, 3, size + 3, by_key);
        EXPECT_TRUE(std::is_sorted(items.begin() + 3, items.begin() + 3 + static_cast<long>(size), by_key));
        for (std::size_t k : {0u, 1u, 2u}) EXPECT_EQ(items[k].tag, static_cast<int>(k));
        for (std::size_t k = size + 3; k < size + 6; ++k) EXPECT_EQ(items[k].tag, static_cast<int>(k));
    }
}

TEST(TolmarIntrosort, ASpentDepthBudgetFallsBackToHeapSort) {
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> key(0, 1000);
    std::vector<int> keys(300);
    for (int& k : keys) k = key(generator);
    std::vector<Item> items = items_with_keys(keys);
    tolmar::introsort_detail::partition_parts(items, 0, items.size(), 0, by_key);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), by_key));
}

}  // namespace
