// A computer player's villager against a stand-in owner: jobs, loads,
// deliveries and fighting back.
#include "units/foe_villager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "fake_building_art.h"
#include "fake_owner.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {
namespace {

using test::MapInTree;
using test::Owner;

constexpr double DT = 0.0625;

class FoeVillagers : public ::testing::Test {
protected:
    void SetUp() override {
        map.set_building_art(&art);
        owner = &Owner::join(map);
    }
    // The seat chooses the class: for a seat other than the player's, make_unit has to return a
    // FoeVillager, or the cast gives null.
    FoeVillager& villager(Vec2 at, int seat = 1) {
        auto* v = dynamic_cast<FoeVillager*>(map.make_unit("villager", seat, at));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    ResNode& spot(std::string_view strip, Vec2i cell) {
        ResNode* r = map.spawn_res_node(strip, 0, cell);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    FoeBuilding& building(std::string_view kind, Vec2i at, bool finished = true) {
        auto* b = dynamic_cast<FoeBuilding*>(map.place_foe_building(kind, at, finished, "x", 1));
        EXPECT_NE(b, nullptr);
        return *b;
    }
    template <class F>
    bool run_until(F done, double seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no game time. Each frame runs the whole tree, with every villager
        // placed so far.
        for (double t = 0.0; t < seconds; t += DT) {
            if (done()) return true;
            world.tree.frame(DT);
        }
        return done();
    }
    void run(double seconds) {
        // The small margin keeps a sum that ends a hair below the target from adding one frame too
        // many.
        for (double t = 0.0; t < seconds - 1e-9; t += DT) world.tree.frame(DT);
    }
    static MapActor::Job gather(ResNode& r, std::string kind) { return MapActor::Job::gather_at(kind, r); }

    test::LoadedRules rules{test::town()};
    MapInTree world{40};
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    Owner* owner = nullptr;
};

TEST_F(FoeVillagers, NewOnesAskAtDifferentMomentsThenAfterIdlingAndEverySecond) {
    std::set<double> firsts;
    for (int i = 0; i < 4; ++i) firsts.insert(villager({float(5 + i), 5.0f}).ask_in());
    // The set drops equal values, so a size of 4 means that no two villagers share a first moment.
    EXPECT_EQ(firsts.size(), 4u);
    for (double t : firsts) EXPECT_TRUE(t >= 0.0 && t < 1.0);
    run(1.0);
    // Each first wait is under a second, so all four have asked once by now. The owner hands out
    // an empty job, so they stay idle and ask twice more in the next two seconds: 4 + 4 x 2 = 12.
    EXPECT_EQ(owner->asked, 4);
    run(2.0);
    EXPECT_EQ(owner->asked, 12);  // nothing to do: asked again every second
}

TEST_F(FoeVillagers, DeliversOnlyToAStandingDropSiteOfItsOwner) {
    // What happens to a full load of wood, by what became of the drop site.
    enum class Site { None, Stands, Destroyed, TakenOver };
    const struct {
        Site site;
        double credited;
        // The case without a drop site has to come first: the buildings of the later cases stay on
        // the map, and the owner would offer one of them.
        int kept;  // carried after the trip
    } cases[] = {{Site::None, 0, 0}, {Site::Stands, 10, 0}, {Site::Destroyed, 0, 10}, {Site::TakenOver, 0, 10}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row);
        owner->got.clear();
        owner->keep = false;
        // Rows lie 9 tiles apart, at y 4, 13, 22 and 31, so each villager's own town center is the
        // nearest one.
        const int y = 4 + 9 * row++;
        FoeBuilding* tc = c.site == Site::None ? nullptr : &building("tc", {4, y});
        ResNode& tree = spot("trees", {14, y + 1});
        FoeVillager& v = villager({12.0f, float(y + 1)});
        v.command(gather(tree, "wood"));
        ASSERT_TRUE(
            run_until([&] { return v.state == FoeVillager::S::Return || (v.carry_n == 0 && v.job.empty()); }, 20.0));
        if (c.site == Site::None) {
            EXPECT_EQ(v.carry_n, 0);  // nowhere to take it: thrown away
            EXPECT_TRUE(v.job.empty());
            continue;
        }
        EXPECT_EQ(v.carry_n, 10);
        // The drop site changes only once the trip is under way, so the outcome depends on its
        // state at delivery. In both cases the villager keeps its 10 wood and the owner is
        // credited nothing.
        if (c.site == Site::Destroyed) tc->take_damage(1e9, nullptr);
        if (c.site == Site::TakenOver) tc->team = 2;
        ASSERT_TRUE(run_until([&] { return v.state != FoeVillager::S::Return; }, 20.0));
        EXPECT_DOUBLE_EQ(owner->got["wood"], c.credited);
        EXPECT_EQ(v.carry_n, c.kept);
        EXPECT_EQ(v.state, FoeVillager::S::Idle);  // not kept on its job
    }
}

TEST_F(FoeVillagers, AGathererTheOwnerKeepsGoesBackAndALoadOfAnotherKindIsDropped) {
    building("tc", {4, 4});
    ResNode& tree = spot("trees", {14, 5});
    FoeVillager& v = villager({12.0f, 5.0f});
    // The food is put in hand directly. The command drops it at once, before any frame runs, and
    // the owner is never credited for it.
    v.carry_kind = "food";
    v.carry_n = 4;
    v.command(gather(tree, "wood"));
    EXPECT_EQ(v.carry_n, 0);  // the wood load starts from nothing
    ASSERT_TRUE(run_until([&] { return owner->got["wood"] > 0.0; }, 30.0));
    EXPECT_EQ(owner->got["food"], 0.0);
    // The owner's keep is true by default, so in the very frame that credits the wood the villager
    // already heads back to the same tree.
    EXPECT_EQ(v.state, FoeVillager::S::Goto);
    EXPECT_EQ(v.res.get(), &tree);
}

TEST_F(FoeVillagers, AnEmptyFarmIsSownAgainInPlaceOrLeftWithTheFoodCarried) {
    for (int pays : {1, 0}) {
        SCOPED_TRACE(pays);
        // One payment allows a single sowing, which fills the farm to 40; zero makes the owner
        // refuse.
        owner->pay_for_farms = pays;
        FoeBuilding& farm = building("farm", {10, 10 + 10 * pays});
        farm.food = 3.0;
        FoeVillager& v = villager({9.0f, float(10 + 10 * pays)});
        v.command(MapActor::Job::farm_at(farm));
        // The farm is claimed by the command itself, before the villager gets there.
        EXPECT_EQ(farm.farmer.get(), &v);
        // Either the 3 food are picked and the crop is nearly gone, or the count is past 3 because
        // the farm was already sown again. The extra second after this lets the refusal take
        // effect.
        ASSERT_TRUE(run_until([&] { return (v.carry_n >= 3 && farm.food < 1.0) || v.carry_n > 3; }, 20.0));
        run(1.0);
        if (pays) {
            EXPECT_EQ(v.job, "farm");
            EXPECT_GT(v.carry_n, 3);  // went on from the refilled crop, no trip between
        } else {
            EXPECT_TRUE(v.job.empty());
            EXPECT_EQ(v.carry_n, 3);
            EXPECT_EQ(farm.farmer.get(), nullptr);
        }
    }
}

TEST_F(FoeVillagers, FightsBackAgainstSoldiersOnlyUnderCivilianDefenceAndHoldsNoJobMeanwhile) {
    const struct {
        bool allowed;
        const char* attacker;
        bool fights;
    } cases[] = {{false, "74", false}, {true, "74", true}, {true, "wolf", false}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row);
        owner->defend = c.allowed;
        const float y = float(5 + 8 * row++);
        ResNode& tree = spot("trees", {20, int(y)});
        FoeVillager& v = villager({18.0f, y});
        v.command(gather(tree, "wood"));
        Mob* enemy = std::string_view(c.attacker) == "wolf" ? map.make_animal("wolf", {17.0f, y})
                                                            : map.make_unit(c.attacker, 0, {17.0f, y});
        ASSERT_NE(enemy, nullptr);
        // No frame runs after the blow, so the checks see the immediate reaction. A fighter gives
        // up both its job and its tree for the attacker; the others keep gathering.
        v.take_damage(1.0, enemy);
        EXPECT_EQ(v.defend_left() > 0.0, c.fights);
        if (c.fights) {
            EXPECT_TRUE(v.job.empty());
            EXPECT_EQ(v.res.get(), nullptr);
            EXPECT_EQ(v.target.get(), enemy);
        } else {
            EXPECT_EQ(v.job, "gather");
        }
    }
}

}  // namespace
}  // namespace quill
