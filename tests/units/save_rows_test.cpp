/*
 * Writes map objects to JSON rows, builds objects again from those rows and compares the two. The
 * usual path is row_of on an object of the fixture's map, then the static restore of Mob or
 * Building onto a second, fresh map, so nothing left on the first can stand in for what the row
 * lacks. Results are checked by writing the row again or by reading fields. Hostile input is
 * either parsed from literal text or made by changing single keys in a copy of a good row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/animal.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/res_node.h"
#include "units/resource_registry.h"
#include "units/soldier.h"

namespace quill {
namespace {

using test::MapInTree;

// Takes the base class, so one helper serves mobs, nodes, relics and buildings; save_row fills its
// argument, and returning the value lets a test compare it directly.
JsonValue row_of(const MapObject& o) {
    JsonValue row;
    o.save_row(row);
    return row;
}

class SaveRows : public ::testing::Test {
protected:
    GameMap& map() { return *world.map; }
    // Declared ahead of the map because members are built in this order and destroyed in reverse,
    // so the rules object outlives the map.
    test::LoadedRules rules;
    MapInTree world{32};
};

TEST_F(SaveRows, EachKindWritesItsRowAndReadsItBack) {
    Mob* u = map().make_unit("74", 2, {5.12345f, 6.5f});
    ASSERT_NE(u, nullptr);
    // A third has no finite decimal form: 33.3333... is written as 33.333, as x 5.12345 becomes
    // 5.123. The round trip is therefore compared row against row, not with the original fields.
    u->hp = 100.0 / 3.0;
    Mob* wolf = map().make_animal("wolf", {9.0f, 9.0f});
    ResNode* tree = map().spawn_res_node("trees", 3, {4, 5});
    ASSERT_NE(tree, nullptr);
    tree->amount = 77;
    FishNode* fish = map().spawn_fish(455, {10, 12}, 50);
    ASSERT_NE(fish, nullptr);
    Relic* relic = map().add_relic({3.5f, 4.25f});

    const JsonValue mob_row = row_of(*u);
    // A soldier of a computer-led seat carries its stance and post.
    EXPECT_EQ(mob_row,
              JsonValue::parse(R"({"k":"74","t":2,"p":[5.123,6.5],"hp":33.333,"fm":"attack","gp":[0.0,0.0]})"));
    EXPECT_EQ(u->save_list(), "mobs");
    // The order is name, variant, cell x, cell y, amount; the 77 shows that the current amount is
    // written, not the one the node was spawned with.
    EXPECT_EQ(row_of(*tree), JsonValue::parse(R"(["trees",3,4,5,77])"));
    EXPECT_EQ(tree->save_list(), "res");
    EXPECT_EQ(row_of(*fish), JsonValue::parse(R"(["fish",455,10,12,50])"));
    EXPECT_EQ(row_of(*relic), JsonValue::parse(R"([3.5,4.25])"));
    EXPECT_EQ(relic->save_list(), "relics");

    // Onto a fresh map, and written again the same.
    MapInTree other(32);
    GameMap& m = *other.map;
    Mob* back = Mob::restore(m, mob_row);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(row_of(*back), mob_row);
    Mob* wolf_back = Mob::restore(m, row_of(*wolf));
    ASSERT_NE(wolf_back, nullptr);
    EXPECT_EQ(wolf_back->team, GameMap::WILD);
    EXPECT_TRUE(wolf_back->wild);

    // What is never saved says so.
    u->ghost = true;
    // An empty list name marks an object as not saved. The same unit answered "mobs" before it
    // became a ghost, and the relic "relics" before it was picked up, so the answer follows the
    // present state.
    EXPECT_TRUE(u->save_list().empty());
    relic->pick_up(*wolf);
    EXPECT_TRUE(relic->save_list().empty());
    Carcass* carcass = map().spawn_carcass({Vec2{20.0f, 20.0f}, 50, 0, ""});
    ASSERT_NE(carcass, nullptr);
    EXPECT_TRUE(carcass->save_list().empty());
}

TEST_F(SaveRows, AnAnimalKeepsItsHomeAndARaiderItsDifficulty) {
    auto* wolf = dynamic_cast<Animal*>(map().make_animal("wolf", {9.0f, 9.0f}));
    ASSERT_NE(wolf, nullptr);
    wolf->place({12.0f, 11.0f});  // strayed from home
    auto* raider = dynamic_cast<Soldier*>(map().make_unit("74", 1, {5.0f, 5.0f}));
    ASSERT_NE(raider, nullptr);
    const double full = raider->max_hp;
    raider->hp_mult = 0.75;
    raider->max_hp = full * 0.75;
    raider->hp = raider->max_hp;
    raider->dmg_mult = 0.7;

    MapInTree other(32);
    // Restore hands back a Mob pointer, so the cast also checks that the row made the right class.
    auto* wolf_back = dynamic_cast<Animal*>(Mob::restore(*other.map, row_of(*wolf)));
    ASSERT_NE(wolf_back, nullptr);
    EXPECT_EQ(wolf_back->home, (Vec2{9.0f, 9.0f}));
    EXPECT_EQ(wolf_back->tp, (Vec2{12.0f, 11.0f}));
    auto* raider_back = dynamic_cast<Soldier*>(Mob::restore(*other.map, row_of(*raider)));
    ASSERT_NE(raider_back, nullptr);
    EXPECT_DOUBLE_EQ(raider_back->max_hp, full * 0.75);
    EXPECT_DOUBLE_EQ(raider_back->hp, full * 0.75);
    EXPECT_DOUBLE_EQ(raider_back->dmg_mult, 0.7);
    // A factor past the full numbers is not taken.
    JsonValue row = row_of(*raider);
    // Neither factor survives: max_hp comes back as the full value, and -1.0 turns into 1.0 and is
    // not cut to zero.
    row["hm"] = 5.0;
    row["dm"] = -1.0;
    auto* bent = dynamic_cast<Soldier*>(Mob::restore(*other.map, row));
    ASSERT_NE(bent, nullptr);
    EXPECT_DOUBLE_EQ(bent->max_hp, full);
    EXPECT_DOUBLE_EQ(bent->dmg_mult, 1.0);
}

TEST_F(SaveRows, UnsoundUnitRowsMakeNothing) {
    GameMap& m = map();
    // After the two empty rows, each entry spoils one thing: a missing key, a wrong type, a short
    // position, a team, a kind or a place off the map. 1e300 is a finite double but beyond the
    // range of a float.
    const char* mobs[] = {
        R"({})",
        R"([])",
        R"({"k":"74","t":2,"p":[1,1]})",
        R"({"k":"74","t":"2","p":[1,1],"hp":5})",
        R"({"k":"74","t":2,"p":[1],"hp":5})",
        R"({"k":"74","t":2,"p":["a","b"],"hp":5})",
        R"({"k":"74","t":2,"p":[1,1],"hp":"5"})",
        R"({"k":"74","t":5,"p":[1,1],"hp":5})",
        R"({"k":"74","t":-1,"p":[1,1],"hp":5})",
        R"({"k":"74","t":9,"p":[1,1],"hp":5})",
        R"({"k":"wolf","t":0,"p":[1,1],"hp":5})",
        R"({"k":"4242","t":1,"p":[1,1],"hp":5})",
        R"({"k":74,"t":1,"p":[1,1],"hp":5})",
        R"({"k":"74","t":1,"p":[-5,1],"hp":5})",
        R"({"k":"74","t":1,"p":[1e300,1],"hp":5})",
    };
    for (const char* text : mobs) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Mob::restore(m, JsonValue::parse(text)), nullptr);
    }
    // JSON text has no NaN, so it is set on the parsed value. Every ordered comparison with NaN is
    // false, so a plain range clamp may not catch it.
    JsonValue nan_hp = JsonValue::parse(R"({"k":"74","t":1,"p":[1,1]})");
    nan_hp["hp"] = NAN;
    EXPECT_EQ(Mob::restore(m, nan_hp), nullptr);
    // All refused rows used this one map, so a single check shows that none left a unit behind; it
    // has to come before the two valid rows below.
    EXPECT_TRUE(m.mobs.empty());
    // Hit points out of range are brought into it.
    Mob* big = Mob::restore(m, JsonValue::parse(R"({"k":"74","t":1,"p":[1,1],"hp":1e300})"));
    ASSERT_NE(big, nullptr);
    EXPECT_DOUBLE_EQ(big->hp, big->max_hp);
    // The lower bound is 1, not 0, so the unit comes back alive.
    Mob* low = Mob::restore(m, JsonValue::parse(R"({"k":"74","t":1,"p":[2,1],"hp":-7})"));
    ASSERT_NE(low, nullptr);
    EXPECT_DOUBLE_EQ(low->hp, 1.0);
}

// A building's queue and research come back as written; a hostile row's
// queue keeps at most five of what the building trains (or trained before
// an upgrade), and a research that is unknown, done or running elsewhere
// is dropped.
TEST_F(SaveRows, QueuesAndResearchComeBackCleaned) {
    GameMap& m = map();
    Building* tc = m.place_building("tc", {2, 2}, true);
    Building* barracks = m.place_building("barracks", {10, 2}, true);
    ASSERT_TRUE(tc && barracks);
    barracks->queue = {"74", "74"};
    barracks->qt = 3.25;
    tc->queue = {"villager"};
    tc->start_research(22);
    tc->res_t = 4.5;
    const JsonValue b_row = row_of(*barracks), tc_row = row_of(*tc);
    EXPECT_EQ(b_row["q"], JsonValue::array({"74", "74"}));
    EXPECT_EQ(b_row["qt"], 3.25);
    EXPECT_EQ(b_row["rt"], -1);
    EXPECT_EQ(tc_row["rt"], 22);
    EXPECT_EQ(tc_row["rtt"], 4.5);

    MapInTree other(32);
    Building* b2 = Building::restore(*other.map, b_row, 0);
    Building* tc2 = Building::restore(*other.map, tc_row, 0);
    ASSERT_TRUE(b2 && tc2);
    EXPECT_EQ(row_of(*b2), b_row);
    EXPECT_EQ(row_of(*tc2), tc_row);
    // The bar is not part of the row, so the comparison above would not notice it missing.
    ASSERT_NE(tc2->research_bar(), nullptr);

    const struct {
        const char* what;
        const char* q;
        int rt;
        std::vector<std::string> queue;
        int res;
    } cases[] = {
        {"fifty queued",
         R"(["74","74","74","74","74","74","74","74","74","74"])",
         -1,
         {"74", "74", "74", "74", "74"},
         -1},
        {"kinds trained elsewhere or unknown", R"(["villager","4","74","4242","x",7])", -1, {"74"}, -1},
        {"unknown research", "[]", 99999, {}, -1},
        {"research already done", "[]", 104, {}, -1},
        {"research running at another building", "[]", 22, {}, -1},
        {"research of its own", "[]", 101, {}, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapInTree fresh(32);
        GameMap& f = *fresh.map;
        // Research 104 is done and 22 is under way before the restore, since the row's research is
        // judged against the state of the map at that moment.
        f.tech.research(104);
        Building* running = f.place_building("tc", {20, 20}, true);
        running->start_research(22);
        JsonValue row = b_row;
        row["q"] = JsonValue::parse(c.q);
        // The label doubles as a switch, so rewording it would leave ten entries instead of fifty.
        // The view compares characters, where two char pointers would compare addresses.
        if (std::string_view(c.what) == "fifty queued") {
            for (int i = 0; i < 40; ++i) row["q"].push_back("74");
        }
        row["rt"] = c.rt;
        Building* b = Building::restore(f, row, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->queue, c.queue);
        EXPECT_EQ(b->res_tech, c.res);
        // Queued units count towards the population, and this map has no others: fifty queued give
        // 5, so dropped entries take up no room.
        f.recalc_pop();
        EXPECT_EQ(f.pop, int(c.queue.size()));
    }

    // A militia queued before the Feudal Age still comes out after it.
    MapInTree feudal(32);
    feudal.map->tech.research(101);
    Building* b3 = Building::restore(*feudal.map, b_row, 0);
    ASSERT_NE(b3, nullptr);
    // Shows that the upgrade took effect, so "74" below is kept although the building no longer
    // offers it.
    EXPECT_EQ(b3->train_list(), std::vector<std::string>{"75"});
    EXPECT_EQ(b3->queue, (std::vector<std::string>{"74", "74"}));
}

}  // namespace
}  // namespace quill
