// The app's computer player on rule scripts, seen through the saved documents
// of the real binary: probe scripts of our own in a copy of the packed store,
// and the sample copy's own scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "quillmarsh_run.h"
#include "support/rival_doc.h"
#include "support/sample_copy.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::RivalDoc;

class RivalScriptsRun : public test::QuillmarshRun {
protected:
    // A match with room for the debug pages.
    static constexpr const char* MATCH = "--scene main --seed 5 --fixed-dt 0.1 --size 1280x720 ";

    void SetUp() override { settings("map_size=\"tiny\"\nai_count=1\nrival_scripts=true\n"); }

    // The packed store as the player's own import, with the probe for its
    // entry script, padded past the loader's floor of 100 rules by rules
    // that never fire. The store is only read, so its files are hard links
    // where the file system allows; the scripts' folder is a copy of its own.
    void probe_store(const std::string& probe) {
        const test::SampleCopy& sample = test::SampleCopy::shared();
        ASSERT_TRUE(sample.ok()) << sample.error();
        const fs::path store = dir / "home" / "gamedata";
        std::error_code ec;
        fs::copy(sample.store(), store, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) {
            fs::remove_all(store);
            fs::copy(sample.store(), store, fs::copy_options::recursive);
        }
        fs::remove_all(store / "ai");
        fs::copy(sample.store() / "ai", store / "ai", fs::copy_options::recursive);
        std::string text = probe;
        for (int k = 0; k < 100; ++k) text += "\r\n(defrule (false) => (do-nothing))";
        std::ofstream(store / "ai" / "x1_60026.txt", std::ios::binary | std::ios::trunc) << text;
        fs::remove(store / ".complete");
        std::ofstream(store / ".complete") << "";
        env = "STC_DATA=imported ";
    }
    std::optional<JsonValue> doc(const std::string& name) { return Json::read_file(dir / name); }
    std::string at(const std::string& name) { return (dir / name).string(); }
    // Finished buildings of seat 1 added to a saved document, each on the
    // nearest square round its base clear of resources and buildings, with a
    // cell to spare all round.
    static void add_buildings(JsonValue& d, std::initializer_list<std::pair<const char*, int>> kinds) {
        const int side = int(Json::get_int(d, "size", 0));
        std::vector<bool> taken(size_t(side * side), false);
        const auto mark = [&](int x, int y, int n) {
            for (int j = y; j < y + n; ++j)
                for (int i = x; i < x + n; ++i)
                    if (i >= 0 && j >= 0 && i < side && j < side) taken[size_t(j * side + i)] = true;
        };
        for (const JsonValue& r : d["res"]) mark(int(Json::as_int(r[2], 0)), int(Json::as_int(r[3], 0)), 1);
        for (const char* list : {"buildings", "foes"}) {
            for (const JsonValue& b : d[list]) {
                const RivalDoc::Cell o = RivalDoc::cell(Json::get(b, "o"));
                mark(o.x, o.y, 4);
            }
        }
        const auto clear = [&](int x, int y, int n) {
            for (int j = y - 1; j <= y + n; ++j)
                for (int i = x - 1; i <= x + n; ++i)
                    if (i < 1 || j < 1 || i >= side - 1 || j >= side - 1 || taken[size_t(j * side + i)]) return false;
            return true;
        };
        const RivalDoc::Cell base = RivalDoc::base(d["rivals"][0]);
        for (const auto& [kind, n] : kinds) {
            bool placed = false;
            for (int reach = 5; reach < 20 && !placed; ++reach) {
                for (int dy = -reach; dy <= reach && !placed; ++dy) {
                    for (int dx = -reach; dx <= reach && !placed; ++dx) {
                        if (std::max(std::abs(dx), std::abs(dy)) != reach || !clear(base.x + dx, base.y + dy, n))
                            continue;
                        JsonValue row = JsonValue::object();
                        row["k"] = kind;
                        row["o"] = JsonValue::array({base.x + dx, base.y + dy});
                        row["done"] = true;
                        row["hp"] = 1.0e5;  // the load takes it down to the kind's own
                        row["ow"] = 1;
                        d["foes"].push_back(std::move(row));
                        mark(base.x + dx, base.y + dy, n);
                        placed = true;
                    }
                }
            }
        }
    }
    static int unfinished(const JsonValue& d, const char* kind) {
        int n = 0;
        for (const JsonValue& row : d["foes"])
            n += Json::get_int(row, "ow", 0) == 1 && Json::get_string(row, "k", "") == kind &&
                 !Json::get_bool(row, "done", true);
        return n;
    }
    // The document with each rival's technologies sorted: a load lists the
    // ones its civilization starts with first.
    static JsonValue in_tech_order(JsonValue d) {
        for (JsonValue& r : d["rivals"]) {
            std::vector<int64_t> ids;
            for (const JsonValue& t : r["techs"]) ids.push_back(Json::as_int(t, -1));
            std::sort(ids.begin(), ids.end());
            r["techs"] = JsonValue::array();
            for (int64_t id : ids) r["techs"].push_back(id);
        }
        return d;
    }
    static bool has_tech(const JsonValue& rival, int tech) {
        const JsonValue* techs = Json::get_array(rival, "techs");
        return techs && std::any_of(techs->begin(), techs->end(), [&](const JsonValue& t) { return t == tech; });
    }
};

// Each probe rule asks the rival for one thing; what it got shows in the
// saved game and on its books page. Rules: 0 a goal once, 1 and 2 a timer
// of 15 script seconds (10 game seconds), 3 a villager every pass, 4 a
// house every pass, 5 grants, 6 a word no host serves, 7 one sale at the
// market, 8 the Feudal Age.
TEST_F(RivalScriptsRun, ProbeRulesAreServedByTheRivalsOwnRequestsAndShowInItsSavedGame) {
    probe_store(R"((defrule (true) => (set-goal 1 5) (disable-self))
(defrule (true) => (enable-timer 7 15) (disable-self))
(defrule (timer-triggered 7) => (set-goal 2 1) (disable-timer 7))
(defrule (true) => (train villager))
(defrule (true) => (build house))
(defrule (true) => (cc-add-resource gold 100) (cc-add-resource food 1000) (disable-self))
(defrule (true) => (frobnicate-the-enemy))
(defrule (can-sell-commodity wood) => (sell-commodity wood) (disable-self))
(defrule (true) => (research feudal-age)))");
    ASSERT_EQ(run(MATCH + script("wait 0.5\nsnapshot " + at("start.json") + "\n")), 0) << err();
    std::optional<JsonValue> start = doc("start.json");
    ASSERT_TRUE(start && RivalDoc(*start).rivals().size() == 1u);
    ASSERT_EQ(Json::get_int((*start)["rivals"][0]["ai"], "rules", 0), 109) << "not the probe's store";
    // Room for the villagers, the Dark Age's buildings the advance asks for,
    // and a market.
    add_buildings(*start, {{"house", 2}, {"house", 2}, {"house", 2}, {"mill", 2}, {"barracks", 3}, {"market", 4}});
    std::ofstream(dir / "start.json") << start->dump();

    const std::string page = "press Debug\nexpect Raid now\npress Rivals' economy\nwait 0.6\ndump " + at("page.json") +
                             "\npress Back\nexpect Raid now\nwait 0.2\npress Close\nwait 0.3\n";
    ASSERT_EQ(run(MATCH + script("load " + at("start.json") + "\nsnapshot " + at("loaded.json") +
                                 "\nwait 3\nsnapshot " + at("early.json") + "\n" + page)),
              0)
        << err();
    // The rest of the advance goes on from that save, on a screen too small
    // to draw much.
    ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.1 --size 160x120 --log " +
                  script("load " + at("early.json") + "\nwait 95\nsnapshot " + at("late.json") + "\n")),
              0)
        << err();
    auto loaded = doc("loaded.json"), early = doc("early.json"), late = doc("late.json");
    ASSERT_TRUE(loaded && early && late);
    const RivalDoc before(*loaded), then(*early);
    for (const char* kind : {"house", "mill", "barracks", "market"})
        ASSERT_FALSE(before.buildings(1, kind).empty()) << kind << " not placed";
    JsonValue e = (*early)["rivals"][0];
    JsonValue& ai = e["ai"];
    EXPECT_EQ(ai["goals"]["1"], 5);
    for (int rule : {0, 1, 5, 7}) {
        const JsonValue& off = ai["off"];
        EXPECT_NE(std::find(off.begin(), off.end(), JsonValue(rule)), off.end()) << rule << " " << off.dump();
    }
    EXPECT_TRUE(ai["timers"].contains("7"));
    EXPECT_FALSE(ai["goals"].contains("2"));
    // A villager at the first pass and none in the next 9 s; one house site
    // while it stands.
    EXPECT_EQ(then.units(1, "villager"), before.units(1, "villager") + 1);
    EXPECT_GT(then.buildings(1, "house").size(), before.buildings(1, "house").size());
    EXPECT_LE(unfinished(*early, "house"), 1);
    // The grants and the sale stand in its books, which still balance.
    EXPECT_EQ(e["books"]["granted"]["gold"], 100);
    EXPECT_EQ(e["books"]["granted"]["food"], 1000);
    EXPECT_EQ(e["books"]["bartered"]["wood"], -100);
    EXPECT_GT(Json::get_int(e["books"]["bartered"], "gold", 0), 0);
    EXPECT_EQ(RivalDoc::unexplained(e), 0);
    EXPECT_GE(Json::get_double(e, "researching", -1.0), 0.0);

    // The books page: granted, so not fair, but off by nothing; and what the
    // scripts asked for and did not get.
    const auto shown = doc("page.json");
    ASSERT_TRUE(shown);
    std::string texts;
    for (const JsonValue& c : *Json::get_array(*shown, "controls")) texts += Json::get_string(c, "text", "") + "\n";
    EXPECT_NE(texts.find(" - CHECK: off by 0\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Not served: action:frobnicate-the-enemy x"), std::string::npos) << texts;

    // Later: the timer fired once, the advance is done, and still one site at most.
    JsonValue l = (*late)["rivals"][0];
    EXPECT_EQ(l["ai"]["goals"]["2"], 1);
    EXPECT_FALSE(l["ai"]["timers"].contains("7"));
    EXPECT_EQ(l["age"], 1);
    EXPECT_TRUE(has_tech(l, 101));
    EXPECT_NE((out() + err()).find("The rival has reached the Feudal Age."), std::string::npos);
    EXPECT_LE(unfinished(*late, "house"), 1);
    EXPECT_EQ(RivalDoc::unexplained(l), 0);
}

// The sample copy's own scripts play a minute; the same seed twice saves the
// same computer player, scripts' record and all, and a save loads back to
// the same document.
TEST_F(RivalScriptsRun, TheSampleScriptsRepeatForTheSameSeedAndASaveLoadsBackToItself) {
    std::vector<JsonValue> firsts;
    for (int k = 0; k < 2; ++k) {
        const std::string a = at("a" + std::to_string(k) + ".json"), b = at("b" + std::to_string(k) + ".json");
        ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.1 --size 160x120 " +
                      script("wait 60\nsnapshot " + a + "\nload " + a + "\nsnapshot " + b + "\n")),
                  0)
            << err();
        const auto first = Json::read_file(a), second = Json::read_file(b);
        ASSERT_TRUE(first && second);
        ASSERT_EQ(RivalDoc(*first).rivals().size(), 1u);
        JsonValue ai = (*first)["rivals"][0]["ai"];
        EXPECT_GE(Json::get_int(ai, "rules", 0), 100);
        EXPECT_FALSE(ai["goals"].empty());
        EXPECT_FALSE(ai["off"].empty());
        EXPECT_EQ(in_tech_order(*first), in_tech_order(*second));
        firsts.push_back(*first);
    }
    EXPECT_EQ(firsts[0]["rivals"], firsts[1]["rivals"]);
    EXPECT_EQ(firsts[0], firsts[1]);
}

}  // namespace
}  // namespace quill
