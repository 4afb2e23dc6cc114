// Buildings on a match made from the store the sample copy imports to,
// stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/assets.h"
#include "core/defs.h"
#include "core/game_data.h"
#include "core/rules.h"
#include "engine/format.h"
#include "engine/sprite.h"
#include "map_fixtures.h"
#include "support/sample_copy.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/mob.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

class SampleBuildings : public ::testing::Test {
protected:
    void SetUp() override {
        const test::SampleCopy& sample = test::SampleCopy::shared();
        ASSERT_TRUE(sample.ok()) << sample.error();
        ::unsetenv("STC_DATA");
        GameData::set_packed_dir_for_test(sample.store());
        GameData::rescan();
        Rules::instance().reload();
        ASSERT_TRUE(Rules::instance().loaded());
        Assets::instance().load_all();
        // The map syncs the building table with the rules as it is made.
        world = std::make_unique<test::MapInTree>(96);
    }
    void TearDown() override {
        world.reset();
        Rules::instance().clear();
        Defs::restore_defaults();
        GameData::set_packed_dir_for_test({});
        GameData::rescan();
    }
    // The first origin round the centre where the kind may stand.
    Vec2i free_spot(std::string_view kind) const {
        const Vec2i c = MatchStart::centre_of(*world->map);
        for (int r = 0; r < 30; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy) {
                    const Vec2i o{c.x + dx * 4, c.y + dy * 4};
                    if (world->map->can_place(kind, o)) return o;
                }
        return {-1, -1};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tree.frame(DT);
    }

    std::unique_ptr<test::MapInTree> world;
};

TEST_F(SampleBuildings, ADestroyedBuildingLeavesRubbleAndFreesItsCellsOnEveryGrid) {
    GameMap& map = *world->map;
    Building* tc = map.place_building("tc", free_spot("tc"), true);
    ASSERT_NE(tc, nullptr);
    Building* barracks = map.place_building("barracks", free_spot("barracks"), true);
    ASSERT_NE(barracks, nullptr);
    const Recti r = barracks->rect();
    ASSERT_GE(r.w, 2);
    EXPECT_EQ(barracks->title(), Rules::instance().name_of(barracks->uid));
    for (int seat = 0; seat < GameMap::SEATS; ++seat) EXPECT_TRUE(map.grid_of(seat).is_solid({r.x, r.y}));
    EXPECT_TRUE(map.grids.agrid().is_solid({r.x, r.y}));
    frames(2);

    std::vector<std::string> said;
    auto c = map.message.connect(
        [&](const std::string& t, const GameMap::Args& a, const std::string&) { said.push_back(Format::fill(t, a)); });
    const size_t ground_before = map.ground->child_count();
    const Ref<Building> gone(barracks);
    barracks->take_damage(barracks->max_hp + 5.0, nullptr);
    EXPECT_FALSE(barracks->alive);
    EXPECT_EQ(std::count(map.buildings.begin(), map.buildings.end(), gone), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Your " + barracks->title() + " was destroyed!");

    // Rubble of its size from the store's pictures, on the ground layer.
    ASSERT_EQ(map.ground->child_count(), ground_before + 1);
    const auto* rubble = dynamic_cast<const Sprite*>(map.ground->get_child(ground_before));
    ASSERT_NE(rubble, nullptr);
    EXPECT_EQ(rubble->name(), "rubble");
    EXPECT_NE(rubble->texture(), nullptr);

    for (int x = r.x; x < r.x + r.w; ++x)
        for (int y = r.y; y < r.y + r.h; ++y) {
            const Vec2i cell{x, y};
            EXPECT_FALSE(map.is_occupied(cell));
            for (int seat = 0; seat < GameMap::SEATS; ++seat) EXPECT_FALSE(map.grid_of(seat).is_solid(cell));
            EXPECT_FALSE(map.grids.agrid().is_solid(cell));
        }

    // It fades out over 0.8 s and is freed; the match goes on.
    frames(int(Building::FADE_TIME / DT) + 2);
    EXPECT_FALSE(gone.valid());
    EXPECT_FALSE(map.finished);

    // The last Town Center ends it.
    bool over = false;
    auto o = map.game_over.connect([&] { over = true; });
    tc->take_damage(tc->max_hp * 2.0, nullptr);
    EXPECT_TRUE(over);
    EXPECT_TRUE(map.finished);
}

// Three militia queued at a barracks come out one unit time apart, each
// stepping off the building, the queue and the population following.
TEST_F(SampleBuildings, ABarracksTrainsAQueueOfThreeOneUnitTimeApart) {
    GameMap& map = *world->map;
    map.stock = {{"wood", 1000}, {"food", 1000}, {"gold", 1000}, {"stone", 1000}};
    ASSERT_NE(map.place_building("tc", free_spot("tc"), true), nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_NE(map.place_building("house", free_spot("house"), true), nullptr);
    Building* barracks = map.place_building("barracks", free_spot("barracks"), true);
    ASSERT_NE(barracks, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(map.try_train(*barracks, "74").refused()) << i;
    EXPECT_EQ(map.stock["food"], 1000 - 3 * 60);
    map.recalc_pop();
    EXPECT_EQ(map.pop, 3);  // queued units count
    const double unit_time = map.unit_info("74").time;
    ASSERT_GT(unit_time, 1.0);

    std::vector<double> out_at;
    const double start = map.game_time;
    while (out_at.size() < 3 && map.game_time - start < 4.0 * unit_time) {
        const size_t before = map.mobs.size();
        frames(1);
        if (map.mobs.size() > before) out_at.push_back(map.game_time - start);
    }
    ASSERT_EQ(out_at.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(out_at[i], double(i + 1) * unit_time, DT + 1e-9) << i;
    EXPECT_TRUE(barracks->queue.empty());
    EXPECT_EQ(map.pop, 3);
    const Recti r = barracks->rect();
    for (const Ref<Mob>& m : map.mobs) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, "74");
        EXPECT_EQ(m->team, 0);
        const Vec2i at = PathGrids::cell_of(m->tp);
        EXPECT_FALSE(at.x >= r.x && at.y >= r.y && at.x < r.x + r.w && at.y < r.y + r.h);
    }
}

// A watch tower shoots an enemy unit within its range and never one
// beyond it: every arrow leaves at a unit then in range.
TEST_F(SampleBuildings, ATowerShootsAnEnemyInRangeAndNotOneOutOfRange) {
    GameMap& map = *world->map;
    Building* tower = map.place_building("tower", free_spot("tower"), true);
    ASSERT_NE(tower, nullptr);
    const double range = tower->range_t;
    ASSERT_GT(range, 2.0);
    const Vec2 c = tower->tp;
    std::vector<std::pair<const MapObject*, double>> shots;  // target, its distance then
    map.launch = [&](GameMap&, const Shot& s) {
        EXPECT_EQ(s.shooter.get(), tower);
        EXPECT_EQ(s.kind, "arrow");
        EXPECT_GT(s.dmg, 0.0);
        if (const MapObject* t = s.target.get()) shots.emplace_back(t, PathGrids::distance(c, t->tp));
        return std::unique_ptr<MapObject>();
    };
    Mob* near = map.make_unit("74", 1, {c.x + float(range) - 1.0f, c.y});
    Mob* far = map.make_unit("74", 1, {c.x - float(range) - 2.0f, c.y});
    ASSERT_TRUE(near && far);
    frames(int(20.0 / DT));
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0].first, near);
    for (const auto& [target, away] : shots) EXPECT_LT(away, range + 0.5) << (target == far ? "far" : "near");
}

}  // namespace
}  // namespace quill
