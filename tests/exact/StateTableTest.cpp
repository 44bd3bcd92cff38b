#include "exact/StateTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace kolvane {
namespace {

// States of every width a count uses and wider ones, with repeats, added
// through a table that grows many times: each distinct state once, with
// every count that reached it, and the same number every time it is met.
TEST(StateTable, KeepsEachDistinctStateOnceWithItsCountsAtEveryWidth) {
    for (const std::size_t width : {0, 1, 2, 3, 4, 5, 7}) {
        std::mt19937_64 random(width);
        StateTable table(width);
        std::map<std::vector<double>, std::uint64_t> expected;
        std::map<std::vector<double>, std::size_t> numbers;
        for (int i = 0; i < 20000; ++i) {
            std::vector<double> state(width);
            for (double& value : state) value = static_cast<double>(random() % 6) * 0.25;
            const std::uint64_t count = 1 + random() % 9;
            const std::size_t number = table.Add(state.data(), count);
            expected[state] += count;
            const auto [known, fresh] = numbers.emplace(state, number);
            EXPECT_EQ(known->second, number) << "width " << width;
        }
        ASSERT_EQ(table.Size(), expected.size()) << "width " << width;
        for (const auto& [state, count] : expected) {
            const std::size_t number = numbers.at(state);
            EXPECT_EQ(table.Count(number), count) << "width " << width;
            EXPECT_EQ(std::vector<double>(table.Values(number), table.Values(number) + width), state)
                << "width " << width;
        }
    }
}

// States that come in runs, added as runs: the same numbers and counts as
// when each is searched for, the sign of zero aside as ever.
TEST(StateTable, StatesAddedInRunsAreCountedAsWhenSearched) {
    std::mt19937_64 random(11);
    StateTable searched(2);
    StateTable inRuns(2);
    for (int run = 0; run < 500; ++run) {
        const double state[] = {static_cast<double>(random() % 7), random() % 5 == 0 ? -0.0 : 0.0};
        for (std::uint64_t i = 0, length = 1 + random() % 4; i < length; ++i) {
            const std::uint64_t count = 1 + random() % 9;
            EXPECT_EQ(inRuns.AddInRun(state, count), searched.Add(state, count));
        }
    }
    ASSERT_EQ(inRuns.Size(), searched.Size());
    for (std::size_t s = 0; s < searched.Size(); ++s) EXPECT_EQ(inRuns.Count(s), searched.Count(s));
}

// A record holds zero and negative zero alike for what later steps read.
TEST(StateTable, ZeroAndNegativeZeroAreOneState) {
    StateTable table(2);
    const double zero[] = {0.0, 1.5};
    const double negative[] = {-0.0, 1.5};
    EXPECT_EQ(table.Add(zero, 2), table.Add(negative, 3));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Count(0), 5u);
}

// States added without a search keep their order and values through the
// table's growth, reserved or not; such a table takes no search after.
TEST(StateTable, StatesAddedWithoutASearchKeepTheirOrder) {
    for (const bool reserved : {false, true}) {
        StateTable table(3);
        if (reserved) table.Reserve(10, false);
        for (int i = 0; i < 1000; ++i) {
            const double state[] = {static_cast<double>(i), 2.0 * i, -1.0 * i};
            table.AddNew(state, static_cast<std::uint64_t>(i + 1));
        }
        ASSERT_EQ(table.Size(), 1000u);
        for (std::size_t i = 0; i < table.Size(); ++i) {
            EXPECT_EQ(table.Values(i)[0], static_cast<double>(i));
            EXPECT_EQ(table.Values(i)[2], -1.0 * static_cast<double>(i));
            EXPECT_EQ(table.Count(i), i + 1);
        }
        const double any[] = {1, 2, 3};
        EXPECT_THROW(table.Add(any, 1), std::logic_error);
    }
}

}  // namespace
}  // namespace kolvane
