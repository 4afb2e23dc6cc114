/*
 * Checks the rules that the generated game content turns into, without writing a file. The fixture
 * makes the small content once, turns it into a record with SampleRecord, and has RulesBuilder
 * build the rules from that record and the merged string tables. The tests look from two sides: at
 * the raw content for unique numbers and references that resolve, and at the built rules for
 * names, counts and behaviour. Both objects are shared by the fixture's tests, which must leave
 * them unchanged.
 */
#include "sample_art/sample_content.h"

#include <gtest/gtest.h>

#include <set>

#include "importer/rules_builder.h"
#include "sample_art/sample_ids.h"
#include "sample_art/sample_record.h"

namespace quill {
namespace {

// Later libraries win: x1 overwrites base, and p1 overwrites both, so the order of the list
// matters. An id found in just one library is kept.
std::map<int, std::string> merged(const SampleContent& c) {
    std::map<int, std::string> out = c.strings_base;
    for (const auto* lib : {&c.strings_x1, &c.strings_p1})
        for (const auto& [id, text] : *lib) out[id] = text;
    return out;
}

class SampleContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content = new SampleContent(SampleContent::make(SampleContent::Scale::Small));
        rules = new JsonValue(RulesBuilder::build(SampleRecord::make(*content), merged(*content))["rules"]);
    }
    static void TearDownTestSuite() {
        delete content;
        delete rules;
    }
    static const JsonValue& unit(int id) { return (*rules)["units"][std::to_string(id)]; }
    static const JsonValue& tech(int id) { return (*rules)["techs"][std::to_string(id)]; }
    static const JsonValue& bundle(int id) { return (*rules)["effects"][std::to_string(id)]; }

    static SampleContent* content;
    static JsonValue* rules;
};

SampleContent* SampleContentTest::content = nullptr;
JsonValue* SampleContentTest::rules = nullptr;

TEST_F(SampleContentTest, IdentifiersAreUniqueAndReferencesResolve) {
    std::set<int> units, techs, graphics;
    for (const auto& u : content->units) EXPECT_TRUE(units.insert(u.id).second) << "unit " << u.id;
    for (const auto& t : content->techs) EXPECT_TRUE(techs.insert(t.id).second) << "tech " << t.id;
    for (const auto& g : content->graphics) EXPECT_TRUE(graphics.insert(g.id).second) << "graphic " << g.id;
    for (const auto& u : content->units) {
        // A negative number means no graphic and is skipped; the same goes for the unit references
        // below.
        for (int g : {u.idle[0], u.idle[4], u.move, u.attack, u.die, u.construction})
            if (g >= 0) {
                EXPECT_TRUE(graphics.count(g)) << "unit " << u.id << " graphic " << g;
            }
        for (int ref : {u.dead, u.projectile, u.loc})
            if (ref >= 0) {
                EXPECT_TRUE(units.count(ref)) << "unit " << u.id << " names " << ref;
            }
    }
    for (const auto& b : content->bundles)
        for (const auto& e : b.effects) {
            // What a, b and d hold depends on the effect's type: 2 names a unit in a, 3 names one
            // unit in a and another in b, and 102 names a technology in d, which is cast to int
            // for the lookup.
            if (e.type == 2 || e.type == 3) {
                EXPECT_TRUE(units.count(e.a)) << b.name << " unit " << e.a;
            }
            if (e.type == 3) {
                EXPECT_TRUE(units.count(e.b)) << b.name << " unit " << e.b;
            }
            if (e.type == 102) {
                EXPECT_TRUE(techs.count(int(e.d))) << b.name << " tech " << e.d;
            }
        }
    for (const auto& t : content->techs)
        if (t.effect >= 0) {
            // effect is a position in bundles, so it must stay below their number; a negative one
            // means none.
            EXPECT_LT(t.effect, int(content->bundles.size())) << t.id;
        }
}

TEST_F(SampleContentTest, DefinesEveryNamedIdentifier) {
    for (int id : SampleIds::UNITS) EXPECT_FALSE(unit(id).value("name", "").empty()) << "unit " << id;
    for (int id : SampleIds::BUILDINGS) EXPECT_EQ(unit(id).value("type", 0), 80) << "building " << id;
    for (int id : SampleIds::MISSILES) EXPECT_TRUE(rules->at("units").contains(std::to_string(id))) << id;
    for (int id : SampleIds::TECHS) EXPECT_TRUE(rules->at("techs").contains(std::to_string(id))) << "tech " << id;
    std::set<std::string> unit_names, tech_names;
    for (auto& [k, row] : rules->at("units").items()) unit_names.insert(row["name"].get<std::string>());
    for (auto& [k, row] : rules->at("techs").items()) tech_names.insert(row["name"].get<std::string>());
    for (std::string_view n : SampleIds::UNIT_NAMES) EXPECT_TRUE(unit_names.count(std::string(n))) << n;
    for (std::string_view n : SampleIds::TECH_NAMES) EXPECT_TRUE(tech_names.count(std::string(n))) << n;
    ASSERT_EQ(rules->at("civs").size(), 19u);
    ASSERT_EQ(rules->at("civ_info").size(), 18u);
    std::set<int> styles;
    for (const JsonValue& c : rules->at("civ_info")) styles.insert(c["style"].get<int>());
    // Set equality: the 18 civilisations must use all five styles between them and no sixth.
    EXPECT_EQ(styles, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rules->at("style_gfx").size(), 5u);
    for (int t : {0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 22, 23}) EXPECT_GE(rules->at("terrains")[t]["slp_id"], 15000);
}

TEST_F(SampleContentTest, VillagerAndAgesBehaveAsTheMatchExpects) {
    EXPECT_EQ(unit(83)["hp"], 25);
    EXPECT_EQ(unit(83)["cost"], JsonValue::parse("[[0,50]]"));
    EXPECT_EQ(unit(83)["loc"], 109);
    EXPECT_TRUE(unit(83).contains("cmds"));
    for (const JsonValue& c : unit(83)["cmds"]) EXPECT_FALSE(c["type"] == 7 && c["unit_id"] == -1);
    // Two negatives: unit 59 must have gaia set to true. For unit 83 the key must be absent, not
    // just false.
    EXPECT_FALSE(unit(59).value("gaia", false) == false);
    EXPECT_FALSE(unit(83).contains("gaia"));

    // Markers of finished buildings: a house does not count, a mill and barracks do.
    const JsonValue& feudal = tech(101);
    // Counts the listed requirements that are done and compares with req_count, so a technology
    // may need fewer than it lists. With {104, house} the count must fall short; with 104 and the
    // mill and barracks markers it is reached.
    auto researchable = [&](std::set<int> done) {
        int met = 0;
        for (const JsonValue& r : feudal["req"]) met += done.count(r.get<int>()) ? 1 : 0;
        return met >= feudal["req_count"].get<int>();
    };
    const int house = unit(70)["research_id"], mill = unit(68)["research_id"], barracks = unit(12)["research_id"];
    EXPECT_FALSE(researchable({104, house}));
    EXPECT_TRUE(researchable({104, mill, barracks}));
    EXPECT_EQ(feudal["cost"], JsonValue::parse("[[0,500]]"));
    std::map<int, int> upgrades;
    // Type 3 rows read as [3, from, to]. A missing upgrade reads as 0 from the map and fails
    // below.
    for (const JsonValue& e : bundle(feudal["effect"])) {
        if (e[0] == 3) upgrades[e[1].get<int>()] = e[2].get<int>();
    }
    EXPECT_EQ(upgrades[109], 71);
    EXPECT_EQ(upgrades[12], 498);

    // A finished mill's marker frees the technology that enables farms.
    bool farm_freed = false;
    for (auto& [k, t] : rules->at("techs").items()) {
        // Candidates have no research building, no cost and the mill's marker as their single
        // requirement; one of them must carry an effect that begins [2, 50, 1].
        if (t["loc"] != -1 || !t["cost"].empty() || t["req"] != JsonValue::array({mill})) continue;
        for (const JsonValue& e : bundle(t["effect"])) farm_freed |= e[0] == 2 && e[1] == 50 && e[2] == 1;
    }
    EXPECT_TRUE(farm_freed);
}

TEST_F(SampleContentTest, MadeTheSameTwice) {
    const SampleContent again = SampleContent::make(SampleContent::Scale::Small);
    EXPECT_EQ(SampleRecord::make(again).dump(), SampleRecord::make(*content).dump());
    EXPECT_EQ(merged(again), merged(*content));
}

}  // namespace
}  // namespace quill
