/*
 * Drives TechState, the technology state of one civilization, from small documents built with
 * RulesDoc and from the larger hand-made town tree. A new state applies the Dark Age and the free
 * technologies; after that building_done and research change it, and the tests read the effect
 * through stats, costs, lists and the generation counter. Later tests cover replaying a saved list
 * with restore, and states whose rules are cleared or replaced. Several expected values depend on
 * order, both of effects within a list and of ids within researched().
 */
#include "core/tech_state.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/rules.h"
#include "lang/lang.h"
#include "rules_doc.h"
#include "town_rules.h"

namespace quill {
namespace {

class TechStateTest : public ::testing::Test {
protected:
    TechStateTest() : rules(Lang::instance()) {}
    // Loading replaces the contents of the shared rules member. A test that wants a second
    // civilization constructs another TechState on the same rules and need not load again.
    TechState load(const JsonValue& doc, int civ = 1) {
        EXPECT_TRUE(rules.load_from(doc));
        return TechState(rules, civ);
    }
    Rules rules;
};

TEST_F(TechStateTest, NewStateHasTheDarkAgeTreeAndFreeTechnologies) {
    TechState britons = load(test::town().doc, 1);
    EXPECT_EQ(britons.age(), 0);
    EXPECT_TRUE(britons.is_researched(104));
    EXPECT_GE(britons.generation(), 1);
    // The Dark Age comes first, followed by the technologies that cost nothing. The last one
    // differs by civilization: 300 here, 301 for the second.
    EXPECT_EQ(britons.researched(), (std::vector<int>{104, 94, 300}));
    EXPECT_EQ(britons.stats(83).capacity, 2);    // the civilization's tree
    EXPECT_DOUBLE_EQ(britons.stats(74).hp, 60);  // its bonus, class-wide
    EXPECT_DOUBLE_EQ(britons.stats(75).hp, 67.5);
    EXPECT_DOUBLE_EQ(britons.stats(4).hp, 30);  // another class
    EXPECT_EQ(britons.res(TechState::RES_FARM_FOOD), 50);
    EXPECT_EQ(britons.stats(83).cost, (std::map<int, double>{{0, 50}}));

    TechState franks(rules, 2);
    EXPECT_EQ(franks.researched(), (std::vector<int>{104, 94, 301}));
    // The second civilization has no such hit point bonus, so both units show 45 where the first
    // shows 60 and 67.5.
    EXPECT_DOUBLE_EQ(franks.stats(74).hp, 45);
    EXPECT_DOUBLE_EQ(franks.stats(75).hp, 45);
    EXPECT_FALSE(franks.tech_ok(22));  // forbidden by its tree
    EXPECT_TRUE(britons.tech_ok(22));
}

TEST_F(TechStateTest, MarkersAgesAndUpgrades) {
    TechState s = load(test::town().doc);
    const int64_t gen = s.generation();
    // Technology 101 does not count this building's marker: after 70 and 68 it is still closed,
    // and only 12 opens it.
    s.building_done(70);
    EXPECT_TRUE(s.is_researched(1070));
    EXPECT_EQ(s.generation(), gen);  // a marker applies nothing
    EXPECT_FALSE(s.can_research(101));
    EXPECT_FALSE(s.enabled(50));

    s.building_done(68);  // the Mill frees the Farm through the free pass
    EXPECT_TRUE(s.enabled(50));
    EXPECT_TRUE(s.is_researched(1050));
    // The step of one comes from 1050, which the Mill's marker made free. The marker itself adds
    // nothing, as with 70 above.
    EXPECT_EQ(s.generation(), gen + 1);
    EXPECT_FALSE(s.can_research(101));
    s.building_done(12);
    EXPECT_TRUE(s.can_research(101));
    EXPECT_EQ(s.cost_of(101), (TechState::Cost{{0, 500}}));
    EXPECT_EQ(s.time_of(101), 130);

    s.research(101);
    EXPECT_EQ(s.age(), 1);
    EXPECT_EQ(s.current(109), 71);
    EXPECT_EQ(s.current(12), 498);
    EXPECT_EQ(s.current(83), 83);
    EXPECT_FALSE(s.can_research(101));
    // Repeating a research, finishing a second building of a kind and naming an unknown technology
    // must leave the generation alone, so that it moves only when something was applied.
    const int64_t after = s.generation();
    s.research(101);
    s.building_done(68);
    EXPECT_EQ(s.generation(), after);
    s.research(5555);  // unknown
    EXPECT_EQ(s.generation(), after);
}

// The tables a state hands out walk in ascending identifier order, whatever
// order the rules and the effects give them in.
TEST_F(TechStateTest, TablesWalkInIdentifierOrder) {
    test::RulesDoc r;
    const int ids[] = {907, 3, 511, 64, 1200, 17, 250, 8};
    // Even ids start enabled. The effect then flips two of them, turning 3 on and 64 off, and the
    // table still lists the units that are off.
    for (int id : ids) r.unit(id, "Unit " + std::to_string(id), {{"enabled", id % 2 == 0}});
    r.tech(104, "Dark Age", {{"effect", 1}});
    JsonValue changes = JsonValue::array();
    // None of these five ids has a unit row, yet their upgrades are kept.
    for (int id : {700, 12, 430, 5, 99}) changes.push_back({3, id, id + 1, -1, 0});
    for (int id : {64, 3}) changes.push_back({2, id, id == 3 ? 1 : 0, -1, 0});
    r.effect(1, changes);
    TechState s = load(r.doc);
    std::vector<int> enabled_ids, upgrade_ids;
    for (const auto& [id, on] : s.enabled_table()) enabled_ids.push_back(id);
    for (const auto& [id, to] : s.upgrades()) upgrade_ids.push_back(id);
    EXPECT_EQ(enabled_ids, (std::vector<int>{3, 8, 17, 64, 250, 511, 907, 1200}));
    EXPECT_EQ(upgrade_ids, (std::vector<int>{5, 12, 99, 430, 700}));
    EXPECT_TRUE(s.enabled(3));
    EXPECT_FALSE(s.enabled(64));
    EXPECT_TRUE(s.enabled(8));
}

TEST_F(TechStateTest, PrerequisiteCountTwoOfFour) {
    test::RulesDoc r;
    r.tech(104, "Dark Age");
    // The building and the cost keep these from counting as free; otherwise a new state would hold
    // them at once and the count would already be met.
    for (int id : {1, 2, 3, 4}) r.tech(id, "T" + std::to_string(id), {{"loc", 9}, {"cost", {{0, 1}}}});
    r.tech(10, "Two of four", {{"loc", 9}, {"cost", {{0, 1}}}, {"req", {1, 2, 3, 4}}, {"req_count", 2}});
    TechState s = load(r.doc);
    EXPECT_FALSE(s.can_research(10));
    // Any two of the four will do, in any order: 3 alone is not enough, and 1 completes the pair.
    s.research(3);
    EXPECT_FALSE(s.can_research(10));
    s.research(1);
    EXPECT_TRUE(s.can_research(10));
}

TEST_F(TechStateTest, UpgradeChainsStopAfterSixteenLinks) {
    test::RulesDoc r;
    r.tech(104, "Dark Age", {{"effect", 1}});
    JsonValue chain = JsonValue::array();
    for (int i = 0; i < 20; ++i) chain.push_back({3, i, i + 1, -1, 0});
    chain.push_back({3, 100, 101, -1, 0});
    chain.push_back({3, 101, 100, -1, 0});  // a loop
    r.effect(1, chain);
    TechState s = load(r.doc);
    // From 0 the walk takes sixteen links and stops at 16, though the chain goes on to 20. From 10
    // only ten links remain, so it reaches the end. The limit also ends the walk around the loop:
    // sixteen is even, so 100 comes back to 100.
    EXPECT_EQ(s.current(0), 16);
    EXPECT_EQ(s.current(10), 20);
    EXPECT_EQ(s.current(100), 100);
    EXPECT_EQ(s.current(55), 55);
}

TEST_F(TechStateTest, AttributeChanges) {
    test::RulesDoc r;
    r.unit(1, "Knight",
           {{"class", 12},
            {"hp", 100},
            {"atk", {{4, 10}, {3, 2}}},
            {"arm", {{4, 2}}},
            {"cost", {{0, 60}, {3, 75}}},
            {"time", 30}});
    r.unit(2, "Cavalier", {{"class", 12}, {"hp", 120}, {"atk", {{4, 12}}}});
    r.unit(3, "Monk", {{"class", 18}, {"hp", 30}});
    r.tech(104, "Dark Age");
    // Each effect is [type, unit, class, attribute, value], where type 0 sets, 4 adds and 5
    // multiplies. A unit of -1 selects by class instead, so 12 reaches the Cavalier (120 + 20 =
    // 140) but not the Monk of class 18. With both at -1 nothing is selected, and an effect on the
    // missing unit 77 touches no other.
    const struct {
        JsonValue effect;
        int unit;
        std::function<void(const UnitRecord&)> check;
    } cases[] = {
        {{4, 1, -1, 9, 1025},
         1,
         [](const UnitRecord& u) {
             // When attack or armour is set or added to, the value packs class * 256 + amount:
             // 1025 is 4 * 256 + 1, so class 4 goes from 10 to 11.
             EXPECT_EQ(u.atk, ClassTable({{4, 11}, {3, 2}}));
         }},
        {{5, 1, -1, 9, 1.25},
         1,
         [](const UnitRecord& u) {
             // A multiplier is not packed; it scales each class in the table, 10 to 12.5 and 2 to
             // 2.5.
             EXPECT_EQ(u.atk, ClassTable({{4, 12.5}, {3, 2.5}}));
         }},
        {{0, 1, -1, 8, 3 * 256 + 7},
         1,
         [](const UnitRecord& u) {
             // Setting a class the unit lacks adds it. In the next case the amount 255 counts as
             // plus 255 and not as minus 1, so 2 becomes 257.
             EXPECT_EQ(u.arm, ClassTable({{3, 7}, {4, 2}}));
         }},
        {{4, 1, -1, 8, 4 * 256 + 255}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.arm.get(4), 257); }},
        {{4, 1, -1, 8, -1025},
         1,
         [](const UnitRecord& u) {
             // A negative packed value changes nothing, and neither does one beyond integer range
             // in the next case.
             EXPECT_EQ(u.arm, ClassTable({{4, 2}}));
         }},
        {{4, 1, -1, 8, 1e300},
         1,
         [](const UnitRecord& u) {
             EXPECT_EQ(u.arm, ClassTable({{4, 2}}));
         }},
        {{4, -1, 12, 0, 20}, 2, [](const UnitRecord& u) { EXPECT_EQ(u.hp, 140); }},
        {{4, -1, 12, 0, 20}, 3, [](const UnitRecord& u) { EXPECT_EQ(u.hp, 30); }},
        {{4, -1, -1, 0, 20}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.hp, 100); }},
        {{5, 1, -1, 106, 0.5},
         1,
         [](const UnitRecord& u) {
             // Attribute 106 reaches only the cost in resource 3, 75 * 0.5 = 37.5. In the next
             // case 105 adds to resource 2, which the unit did not cost before, so the entry is
             // created.
             EXPECT_EQ(u.cost, (std::map<int, double>{{0, 60}, {3, 37.5}}));
         }},
        {{4, 1, -1, 105, 10}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.cost.at(2), 10); }},
        {{0, 1, -1, 101, 20}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.time, 20); }},
        {{0, 1, -1, 1, 8}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.los, 8); }},
        {{4, 1, -1, 63, 2},
         1,
         [](const UnitRecord& u) {
             // An attribute without a field of its own is kept in extra under its number.
             EXPECT_EQ(u.extra, (std::map<int, double>{{63, 2}}));
         }},
        {{4, 77, -1, 0, 2}, 1, [](const UnitRecord& u) { EXPECT_EQ(u.hp, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect.dump());
        // Both rows are overwritten and the document is loaded anew each round, so the changes of
        // one case do not pile up on the next.
        r.tech(104, "Dark Age", {{"effect", 7}});
        r.effect(7, JsonValue::array({c.effect}));
        TechState s = load(r.doc);
        c.check(s.stats(c.unit));
    }
}

TEST_F(TechStateTest, PlayerValuesEnablesAndTechnologyChanges) {
    test::RulesDoc r;
    r.unit(5, "Scout", {{"enabled", false}});
    r.tech(104, "Dark Age", {{"effect", 7}});
    r.tech(20, "Wheelbarrow", {{"loc", 109}, {"cost", {{0, 175}, {1, 50}}}, {"time", 75}});
    // Entries apply in list order. For types 1, 101 and 103 the second number chooses between
    // setting (0) and adding (1). Technology 21 has no row, yet changes to its cost and time still
    // take hold, and the unknown type 250 is passed over.
    r.effect(7, {{1, 78, 0, -1, 30},
                 {1, 78, 1, -1, 0.5},
                 {6, 78, -1, -1, 2},
                 {6, 44, -1, -1, 2},
                 {2, 5, 1, -1, 0},
                 {2, 6, 0, -1, 0},
                 {101, 20, 0, 0, 99.9},
                 {101, 20, 1, 3, -10.7},
                 {101, 21, 1, 1, 5},
                 {103, 20, 1, -1, -25},
                 {103, 21, 0, -1, 7},
                 {102, -1, -1, -1, 77.9},
                 {102, -1, -1, -1, 1e300},
                 {250, 1, 2, 3, 4}});
    TechState s = load(r.doc);
    // Value 78 is set to 30, raised by 0.5 and doubled, giving 61. Doubling 44, which was never
    // set, leaves it at 0.
    EXPECT_DOUBLE_EQ(s.res(78), 61);
    EXPECT_EQ(s.res(44), 0);
    EXPECT_TRUE(s.enabled(5));
    EXPECT_FALSE(s.enabled(6));
    // Amounts lose their fraction toward zero, 99.9 to 99 and -10.7 to -10, and a cost may go
    // below zero.
    EXPECT_EQ(s.cost_of(20), (TechState::Cost{{0, 99}, {1, 50}, {3, -10}}));
    EXPECT_EQ(s.cost_of(21), (TechState::Cost{{1, 5}}));
    EXPECT_EQ(s.time_of(20), 50);
    EXPECT_EQ(s.time_of(21), 7);
    // The technology to disable is in the last number, cut from 77.9 to 77; 1e300 names none and
    // is ignored.
    EXPECT_EQ(s.disabled_techs(), (std::set<int>{77}));
    EXPECT_EQ(s.cost_of(999), TechState::Cost{});
    EXPECT_EQ(s.time_of(999), 0);
}

TEST_F(TechStateTest, ResearchListsAndTrainingLists) {
    test::RulesDoc r = test::town();
    r.tech(23, "Town Watch", {{"loc", 109}, {"cost", {{0, 75}}}, {"button", 5}});
    r.tech(21, "Wheelbarrow", {{"loc", 109}, {"cost", {{0, 175}}}, {"button", 2}, {"req", {101}}, {"req_count", 1}});
    r.tech(25, "", {{"loc", 109}, {"cost", {{0, 1}}}});  // no name: never offered
    r.tech(26, "Chivalry", {{"loc", 109}, {"cost", {{0, 1}}}, {"civ", 2}});
    // Listed before a lower id; and a second row named like the upgrade of 74.
    r.unit(93, "Spearman", {{"loc", 12}});
    r.unit(76, "Man-at-Arms", {{"loc", 12}});
    TechState s = load(r.doc);
    // The full list also shows what cannot be researched yet, such as 21, which needs 101.
    // Technology 26 is absent because it belongs to another civilization.
    EXPECT_EQ(s.techs_at(109), (std::vector<int>{101, 21, 102, 22, 23}));  // button, then id
    // With true only those open right now remain: 101 still lacks its buildings, so it drops out
    // together with 21 and 102.
    EXPECT_EQ(s.techs_at(109, true), (std::vector<int>{22, 23}));
    EXPECT_EQ(s.train_list(12), (std::vector<int>{74, 76, 93}));
    EXPECT_EQ(s.train_list(109), (std::vector<int>{83}));
    EXPECT_TRUE(s.train_list(999).empty());
    s.building_done(68);
    s.building_done(12);
    s.research(101);  // 74 now shows as 75, and 76 shares its name
    // The list holds each name once. The upgraded line of 74 takes precedence, so the separate row
    // 76 disappears.
    EXPECT_EQ(s.train_list(12), (std::vector<int>{75, 93}));
    EXPECT_EQ(s.techs_at(109), (std::vector<int>{21, 102, 22, 23}));
}

TEST_F(TechStateTest, RestoreReplaysASavedList) {
    TechState s = load(test::town().doc);
    const int64_t gen = s.generation();
    // Restoring does not ask for prerequisites: 101 is taken although no building was finished.
    // The string, the number too large for an id, the unknown 5555 and the second 22 are skipped.
    s.restore(JsonValue::parse(R"([101, "x", 1e300, 5555, 22, 22, 1068])"));
    EXPECT_TRUE(s.is_researched(101));
    EXPECT_TRUE(s.is_researched(22));
    EXPECT_TRUE(s.is_researched(1068));  // a marker, whether its building still stands or not
    EXPECT_FALSE(s.is_researched(5555));
    EXPECT_EQ(s.age(), 1);
    EXPECT_EQ(s.generation(), gen + 2);  // the list, then the Farm its Mill frees
}

// A saved list comes back in its own order, markers in their places, so a
// second save writes the same list and a lost building's marker still counts.
TEST_F(TechStateTest, RestoreKeepsTheSavedOrder) {
    TechState played = load(test::town().doc);
    played.building_done(68);
    played.building_done(12);
    played.research(22);
    played.research(101);
    // The free 1050 stands directly behind 1068, the marker that released it, and not at the end.
    // Restoring has to reproduce such places.
    ASSERT_EQ(played.researched(), (std::vector<int>{104, 94, 300, 1068, 1050, 1012, 22, 101}));
    struct Case {
        const char* what;
        std::vector<int> saved;
        std::vector<int> restored;
        bool feudal_open;  // two of its buildings' markers
    };
    // In the first case 101 is closed because it is already researched; in the third and fifth
    // only one of the two markers is present. The last case shows that a free technology missing
    // from the list is still granted, but after the saved ids.
    const Case cases[] = {
        {"a played list", played.researched(), played.researched(), false},
        {"markers of lost buildings", {104, 94, 300, 1068, 1050, 1012}, {104, 94, 300, 1068, 1050, 1012}, true},
        {"a marker before a research", {104, 94, 300, 1012, 22}, {104, 94, 300, 1012, 22}, false},
        {"unknown and repeated ids", {104, 94, 300, 9999, 1012, 22, 1012, -1}, {104, 94, 300, 1012, 22}, false},
        {"a freed technology left out", {104, 94, 300, 1068, 22}, {104, 94, 300, 1068, 22, 1050}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TechState s(rules, 1);
        s.restore(c.saved);
        EXPECT_EQ(s.researched(), c.restored);
        EXPECT_EQ(s.can_research(101), c.feudal_open);
        // What a second load sees is what the first one did.
        TechState again(rules, 1);
        // Restoring a restored list must give the same list, or repeated saving and loading would
        // slowly reorder it.
        again.restore(s.researched());
        EXPECT_EQ(again.researched(), c.restored);
    }
}

TEST_F(TechStateTest, CivilizationIsClampedIntoTheList) {
    const JsonValue doc = test::town().doc;
    // Index 0 is Gaia, which is not playable here, so 0 and negative values become 1, and 99
    // becomes the last civilization, 18.
    for (const auto& [given, want] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {2, 2}, {18, 18}, {99, 18}}) {
        EXPECT_EQ(load(doc, given).civ(), want) << given;
    }
    rules.clear();
    // With no rules at all a state can still be built and asked: it reports civilization 1, age 0,
    // empty lists and a unit record with id -1.
    TechState empty(rules, 40);
    EXPECT_EQ(empty.civ(), 1);
    EXPECT_EQ(empty.age(), 0);
    EXPECT_FALSE(empty.is_researched(104));
    EXPECT_EQ(empty.stats(83).id, -1);
    EXPECT_TRUE(empty.train_list(109).empty());
}

TEST_F(TechStateTest, StateOutlivesAReloadOfTheRules) {
    TechState s = load(test::town().doc);
    // An empty object replaces the tables in rules, but the state holds on to those it was built
    // from. Its stats, its rows and the JSON behind them must stay readable.
    rules.load_from(JsonValue::object());
    EXPECT_DOUBLE_EQ(s.stats(74).hp, 60);
    EXPECT_EQ(s.rules().unit(74)->json->at("name"), "Militia");
    EXPECT_EQ(s.train_list(12), (std::vector<int>{74}));
}

TEST_F(TechStateTest, AgeIsBoundedWhateverTheRulesSetIt) {
    test::RulesDoc r;
    r.tech(104, "Dark Age", {{"effect", 7}});
    for (const double v : {9.0, -3.0, 2.7, 1e300}) {
        // Player value 6 carries the age. It is set and then multiplied by ten, so 9 becomes 90
        // and -3 becomes -30, and age() must still answer within 0 to 3.
        r.effect(7, {{1, 6, 0, -1, v}, {6, 6, -1, -1, 10}});
        EXPECT_GE(load(r.doc).age(), 0);
        EXPECT_LE(load(r.doc).age(), 3);
    }
}

}  // namespace
}  // namespace quill
