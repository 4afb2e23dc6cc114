#include "core/path_grids.h"

#include <gtest/gtest.h>

#include <set>

#include "core/alliances.h"
#include "core/occupancy.h"
#include "hand_map.h"

namespace quill {
namespace {

using test::HandMap;

// 60 by 60: a lake of deep water round (30, 30), radius 8.
struct Grids : ::testing::Test {
    HandMap map = HandMap::make(60, {{{30, 30}, 8.0}});
    PathGrids grids;
    Occupancy occ;
    Alliances alliances;

    void SetUp() override {
        grids.build(map.size, map.tgrid);
        occ.build(map.size, map.tgrid, map.inland);
    }
    // Puts a thing that blocks walkers (a tree, a building) on a cell.
    void block(Vec2i c, bool v = true) {
        grids.set_solid(c, v);
        occ.set_occ(c, v);
    }
    Vec2i find(uint8_t terrain) const {
        for (int y = 0; y < map.size; ++y)
            for (int x = 0; x < map.size; ++x)
                if (map.at({x, y}) == terrain) return {x, y};
        return {-1, -1};
    }
};

TEST_F(Grids, TerrainMarksEveryGrid) {
    struct Row {
        uint8_t terrain;
        bool land, water, animal;
        uint8_t occ;
    };
    const Row rows[] = {
        {HandMap::WATER, true, false, true, Occupancy::WET},    {HandMap::SHALLOWS, false, true, true, Occupancy::WET},
        {HandMap::BEACH, false, true, true, Occupancy::FREE},   {HandMap::GRASS, false, true, false, Occupancy::FREE},
        {HandMap::GRASS2, false, true, false, Occupancy::FREE}, {HandMap::DIRT, false, true, false, Occupancy::FREE},
    };
    for (const Row& r : rows) {
        const Vec2i c = find(r.terrain);
        ASSERT_TRUE(grids.in_bounds(c)) << int(r.terrain);
        for (int seat = 0; seat < PathGrids::SEATS; ++seat)
            EXPECT_EQ(grids.grid_of(seat).is_solid(c), r.land) << int(r.terrain) << " seat " << seat;
        EXPECT_EQ(grids.wastar().is_solid(c), r.water) << int(r.terrain);
        EXPECT_EQ(grids.agrid().is_solid(c), r.animal) << int(r.terrain);
        EXPECT_EQ(occ.at(c), r.occ) << int(r.terrain);
        EXPECT_EQ(grids.is_water(c), r.terrain == HandMap::WATER);
        EXPECT_EQ(grids.terrain_at(c), r.terrain);
    }
}

TEST_F(Grids, ThingsMarkAndFreeCells) {
    // A tree on grass closes the cell to walkers and animals, not to ships.
    const Vec2i grass{5, 5};
    block(grass);
    EXPECT_TRUE(grids.is_solid(grass));
    EXPECT_TRUE(grids.grid_of(3).is_solid(grass));
    EXPECT_TRUE(grids.agrid().is_solid(grass));
    EXPECT_EQ(occ.at(grass), Occupancy::TAKEN);
    block(grass, false);
    EXPECT_FALSE(grids.is_solid(grass));
    EXPECT_FALSE(grids.agrid().is_solid(grass));
    EXPECT_EQ(occ.at(grass), Occupancy::FREE);

    // Freeing a beach or shallows cell leaves it closed to animals; freeing
    // the occupancy of shallows gives back "water".
    for (const uint8_t t : {HandMap::BEACH, HandMap::SHALLOWS}) {
        const Vec2i c = find(t);
        block(c);
        block(c, false);
        EXPECT_FALSE(grids.is_solid(c));
        EXPECT_TRUE(grids.agrid().is_solid(c));
        EXPECT_EQ(occ.at(c), t == HandMap::SHALLOWS ? Occupancy::WET : Occupancy::FREE);
    }

    // On deep water only the ships' grid changes (a dock's water cells).
    const Vec2i deep{30, 30};
    grids.set_solid(deep, true);
    EXPECT_TRUE(grids.wastar().is_solid(deep));
    grids.set_solid(deep, false);
    EXPECT_FALSE(grids.wastar().is_solid(deep));
    EXPECT_TRUE(grids.is_solid(deep));
    EXPECT_TRUE(grids.agrid().is_solid(deep));
}

TEST_F(Grids, GatesOpenToTheirOwnersAllies) {
    // Seat 2 is on the player's team, seats 1, 3 and 4 are not.
    alliances.set_team(0, 1);
    alliances.set_team(2, 1);
    alliances.set_team(3, 2);
    const Vec2i gate[] = {{10, 10}, {11, 10}};
    struct Row {
        int owner;
        bool locked;
        std::array<bool, 5> solid;  // by seat
    };
    const Row rows[] = {
        {0, false, {false, true, false, true, true}}, {0, true, {true, true, true, true, true}},
        {3, false, {true, true, true, false, true}},  {1, false, {true, false, true, true, true}},
        {3, true, {true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        grids.set_gate(gate, r.owner, r.locked, alliances);
        for (const Vec2i c : gate) {
            for (int seat = 0; seat < 5; ++seat)
                EXPECT_EQ(grids.grid_of(seat).is_solid(c), r.solid[seat])
                    << "owner " << r.owner << " locked " << r.locked << " seat " << seat;
            EXPECT_TRUE(grids.agrid().is_solid(c));
            EXPECT_TRUE(grids.wastar().is_solid(c));  // land stays land for ships
            // A seat without a grid of its own walks seat 1's.
            EXPECT_EQ(grids.blocked(c, false, false, 7), r.solid[1]);
        }
    }
}

TEST_F(Grids, FindPathCases) {
    // Both ends included, from a fractional tile position.
    auto p = grids.find_path({2.4f, 2.6f}, {6, 3}, false, false, 0);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), (Vec2i{2, 3}));
    EXPECT_EQ(p.back(), (Vec2i{6, 3}));
    // Halves round away from zero.
    EXPECT_EQ(grids.find_path({2.5f, 2.5f}, {3, 3}, false, false, 0).size(), 1u);
    // To a solid cell, to a cell outside: empty.
    EXPECT_TRUE(grids.find_path({2, 2}, {30, 30}, false, false, 0).empty());
    EXPECT_TRUE(grids.find_path({2, 2}, {60, 3}, false, false, 0).empty());
    EXPECT_TRUE(grids.find_path({2, 2}, {-1, 3}, false, false, 0).empty());
    // A start outside the map is clamped in.
    EXPECT_EQ(grids.find_path({-5, -5}, {1, 1}, false, false, 0).front(), (Vec2i{0, 0}));
    // Ships sail across the lake; animals go round it.
    EXPECT_FALSE(grids.find_path({24, 30}, {36, 30}, true, false, 0).empty());
    EXPECT_TRUE(grids.find_path({24, 30}, {5, 5}, true, false, 0).empty());
    EXPECT_FALSE(grids.find_path({5, 30}, {55, 30}, false, true, 0).empty());

    // A unit standing on a cell that has just become solid still gets a path.
    const Vec2i caught{12, 12};
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) block({caught.x + dx, caught.y + dy});
    p = grids.find_path({12, 12}, {20, 12}, false, false, 0);
    ASSERT_FALSE(p.empty());
    EXPECT_FALSE(grids.is_solid(p.front()));
    EXPECT_LE(std::max(std::abs(p.front().x - 12), std::abs(p.front().y - 12)), PathGrids::START_RADIUS);
    EXPECT_EQ(p.back(), (Vec2i{20, 12}));
}

TEST_F(Grids, FreeCellNear) {
    // In the middle of the lake a land question with a small radius finds no
    // land and gives back the cell itself; a ship's question finds it free.
    EXPECT_EQ(grids.free_cell_near({30, 30}, 3), (Vec2i{30, 30}));
    EXPECT_EQ(grids.free_cell_near({30, 30}, 3, false, true), (Vec2i{30, 30}));
    EXPECT_EQ(grids.free_water_near({30, 30}, 3), (Vec2i{30, 30}));
    // Far enough out a ring reaches the shallows (walkable): ring 6 first
    // touches them at its corners, and x outer, y inner gives the top-left.
    EXPECT_EQ(grids.free_cell_near({30, 30}, 5), (Vec2i{30, 30}));
    EXPECT_EQ(grids.free_cell_near({30, 30}, 9), (Vec2i{24, 24}));
    // Ships from the shore find the water.
    EXPECT_TRUE(grids.is_water(grids.free_water_near({20, 30}, 4)));
}

TEST_F(Grids, OutsideTheMapIsSolidAndOccupied) {
    const Vec2i outside[] = {{-1, 0}, {0, -1}, {60, 5}, {5, 60}, {-1000, 2}, {60, 60}};
    for (const Vec2i c : outside) {
        EXPECT_FALSE(grids.in_bounds(c));
        EXPECT_TRUE(grids.is_solid(c));
        EXPECT_FALSE(grids.is_water(c));
        EXPECT_EQ(grids.terrain_at(c), -1);
        for (const bool naval : {false, true})
            for (const bool wild : {false, true}) EXPECT_TRUE(grids.blocked(c, naval, wild, 2));
        EXPECT_TRUE(occ.is_occupied(c));
        EXPECT_FALSE(occ.resource_ok(c));
        EXPECT_FALSE(occ.is_inland(c));
        // Marking outside is ignored rather than written past the grids.
        block(c, false);
        grids.set_gate(std::span<const Vec2i>(&c, 1), 0, false, alliances);
    }
    // A cell just past the right edge must not alias the next row's first.
    block({0, 1});
    EXPECT_TRUE(grids.is_solid({60, 0}));
    block({0, 1}, false);
    EXPECT_TRUE(grids.is_solid({60, 0}));
    // Searches at the corner keep to the map.
    EXPECT_EQ(grids.free_cell_near({-2, -2}, 3), (Vec2i{0, 0}));
    EXPECT_EQ(grids.free_cell_near({-20, -20}, 3), (Vec2i{-20, -20}));
    for (const Vec2i c : grids.spread_cells({0, 0}, 10)) EXPECT_TRUE(grids.in_bounds(c));
}

TEST_F(Grids, SpreadCells) {
    const auto cells = grids.spread_cells({10, 10}, 9);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0], (Vec2i{10, 10}));
    for (const Vec2i c : cells) EXPECT_LE(std::max(std::abs(c.x - 10), std::abs(c.y - 10)), 1);
    // Never beyond the 23 by 23 square, however many are asked.
    const auto many = grids.spread_cells({5, 5}, 10000);
    EXPECT_LE(many.size(), 23u * 23u);
    for (const Vec2i c : many) EXPECT_LE(std::max(std::abs(c.x - 5), std::abs(c.y - 5)), 11);
    // From the middle of the lake only the shore counts.
    const auto wet = grids.spread_cells({30, 30}, 5);
    EXPECT_EQ(wet.size(), 5u);
    for (const Vec2i c : wet) EXPECT_NE(grids.terrain_at(c), HandMap::WATER);
}

TEST_F(Grids, AdjacentPathSpreadsACrowd) {
    const Recti barracks{40, 10, 3, 3};
    for (int x = barracks.x; x < barracks.x + barracks.w; ++x)
        for (int y = barracks.y; y < barracks.y + barracks.h; ++y) block({x, y});
    std::set<std::pair<int, int>> ends;
    double now = 100.0;
    for (int i = 0; i < 6; ++i, now += 0.5) {
        const auto p = grids.adjacent_path({30.0f, 5.0f}, barracks, 0, now);
        ASSERT_FALSE(p.empty());
        const Vec2i e = p.back();
        // Beside the rectangle, on the ring one cell outside it.
        EXPECT_TRUE(e.x >= barracks.x - 1 && e.x <= barracks.x + barracks.w && e.y >= barracks.y - 1 &&
                    e.y <= barracks.y + barracks.h);
        EXPECT_FALSE(grids.is_solid(e));
        ends.insert({e.x, e.y});
    }
    EXPECT_GE(ends.size(), 5u);
    EXPECT_FALSE(grids.adjacent_path({55.0f, 20.0f}, barracks, 0, now).empty());
    // Once the claims ran out the first unit goes where the first one did.
    const auto fresh = grids.adjacent_path({30.0f, 5.0f}, barracks, 0, now + 100.0);
    PathGrids other;
    other.build(map.size, map.tgrid);
    for (int x = barracks.x; x < barracks.x + barracks.w; ++x)
        for (int y = barracks.y; y < barracks.y + barracks.h; ++y) other.set_solid({x, y}, true);
    EXPECT_EQ(fresh.back(), other.adjacent_path({30.0f, 5.0f}, barracks, 0, 0.0).back());
    // A walled-in building gives nothing and claims nothing.
    const Recti closed{30, 30, 1, 1};
    const size_t held = grids.claims().rect_count();
    EXPECT_TRUE(grids.adjacent_path({5.0f, 5.0f}, closed, 0, now).empty());
    EXPECT_EQ(grids.claims().rect_count(), held);
}

TEST(SpotClaims, ForgetsEverythingPastSixtyFourRectangles) {
    SpotClaims claims;
    for (int i = 0; i < 65; ++i) claims.claim({i, 0, 2, 2}, {i, 1}, 10.0);
    EXPECT_EQ(claims.rect_count(), 65u);
    EXPECT_TRUE(claims.claimed({3, 0, 2, 2}, {3, 1}, 5.0));
    EXPECT_FALSE(claims.claimed({3, 0, 2, 2}, {3, 1}, 10.0));  // lasts only until then
    // An existing rectangle's new claim with 65 held: the rest go, it stays.
    claims.claim({3, 0, 2, 2}, {4, 1}, 10.0);
    EXPECT_EQ(claims.rect_count(), 1u);
    EXPECT_TRUE(claims.claimed({3, 0, 2, 2}, {3, 1}, 5.0));
    EXPECT_FALSE(claims.claimed({5, 0, 2, 2}, {5, 1}, 5.0));
}

TEST_F(Grids, FiringCellAndNavalTarget) {
    // A target on the beach east of the lake, a ship on the lake's west side.
    const Vec2 target{40.0f, 30.0f};
    const Vec2i c = grids.firing_cell({23.0f, 30.0f}, target, 5.0);
    ASSERT_NE(c, PathGrids::NONE);
    EXPECT_TRUE(grids.is_water(c));
    EXPECT_LE(std::hypot(c.x - 40.0, c.y - 30.0), 0.85 * 5.0);
    // No water within reach of a target far inland.
    EXPECT_EQ(grids.firing_cell({23.0f, 30.0f}, {5.0f, 5.0f}, 5.0), PathGrids::NONE);
    // The reach never drops below one cell.
    EXPECT_NE(grids.firing_cell({23.0f, 30.0f}, {38.0f, 30.0f}, 0.1), PathGrids::NONE);

    const PathGrids::Mark marks[] = {{{5.0f, 5.0f}, 1.5}, {{40.0f, 30.0f}, 0.0}, {{50.0f, 50.0f}, 0.0}};
    EXPECT_EQ(grids.naval_target({30.0f, 30.0f}, 5.0, 70.0, marks), 1);
    EXPECT_EQ(grids.naval_target({30.0f, 30.0f}, 5.0, 5.0, marks), -1);  // all too far
}

TEST(Alliances, HostilityRules) {
    Alliances a;
    EXPECT_FALSE(a.hostile(3, 3));
    EXPECT_TRUE(a.hostile(0, 1));
    for (int s = 0; s < 5; ++s) {
        EXPECT_FALSE(a.hostile(s, Alliances::WILD));
        EXPECT_FALSE(a.hostile(Alliances::WILD, s));
    }
    EXPECT_TRUE(a.against_player(Alliances::WILD));
    EXPECT_FALSE(a.against_player(0));
    a.set_team(0, 2);
    a.set_team(4, 2);
    a.set_team(1, 0);
    EXPECT_EQ(a.groups, (std::array<int, 5>{12, 1, 2, 3, 12}));
    EXPECT_FALSE(a.hostile(0, 4));
    EXPECT_TRUE(a.against_player(1));
    // A seat without an entry stands alone instead of reading past the table.
    EXPECT_FALSE(a.group_of(7).has_value());
    EXPECT_TRUE(a.hostile(7, 0));
    EXPECT_FALSE(a.hostile(7, 7));
    a.reset();
    EXPECT_EQ(a.groups, (std::array<int, 5>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace quill
