#include "exact/SortedSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace kolvane {
namespace {

// Every answer, from every place to start from, in ranges that start and
// end anywhere within a short list: the same place std::partition_point finds.
TEST(PartitionPointNear, FindsWhatPartitionPointFindsFromAnyStart) {
    for (std::size_t size = 0; size <= 24; ++size) {
        for (std::size_t split = 0; split <= size; ++split) {
            std::vector<int> list(size, 0);
            std::fill(list.begin() + static_cast<std::ptrdiff_t>(split), list.end(), 1);
            const auto inPrefix = [&](std::size_t i) { return list[i] == 0; };
            for (std::size_t first = 0; first <= size; ++first) {
                for (std::size_t last = first; last <= size; ++last) {
                    const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
                    const auto end = list.begin() + static_cast<std::ptrdiff_t>(last);
                    const auto expected = static_cast<std::size_t>(
                        std::partition_point(begin, end, [](int v) { return v == 0; }) - list.begin());
                    // Starts before, inside and past the range are all taken.
                    for (std::size_t near = 0; near <= size + 2; ++near) {
                        ASSERT_EQ(PartitionPointNear(first, last, near, inPrefix), expected)
                            << "size " << size << " split " << split << " range " << first << '-' << last << " near "
                            << near;
                    }
                }
            }
        }
    }
}

// The searches without branches find what std::lower_bound and
// std::upper_bound find, in every range of lists with runs of equal values.
TEST(SortedSearch, FindsWhatTheStandardBoundsFind) {
    for (std::size_t size = 0; size <= 40; ++size) {
        std::vector<double> list(size);
        for (std::size_t i = 0; i < size; ++i) list[i] = static_cast<double>(i / 3);
        for (std::size_t first = 0; first <= size; ++first) {
            for (std::size_t last = first; last <= size; ++last) {
                const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
                const auto end = list.begin() + static_cast<std::ptrdiff_t>(last);
                for (double bound = -1; bound <= static_cast<double>(size / 3) + 1; bound += 0.5) {
                    EXPECT_EQ(LowerBound(list, first, last, bound),
                              static_cast<std::size_t>(std::lower_bound(begin, end, bound) - list.begin()));
                    EXPECT_EQ(UpperBound(list, first, last, bound),
                              static_cast<std::size_t>(std::upper_bound(begin, end, bound) - list.begin()));
                }
            }
        }
    }
}

// A start close to the answer costs few looks however long the list: what
// the searches among a product's parts rely on when they start from the
// bounds of their last tries.
TEST(PartitionPointNear, LooksAtFewPlacesWhenStartedCloseToTheAnswer) {
    constexpr std::size_t kSize = 1'000'000;
    constexpr std::size_t kAnswer = 400'000;
    for (const std::size_t distance : {0, 1, 2, 7, 100, 5'000}) {
        for (const bool before : {true, false}) {
            const std::size_t near = before ? kAnswer - distance : kAnswer + distance;
            std::size_t looks = 0;
            const auto inPrefix = [&](std::size_t i) {
                ++looks;
                return i < kAnswer;
            };
            EXPECT_EQ(PartitionPointNear(0, kSize, near, inPrefix), kAnswer);
            // Out by doubling steps, then halving back: twice the bits of the distance, and a few more.
            EXPECT_LE(looks, 2 * std::bit_width(distance) + 3)
                << "distance " << distance << (before ? " before" : " after");
        }
    }
}

}  // namespace
}  // namespace kolvane
