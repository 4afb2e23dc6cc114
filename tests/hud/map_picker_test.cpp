#include "hud/map_picker.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "core/fog.h"
#include "units/fish_node.h"
#include "units/relic.h"

namespace quill {
namespace {

using test::ControllerTest;
using test::OrderedSoldier;

using MapPickerTest = ControllerTest;

TEST_F(MapPickerTest, PrecedenceOfUnitsRelicsBuildingsAndSpots) {
    Building& house = *map.place_building("house", {20, 20}, true);  // cells 20..21
    Villager& v = villager({20.5f, 20.5f});
    ResNode& wood = tree({24, 24});

    // A unit standing on a building wins; without it the building.
    const Vec2 on_both = ControllerTest::at_tile(v.tp, 6.0f);
    EXPECT_EQ(MapPicker::pick(map, on_both).unit, &v);
    v.place({30.0f, 30.0f});
    EXPECT_EQ(MapPicker::pick(map, on_both).building, &house);
    // A farm is hit only by its cells, never by the picture above them.
    Building& farm = *map.place_building("farm", {10, 10}, true);
    EXPECT_EQ(MapPicker::pick(map, Iso::to_world(Vec2{10.4f, 10.4f})).building, &farm);

    // A relic in front of a unit replaces it; behind it, it does not.
    Relic& relic = *map.add_relic({30.2f, 30.2f});
    EXPECT_EQ(MapPicker::pick(map, ControllerTest::at_tile({30.1f, 30.1f}, 4.0f)).relic, &relic);
    relic.place({29.9f, 29.9f});
    EXPECT_EQ(MapPicker::pick(map, ControllerTest::at_tile({30.0f, 30.0f}, 4.0f)).unit, &v);

    // Spots: the picture above the cell, up to five cells forward of the tap.
    const Vec2 above_tree = Iso::to_world(Vec2{24, 24}) + Vec2{0, -20};
    EXPECT_EQ(MapPicker::pick(map, above_tree).res, &wood);
    EXPECT_TRUE(MapPicker::pick(map, Iso::to_world(Vec2{15, 15})).empty());

    // A school of fish under the tapped cell beats a tree in front of it.
    FishNode* fish = map.spawn_fish(455, {26, 26});
    ASSERT_NE(fish, nullptr);
    ResNode& front = tree({27, 27});
    const Vec2 over_fish = Iso::to_world(Vec2{26, 26});
    (void)front;
    EXPECT_EQ(MapPicker::pick(map, over_fish).res, fish);
}

TEST_F(MapPickerTest, OtherSeatsAreFoundOnlyWhereTheFogShowsThem) {
    map.reveal = "normal";
    villager({5.0f, 5.0f});
    map.start_fog();
    OrderedSoldier& far = soldier({34.0f, 34.0f}, 1);
    OrderedSoldier& near = soldier({6.0f, 6.0f}, 1);
    Building* camp = map.place_foe_building("house", {33, 30}, true, "x", 1);
    ASSERT_NE(camp, nullptr);
    map.fog->refresh();

    EXPECT_TRUE(MapPicker::pick(map, ControllerTest::at_tile(far.tp, 6.0f)).empty());
    EXPECT_EQ(MapPicker::pick(map, ControllerTest::at_tile(near.tp, 6.0f)).unit, &near);
    EXPECT_TRUE(MapPicker::pick(map, Iso::to_world(Vec2{33.5f, 30.5f})).empty());
    // Once explored, a building stays found; a unit only while in sight.
    map.fog->explore_all();
    EXPECT_EQ(MapPicker::pick(map, Iso::to_world(Vec2{33.5f, 30.5f})).building, camp);
    EXPECT_TRUE(MapPicker::pick(map, ControllerTest::at_tile(far.tp, 6.0f)).empty());

    // A tap into the fog says nothing of what stands there.
    soldier({7.0f, 5.0f});
    ctl->select_army();
    said.clear();
    ctl->on_tap(ControllerTest::at_tile(far.tp, 6.0f));
    for (const std::string& s : said) EXPECT_EQ(s.find("hit points"), std::string::npos) << s;
    EXPECT_TRUE(far.orders.empty());
}

}  // namespace
}  // namespace quill
