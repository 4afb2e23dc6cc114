/*
 * Exercises Rules from three sides: how it turns a JSON document into typed rows, how its names
 * follow the current language, and how it finds rules.json in the data store. The first two sides
 * feed documents straight to load_from; the store tests write real files under a temporary root
 * and go through load_rules and reload. Lang, LogSink, Files and GameData hold state for the whole
 * process, so what a test changes there has to be put back before the next one runs.
 */
#include "core/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "core/defs.h"
#include "core/game_data.h"
#include "engine/files.h"
#include "engine/log_sink.h"
#include "lang/lang.h"
#include "rules_doc.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Log lines written while it lives.
class LogCapture {
public:
    // The listener holds a pointer to this object, so the destructor must take it out of the sink
    // before lines goes away.
    LogCapture() {
        _id = LogSink::instance().add_listener([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~LogCapture() { LogSink::instance().remove_listener(_id); }
    bool has(std::string_view text) const {
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

private:
    int _id;
};

TEST(Rules, ReadsTheFileKeepingItsOrderAndSkippingWhatIsNotARow) {
    const auto text = JsonValue::parse(R"({
        "units": {
            "74": {"name": "Militia", "hp": 40, "atk": [[4, 4], [3, "x"], [1e300, 2], [4]], "cost": [[0, 60], [3, 20]]},
            "4": {"name": "Archer", "class": 1e300, "loc": 87},
            "x7": {"name": "Bad key"},
            "-3": {"name": "Negative"},
            "12345678901": {"name": "Too long"},
            "": {"name": "Empty"},
            "9": "not a row",
            "83": {"name": "Villager", "enabled": true, "pop": 99999999999}
        },
        "techs": {"101": {"name": "Feudal Age", "req": [1, "2", -1, 3.0], "req_count": 2}, "y": {}},
        "effects": {"7": [[4, 1, -1, 0, 10], [4, 1, -1], "x", [1e300, 1, 1, 1, 1], [4, 1, -1, 0, 1]], "z": []},
        "civs": [{"name": "Gaia"}, {"name": "Britons", "tech_tree": 201}, 5],
        "civ_info": [{"name": "Britons"}],
        "tree": {"ages": [{"buildings": [109, 70]}, {"buildings": [87]}, {}, {"buildings": "x"}]}
    })");
    // Documents made in the process (not parsed from text) can hold what JSON text cannot.
    auto doc = text;
    // The infinite last value spoils the fifth entry of effect 7. The others fail for a short
    // list, a string and a type beyond integer range, which leaves one entry of five.
    doc["units"]["4"]["hp"] = std::numeric_limits<double>::infinity();
    doc["units"]["4"]["speed"] = std::nan("");
    doc["effects"]["7"][4][4] = -std::numeric_limits<double>::infinity();
    Rules rules(Lang::instance());
    ASSERT_TRUE(rules.load_from(doc));
    EXPECT_TRUE(rules.loaded());
    std::vector<int> ids;
    for (const UnitRow& u : rules.units()) ids.push_back(u.id);
    // Rows come out in the document's order, 74 before 4, and not sorted by id.
    EXPECT_EQ(ids, (std::vector<int>{74, 4, 83}));
    const UnitRow& militia = *rules.unit(74);
    // One pair of four survives: [3, "x"] has no number, 1e300 fits no integer and [4] lacks its
    // second half.
    EXPECT_EQ(militia.atk, (UnitRow::Pairs{{4, 4}}));
    EXPECT_EQ(militia.cost, (UnitRow::Pairs{{0, 60}, {3, 20}}));
    EXPECT_EQ(militia.json->at("hp"), 40);
    const UnitRow& archer = *rules.unit(4);
    EXPECT_EQ(archer.hp, 0);
    EXPECT_EQ(archer.speed, 0);
    EXPECT_EQ(archer.cls, -1);
    EXPECT_EQ(rules.unit(83)->pop, 0);
    // The string "2" is dropped, -1 stays and 3.0 is read as the integer 3.
    EXPECT_EQ(rules.tech(101)->req, (std::vector<int>{1, -1, 3}));
    ASSERT_NE(rules.effects(7), nullptr);
    EXPECT_EQ(rules.effects(7)->size(), 1u);
    // The bare 5 still takes a place in the list, since a civilization is known by its position.
    // That makes 2 the last valid index, to which clamp_civ brings 9 below.
    EXPECT_EQ(rules.civs().size(), 3u);
    EXPECT_EQ(rules.civs()[1].tech_tree, 201);
    EXPECT_EQ(rules.age_buildings(), (std::vector<std::vector<int>>{{109, 70}, {87}, {}, {}}));
    EXPECT_EQ(rules.name_of(74), "Militia");
    EXPECT_EQ(rules.name_of(9), "?");
    EXPECT_EQ(rules.name_of(-1), "?");
    EXPECT_EQ(rules.clamp_civ(9), 2);

    // A later pair for the same resource replaces the earlier one, so resource 0 ends at 60 and
    // not at 110. The amount 1e300 fits no integer and is left out.
    EXPECT_EQ(Rules::cost_dict({{0, 50.9}, {3, 20}, {0, 60}, {1, 1e300}}), (std::map<int, int>{{0, 60}, {3, 20}}));

    // A document that is not an object also clears what was loaded before, and clamp_civ then
    // answers 1 although the list is empty.
    for (const char* bad : {"[]", "3", "null", "\"rules\""}) {
        EXPECT_FALSE(rules.load_from(JsonValue::parse(bad))) << bad;
        EXPECT_FALSE(rules.loaded());
        EXPECT_TRUE(rules.units().empty());
        EXPECT_EQ(rules.clamp_civ(9), 1);
    }
}

TEST(Rules, SwitchingLanguageAwayAndBackRestoresTheEnglishNames) {
    Lang& lang = Lang::instance();
    lang.register_table({"es",
                         {{"Villager", "Aldeano"},
                          {"Feudal Age", "Edad Feudal"},
                          {"Britons", "Britanos"},
                          {"House", "Casa"},
                          {"Feudal Town Center", "Centro urbano feudal"},
                          {"Wolf", "Lobo"}},
                         {},
                         {}});
    test::RulesDoc r;
    r.unit(83, "Villager");
    r.unit(5, "Scout");
    r.unit(6, "");
    r.tech(101, "Feudal Age");
    r.civ(1, "Britons", -1);
    Rules rules(lang);
    ASSERT_TRUE(rules.load_from(r.doc));

    // The rules are already loaded here, so the switch itself has to rename the rows, the raw
    // document and the Defs tables. Scout has no entry in the table and keeps its English name.
    lang.set_language("es", false);
    EXPECT_EQ(rules.name_of(83), "Aldeano");
    EXPECT_EQ(rules.name_of(5), "Scout");
    EXPECT_EQ(rules.tech(101)->name, "Edad Feudal");
    EXPECT_EQ(rules.civ_info()[0].name, "Britanos");
    EXPECT_EQ(rules.raw()["civ_info"][0]["name"], "Britanos");
    EXPECT_EQ(Defs::building("house")->name, "Casa");
    EXPECT_EQ(Defs::building("tc")->levels[1].name, "Centro urbano feudal");
    EXPECT_EQ(Defs::animal("wolf")->name, "Lobo");
    lang.set_language("pt", false);  // the Portuguese table lacks it: English
    EXPECT_EQ(rules.name_of(83), "Villager");
    lang.set_language("es", false);
    // Going back to English works because each row keeps its first name in name_en; the translated
    // name could not be looked up in reverse.
    lang.set_language("en", false);
    EXPECT_EQ(rules.name_of(83), "Villager");
    EXPECT_EQ(rules.unit(83)->name_en, "Villager");
    EXPECT_EQ(rules.name_of(6), "");
    EXPECT_EQ(rules.tech(101)->name, "Feudal Age");
    EXPECT_EQ(rules.civ_info()[0].name, "Britons");
    EXPECT_EQ(rules.raw()["civ_info"][0]["name_en"], "Britons");
    EXPECT_EQ(Defs::building("house")->name, "House");
    EXPECT_EQ(Defs::building("tc")->levels[1].name, "Feudal Town Center");
    // Lang outlives this test, so the words registered above give way to an empty table.
    lang.register_table({"es", {}, {}, {}});
}

class RulesStoreTest : public ::testing::Test {
protected:
    // The packed directory points at a path that does not exist, so the store found is the one
    // write_store makes. The rescan comes last because it has to see both new paths.
    void SetUp() override {
        Files::set_private_root(_home.path());
        GameData::set_packed_dir_for_test(_home / "no-packed-store");
        GameData::rescan();
    }
    void TearDown() override {
        GameData::set_packed_dir_for_test({});
        Files::set_private_root({});
        GameData::rescan();
    }
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the rescan looks at them.
    void write_store(const std::string& rules) {
        const fs::path store = _home / "gamedata";
        fs::create_directories(store / "data");
        std::ofstream(store / "manifest.json") << "{}";
        std::ofstream(store / ".complete") << "1";
        std::ofstream(store / "data/rules.json") << rules;
        GameData::rescan();
    }
    test::TempDir _home;
};

TEST_F(RulesStoreTest, LoadsFromTheDataStoreOnce) {
    Rules rules(Lang::instance());
    {
        LogCapture log;
        // A failed load does not count as the one load: the same call succeeds below once the
        // store exists.
        rules.load_rules();
        EXPECT_FALSE(rules.loaded());
        EXPECT_TRUE(log.has("rules.json missing: run tools/import_dat (or the import wizard)"));
    }
    write_store(R"({"units": {"83": {"name": "Villager"}}})");
    rules.load_rules();
    ASSERT_TRUE(rules.loaded());
    write_store(R"({"units": {"83": {"name": "Changed"}}})");
    rules.load_rules();  // already loaded: nothing changes
    EXPECT_EQ(rules.name_of(83), "Villager");
    rules.reload();
    EXPECT_EQ(rules.name_of(83), "Changed");

    // These are valid JSON of the wrong kind, a document cut short and an empty file. The names of
    // the previous load must go in each case, so 83 reads as "?".
    for (const char* bad : {"[1, 2]", "{\"units\": ", ""}) {
        write_store(bad);
        LogCapture log;
        rules.reload();
        EXPECT_FALSE(rules.loaded()) << bad;
        EXPECT_EQ(rules.name_of(83), "?");
        EXPECT_TRUE(log.has("rules.json unreadable")) << bad;
    }
}

}  // namespace
}  // namespace quill
