#include "ai/rival_walls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "units/game_map.h"

namespace quill {
namespace {

int chebyshev(Vec2i a, Vec2i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
bool inside(const Recti& r, Vec2i c) { return c.x >= r.x && c.y >= r.y && c.x < r.x + r.w && c.y < r.y + r.h; }

std::vector<Vec2i> cells_of(const RivalWalls::GateSite& s) {
    std::vector<Vec2i> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(s.axis == "x" ? Vec2i{s.origin.x + i, s.origin.y} : Vec2i{s.origin.x, s.origin.y + i});
    return out;
}

// The twelve cells of the openings, three in the middle of each side.
std::set<std::pair<int, int>> openings(Vec2i b) {
    std::set<std::pair<int, int>> out;
    for (int i = -1; i <= 1; ++i) {
        out.insert({b.x + i, b.y - 17});
        out.insert({b.x + i, b.y + 17});
        out.insert({b.x - 17, b.y + i});
        out.insert({b.x + 17, b.y + i});
    }
    return out;
}

TEST(RivalWallsTest, TheRingHas124CellsAtSeventeenWithTheOpeningsLeftOut) {
    const Vec2i b{40, 50};
    const std::vector<Vec2i> ring = RivalWalls::ring(b);
    ASSERT_EQ(ring.size(), 124u);
    EXPECT_EQ(int(ring.size()), RivalWalls::RING_CELLS);
    std::set<std::pair<int, int>> seen;
    for (Vec2i c : ring) {
        EXPECT_EQ(chebyshev(c, b), 17) << c.x << "," << c.y;
        EXPECT_TRUE(seen.insert({c.x, c.y}).second) << "twice: " << c.x << "," << c.y;
    }
    const auto open = openings(b);
    for (const auto& o : open) EXPECT_EQ(seen.count(o), 0u);
    // Every cell of the square ring is either a wall cell or an opening.
    EXPECT_EQ(seen.size() + open.size(), size_t(8 * 17));
    // The walls go up from the north-west corner, north and south first.
    const Vec2i first[] = {{23, 33}, {23, 67}, {23, 33}, {57, 33}};
    EXPECT_EQ(ring[0], first[0]);
    EXPECT_EQ(ring[1], first[1]);
    EXPECT_EQ(ring[2], first[3]);  // the corner cell comes only once
}

TEST(RivalWallsTest, GatesCloseTheOpeningsAndTheirZonesReachAcrossThem) {
    const Vec2i b{40, 50};
    const auto sites = RivalWalls::gate_sites(b);
    const RivalWalls::GateSite want[] = {{{39, 33}, "x"}, {{39, 67}, "x"}, {{23, 49}, "y"}, {{57, 49}, "y"}};
    std::set<std::pair<int, int>> gated;
    for (size_t i = 0; i < sites.size(); ++i) {
        EXPECT_EQ(sites[i].origin, want[i].origin) << i;
        EXPECT_EQ(sites[i].axis, want[i].axis) << i;
        for (Vec2i c : cells_of(sites[i])) gated.insert({c.x, c.y});
    }
    EXPECT_EQ(gated, openings(b));

    const auto zones = RivalWalls::gate_zones(b);
    const Recti want_zones[] = {{38, 29, 5, 9}, {38, 63, 5, 9}, {19, 48, 9, 5}, {53, 48, 9, 5}};
    for (size_t i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(zones[i], want_zones[i]) << i;
        // Four cells each side of the opening stay free, the gate in the middle.
        for (Vec2i c : cells_of(sites[i])) EXPECT_TRUE(inside(zones[i], c));
    }
    struct Case {
        Recti r;
        bool in;
    };
    const Case cases[] = {
        {{40, 45, 3, 3}, false},                          // beside the Town Center
        {{41, 27, 2, 2}, false},                          // just beyond the north zone
        {{41, 28, 2, 2}, true},                           // its outer row
        {{42, 29, 2, 2}, true},                           // touching its east column
        {{43, 29, 2, 2}, false}, {{60, 52, 1, 1}, true},  // east zone
    };
    for (const Case& c : cases) EXPECT_EQ(RivalWalls::in_gate_zone(b, c.r), c.in) << c.r.x << "," << c.r.y;
}

class RivalWallsMapTest : public ::testing::Test {
protected:
    void SetUp() override { map.set_art(&art); }
    // A map with room for the whole ring on open land.
    Vec2i open_map() {
        for (int64_t seed = 1; seed < 40; ++seed) {
            map.generate(128, seed);
            map.clear_resources({64, 64}, 200.0);
            if (const Vec2i b = open_base(); b.x >= 0) return b;
        }
        return {-1, -1};
    }
    // A free inland square round the base, so every ring cell starts open.
    Vec2i open_base() {
        for (int y = 20; y < map.size - 20; ++y) {
            for (int x = 20; x < map.size - 20; ++x) {
                bool ok = true;
                for (int dy = -19; dy <= 19 && ok; ++dy) {
                    for (int dx = -19; dx <= 19 && ok; ++dx) {
                        const Vec2i c{x + dx, y + dy};
                        ok = map.inland[size_t(map.index(c))] && !map.is_occupied(c);
                    }
                }
                if (ok) return {x, y};
            }
        }
        return {-1, -1};
    }

    test::LoadedRules rules;
    test::FakeArt art;
    GameMap map;
};

TEST_F(RivalWallsMapTest, OneBoundedFloodTellsWhichCellsTheVillagersReach) {
    const Vec2i b = open_map();
    ASSERT_GE(b.x, 0);
    // A ring cell fenced in on both sides cannot be reached; one behind a
    // fence on the outside only still can.
    const Vec2i pocket{b.x + 5, b.y - 17}, outside{b.x + 9, b.y - 17};
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx || dy) {
                map.set_solid({pocket.x + dx, pocket.y + dy}, true);
                map.set_occ({pocket.x + dx, pocket.y + dy}, true);
            }
        }
        map.set_solid({outside.x + dx, outside.y - 1}, true);
    }
    RivalWalls walls;
    walls.plan(map, b, 1);
    EXPECT_TRUE(walls.blocked(map, pocket));
    EXPECT_FALSE(walls.blocked(map, outside));
    EXPECT_TRUE(walls.blocked(map, {b.x + 6, b.y - 17}));  // taken by the fence itself
    EXPECT_TRUE(walls.blocked(map, {-1, 3}));
    const int side = 2 * (17 + 1 + RivalWalls::FLOOD_MARGIN) + 1;
    EXPECT_LE(walls.flooded(), side * side);
    // Three blocked cells count as done.
    EXPECT_NEAR(walls.complete(map), 3.0 / 124.0, 1e-12);
}

}  // namespace
}  // namespace quill
