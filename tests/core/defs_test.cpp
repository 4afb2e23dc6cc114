/*
 * Tests the Defs tables and what is worked out from them: cost texts, lock reasons, ships,
 * civilization names and difficulty levels. The tables start with built-in values, and
 * sync_rules() overwrites them from what Rules holds, so a test fills a RulesDoc, loads it and
 * then syncs. Lock reasons also depend on a TechState, made after the rules are loaded, and change
 * as buildings and research are reported to it. Rules and Defs are shared by all tests, hence the
 * resets in the fixture.
 */
#include "core/defs.h"

#include <gtest/gtest.h>

#include "core/rules.h"
#include "core/tech_state.h"
#include "lang/lang.h"
#include "rules_doc.h"

namespace quill {
namespace {

// A refusal as the player reads it in the current language.
std::string shown(const Refusal& r) { return Lang::instance().text(r); }

class DefsTest : public ::testing::Test {
protected:
    // Restored before as well as after a test, so values synced by another suite in the same
    // process cannot leak in.
    void SetUp() override { Defs::restore_defaults(); }
    void TearDown() override {
        Rules::instance().clear();
        Defs::restore_defaults();
    }
};

TEST_F(DefsTest, CostTexts) {
    const struct {
        // The parts come out as wood, food, gold, stone, whatever order they are given in. A
        // resource outside these four, such as ore, is left out.
        Defs::ResCost cost;
        std::string want;
    } cases[] = {
        {{{"stone", 125}, {"wood", 25}}, "25 wood, 125 stone"},
        {{{"gold", 1000}, {"stone", 1000}, {"wood", 1000}, {"food", 5}}, "1000 wood, 5 food, 1000 gold, 1000 stone"},
        {{{"food", 50}, {"ore", 9}}, "50 food"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Defs::cost_text(c.cost), c.want);
    // Resource 0 is food and 3 is gold. Amounts of zero or less are dropped, and so are the ids 4
    // and -1, which name no resource here.
    EXPECT_EQ(Defs::name_cost({{0, 50}, {1, 0}, {2, -5}, {3, 20}, {4, 7}, {-1, 3}}),
              (Defs::ResCost{{"food", 50}, {"gold", 20}}));
}

TEST_F(DefsTest, TablesBeforeAndAfterTheRules) {
    EXPECT_EQ(Defs::BUILDINGS.size(), 20u);
    EXPECT_EQ(Defs::BUILDINGS.front().key, "tc");
    EXPECT_EQ(Defs::BUILDINGS.back().key, "gate");
    EXPECT_EQ(Defs::building("tower")->cost, (Defs::ResCost{{"wood", 25}, {"stone", 125}}));
    EXPECT_EQ(Defs::building("tc")->levels[3].name, "Imperial Town Center");
    EXPECT_EQ(Defs::building("farm")->food, 300);
    EXPECT_EQ(Defs::unit("villager")->time, 12.0);
    EXPECT_EQ(Defs::animal("boar")->food, 340);
    EXPECT_FALSE(Defs::animal("wolf")->food);
    EXPECT_EQ(Defs::building("nope"), nullptr);

    Defs::sync_rules();  // nothing loaded: nothing changes
    EXPECT_EQ(Defs::building("farm")->food, 300);

    test::RulesDoc r;
    r.unit(83, "Villager", {{"hp", 25}, {"time", 25}, {"speed", 0.8}, {"cost", {{0, 50}}}});
    // The size is twice the radius: 1.0 gives 2 cells. The stone entry of 0 must vanish from the
    // cost, not stay as a zero.
    r.unit(70, "House",
           {{"type", 80}, {"hp", 550}, {"time", 25}, {"radius", {1.0, 1.0}}, {"pop", 5}, {"cost", {{1, 25}, {2, 0}}}});
    r.unit(117, "Stone Wall", {{"type", 80}, {"hp", 1800}, {"radius", {0.5, 0.5}}});
    // The gate is an exception to the size rule: a radius of 2.0 would give 4, but it is expected
    // to stay at 1.
    r.unit(487, "Gate", {{"type", 80}, {"radius", {2.0, 0.5}}});
    // Twice 1e300 fits no integer, and converting such a double is undefined, so the limit has to
    // be applied before the conversion. The castle below tests the other end: 0.1 gives 0.2, which
    // is raised to 1.
    r.unit(276, "Wonder", {{"type", 80}, {"radius", {1e300, 0}}});
    r.unit(82, "Castle", {{"type", 80}, {"radius", {0.1, 0}}});
    // Class 4 is listed twice, with 3 and then 6. The expected attack is 6, not the sum 9.
    r.unit(126, "Wolf", {{"hp", 25}, {"speed", 0.7}, {"reload", 2.0}, {"atk", {{4, 3}, {3, 0}, {4, 6}}}});
    // Resource 0 alone counts as food, so the result is 100 and not 105. The record has no reload,
    // so the built-in cd of 1.5 stays.
    r.unit(65, "Deer", {{"hp", 5}, {"resource_storage", {{0, 100}, {1, 5}}}});
    ASSERT_TRUE(Rules::instance().load_from(r.doc));
    Defs::sync_rules();
    const Defs::Unit& v = *Defs::unit("villager");
    // Times from the rules are divided by 1.5 and speeds multiplied by it: 25 becomes about 16.67,
    // and 0.8 becomes 1.2.
    EXPECT_DOUBLE_EQ(v.time, 25 / 1.5);
    EXPECT_DOUBLE_EQ(v.speed, 0.8 * 1.5);
    const Defs::Building& house = *Defs::building("house");
    EXPECT_EQ(house.hp, 550);
    EXPECT_EQ(house.size, 2);
    EXPECT_EQ(house.cost, (Defs::ResCost{{"wood", 25}}));
    EXPECT_EQ(Defs::building("wall")->size, 1);
    EXPECT_EQ(Defs::building("gate")->size, 1);
    EXPECT_EQ(Defs::building("wall")->hp, 1800);
    EXPECT_EQ(Defs::building("wonder")->size, Defs::MAX_BUILDING_SIZE);
    EXPECT_EQ(Defs::building("castle")->size, 1);
    // The farm has no record in this document, yet its food moves from 300 to 175 once rules are
    // loaded. The market, also absent, keeps its built-in hp.
    EXPECT_EQ(Defs::building("farm")->food, 175);
    EXPECT_EQ(Defs::building("market")->hp, 2100);  // not in these rules
    const Defs::Animal& wolf = *Defs::animal("wolf");
    EXPECT_EQ(wolf.atk, 6);
    EXPECT_DOUBLE_EQ(wolf.cd, 2.0 / 1.5);
    EXPECT_FALSE(wolf.food);
    EXPECT_EQ(Defs::animal("deer")->food, 100);
    EXPECT_EQ(Defs::animal("deer")->cd, 1.5);
}

TEST_F(DefsTest, LockReasons) {
    test::RulesDoc r;
    r.unit(68, "Mill", {{"type", 80}, {"research_id", 1068}});
    r.unit(12, "Barracks", {{"type", 80}, {"research_id", 1012}});
    r.unit(50, "Farm", {{"type", 80}, {"enabled", false}});
    r.unit(87, "Archery Range", {{"type", 80}, {"enabled", false}});
    r.unit(82, "Castle", {{"type", 80}, {"enabled", false}});
    r.unit(1276, "Wonder", {{"type", 80}, {"enabled", false}});  // named like the table's, another id
    r.unit(79, "Watch Tower", {{"type", 80}, {"enabled", false}});
    r.tech(104, "Dark Age", {{"effect", 104}});
    r.effect(104, {{1, 6, 0, -1, 0}});
    // Requires both 1068 and 1012, the research ids of the Mill and the Barracks, which is what
    // the text about 2 Dark Age buildings stands for.
    r.tech(101, "Feudal Age",
           {{"loc", 109}, {"cost", {{0, 500}}}, {"effect", 101}, {"req", {1068, 1012}}, {"req_count", 2}});
    r.effect(101, {{1, 6, 0, -1, 1}, {2, 87, 1, -1, 0}});
    r.tech(102, "Castle Age", {{"loc", 109}, {"cost", {{0, 800}}}, {"req", {101}}, {"req_count", 1}});
    // Links the farm to the Mill: a finished Mill gives 1068, which satisfies this nameless tech,
    // and its effect enables unit 50. The lock reason follows the chain backwards to "Needs a
    // Mill".
    r.tech(1050, "", {{"effect", 1050}, {"req", {1068}}, {"req_count", 1}});
    r.effect(1050, {{2, 50, 1, -1, 0}});
    // The requirements are reported one at a time in their listed order. While 777 is open the
    // answer is "Needs more buildings", then it names the Feudal Age, then the Castle Age.
    r.tech(30, "Ballistics", {{"loc", 209}, {"cost", {{1, 300}}}, {"req", {777, 101, 102}}, {"req_count", 3}});
    r.tech(777, "", {{"loc", 209}, {"cost", {{1, 1}}}});
    // Requires 5000, which no record defines, so there is nothing to tell the player to build or
    // research.
    r.tech(31, "Guard Tower", {{"loc", 209}, {"cost", {{1, 1}}}, {"req", {5000}}, {"req_count", 1}});
    r.civ(1, "Britons", -1);
    // The order of these four calls matters: the position of a list is its age. The Castle stands
    // in the third and so needs the Castle Age; the Watch Tower is in none and is "Not available
    // yet".
    r.age({68, 12});
    r.age({87});
    r.age({82});
    r.age({1276});
    ASSERT_TRUE(Rules::instance().load_from(r.doc));
    TechState s(1);

    // The gate has no record in these rules, yet it must still ask for the Feudal Age.
    const struct {
        const char* key;
        const char* want;
    } dark[] = {
        {"gate", "Needs Feudal Age"},
        {"farm", "Needs a Mill"},
        {"archery_range", "Needs Feudal Age"},
        {"castle", "Needs Castle Age"},
        {"wonder", "Needs Imperial Age"},
        {"tower", "Not available yet"},
        {"mill", ""},
        {"no_such", "Not available yet"},
    };
    for (const auto& c : dark) EXPECT_EQ(shown(Defs::lock_reason(s, c.key)), c.want) << c.key;
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 101)), "Needs 2 Dark Age buildings");
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 102)), "Needs 2 Feudal Age buildings");
    // Tech 103 is not in the document either; the wording for reaching an age does not depend on
    // its record.
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 103)), "Needs 2 Castle Age buildings");
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 30)), "Needs more buildings");
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 31)), "Not available yet");

    s.research(777);
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 30)), "Needs Feudal Age");
    // The two buildings supply what 101 requires. The Mill also frees the farm without a
    // research() call for 1050.
    s.building_done(68);
    s.building_done(12);
    s.research(101);
    EXPECT_TRUE(Defs::lock_reason(s, "gate").ok());
    EXPECT_TRUE(Defs::lock_reason(s, "farm").ok());
    EXPECT_TRUE(Defs::lock_reason(s, "archery_range").ok());
    EXPECT_EQ(shown(Defs::tech_lock_reason(s, 30)), "Needs Castle Age");

    // The reasons travel as English templates and arguments, so the rivals
    // and scripts compare them without the interface's language.
    EXPECT_EQ(Defs::lock_reason(s, "castle"), Refusal::because("Needs %s", {"Castle Age"}));
    EXPECT_EQ(Defs::lock_reason(s, "no_such"), Refusal::because("Not available yet"));
    EXPECT_EQ(Defs::tech_lock_reason(s, 102), Refusal::because("Needs 2 %s buildings", {"Feudal Age"}));
}

TEST_F(DefsTest, ShipsCivilizationStartsAndNames) {
    for (const char* kind : {"13", "539", "832"}) EXPECT_TRUE(Defs::is_ship(kind)) << kind;
    // The whole text must be the number of a ship: 13x may not pass as 13, a sign is refused, and
    // a number too large for an int must give false instead of wrapping round.
    for (const char* kind : {"villager", "74", "", "13x", "-13", "0013x", "99999999999"}) {
        EXPECT_FALSE(Defs::is_ship(kind)) << kind;
    }
    EXPECT_EQ(Defs::tower_shots(235), 3);
    EXPECT_EQ(Defs::tower_shots(12), 0);

    EXPECT_EQ(Defs::civ_name(3), "?");  // no rules
    test::RulesDoc r;
    r.civ(1, "Britons", -1);
    r.civ(2, "Franks", -1);
    ASSERT_TRUE(Rules::instance().load_from(r.doc));
    EXPECT_EQ(Defs::civ_name(2), "Franks");
    // Ids are clamped to the loaded civilizations: 40 becomes the last, 2, and 0 becomes the
    // first, 1. Without rules there is nothing to clamp to, hence the "?" above.
    EXPECT_EQ(Defs::civ_name(40), "Franks");
    EXPECT_EQ(Defs::civ_name(0), "Britons");
}

TEST_F(DefsTest, DifficultyTables) {
    ASSERT_EQ(Defs::DIFFICULTY.size(), Defs::DIFFICULTY_ORDER.size());
    for (std::size_t i = 0; i < Defs::DIFFICULTY.size(); ++i) {
        EXPECT_EQ(Defs::DIFFICULTY[i].key, Defs::DIFFICULTY_ORDER[i]);
        // Compares addresses: difficulty() returns the table's own entry, and the table and the
        // order list must stay in step, position by position.
        EXPECT_EQ(Defs::difficulty(Defs::DIFFICULTY_ORDER[i]), &Defs::DIFFICULTY[i]);
    }
    EXPECT_EQ(Defs::difficulty("medium")->tiers.back(), (std::pair<std::string, int>{"280", 12}));
    EXPECT_TRUE(Defs::difficulty("easy")->naval.empty());
    EXPECT_EQ(Defs::difficulty("hard")->rival.ages[2], 1400.0);
    EXPECT_EQ(Defs::difficulty("nightmare"), nullptr);
}

}  // namespace
}  // namespace quill
