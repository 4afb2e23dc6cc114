// The map's own questions about cells, paths and resources, as the units
// ask them: they reach the grids and registries the map owns, with the
// map's seed, stream and game time.
#include <gtest/gtest.h>

#include "core/map_gen.h"
#include "fake_art.h"
#include "map_fixtures.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/resource_scatter.h"

namespace quill {
namespace {

using test::Log;
using test::MapInTree;
using test::RecBuilding;

// World comes first because map is a reference bound to the GameMap that world creates. Each test
// gets a fresh 120-cell map whose clock starts at zero.
struct MapWorld : ::testing::Test {
    MapInTree world{120};
    GameMap& map = *world.map;
    test::FakeArt art;
    Log log;

    void SetUp() override { map.set_art(&art); }
    // A finished building of the player's, its cells taken.
    RecBuilding* building(std::string kind, Vec2i origin, int side) {
        auto b = std::make_unique<RecBuilding>(log, kind, kind);
        b->origin = origin;
        b->bsize = side;
        // The centre in cell units: a side of 4 at x 58 covers cells 58 to 61, so tp.x is 58 + 1.5
        // = 59.5.
        b->tp = {origin.x + (side - 1) / 2.0f, origin.y + (side - 1) / 2.0f};
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                map.set_solid({origin.x + x, origin.y + y}, true);
                map.set_occ({origin.x + x, origin.y + y}, true);
            }
        // The map takes ownership here. The returned pointer only borrows the building, for tests
        // that change its flags later.
        return map.place(std::move(b), map.buildings);
    }
};

TEST_F(MapWorld, StartResourcesUseTheMapsSeedAndStream) {
    map.generate(120, 2024);
    const Vec2i start{60, 60};
    building("tc", {58, 58}, 4);
    map.start_resources(std::span<const Vec2i>(&start, 1));

    // The same calls on bare components made from the same seed.
    MapGen gen;
    gen.generate(120, 2024);
    PathGrids grids;
    Occupancy occ;
    grids.build(gen.size, gen.tgrid);
    occ.build(gen.size, gen.tgrid, gen.inland);
    // The same 4 by 4 footprint that building() marked for the Town Center. It has to be taken
    // before the scatter runs, or the two sides would choose from different free cells.
    for (int x = 58; x < 62; ++x)
        for (int y = 58; y < 62; ++y) {
            grids.set_solid({x, y}, true);
            occ.set_occ({x, y}, true);
        }
    ResourceRegistry res(grids, occ, gen.rng);
    RelicRegistry relics(grids, occ, gen.rng);
    res.set_art(&art);
    ResourceScatter(res).start_resources(2024, std::span<const Vec2i>(&start, 1), relics);

    std::vector<std::pair<int, std::string>> mine, theirs;
    map.resources->res_by_cell().for_each([&](int c, ResNode* n) { mine.emplace_back(c, n->rname); });
    res.res_by_cell().for_each([&](int c, ResNode* n) { theirs.emplace_back(c, n->rname); });
    // Two empty lists would compare equal, so the count shows first that something was scattered.
    EXPECT_GT(mine.size(), 100u);
    EXPECT_EQ(mine, theirs);
    ASSERT_EQ(map.relics().size(), relics.relics().size());
    for (size_t i = 0; i < relics.relics().size(); ++i) EXPECT_EQ(map.relics()[i]->cell(), relics.relics()[i]->cell());
    // Equal generator states also catch an extra or missing random draw that left the placed nodes
    // alike.
    EXPECT_EQ(map.rng.state(), gen.rng.state());
}

TEST_F(MapWorld, RegrowthTellsThePlayer) {
    building("tc", {58, 58}, 4);
    std::vector<std::string> said;
    auto c = map.message.connect([&](const std::string& text, const GameMap::Args& args, const std::string& kind) {
        // Joins the filled text and the kind with a bar, so one comparison checks both.
        said.push_back(Format::fill(text, args) + "|" + kind);
    });
    ResNode* mine = map.spawn_res_node("stone", 0, {70, 70});
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(map.is_occupied({70, 70}));
    EXPECT_TRUE(map.is_solid({70, 70}));
    map.remove_res(mine);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "A new stone mine was found somewhere on the map|");
    // The removed mine has left the set, so the single entry is the one that grew in its place.
    EXPECT_EQ(map.resources->res_set("stone")->size(), 1u);
    // Ten separate cells, x 40 to 49, each planted and cut at once. Every cut counts in
    // trees_cut() and is replaced, and nodes spawned as "trees" are listed under "wood".
    for (int i = 0; i < 10; ++i) map.remove_res(map.spawn_res_node("trees", 0, {40 + i, 30}));
    EXPECT_EQ(map.trees_cut(), 10);
    EXPECT_EQ(map.resources->res_set("wood")->size(), 10u);
}

TEST_F(MapWorld, SpotClaimsRunOnTheMapsGameTime) {
    const Recti barracks{70, 40, 3, 3};
    building("barracks", {barracks.x, barracks.y}, 3);
    map.game_time = 50.0;
    // Asking for the path also claims its last cell, so the identical call below, at the same game
    // time, must end elsewhere.
    const Vec2i first = map.adjacent_path({60.0f, 41.0f}, barracks).back();
    EXPECT_NE(map.adjacent_path({60.0f, 41.0f}, barracks).back(), first);  // claimed: spread
    // Just past the hold, counted from the claim at 50.0.
    map.game_time = 50.0 + PathGrids::SPOT_HOLD + 0.1;
    EXPECT_EQ(map.adjacent_path({60.0f, 41.0f}, barracks).back(), first);  // run out
}

TEST_F(MapWorld, DocksFishingAndShips) {
    EXPECT_EQ(map.nearest_dock({10.0f, 10.0f}), nullptr);
    RecBuilding* near_site = building("dock", {20, 20}, 3);
    near_site->done = false;  // not finished: not a dock to bring fish to
    RecBuilding* far_dock = building("dock", {80, 80}, 3);
    RecBuilding* dock = building("dock", {40, 40}, 3);
    // The unfinished site around (21, 21) is closest but is passed over, so the dock around (41,
    // 41) wins over the one around (81, 81).
    EXPECT_EQ(map.nearest_dock({22.0f, 22.0f}), dock);
    // Only the flag changes and the object stays in map.buildings, so the search itself has to
    // skip it.
    dock->alive = false;
    EXPECT_EQ(map.nearest_dock({22.0f, 22.0f}), far_dock);
    EXPECT_GE(map.fish_rate(), 0.0);
    EXPECT_GE(map.fish_capacity(), 0.0);
    // A ship's target is one of the player's things, and none beyond max_d.
    EXPECT_EQ(map.naval_target({60.0f, 60.0f}, 5.0, 1.0), nullptr);
    // The target may be null, and only a returned one is checked. Both allowed docks lie within
    // 70, about 30 and 55 away centre to centre. The nearer one at (41, 41) is no longer alive and
    // must not be chosen.
    if (MapObject* t = map.naval_target({60.0f, 60.0f}, 5.0, 70.0)) {
        EXPECT_TRUE(t == far_dock || t == near_site);
    }
}

TEST_F(MapWorld, AnUntouchedCarcassGoesAfterItsLife) {
    Carcass* meat = map.spawn_carcass({{61.0f, 66.0f}, 140, 0, ""});
    ASSERT_NE(meat, nullptr);
    // The carcass is freed during the frames below, so the Ref is asked whether it still exists
    // instead of touching the raw pointer.
    Ref<Carcass> ref(meat);
    EXPECT_EQ(map.carcass_near({61.0f, 67.0f}), meat);
    // 1595 frames of 0.1 make 159.5 seconds, with the carcass still there. The ten frames further
    // down bring it to 160.5, so its life ends between the two.
    for (int i = 0; i < 1595; ++i) world.tree.frame(0.1);
    ASSERT_TRUE(ref.valid());
    EXPECT_EQ(map.carcasses().size(), 1u);
    for (int i = 0; i < 10; ++i) world.tree.frame(0.1);
    EXPECT_FALSE(ref.valid());
    EXPECT_TRUE(map.carcasses().empty());
    EXPECT_EQ(map.find_resource("food", {61, 66}, 12), nullptr);
}

}  // namespace
}  // namespace quill
