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

}  // namespace
}  // namespace quill
