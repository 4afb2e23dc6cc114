/*
 * Places, destroys, converts and locks buildings through GameMap on a known ground, then checks
 * what that leaves on the land grids, the occupancy, the wall index, the units and the stock. The
 * fixture swaps the generated ground for a hand-made one and rebuilds the grids from it before a
 * test places anything. Solidity is read as six answers per cell, one for each seat and one for
 * animals, because a gate can be open to some and shut to others. The refund test stands outside
 * the fixture, since its rules must be loaded before its map is made, and it resets the shared
 * rules at its end.
 */
#include "units/map_buildings.h"

#include <gtest/gtest.h>

#include "../core/hand_map.h"
#include "../core/rules_doc.h"
#include "core/fog.h"
#include "core/rules.h"
#include "fake_building_art.h"
#include "lang/lang.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

using test::HandMap;
using test::MapInTree;

// A map whose ground is a hand-made grid: grass with a round lake of deep
// water at (32, 32) (radius 8, shallows to 9.5, beach to 11) and a pond of
// shallows only at (12, 50).
struct MapBuildingsTest : ::testing::Test {
    MapInTree world{64};
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    HandMap hand = HandMap::make(64, {{{32, 32}, 8.0}, {{12, 50}, 0.0}});

    // The grids and the occupancy are derived from tgrid and inland, so they are built again after
    // the swap. Otherwise they would still answer for the generated ground. The hand map has the
    // same side, 64, as the generated one.
    void SetUp() override {
        map.set_building_art(&art);
        map.tgrid = hand.tgrid;
        map.inland = hand.inland;
        map.grids.build(map.size, map.tgrid);
        map.occ.build(map.size, map.tgrid, map.inland);
    }
    // Solid or not on each land grid of seats 0 to 4, then the animals'.
    std::vector<bool> solid(Vec2i c) const {
        std::vector<bool> out;
        for (int seat = 0; seat < GameMap::SEATS; ++seat) out.push_back(map.grid_of(seat).is_solid(c));
        out.push_back(map.grids.agrid().is_solid(c));
        return out;
    }
    // Team, naval flag and position are set before the map takes ownership, so the mob joins
    // map.mobs complete. The returned pointer only borrows it.
    Mob* unit(int seat, Vec2 at, bool naval = false) {
        auto m = std::make_unique<Mob>("mob");
        m->team = seat;
        m->naval = naval;
        m->place(at);
        return map.place(std::move(m), map.mobs);
    }
};

// Six entries to match solid(): five seats and the animals. A different length would make every
// comparison with them fail.
const std::vector<bool> OPEN(6, false), SHUT(6, true);

TEST_F(MapBuildingsTest, WallPiecesFollowTheirNeighbours) {
    using Cells = MapBuildings::Cells;
    // The pieces: 0 runs along y, 1 along x, 3 and 4 are the rising and falling diagonals, and 2
    // is the post for the rest. A straight piece needs exactly two neighbours on opposite sides.
    // For (10, 10), the cells (11, 9) and (9, 11) give 3, while a third neighbour or a bend gives
    // 2.
    const struct {
        const char* what;
        Cells planned;
        Vec2i at;
        int piece;
    } cases[] = {
        {"end of a run along x", {{5, 10}, {6, 10}, {7, 10}, {8, 10}}, {5, 10}, 2},
        {"inside a run along x", {{5, 10}, {6, 10}, {7, 10}, {8, 10}}, {6, 10}, 1},
        {"inside a run along y", {{10, 5}, {10, 6}, {10, 7}}, {10, 6}, 0},
        {"corner of an L", {{5, 10}, {6, 10}, {7, 10}, {7, 11}, {7, 12}}, {7, 10}, 2},
        {"a lone cell", {{20, 20}}, {20, 20}, 2},
        {"rising diagonal", {{11, 9}, {10, 10}, {9, 11}}, {10, 10}, 3},
        {"falling diagonal", {{9, 9}, {10, 10}, {11, 11}}, {10, 10}, 4},
        {"diagonal with a side", {{9, 9}, {10, 10}, {11, 11}, {11, 10}}, {10, 10}, 2},
        {"a T", {{5, 10}, {6, 10}, {7, 10}, {6, 11}}, {6, 10}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(map.wall_piece(c.at, c.planned), c.piece) << c.what;

    // Standing walls of the seat count, gates as well; another seat's do not.
    Building* a = map.place_building("wall", {40, 50}, true);
    Building* b = map.place_building("wall", {41, 50}, true);
    Building* c = map.place_building("wall", {42, 50}, true);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->piece, 1);
    EXPECT_EQ(c->piece, 2);
    ASSERT_NE(map.place_building("gate", {43, 50}, true), nullptr);
    // The gate starts at (43, 50), right beside c, so c turns from the end of the run into its
    // inside.
    EXPECT_EQ(c->piece, 1);
    ASSERT_NE(map.place_foe_building("wall", {39, 50}, true), nullptr);
    // The other seat's wall at (39, 50) touches a, yet a keeps its end piece because only b counts
    // as its neighbour.
    EXPECT_EQ(a->piece, 2);
    EXPECT_EQ(map.wall_piece({39, 50}), 2);
    // Taking the middle piece away redraws the ones beside it.
    map.on_building_destroyed(*b, true);
    // With b gone, c has only the gate beside it and becomes an end again.
    EXPECT_EQ(c->piece, 2);
    EXPECT_EQ(map.walls.at({41, 50}), nullptr);
}

TEST_F(MapBuildingsTest, ADockWantsWetAndDryCellsAndOpenDeepWaterBeside) {
    // These pin the ground the cases rely on. Measured from the lake's centre at x 32, x 39 is 7
    // away and deep, x 40 is 8 away and shallow, and x 42 is 10 away and beach. A dock at (40, 31)
    // therefore covers shallows and beach, with deep water next to it at x 39.
    ASSERT_EQ(hand.at({39, 32}), HandMap::WATER);
    ASSERT_EQ(hand.at({40, 32}), HandMap::SHALLOWS);
    ASSERT_EQ(hand.at({42, 32}), HandMap::BEACH);
    ASSERT_EQ(hand.at({12, 50}), HandMap::SHALLOWS);
    const struct {
        const char* what;
        Vec2i origin;
        bool ok;
    } cases[] = {
        {"on the shore", {40, 31}, true},          {"wholly on dry land", {50, 50}, false},
        {"wholly on deep water", {28, 31}, false}, {"in a pond of shallows, no deep water beside", {11, 50}, false},
        {"partly off the map", {62, 31}, false},   {"off the map", {-1, 31}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(map.can_place("dock", c.origin), c.ok) << c.what;

    // A building on one of its cells stops it.
    ASSERT_NE(map.place_building("house", {42, 32}, true), nullptr);
    EXPECT_FALSE(map.can_place("dock", {40, 31}));
    // Three rows further up the same shore, clear of the house, so only the covered spot is lost.
    EXPECT_TRUE(map.can_place("dock", {40, 28}));
    // The fog stops houses, never docks.
    map.start_fog();
    ASSERT_FALSE(map.fog->is_explored({50, 50}));
    EXPECT_FALSE(map.can_place("house", {50, 50}));
    EXPECT_TRUE(map.can_place("dock", {40, 28}));
}

TEST_F(MapBuildingsTest, GatesGoOverThePlayersWallsOnly) {
    map.place_building("wall", {10, 10}, true);
    map.place_building("wall", {11, 10}, true);
    map.place_building("wall", {12, 10}, true);
    map.place_foe_building("wall", {10, 14}, true);
    // A gate covers three cells from its origin along the axis. From (11, 9) along y it takes (11,
    // 9) to (11, 11), with a wall only on the middle one. From (62, 10) along x it would need x
    // 64, and the last column is 63.
    const struct {
        const char* what;
        Vec2i origin;
        const char* axis;
        bool ok;
    } cases[] = {
        {"over three of the player's walls", {10, 10}, "x", true},
        {"over one wall and free ground", {11, 9}, "y", true},
        {"over another seat's wall", {9, 14}, "x", false},
        {"into deep water", {22, 32}, "x", false},
        {"off the map", {62, 10}, "x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(map.can_place("gate", c.origin, c.axis), c.ok) << c.what;
}

TEST_F(MapBuildingsTest, UnitsOnANewBuildingGoToCellsOpenOnTheirOwnGrid) {
    // Both stand where the dock will go, the ship on deep water and the soldier on shallows. Each
    // also gets a path, so that the check for an empty one means something.
    Mob* ship = unit(0, {39, 32}, true);
    Mob* soldier = unit(0, {40, 32});
    ship->path = {{38, 32}};
    soldier->path = {{41, 32}};
    Building* dock = map.place_building("dock", {39, 31}, false);
    ASSERT_NE(dock, nullptr);
    const Recti r = dock->rect();
    for (Mob* m : {ship, soldier}) {
        const Vec2i c = m->cell();
        EXPECT_FALSE(c.x >= r.x && c.y >= r.y && c.x < r.x + r.w && c.y < r.y + r.h);
        // Asked with the unit's own naval flag and team, since a cell open to a ship may be closed
        // to a soldier.
        EXPECT_FALSE(map.blocked(c, m->naval, false, m->team));
        EXPECT_TRUE(m->path.empty());
    }
    EXPECT_TRUE(map.is_water(ship->cell()));
    EXPECT_FALSE(map.is_water(soldier->cell()));
}

TEST_F(MapBuildingsTest, FreedCellsKeepWhatStillStandsOnThem) {
    // What overlapping placements leave (an old save, a gate laid over a
    // wall): each freed cell answers to the one that stays.
    Building* a = map.place_building("house", {10, 10}, true);
    // The two houses share (11, 11). Destroying the first must free (10, 10) but leave the shared
    // cell to the second.
    Building* b = map.place_building("house", {11, 11}, true);
    map.on_building_destroyed(*a, true);
    EXPECT_FALSE(map.is_occupied({10, 10}));
    EXPECT_EQ(solid({10, 10}), OPEN);
    EXPECT_TRUE(map.is_occupied({11, 11}));
    EXPECT_EQ(solid({11, 11}), SHUT);
    ASSERT_TRUE(b->alive);

    Building* farm = map.place_building("farm", {20, 20}, true);
    Building* house = map.place_building("house", {22, 22}, true);
    map.on_building_destroyed(*house, true);
    EXPECT_TRUE(map.is_occupied({22, 22}));
    // The farm reaches (22, 22) but not (23, 23). A farm's cell is occupied, so nothing else
    // counts it as free, yet units and animals can walk over it.
    EXPECT_EQ(solid({22, 22}), (std::vector<bool>{false, false, false, false, false, false}));
    EXPECT_FALSE(map.is_occupied({23, 23}));
    ASSERT_TRUE(farm->alive);

    Building* wall = map.place_building("wall", {30, 50}, true);
    Building* gate = map.place_building("gate", {30, 50}, true);
    ASSERT_TRUE(wall && gate);
    map.on_building_destroyed(*wall, true);
    EXPECT_TRUE(map.is_occupied({30, 50}));
    // Open to its own side, shut to the others and to animals.
    EXPECT_EQ(solid({30, 50}), (std::vector<bool>{false, true, true, true, true, true}));
    // The wall and the gate shared this cell in the wall index, so removing the wall must hand the
    // entry to the gate and not clear it.
    EXPECT_EQ(map.walls.at({30, 50}), gate);

    // The tree stands under one corner of the house. When the house goes, the tree keeps its cell
    // taken and solid, while (41, 41) becomes free.
    ASSERT_NE(map.spawn_res_node("trees", 0, {40, 40}), nullptr);
    Building* over = map.place_building("house", {40, 40}, true);
    map.on_building_destroyed(*over, true);
    EXPECT_TRUE(map.is_occupied({40, 40}));
    EXPECT_EQ(solid({40, 40}), SHUT);
    EXPECT_FALSE(map.is_occupied({41, 41}));
}

TEST_F(MapBuildingsTest, LockedGateStopsItsOwnSideAndMovesThemOff) {
    Building* gate = map.place_building("gate", {10, 10}, true, "y");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->rect(), (Recti{10, 10, 1, 3}));
    map.alliances.set_group(1, 0);  // seat 1 allied with the player
    // The gate was placed before the alliance was made, so its cells are marked again. Seats 0 and
    // 1 may now pass, while seats 2 to 4 and the animals stay shut out.
    map.set_gate_cells(*gate);
    EXPECT_EQ(solid({10, 11}), (std::vector<bool>{false, false, true, true, true, true}));
    Mob* own = unit(0, {10, 11});
    // Locking shuts the cells to the owner as well, so a unit standing in the gateway has to be
    // moved or it would be stuck on a solid cell.
    map.set_gate_locked(*gate, true);
    EXPECT_EQ(solid({10, 11}), SHUT);
    EXPECT_NE(own->cell(), (Vec2i{10, 11}));
    map.set_gate_locked(*gate, false);
    EXPECT_FALSE(map.grid_of(0).is_solid({10, 11}));
}

TEST(MapBuildingsRefund, ATownCenterIsNeverDeconstructedOthersPayBackWithTheirQueue) {
    // Rules that price the villager and leave the buildings' table as it is.
    test::RulesDoc rules;
    // Resource 0 is food, so each villager costs 50 food and the two queued below are worth 100.
    rules.unit(83, "Villager", {{"cost", {{0, 50}}}});
    ASSERT_TRUE(Rules::instance().load_from(rules.doc));
    MapInTree world{40};
    GameMap& map = *world.map;
    Building* tc = map.place_building("tc", {10, 10}, true);
    Building* mill = map.place_building("mill", {20, 20}, true);
    ASSERT_TRUE(tc && mill);
    // A copy, so the later comparisons see the stock as it was before either call.
    const GameMap::Stock before = map.stock;
    // A refusal comes back as the message alone: the building, the stock and the list of buildings
    // stay as they were.
    EXPECT_EQ(map.deconstruct(*tc), Lang::instance().t("A Town Center cannot be deconstructed"));
    EXPECT_TRUE(tc->alive);
    EXPECT_EQ(map.stock, before);
    EXPECT_EQ(map.buildings.size(), 2u);
    EXPECT_FALSE(MapBuildings::can_deconstruct(*tc));

    // The queue is filled directly and nothing is paid for it, so the whole 100 food shows up as a
    // gain over the stock before.
    mill->queue = {"villager", "villager"};
    EXPECT_EQ(map.deconstruct(*mill), "Mill deconstructed: +100 wood, 100 food");
    EXPECT_EQ(map.stock["wood"], before.at("wood") + 100);
    EXPECT_EQ(map.stock["food"], before.at("food") + 100);
    EXPECT_FALSE(mill->alive);
    EXPECT_EQ(map.buildings.size(), 1u);
    EXPECT_FALSE(map.is_occupied({20, 20}));
    EXPECT_FALSE(map.finished);  // the Town Center stands
    // The rules and definitions are shared by the whole process, so they are put back for the
    // tests that follow.
    Rules::instance().clear();
    Defs::restore_defaults();
}

TEST_F(MapBuildingsTest, ConquestCountsOnlySeatsAgainstThePlayer) {
    map.opponent = "rival";
    // Seat 1 joins the player's group, so its house must not hold up the victory. Seat 2 stays
    // hostile with a barracks, a wall and a tower.
    map.alliances.set_group(1, 0);
    Building* ally = map.place_foe_building("house", {10, 10}, true, "x", 1);
    Building* camp = map.place_foe_building("barracks", {20, 20}, true, "x", 2);
    Building* wall = map.place_foe_building("wall", {30, 30}, true, "x", 2);
    Building* tower = map.place_foe_building("tower", {40, 40}, true, "x", 2);
    ASSERT_TRUE(ally && camp && wall && tower);
    std::string reason;
    auto c = map.victory.connect([&] { reason = map.victory_reason; });
    // One point more than it has left, so the blow destroys it. Its cells must be freed as well.
    camp->take_damage(camp->hp + 1.0, nullptr);
    EXPECT_FALSE(camp->alive);
    EXPECT_FALSE(map.is_occupied({21, 21}));
    EXPECT_EQ(reason, "");  // the tower still stands

    // A monk's takeover: the player's now, at the same share of hit points.
    tower->hp = 0.5 * tower->max_hp;
    const int64_t version = map.foes_version;
    // The takeover makes a new building for seat 0 and ends the old one, so tower and mine are
    // different objects. The cells stay solid because the new one stands on them.
    Building* mine = map.convert_building(*tower, 0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->team, 0);
    EXPECT_DOUBLE_EQ(mine->hp, 0.5 * mine->max_hp);
    EXPECT_FALSE(tower->alive);
    EXPECT_GT(map.foes_version, version);
    EXPECT_EQ(map.foes.size(), 2u);  // the ally's house and the wall
    EXPECT_EQ(solid({40, 40}), SHUT);
    // The takeover removed the last hostile building that counts. Seat 2's wall still stands but
    // does not prevent conquest, and neither does the ally's house.
    EXPECT_EQ(reason, "conquest");
}

}  // namespace
}  // namespace quill
