#include "units/resource_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "../core/hand_map.h"
#include "core/iso.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "engine/rng.h"
#include "fake_art.h"

namespace quill {
namespace {

using test::HandMap;

// 80 by 80: a large lake round (60, 60) and a small one round (12, 66).
struct Registry : ::testing::Test {
    HandMap map = HandMap::make(80, {{{60, 60}, 8.0}, {{12, 66}, 3.0}});
    PathGrids grids;
    Occupancy occ;
    Rng rng{7};
    test::FakeArt art;
    ResourceRegistry res{grids, occ, rng};
    ResourceRegistry::PlayerBase base;

    void SetUp() override {
        grids.build(map.size, map.tgrid);
        occ.build(map.size, map.tgrid, map.inland);
        res.set_art(&art);
        res.set_fish_amounts([](int uid) { return uid == 69 ? 150 : 225; });
        res.set_player_base([this] { return base; });
    }
    int count(std::string_view kind) const { return int(res.res_set(kind)->size()); }
    // A 4 by 4 town centre at `origin`, its tile position in the middle.
    void town_centre(Vec2i origin) {
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                grids.set_solid({origin.x + x, origin.y + y}, true);
                occ.set_occ({origin.x + x, origin.y + y}, true);
            }
        const Vec2 tp{origin.x + 1.5f, origin.y + 1.5f};
        base.buildings.push_back(tp);
        base.town_center = tp;
    }
};

TEST_F(Registry, NewResourcesHoldTheirAmounts) {
    struct Row {
        std::string_view rname;
        std::string_view kind;
        int amount;
        std::string_view label;
    };
    const Row rows[] = {{"trees", "wood", 100, "Tree"},
                        {"berries", "food", 200, "Berry bush"},
                        {"gold", "gold", 800, "Gold mine"},
                        {"stone", "stone", 350, "Stone mine"},
                        {"odd", "wood", 100, "Tree"}};
    int x = 5;
    for (const Row& r : rows) {
        const Vec2i c{x += 2, 10};
        ResNode* n = res.spawn_res_node(r.rname, 1, c);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, r.kind);
        EXPECT_EQ(n->amount, r.amount);
        EXPECT_EQ(n->label(), r.label);
        EXPECT_EQ(res.at(c), n);
        EXPECT_EQ(res.res_set(r.kind)->find(10 * 80 + c.x), n);
        EXPECT_TRUE(grids.is_solid(c));
        EXPECT_TRUE(grids.agrid().is_solid(c));
        EXPECT_TRUE(occ.is_occupied(c));
    }
    // Fish: the rules amount, or the amount given; "fish" as a strip too.
    FishNode* school = res.spawn_fish(455, {60, 60});
    EXPECT_EQ(school->amount, 225);
    EXPECT_EQ(res.spawn_fish(69, {59, 60})->amount, 150);
    EXPECT_EQ(res.spawn_fish(455, {61, 60}, 40)->amount, 40);
    ResNode* by_strip = res.spawn_res_node("fish", 53, {62, 60});
    ASSERT_NE(dynamic_cast<FishNode*>(by_strip), nullptr);
    EXPECT_EQ(by_strip->variant, 53);
    EXPECT_EQ(school->kind, "fish");
    EXPECT_EQ(res.fish_nodes().size(), 4u);
    EXPECT_FALSE(grids.wastar().is_solid({60, 60}));  // fish block nothing
    // A cell off the map (a damaged save) places nothing.
    EXPECT_EQ(res.spawn_res_node("gold", 0, {80, 3}), nullptr);
    EXPECT_EQ(res.spawn_fish(455, {-1, 3}), nullptr);
    EXPECT_EQ(res.at({0, 4}), nullptr);
    EXPECT_EQ(count("gold"), 1);
}

TEST_F(Registry, FindResourceWalksRingsFirst) {
    const Vec2i from{40, 40};
    // Chebyshev 3 (straight 4.24) wins over Chebyshev 4 (straight 4.0).
    ResNode* ring3 = res.spawn_res_node("gold", 0, {43, 43});
    ResNode* ring4 = res.spawn_res_node("gold", 0, {44, 40});
    EXPECT_EQ(res.find_resource("gold", from, 12), ring3);
    // Within one ring the smaller straight distance wins, and a tie keeps
    // the first in ring order (x outer, y inner).
    ResNode* tie_b = res.spawn_res_node("stone", 0, {42, 39});
    ResNode* tie_a = res.spawn_res_node("stone", 0, {38, 41});
    res.spawn_res_node("stone", 0, {38, 38});
    EXPECT_EQ(res.find_resource("stone", from, 12), tie_a);
    EXPECT_EQ(res.find_resource("stone", from, 12, tie_a), tie_b);
    // Ring 0 is the cell itself.
    ResNode* here = res.spawn_res_node("berries", 0, from);
    EXPECT_EQ(res.find_resource("food", from, 12), here);

    // Beyond the radius: the nearest of the whole set for gold, none for wood
    // (which looks at least 40 cells out).
    ResNode* far_gold = res.spawn_res_node("gold", 0, {70, 10});
    EXPECT_EQ(res.find_resource("gold", {70, 25}, 12), far_gold);
    EXPECT_EQ(res.find_resource("gold", {70, 25}, 12, far_gold), ring4);
    res.spawn_res_node("trees", 0, {5, 5});
    EXPECT_EQ(res.find_resource("wood", {50, 5}, 12), nullptr);  // 45 away
    EXPECT_NE(res.find_resource("wood", {44, 5}, 12), nullptr);  // 39 away: inside 40
    // An empty or unknown kind finds nothing.
    EXPECT_EQ(res.find_resource("fish", from, 12), nullptr);
    EXPECT_EQ(res.find_resource("mana", from, 12), nullptr);
    // Searches from the edge read nothing past the map.
    EXPECT_EQ(res.find_resource("gold", {0, 0}, 3), ring4);
}

TEST_F(Registry, RingSearchKeepsItsRuleForSmallAndLargeSets) {
    // The rule, stated as an order: nearest ring, then nearest on it, then
    // first in ring order (x, then y); past the radius the nearest of the
    // whole set, first placed on a tie. Sets below and above the searched
    // square are answered by different walks and must agree with it.
    for (const int mines : {5, 60, 900}) {
        ResourceRegistry reg(grids, occ, rng);
        Rng place(mines);
        std::vector<ResNode*> all;
        while (int(all.size()) < mines) {
            const Vec2i c{int(place.randi_range(0, 79)), int(place.randi_range(0, 79))};
            if (!reg.at(c)) all.push_back(reg.spawn_res_node("gold", 0, c));
        }
        for (int q = 0; q < 300; ++q) {
            const Vec2i from{int(place.randi_range(-3, 82)), int(place.randi_range(-3, 82))};
            const int radius = int(place.randi_range(0, 12));
            const ResNode* exclude = all[place.randi_range(0, mines - 1)];
            const ResNode* want = nullptr;
            std::tuple<int, int64_t, int, int> want_key{};
            const ResNode* nearest = nullptr;
            int64_t nearest_d = 0;
            for (const ResNode* n : all) {
                if (n == exclude) continue;
                const int dx = n->cell.x - from.x, dy = n->cell.y - from.y;
                const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
                const auto key = std::make_tuple(std::max(std::abs(dx), std::abs(dy)), d2, n->cell.x, n->cell.y);
                if (std::get<0>(key) <= radius && (!want || key < want_key)) {
                    want = n;
                    want_key = key;
                }
                if (!nearest || d2 < nearest_d) {
                    nearest = n;
                    nearest_d = d2;
                }
            }
            EXPECT_EQ(reg.find_resource("gold", from, radius, exclude), want ? want : nearest)
                << mines << " mines, from " << from.x << "," << from.y << " radius " << radius;
        }
        for (ResNode* n : all) {
            grids.set_solid(n->cell, false);
            occ.set_occ(n->cell, false);
        }
    }
}

TEST_F(Registry, EveryTenthTreeBringsTen) {
    town_centre({38, 38});
    int fell = 0;
    auto c = res.tree_fell.connect([&](Vec2) { ++fell; });
    std::vector<ResNode*> trees;
    for (int i = 0; i < 10; ++i) trees.push_back(res.spawn_res_node("trees", i, {10 + i, 10}));
    for (int i = 0; i < 9; ++i) res.remove_res(trees[i]);
    EXPECT_EQ(res.trees_cut, 9);
    EXPECT_EQ(count("wood"), 1);
    EXPECT_FALSE(grids.is_solid({10, 10}));
    EXPECT_FALSE(occ.is_occupied({10, 10}));
    res.remove_res(trees[9]);
    EXPECT_EQ(res.trees_cut, 10);
    EXPECT_EQ(fell, 10);
    EXPECT_EQ(count("wood"), 10);
    res.res_set("wood")->for_each([&](int, ResNode* t) {
        EXPECT_TRUE(occ.is_inland(t->cell));
        EXPECT_GE(std::hypot(t->cell.x - 39.5, t->cell.y - 39.5), ResourceRegistry::BUILDING_CLEARANCE);
        EXPECT_GE(t->cell.x, 2);
        EXPECT_LE(t->cell.x, 77);
        EXPECT_LT(t->variant, 14);
    });
    // A second removal of a removed tree counts nothing.
    ResNode* t = res.spawn_res_node("trees", 0, {20, 20});
    Ref<ResNode> ref(t);
    res.remove_res(t);
    EXPECT_FALSE(ref.valid());
    EXPECT_EQ(res.trees_cut, 11);
}

TEST_F(Registry, SpentMinesGrowAgainWhereThePlayerCanReach) {
    town_centre({38, 38});
    // A walled-off pen in the north-west that the town centre cannot reach.
    for (int i = 0; i <= 36; ++i) {
        for (const Vec2i w : {Vec2i{i, 36}, Vec2i{36, i}}) {
            grids.set_solid(w, true);
            occ.set_occ(w, true);
        }
    }
    std::vector<std::string> found;
    auto c = res.resource_found.connect([&](const std::string& what) { found.push_back(what); });
    for (int round = 0; round < 12; ++round) {
        ResNode* mine = nullptr;
        res.res_set("gold")->for_each([&](int, ResNode* n) { mine = n; });
        if (!mine) mine = res.spawn_res_node("gold", 2, {50, 20});
        const Vec2i old = mine->cell;
        res.remove_res(mine);
        ASSERT_EQ(count("gold"), 1) << round;
        ResNode* fresh = nullptr;
        res.res_set("gold")->for_each([&](int, ResNode* n) { fresh = n; });
        EXPECT_NE(fresh->cell, old);
        EXPECT_EQ(fresh->amount, 800);
        EXPECT_TRUE(occ.is_inland(fresh->cell));
        EXPECT_FALSE(fresh->cell.x < 36 && fresh->cell.y < 36) << "inside the pen";
        bool reachable = false;
        for (const Vec2i s : {Vec2i{fresh->cell.x + 1, fresh->cell.y}, Vec2i{fresh->cell.x - 1, fresh->cell.y},
                              Vec2i{fresh->cell.x, fresh->cell.y + 1}, Vec2i{fresh->cell.x, fresh->cell.y - 1}})
            reachable = reachable || !grids.find_path(*base.town_center, s, false, false, 0).empty();
        EXPECT_TRUE(reachable);
    }
    ASSERT_EQ(found.size(), 12u);
    EXPECT_EQ(found[0], "gold mine");

    // Carcasses and fish come back nowhere.
    ResNode* bush = res.spawn_res_node("berries", 0, {50, 25});
    res.remove_res(bush);
    EXPECT_EQ(found.back(), "berry bush");
    const size_t said = found.size();
    Carcass* meat = res.spawn_carcass({{45.0f, 30.0f}, 140, 0, ""});
    res.remove_res(meat);
    FishNode* school = res.spawn_fish(455, {60, 60});
    res.remove_res(school);
    EXPECT_EQ(found.size(), said);
    EXPECT_EQ(count("food"), 1);
    EXPECT_EQ(count("fish"), 0);
    EXPECT_TRUE(res.fish_nodes().empty());
    EXPECT_TRUE(res.carcasses().empty());
    EXPECT_EQ(res.trees_cut, 0);
}

TEST_F(Registry, RegrowthFindingNoCellDropsQuietly) {
    // Nothing inland left free: every cell taken.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) occ.set_occ({x, y}, true);
    occ.set_occ({30, 30}, false);
    grids.set_solid({30, 30}, false);
    int said = 0;
    auto c = res.resource_found.connect([&](const std::string&) { ++said; });
    ResNode* stone = res.spawn_res_node("stone", 0, {30, 30});
    occ.set_occ({30, 30}, true);  // a building took the mine's cell meanwhile
    res.remove_res(stone);
    EXPECT_EQ(count("stone"), 0);
    EXPECT_EQ(said, 0);
}

// One resource a cell: a second spawn on a filled cell (a save restoring
// through it, regrowth) is refused, so the first stays registered and
// removable.
TEST_F(Registry, ASpawnOnAFilledCellIsRefused) {
    ResNode* tree = res.spawn_res_node("trees", 0, {10, 10});
    Carcass* meat = res.spawn_carcass({{20.0f, 20.0f}, 100, 0, ""});
    FishNode* school = res.spawn_fish(455, {60, 60});
    ASSERT_TRUE(tree && meat && school);
    struct Case {
        std::string_view rname;
        Vec2i cell;
        ResNode* holder;
    };
    const Case cases[] = {{"gold", {10, 10}, tree},    {"trees", {20, 20}, meat},  {"berries", {20, 20}, meat},
                          {"stone", {60, 60}, school}, {"fish", {60, 60}, school}, {"fish", {10, 10}, tree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rname) + " on " + std::to_string(c.cell.x));
        EXPECT_EQ(res.spawn_res_node(c.rname, 0, c.cell), nullptr);
        EXPECT_EQ(res.at(c.cell), c.holder);
    }
    EXPECT_EQ(res.spawn_fish(53, {10, 10}), nullptr);
    EXPECT_EQ(count("wood"), 1);
    EXPECT_EQ(count("gold"), 0);
    EXPECT_EQ(count("food"), 1);
    EXPECT_EQ(count("fish"), 1);
    EXPECT_EQ(res.fish_nodes().size(), 1u);

    // Each first one still leaves when removed.
    Ref<ResNode> t(tree), m(meat), f(school);
    res.remove_res(meat);
    res.remove_fish(school);
    res.remove_res(tree);
    EXPECT_FALSE(t.valid() || m.valid() || f.valid());
    EXPECT_TRUE(res.res_by_cell().empty());
    EXPECT_TRUE(res.carcasses().empty());
}

// Regrowth looks past a carcass's cell, which the occupancy leaves free:
// a bush there would take the carcass's entry and the carcass would never
// be freed.
TEST_F(Registry, RegrowthKeepsOffACarcass) {
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) occ.set_occ({x, y}, true);
    occ.set_occ({30, 30}, false);
    occ.set_occ({31, 31}, false);
    ResNode* bush = res.spawn_res_node("berries", 0, {31, 31});
    Carcass* meat = res.spawn_carcass({{30.0f, 30.0f}, 100, 0, ""});
    ASSERT_TRUE(bush && meat);
    occ.set_occ({31, 31}, true);  // the bush's own cell is taken meanwhile
    int said = 0;
    auto c = res.resource_found.connect([&](const std::string&) { ++said; });
    res.remove_res(bush);
    EXPECT_EQ(said, 0);
    EXPECT_EQ(res.at({30, 30}), meat);
    EXPECT_EQ(count("food"), 1);
    Ref<Carcass> ref(meat);
    res.remove_res(meat);
    EXPECT_FALSE(ref.valid());
    EXPECT_TRUE(res.carcasses().empty());
    EXPECT_EQ(count("food"), 0);
}

TEST_F(Registry, ClearResourcesRemovesStandingOnesWithRegrowth) {
    for (int i = 0; i < 4; ++i) res.spawn_res_node("trees", 0, {20 + i, 20});
    res.spawn_res_node("gold", 0, {20, 22});
    res.spawn_res_node("trees", 0, {30, 20});  // 10 away: not nearer than 9
    Carcass* meat = res.spawn_carcass({{21.0f, 21.0f}, 100, 0, ""});
    res.clear_resources({20, 20}, 9.0);
    EXPECT_EQ(res.trees_cut, 4);
    EXPECT_EQ(res.at({20, 20}), nullptr);
    EXPECT_NE(res.at({30, 20}), nullptr);
    EXPECT_EQ(res.at({21, 21}), meat);
    EXPECT_EQ(count("gold"), 1);  // grown again elsewhere
    EXPECT_EQ(res.at({20, 22}), nullptr);
}

TEST_F(Registry, CarcassesFindACellOrNone) {
    // On an empty cell: there, at the animal's own point, filed as food.
    Carcass* a = res.spawn_carcass({{30.4f, 30.2f}, 140, 3, ""});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cell, (Vec2i{30, 30}));
    EXPECT_EQ(a->amount, 140);
    EXPECT_TRUE(a->hunt);
    EXPECT_EQ(a->label(), "Carcass");
    EXPECT_EQ(a->position(), Iso::to_world(Vec2{30.4f, 30.2f}));
    EXPECT_FALSE(grids.is_solid({30, 30}));
    EXPECT_EQ(res.find_resource("food", {30, 31}, 5), a);
    // On a tree: the nearest free cell within 3.
    res.spawn_res_node("trees", 0, {40, 40});
    Carcass* b = res.spawn_carcass({{40.0f, 40.0f}, 100, 0, ""});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cell, (Vec2i{39, 39}));
    // On another carcass: that cell is free land, so none is made.
    EXPECT_EQ(res.spawn_carcass({{30.0f, 30.0f}, 100, 0, ""}), nullptr);
    EXPECT_EQ(res.carcasses().size(), 2u);
    EXPECT_EQ(res.carcass_near({30.0f, 31.0f}), a);
    EXPECT_EQ(res.carcass_near({30.0f, 34.0f}), nullptr);  // 3.5 exclusive
}

TEST_F(Registry, FishQuestions) {
    FishNode* big = res.spawn_fish(455, {58, 60});    // the large lake
    FishNode* small = res.spawn_fish(455, {12, 66});  // the small one
    const Vec2i shallows = {60, 51};
    ASSERT_EQ(map.at(shallows), HandMap::SHALLOWS);
    FishNode* shore = res.spawn_fish(69, shallows);
    // A ship on the large lake: the nearest school overall, or the nearest
    // it can sail to.
    EXPECT_EQ(res.nearest_fish({56.0f, 60.0f}, 100.0, false), big);
    EXPECT_EQ(res.nearest_fish({14.0f, 60.0f}, 100.0, false), small);
    EXPECT_EQ(res.nearest_fish({14.0f, 66.0f}, 100.0, true), small);
    EXPECT_EQ(res.nearest_fish({62.0f, 62.0f}, 100.0, true), big);  // shallows closed to ships
    EXPECT_EQ(res.nearest_fish({62.0f, 62.0f}, 2.0, false), nullptr);
    // From the shore only the school on the shallows can be fished.
    EXPECT_TRUE(res.fish_reachable(*shore));
    EXPECT_FALSE(res.fish_reachable(*big));
    EXPECT_EQ(res.find_shore_fish({60, 48}, 20.0), shore);
    EXPECT_EQ(res.find_shore_fish({60, 48}, 20.0, shore), nullptr);
    EXPECT_EQ(res.find_shore_fish({60, 48}, 2.0), nullptr);
    res.remove_fish(shore);
    EXPECT_EQ(res.find_shore_fish({60, 48}, 20.0), nullptr);
    EXPECT_FALSE(res.fish_reachable_cell({60, 60}));
}

}  // namespace
}  // namespace quill
