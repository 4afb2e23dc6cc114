/*
 * Drives the placement of buildings through the controller as a player would: start_place opens a
 * placement, on_tap moves the outline or draws the wall, and confirm_place checks the spot, takes
 * the cost from map.stock and gives villagers the job. A refused confirm leaves the placement
 * open, so two of the tests remove the cause and confirm again without starting over. Messages to
 * the player are read back with last(), which holds the latest one.
 */
#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "core/defs.h"
#include "units/map_buildings.h"

namespace quill {
namespace {

using test::ControllerTest;
using PlacementTest = ControllerTest;

Vec2 cell_point(Vec2i c) { return Iso::to_world(c); }

int count_kind(const GameMap& map, std::string_view kind, bool done) {
    int n = 0;
    // The conditional binds looser than &&, so the whole chain is its condition, and an empty Ref
    // is passed over before its kind is read.
    for (const Ref<MapBuilding>& b : map.buildings) n += b && b->kind == kind && b->done == done ? 1 : 0;
    return n;
}

TEST_F(PlacementTest, AHouseIsPlacedFromItsOutlinePaidForAndBuilt) {
    Villager& a = villager({10.0f, 10.0f});
    Villager& b = villager({11.0f, 10.0f});
    ctl->select_units({&a, &b});
    int changed = 0;
    Connection c = ctl->placing_changed.connect([&] { ++changed; });

    ctl->start_place("house");
    EXPECT_EQ(ctl->placing, "house");
    EXPECT_EQ(changed, 1);
    ASSERT_NE(ctl->ghost(), nullptr);
    EXPECT_TRUE(ctl->ghost()->preview);
    EXPECT_EQ(count_kind(map, "house", true) + count_kind(map, "house", false), 0);  // outlines are no buildings

    // Taps move the outline; one near the corner is shifted onto the map.
    ctl->on_tap(cell_point({39, 39}));
    // The house covers two cells each way from its origin, so an origin of 39 would reach cell 40.
    // The last cell is 39, hence 38.
    EXPECT_EQ(ctl->place_origin, (Vec2i{38, 38}));
    ctl->on_tap(cell_point({14, 14}));
    EXPECT_EQ(ctl->place_origin, (Vec2i{14, 14}));
    EXPECT_TRUE(ctl->place_ok);
    EXPECT_NE(ctl->place_text().find("Tap the map to move it."), std::string::npos);

    // Something standing under the outline before Place.
    ResNode& blocker = tree({15, 15});
    // place_ok was true at the last tap, and the tree came after it. The refusal shows that
    // confirm_place tests the ground again instead of relying on that answer.
    ctl->confirm_place();
    EXPECT_EQ(last(), "Can't build there");
    map.remove_res(&blocker);

    // Read after the refused attempt, so the difference below is the price of the one house that
    // was placed.
    const int wood = map.stock["wood"];
    ctl->confirm_place();
    EXPECT_TRUE(ctl->placing.empty());
    EXPECT_EQ(map.stock["wood"], wood - Defs::building("house")->cost.at("wood"));
    ASSERT_EQ(count_kind(map, "house", false), 1);
    EXPECT_EQ(a.job, "build");
    EXPECT_EQ(b.job, "build");
    EXPECT_TRUE(ctl->sel_units.empty());
    frames(0.05);
    EXPECT_EQ(ctl->ghost(), nullptr);
}

TEST_F(PlacementTest, PlacementRefusalsAndTheBuilderChosenWithoutASelection) {
    map.stock["wood"] = 0;
    ctl->start_place("house");
    EXPECT_TRUE(ctl->placing.empty());
    // rfind with position 0 matches at the start or not at all, so this pins the opening words and
    // leaves the list of missing resources free.
    EXPECT_EQ(last().rfind("Not enough resources (", 0), 0u);

    map.stock["wood"] = 500;
    ctl->start_place("house");
    ctl->on_tap(cell_point({20, 20}));
    // There is no villager on the map yet. Starting and moving the outline work without one; the
    // lack shows at the confirm, before the wood is taken.
    ctl->confirm_place();
    EXPECT_EQ(last(), "You need a villager to build");
    EXPECT_EQ(map.stock["wood"], 500);  // nothing paid

    // An idle villager far off is preferred to a busy one near.
    Villager& busy = villager({21.0f, 21.0f});
    // The move order is what makes this villager busy. It stands one cell from the site at (20,
    // 20) and the idle one fifteen cells off on both axes, so a choice by distance alone would
    // pick the wrong one.
    busy.order_move({2, 2});
    Villager& idle = villager({35.0f, 35.0f});
    ctl->confirm_place();
    EXPECT_EQ(idle.job, "build");
    EXPECT_NE(busy.job, "build");
}

TEST_F(PlacementTest, AGateTurnsAlongTheWallItIsTappedOnto) {
    for (int x = 10; x < 16; ++x) ASSERT_NE(map.place_building("wall", {x, 20}, true), nullptr);
    villager({8.0f, 8.0f});
    ctl->start_place("gate");
    EXPECT_EQ(last(), "Needs Feudal Age");
    EXPECT_EQ(kinds.back(), "warn");
    // The same start_place call that was refused goes through once 101 is researched.
    map.tech.research(101);
    ctl->start_place("gate");
    ctl->on_tap(cell_point({12, 20}));
    EXPECT_EQ(ctl->place_axis, "x");
    // A gate is three cells long and centred on the tap: along x it covers 11 to 13 in row 20.
    // Turned to y it covers 19 to 21 in column 12, hence the origin (12, 19) further down.
    EXPECT_EQ(ctl->place_origin, (Vec2i{11, 20}));
    EXPECT_TRUE(ctl->place_ok);
    ctl->rotate_gate();
    EXPECT_EQ(ctl->place_axis, "y");
    EXPECT_EQ(ctl->place_origin, (Vec2i{12, 19}));
    // Turns the gate back along the wall, so that it lies on three of the six pieces when it is
    // confirmed.
    ctl->rotate_gate();

    const int stone = map.stock["stone"];
    ctl->confirm_place();
    // The stone falls by exactly the gate's cost: the wall pieces it replaces give nothing back.
    EXPECT_EQ(map.stock["stone"], stone - Defs::building("gate")->cost.at("stone"));
    EXPECT_EQ(count_kind(map, "wall", true), 3);  // three pieces made way
    EXPECT_EQ(count_kind(map, "gate", false), 1);

    // At the map's edge the gate is shifted back on.
    ctl->start_place("gate");
    ctl->on_tap(cell_point({39, 5}));
    // Centred on 39 the gate would cover 38 to 40. Moved back by one it covers 37 to 39.
    EXPECT_EQ(ctl->place_origin.x, 37);
}

TEST_F(PlacementTest, WallsArePaidPerPieceAndSharedOutAmongBuilders) {
    Villager& a = villager({10.0f, 8.0f});
    Villager& b = villager({11.0f, 8.0f});
    ctl->select_units({&a, &b});
    ctl->start_place("wall");
    EXPECT_EQ(ctl->place_text(), "Stone Wall: tap where the wall should start.");
    ctl->on_tap(cell_point({10, 12}));
    EXPECT_EQ(ctl->wall_ghost_count(), 1u);
    ctl->on_tap(cell_point({14, 12}));
    EXPECT_EQ(ctl->wall_ghost_count(), 5u);
    EXPECT_EQ(ctl->place_text(),
              "Stone Wall: 5 pieces, 25 stone. Tap to add a turn, tap the last point to undo. Place to build.");

    // Five sites for two builders: three and two.
    const int stone = map.stock["stone"];
    ctl->confirm_place();
    EXPECT_EQ(map.stock["stone"], stone - 25);
    EXPECT_EQ(count_kind(map, "wall", false), 5);
    EXPECT_EQ(a.job, "build");
    // The site a villager is working on is not in its queue: one in hand and two queued make
    // three, one and one make two.
    EXPECT_EQ(a.build_queue.size(), 2u);
    EXPECT_EQ(b.job, "build");
    EXPECT_EQ(b.build_queue.size(), 1u);
    // Wall mode goes on from the last point.
    EXPECT_EQ(ctl->placing, "wall");
    EXPECT_EQ(ctl->wall_plan().points(), (std::vector<Vec2i>{{14, 12}}));

    // Stone for four of six: the first four in drawing order.
    map.stock["stone"] = 20;
    // The line runs from (14, 12) to (14, 18), seven cells, but the first already has its piece,
    // which leaves six. 20 stone at 5 each pays for y = 13 to 16, so (14, 17) stays empty.
    ctl->on_tap(cell_point({14, 18}));
    ctl->confirm_place();
    EXPECT_EQ(last(), "Only enough stone for 4 pieces");
    EXPECT_EQ(map.stock["stone"], 0);
    EXPECT_NE(map.walls.at({14, 16}), nullptr);
    EXPECT_EQ(map.walls.at({14, 17}), nullptr);

    ctl->on_tap(cell_point({20, 18}));
    ctl->confirm_place();
    EXPECT_EQ(last(), "Not enough stone (5 each)");

    // The first Cancel clears the drawing, the second leaves wall mode.
    ctl->cancel_pressed();
    EXPECT_EQ(ctl->placing, "wall");
    EXPECT_TRUE(ctl->wall_plan().empty());
    ctl->cancel_pressed();
    EXPECT_TRUE(ctl->placing.empty());
}

}  // namespace
}  // namespace quill
