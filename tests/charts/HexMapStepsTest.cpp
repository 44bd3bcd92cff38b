#include "charts/HexMapSteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// A map of worlds at these hexes ("0606/0" and "0606/1": two in one hex),
// each named by its hex; their order is not the order of the hexes.
HexMap MapOf(const std::vector<std::string>& hexes) {
    HexMap map;
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        const std::string& hex = hexes[i];
        MapWorld world;
        world.index = i;
        world.place = {std::stoi(hex.substr(0, 2)), std::stoi(hex.substr(2, 2))};
        world.name = QString::fromStdString(hex);
        if (hex.size() > 4) {
            world.slot = std::stoi(hex.substr(5));
            world.sharing = 2;
        }
        map.worlds.push_back(world);
    }
    return map;
}

const HexMap kMap = MapOf({"0503", "0303", "0305", "0402", "0101", "0403", "0302", "0103", "0606/0", "0606/1"});

std::optional<std::string> Step(const std::string& from, MapStep step) {
    std::optional<std::size_t> start;
    for (std::size_t i = 0; i < kMap.worlds.size(); ++i) {
        if (kMap.worlds[i].name.toStdString() == from) start = i;
    }
    const auto to = StepOnMap(kMap, start, step);
    if (!to) return std::nullopt;
    return kMap.worlds[*to].name.toStdString();
}

// Each arrow goes to the nearest world that way: Up and Down along the
// column (the hex above before the one up and to the side, the one two
// below before the one down and to the side), Left and Right across the
// columns, zigzagging as a row of hexes does; nowhere where no world lies
// that way. Worlds in one hex stand side by side.
TEST(HexMapStepsTest, EachArrowGoesToTheNearestWorldThatWay) {
    const struct {
        std::string from;
        MapStep step;
        std::optional<std::string> to;
    } cases[] = {
        {"0303", MapStep::Up, "0302"},
        {"0303", MapStep::Down, "0305"},
        {"0303", MapStep::Left, "0103"},
        // Up-right and down-right are as near: the first in hex order.
        {"0303", MapStep::Right, "0402"},
        {"0402", MapStep::Right, "0503"},
        {"0402", MapStep::Down, "0403"},
        {"0402", MapStep::Left, "0302"},
        {"0101", MapStep::Up, std::nullopt},
        {"0101", MapStep::Left, std::nullopt},
        {"0101", MapStep::Down, "0103"},
        {"0101", MapStep::Right, "0302"},
        {"0503", MapStep::Right, std::nullopt},  // 0606 lies too far down to be to the right
        {"0606/0", MapStep::Right, "0606/1"},
        {"0606/1", MapStep::Left, "0606/0"},
        {"0606/1", MapStep::Right, std::nullopt},
        {"0305", MapStep::Down, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Step(c.from, c.step), c.to) << c.from << " step " << static_cast<int>(c.step);
    }
}

// Home and End go to the first and last world in the order of the hexes'
// numbers; from no world any arrow starts at the first.
TEST(HexMapStepsTest, HomeAndEndFollowTheHexNumbers) {
    EXPECT_EQ(Step("0303", MapStep::First), "0101");
    EXPECT_EQ(Step("0303", MapStep::Last), "0606/1");
    EXPECT_EQ(Step("none", MapStep::Right), "0101");
    EXPECT_EQ(Step("none", MapStep::Last), "0606/1");
    std::vector<std::string> order;
    for (const std::size_t world : WorldsInPlaceOrder(kMap)) order.push_back(kMap.worlds[world].name.toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"0101", "0103", "0302", "0303", "0305", "0402", "0403", "0503", "0606/0",
                                               "0606/1"}));
    EXPECT_EQ(StepOnMap(HexMap(), std::nullopt, MapStep::First), std::nullopt);
}

}  // namespace
}  // namespace kolvane
