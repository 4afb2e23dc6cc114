// The fishing ship on a match made from the store the sample copy imports
// to: a dock trains a ship, which finds a school by itself and fills the
// food stock a hold at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/terrain_blend.h"
#include "map_fixtures.h"
#include "sample_store.h"
#include "units/building.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/ship.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

class SampleShips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::SampleStore::load());
        world = std::make_unique<test::MapInTree>(96);
        // One lake of deep water west of the middle and no other, so the
        // scenario does not hang on what the generator made.
        GameMap& map = *world->map;
        for (int y = 0; y < map.size; ++y) {
            for (int x = 0; x < map.size; ++x) {
                const double d = std::hypot(x - LAKE.x, y - LAKE.y);
                uint8_t& t = map.tgrid[size_t(y) * map.size + x];
                if (d < 12.0) {
                    t = TerrainBlend::WATER;
                } else if (d < 13.5) {
                    t = TerrainBlend::SHALLOWS;
                } else if (d < 15.0 || t == TerrainBlend::WATER || t == TerrainBlend::SHALLOWS) {
                    t = TerrainBlend::GRASS;
                }
            }
        }
        map.grids.build(map.size, map.tgrid);
        map.occ.build(map.size, map.tgrid, map.inland);
        map.clear_resources(LAKE, 30.0);
    }
    void TearDown() override {
        world.reset();
        test::SampleStore::unload();
    }
    GameMap& map() { return *world->map; }
    template <class F>
    bool run_until(F done, double seconds) {
        for (double t = 0.0; t < seconds; t += DT) {
            if (done()) return true;
            world->tree.frame(DT);
        }
        return done();
    }

    static constexpr Vec2i LAKE{34, 48};
    std::unique_ptr<test::MapInTree> world;
};

TEST_F(SampleShips, ADockTrainsAShipThatFillsTheFoodStockAHoldAtATime) {
    map().stock = {{"wood", 1000}, {"food", 0}, {"gold", 1000}, {"stone", 1000}};
    Building* dock = nullptr;
    for (int x = LAKE.x + 8; x < LAKE.x + 16 && !dock; ++x) {
        if (map().can_place("dock", {x, LAKE.y - 1})) dock = map().place_building("dock", {x, LAKE.y - 1}, true);
    }
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(map().place_building("house", {LAKE.x + 20, LAKE.y + 6}, true), nullptr);
    ASSERT_NE(map().spawn_fish(455, {LAKE.x - 4, LAKE.y}, 300), nullptr);
    ASSERT_FALSE(map().try_train(*dock, "13").refused());
    Ship* ship = nullptr;
    ASSERT_TRUE(run_until(
        [&] {
            for (const Ref<Mob>& m : map().mobs)
                if (auto* s = dynamic_cast<Ship*>(m.get())) ship = s;
            return ship != nullptr;
        },
        120.0));
    // Fresh from the dock it sails for the school on its own.
    EXPECT_EQ(ship->job, "fish");
    EXPECT_TRUE(map().is_water(ship->cell()));
    const int hold = int(map().fish_capacity());
    ASSERT_GT(hold, 0);
    for (int delivery = 1; delivery <= 2; ++delivery) {
        const int before = map().stock["food"];
        ASSERT_TRUE(run_until([&] { return map().stock["food"] != before; }, 200.0)) << delivery;
        EXPECT_EQ(map().stock["food"], before + hold) << delivery;
    }
}

}  // namespace
}  // namespace quill
