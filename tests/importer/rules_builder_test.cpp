/*
 * Feeds small hand-made data records to the rules builder and compares the tables it returns. The
 * helpers unit, style_units and civ assemble a record with only the fields a test cares about, so
 * fields left out show the builder's defaults. The fixture holds the string table that supplies
 * names and descriptions, and its rules method returns the rules part of the result; the graphics
 * part is read from a direct build call. Civilization 0 stands for Gaia throughout, which is why
 * most records begin with an empty one.
 */
#include "importer/rules_builder.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Type 80 marks a building here and gets clearance sizes. The extra fields are applied last, so
// they replace defaults: a clearance_size_x of 2.125 wins over 1.0.
JsonValue unit(int id, int type, JsonValue extra = JsonValue::object()) {
    JsonValue u = {{"id0", id}, {"unit_type", type}, {"radius_x", 0.5}, {"radius_y", 0.5}};
    if (type == 80) {
        u["clearance_size_x"] = 1.0;
        u["clearance_size_y"] = 1.0;
    }
    for (auto& [k, v] : extra.items()) u[k] = v;
    return u;
}

// Signature buildings of one style: every idle graphic offset by `base`.
JsonValue style_units(int base) {
    // Each graphic is the base plus the unit id, so it can be told from the result which
    // civilization it came from: base 5000 and unit 82 give 5082.
    JsonValue list = JsonValue::array();
    for (int uid : RulesBuilder::STYLE_UNITS)
        list.push_back(unit(uid, 80, {{"idle_graphic0", base + uid}, {"construction_graphic_id", 7}}));
    return list;
}

JsonValue civ(JsonValue units, int tech_tree = -1) {
    // Eight resource amounts, two more than a civilization's start row keeps.
    return {{"units", std::move(units)},
            {"tech_tree_id", tech_tree},
            {"team_bonus_id", -1},
            {"resources", {200, 200, 100, 100, 0, 5, 7, 9}}};
}

class RulesBuilderTest : public ::testing::Test {
protected:
    // Reads strings at the time of the call, so a test has to fill the table first.
    JsonValue rules(const JsonValue& record) { return RulesBuilder::build(record, strings)["rules"]; }
    std::map<int, std::string> strings;
};

TEST_F(RulesBuilderTest, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int places;
        double want;
    };
    // The values 0.5, 2.5, 0.125 and 0.375 are exact in binary, so they are true ties: 0.125 at
    // two places is 12.5 hundredths and becomes 0.13, where rounding to even would give 0.12. The
    // float 2.675f is slightly below 2.675 once widened, so it is no tie and goes down to 2.67.
    const Case cases[] = {{0.5, 0, 1.0},
                          {-0.5, 0, -1.0},
                          {2.5, 0, 3.0},
                          {0.125, 2, 0.13},
                          {-0.125, 2, -0.13},
                          {0.375, 2, 0.38},
                          {1.23456, 4, 1.2346},
                          {0.1f, 3, 0.1},
                          {1.0049, 2, 1.0},
                          {0.0715, 3, 0.072},
                          {double(2.675f), 2, 2.67},
                          {0.0, 3, 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RulesBuilder::_r(c.value, c.places), c.want) << c.value;
}

TEST_F(RulesBuilderTest, UnitRowTakesDefaultsAndFiltersCosts) {
    // Of the three costs only the first may survive: the second is disabled and the third has
    // amount 0. The storage entry of type -1 and the drop site -1 are empty slots and must vanish
    // too.
    JsonValue soldier = unit(74, 70,
                             {{"language_dll_name", 5093},
                              {"speed", 0.123456},
                              {"attacks", {{{"type_id", 4}, {"amount", 4}}}},
                              {"resource_cost",
                               {{{"type_id", 0}, {"amount", 60}, {"enabled", 1}},
                                {{"type_id", 3}, {"amount", 20}, {"enabled", 0}},
                                {{"type_id", 1}, {"amount", 0}, {"enabled", 1}}}},
                              {"resource_storage", {{{"type", -1}, {"amount", 3.0}}, {{"type", 11}, {"amount", 1.0}}}},
                              {"drop_sites", {109, -1}}});
    strings[5093] = "Militia";
    JsonValue r = rules({{"civs", {civ({}), civ({soldier, unit(4, 70)})}}});
    const JsonValue& m = r["units"]["74"];
    EXPECT_EQ(m["name"], "Militia");
    // The record has no class and no hit points, so these are defaults: -1 for a missing
    // reference, 0 for a missing quantity.
    EXPECT_EQ(m["class"], -1);
    EXPECT_EQ(m["hp"], 0);
    // Speed keeps four places, so 0.123456 becomes 0.1235.
    EXPECT_DOUBLE_EQ(m["speed"].get<double>(), 0.1235);
    EXPECT_EQ(m["atk"], JsonValue::parse("[[4,4]]"));
    EXPECT_EQ(m["arm"], JsonValue::array());
    EXPECT_EQ(m["cost"], JsonValue::parse("[[0,60]]"));
    EXPECT_EQ(m["projectile"], -1);
    EXPECT_EQ(m["enabled"], false);
    EXPECT_EQ(m["gfx"], JsonValue::parse(R"({"idle":-1,"die":-1,"move":-1,"attack":-1,"garrison":-1})"));
    EXPECT_EQ(m["sound"]["select"], -1);
    EXPECT_EQ(m["resource_storage"], JsonValue::parse("[[11,1.0]]"));
    EXPECT_EQ(m["drop_sites"], JsonValue::parse("[109]"));
    EXPECT_EQ(m["projectiles"], JsonValue::parse("[0,0]"));
    EXPECT_EQ(m["terrain_restriction"], -1);
    // Without commands the key is left out altogether, while an empty armour list above stays as
    // an empty array.
    EXPECT_FALSE(m.contains("cmds"));
    EXPECT_FALSE(m.contains("gaia"));
    // These keys belong to building rows; unit 74 is of type 70.
    for (const char* k : {"pop", "size", "annex", "head", "research_id"}) EXPECT_FALSE(m.contains(k)) << k;
    // Unit 4 has no string id, so its name is empty and the row still exists.
    EXPECT_EQ(r["units"]["4"]["name"], "");

    // The order of the keys is part of the expected result, so the list is compared as a sequence;
    // a sorted object would fail here.
    std::vector<std::string> keys;
    for (auto& [k, v] : m.items()) keys.push_back(k);
    const std::vector<std::string> want = {"id",           "name",        "type",
                                           "class",        "hp",          "los",
                                           "speed",        "radius",      "atk",
                                           "arm",          "range",       "min_range",
                                           "reload",       "accuracy",    "projectile",
                                           "cost",         "time",        "loc",
                                           "creatable",    "enabled",     "work_rate",
                                           "capacity",     "gfx",         "dead",
                                           "garrison",     "sound",       "resource_storage",
                                           "drop_sites",   "projectiles", "blast",
                                           "blast_level",  "damage_gfx",  "terrain_restriction",
                                           "search_radius"};
    EXPECT_EQ(keys, want);
}

TEST_F(RulesBuilderTest, BuildingRowsCountHousingAndAnnexes) {
    JsonValue tc =
        unit(109, 80,
             {{"resource_storage",
               {{{"type", 4}, {"amount", 5.7}}, {{"type", 4}, {"amount", 2.2}}, {{"type", 11}, {"amount", 1}}}},
              {"clearance_size_x", 2.125},
              {"building_annex",
               {{{"unit_id", 0}, {"misplaced0", 1}, {"misplaced1", 1}},
                {{"unit_id", 110}, {"misplaced0", 1.0005}, {"misplaced1", -0.5}}}}});
    JsonValue r = rules({{"civs", {civ({}), civ({tc, unit(70, 80)})}}});
    const JsonValue& b = r["units"]["109"];
    // Only storage of type 4 counts. 5.7 and 2.2 give 7 because fractions are dropped, where
    // rounding would give 8; the entry of type 11 adds nothing.
    EXPECT_EQ(b["pop"], 7);
    // 2.125 is an exact tie at two places and goes up to 2.13.
    EXPECT_EQ(b["size"], JsonValue::parse("[2.13,1.0]"));
    // An annex with unit id 0 is an unused slot and is dropped even though it has offsets. Offsets
    // keep three places, so 1.0005 becomes 1.001.
    EXPECT_EQ(b["annex"], JsonValue::parse("[[110,1.001,-0.5]]"));
    EXPECT_EQ(b["head"], -1);
    EXPECT_EQ(b["research_id"], -1);
    // A building without storage still gets the key, with 0.
    EXPECT_EQ(r["units"]["70"]["pop"], 0);
}

TEST_F(RulesBuilderTest, CommandsDropOnlyAimlessGatherOrders) {
    // Both class and unit are -1 when uid is -1, which leaves the order without a target.
    auto cmd = [](int type, int uid) {
        return JsonValue{{"type", type},       {"class_id", -1},           {"unit_id", uid},
                         {"resource_in", 0},   {"resource_multiplier", 1}, {"resource_out", 0},
                         {"work_value1", 0.5}, {"work_value2", 0}};
    };
    // Headers are matched to units by position, so entry 1 belongs to unit 1 and the four entries
    // reach up to unit 3.
    JsonValue headers = JsonValue::array();
    for (int i = 0; i < 4; ++i) headers.push_back(JsonValue::object());
    headers[1]["unit_commands"] = {cmd(7, -1), cmd(7, 59), cmd(5, -1)};
    // The only order of unit 2 is dropped, so its row must have no cmds key rather than an empty
    // list.
    headers[2]["unit_commands"] = {cmd(7, -1)};
    JsonValue r = rules(
        {{"civs", {civ({}), civ({unit(1, 70), unit(2, 70), unit(3, 70), unit(9, 70)})}}, {"unit_headers", headers}});
    const JsonValue& cmds = r["units"]["1"]["cmds"];
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], cmd(7, 59));
    // The order of type 5 has no target either but stays, since the filter applies to type 7
    // alone.
    EXPECT_EQ(cmds[1]["type"], 5);
    EXPECT_FALSE(r["units"]["2"].contains("cmds"));
    EXPECT_FALSE(r["units"]["3"].contains("cmds"));
    EXPECT_FALSE(r["units"]["9"].contains("cmds"));  // beyond the header list
}

TEST_F(RulesBuilderTest, GaiaRowsOnlyForUnitsCivilizationOneLacks) {
    // Unit 83 exists in both civilizations with different hit points, so the value in the result
    // shows which one was used: 25 from civilization 1, not 99.
    JsonValue gaia = civ({unit(59, 70, {{"hit_points", 1}}), unit(83, 70, {{"hit_points", 99}})});
    JsonValue first = civ(JsonValue::array({unit(83, 70, {{"hit_points", 25}})}));
    JsonValue r = rules({{"civs", {gaia, first}}});
    EXPECT_EQ(r["units"]["83"]["hp"], 25);
    EXPECT_FALSE(r["units"]["83"].contains("gaia"));
    EXPECT_EQ(r["units"]["59"]["gaia"], true);
    // Neither the order of the civilizations nor that of the ids would put 83 before 59.
    EXPECT_EQ(r["units"].begin().key(), "83");  // civilization 1's rows come first
}

TEST_F(RulesBuilderTest, CivilizationsStylesAndDescriptions) {
    JsonValue civs = JsonValue::array({civ({})});
    for (int n = 1; n <= 20; ++n) {
        // Civilization 2 alone has other signature graphics, so exactly two styles are expected
        // among the twenty.
        JsonValue u = style_units(n == 2 ? 5000 : 1000);
        // Unit 70 looks different in every civilization but is not part of the signature, so it
        // must not create further styles.
        u.push_back(unit(70, 80, {{"idle_graphic0", 2000 + n}}));
        civs.push_back(civ(u, 300 + n));
    }
    // Only civilization 1 gets a name and a description here; the others show the fallbacks, a
    // built-in name such as Franks or, where there is none, the number as text.
    strings[10231] = "Ávila folk";
    strings[20150] = "<b>Britons</b><br>Archer civilization<br><i>Longbowman</i>";
    JsonValue r = rules({{"civs", civs}, {"versionstr", "VER 5.7"}});
    EXPECT_EQ(r["source"], "Stonecrown dat VER 5.7");
    EXPECT_EQ(r["age_techs"], JsonValue::parse(R"({"feudal":101,"castle":102,"imperial":103})"));
    ASSERT_EQ(r["civs"].size(), 21u);
    EXPECT_EQ(r["civs"][0]["name"], "Gaia");
    EXPECT_EQ(r["civs"][18]["name"], "Koreans");
    EXPECT_EQ(r["civs"][19]["name"], "19");
    // The first six of the eight resource amounts.
    EXPECT_EQ(r["civs"][3]["start"], JsonValue::parse("[200,200,100,100,0,5]"));
    // Gaia has no entry in this list, so index 0 is civilization 1 and index 19 is civilization
    // 20, with tech tree 300 + 20.
    ASSERT_EQ(r["civ_info"].size(), 20u);
    EXPECT_EQ(r["civ_info"][0]["name"], "Ávila folk");
    EXPECT_EQ(r["civ_info"][0]["text"], "Britons</b>\nArcher civilization\n<i>Longbowman</i>");
    EXPECT_EQ(r["civ_info"][1]["name"], "Franks");
    EXPECT_EQ(r["civ_info"][1]["text"], "");
    EXPECT_EQ(r["civ_info"][19]["name"], "20");
    EXPECT_EQ(r["civ_info"][19]["tech_tree"], 320);
    EXPECT_EQ(r["civ_info"][0]["style"], 0);
    EXPECT_EQ(r["civ_info"][1]["style"], 1);
    EXPECT_EQ(r["civ_info"][2]["style"], 0);  // the house differs, the signature does not
    const JsonValue& gfx = r["style_gfx"];
    ASSERT_EQ(gfx.size(), 2u);
    // Civilization 3 shares this style with graphic 2003, but the first civilization of a style
    // supplies the graphics.
    EXPECT_EQ(gfx["0"]["70"]["idle"], 2001);  // from civilization 1
    EXPECT_EQ(gfx["1"]["70"]["idle"], 2002);  // from civilization 2
    EXPECT_EQ(gfx["1"]["82"],
              JsonValue::parse(R"({"idle":5082,"die":-1,"move":-1,"attack":-1,"garrison":-1,"construction":7})"));
}

TEST_F(RulesBuilderTest, TechnologiesEffectsAndTables) {
    // The required list has gaps of -1 between its entries; the finished row closes them and keeps
    // the order, giving [104,12].
    auto tech = [](int loc, int effect, JsonValue costs) {
        return JsonValue{{"research_resource_costs", std::move(costs)},
                         {"research_location_id", loc},
                         {"tech_effect_id", effect},
                         {"required_techs", {104, -1, 12, -1}},
                         {"required_tech_count", 1},
                         {"language_dll_name", 20001},
                         {"research_time", 130},
                         {"civilization_id", -1},
                         {"button_id", 1},
                         {"tech_type", 0}};
    };
    auto cost = [](int type, int amount, int enabled) {
        return JsonValue{{"type_id", type}, {"amount", amount}, {"enabled", enabled}};
    };
    JsonValue zero = {cost(0, 0, 1), cost(1, 0, 0)};
    JsonValue researches = {tech(-1, -1, zero),                                 // 0: hidden, dropped
                            tech(109, -1, zero),                                // 1: a place is enough
                            tech(-1, 4, zero),                                  // 2: an effect is enough
                            tech(-1, -1, JsonValue::array({cost(0, 500, 0)})),  // 3: a disabled cost is enough
                            tech(109, 3, {cost(0, 500, 1), cost(3, 0, 1)})};
    // Effects of type 255 are left out. Bundle 0 holds nothing else and disappears, while bundle 1
    // keeps its number as the key.
    JsonValue bundles = {{{"effects", {{{"type_id", 255}}}}},
                         {{"effects",
                           {{{"type_id", 2}, {"attr_a", 50}, {"attr_b", 1}, {"attr_c", -1}, {"attr_d", 0.0}},
                            {{"type_id", 255}}}}}};
    JsonValue record = {{"civs", {civ({}), civ({})}},
                        {"researches", researches},
                        {"effect_bundles", bundles},
                        {"terrains", {{{"internal_name", "g"}, {"filename", "g1"}, {"slp_id", 15001}}}},
                        {"terrain_restrictions",
                         {JsonValue::object(), {{"passable_buildable_dmg_multiplier", {1.0, 0.125, 0.0}}}}},
                        {"age_connections", {{{"buildings", {109}}}}},
                        {"graphics",
                         {{{"graphic_id", 5}, {"slp_id", -1}, {"filename", ""}},
                          {{"graphic_id", 6}, {"slp_id", 12}, {"filename", ""}, {"frame_rate", 0.0715}},
                          {{"graphic_id", 8}, {"slp_id", -1}, {"filename", "x"}}}}};
    // The strings marked yes sit on the ends of the two kept ranges, 3000 to 9999 and 120000 to
    // 189999, and those marked no lie just outside. String 20001 is in neither range, yet it still
    // names the technology.
    strings = {{2999, "no"},   {3000, "yes"},   {20001, "Feudal Age"}, {9999, "yes"}, {10000, "no"},
               {119999, "no"}, {120000, "yes"}, {189999, "yes"},       {190000, "no"}};
    JsonValue out = RulesBuilder::build(record, strings);
    const JsonValue& r = out["rules"];
    std::vector<std::string> ids;
    for (auto& [k, v] : r["techs"].items()) ids.push_back(k);
    // Dropping entry 0 must not renumber the rest, because the keys are positions in the research
    // list that other records refer to.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The disabled cost was enough to keep this technology but does not appear in its row.
    EXPECT_EQ(r["techs"]["3"]["cost"], JsonValue::array());
    EXPECT_EQ(r["techs"]["4"], JsonValue::parse(R"({"id":4,"name":"Feudal Age","desc":"","cost":[[0,500]],
        "time":130,"loc":109,"effect":3,"req":[104,12],"req_count":1,"civ":-1,"button":1,"type":0})"));
    EXPECT_EQ(r["effects"], JsonValue::parse(R"({"1":[[2,50,1,-1,0.0]]})"));
    EXPECT_EQ(r["terrains"][0]["id"], 0);
    EXPECT_EQ(r["terrains"][0]["slp_id"], 15001);
    // A restriction without a table becomes an empty list, so the next one keeps index 1.
    EXPECT_EQ(r["terrain_restrictions"], JsonValue::parse("[[],[1.0,0.13,0.0]]"));
    EXPECT_EQ(r["tree"]["ages"][0]["buildings"], JsonValue::parse("[109]"));
    // The record has no unit connections, and the tree still offers an empty array.
    EXPECT_EQ(r["tree"]["units"], JsonValue::array());
    for (auto& [k, v] : r["names"].items()) EXPECT_EQ(v, "yes") << k;
    EXPECT_EQ(r["names"].size(), 4u);
    const JsonValue& g = out["graphics"];
    // Graphic 5 has neither a sprite id nor a file name. One of them is enough to stay: 6 has the
    // sprite id, 8 the name.
    EXPECT_FALSE(g.contains("5"));
    EXPECT_DOUBLE_EQ(g["6"]["speed"].get<double>(), 0.072);
    EXPECT_EQ(g["8"]["name"], "x");
}

TEST_F(RulesBuilderTest, EmptyOrMistypedRecordGivesEmptyTables) {
    // A null record, tables of the wrong type, and a unit whose fields have the wrong type: the
    // builder has to return empty tables for these rather than throw.
    for (const JsonValue& record : {JsonValue(), JsonValue::parse(R"({"civs":5,"researches":{"a":1}})"),
                                    JsonValue::parse(R"({"civs":[{"units":[{"id0":"x","unit_type":[80]}]}]})")}) {
        JsonValue out = RulesBuilder::build(record, strings);
        EXPECT_TRUE(out["rules"]["techs"].empty());
        EXPECT_TRUE(out["graphics"].empty());
    }
}

}  // namespace
}  // namespace quill
