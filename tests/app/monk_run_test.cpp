/*
 * Runs the game binary twice per test: the fixture's first run snapshots a fresh match, the test
 * edits that JSON and writes it out as a save, and a second run loads it, waits and snapshots
 * again. The checks then compare the two snapshots, so nothing is read from the running game
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

// Monks in a tiny match of the sample copy, loaded from a saved game that
// the test adds them to, then played in the real binary.
class MonkRun : public QuillmarshRun {
protected:
    // Runs before each test, so the start snapshot and the villager positions taken from it are
    // fresh for each.
    void SetUp() override {
        settings("map_size=\"tiny\"\n");
        start = play("");
        ASSERT_TRUE(start);
        for (const JsonValue& m : *Json::get_array(*start, "mobs")) {
            if (Json::get_string(m, "k", "") == "villager" && Json::get_int(m, "t", -1) == 0) {
                const JsonValue& p = m["p"];
                villagers.push_back({p[0].get<double>(), p[1].get<double>()});
            }
        }
        // The tests place units at villagers[0] and villagers[4], so fewer than five would index
        // past the end.
        ASSERT_GE(villagers.size(), 5u);
    }
    std::optional<JsonValue> play(const std::string& lines) {
        const fs::path snap = dir / "snap.json";
        // Both runs of a test write to this one path; removing the old file keeps the first
        // snapshot from being read as the second's result.
        fs::remove(snap);
        const int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                               script(lines + "snapshot " + snap.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        // EXPECT_EQ only records the failure, so the empty result is what lets a caller's
        // ASSERT_TRUE stop the test.
        if (status != 0) return std::nullopt;
        return Json::read_file(snap);
    }
    // The start with what the test adds, loaded and played for `seconds`.
    std::optional<JsonValue> play_with(JsonValue doc, double seconds) {
        const fs::path save = dir / "monks.json";
        // The temporary stream closes at the end of this statement, so the save is complete on
        // disk before the game loads it.
        std::ofstream(save) << doc.dump();
        return play("load " + save.string() + "\n" + Format::of("wait %.1f\n", seconds));
    }
    static JsonValue unit(const std::string& kind, int seat, std::pair<double, double> at, double hp) {
        JsonValue row = JsonValue::object();
        row["k"] = kind;
        row["t"] = seat;
        row["p"] = JsonValue::array({at.first, at.second});
        row["hp"] = hp;
        return row;
    }
    // Gives the seat of the first row of that kind, or -1 when there is none, so a unit missing
    // from the snapshot fails a check for seat 0.
    static int seat_of(const JsonValue& doc, const std::string& kind) {
        for (const JsonValue& m : *Json::get_array(doc, "mobs")) {
            if (Json::get_string(m, "k", "") == kind) return int(Json::get_int(m, "t", -1));
        }
        return -1;
    }

    std::optional<JsonValue> start;
    std::vector<std::pair<double, double>> villagers;
};

// An enemy soldier within the monk's reach is his by himself; with the
// attacks held it stands still while he chants.
TEST_F(MonkRun, AMonkConvertsAnEnemySoldierThatThenStandsOnTheSeatOfThePlayer) {
    JsonValue doc = *start;
    doc["attacks_paused"] = true;
    doc["mobs"].push_back(unit("125", 0, villagers[0], 30.0));
    doc["mobs"].push_back(unit("74", 1, villagers[4], 40.0));
    const std::optional<JsonValue> after = play_with(doc, 20.0);
    ASSERT_TRUE(after);
    EXPECT_EQ(seat_of(*after, "74"), 0);
    EXPECT_EQ(seat_of(*after, "125"), 0);
}

TEST_F(MonkRun, AMonasteryKeepingARelicPaysAboutFifteenGoldInTwentySeconds) {
    JsonValue doc = *start;
    doc["buildings"].push_back(
        Json::parse(R"({"k": "monastery", "o": [50, 54], "done": true, "hp": 2100.0, "rel": 1})").value());
    const int64_t gold = Json::get_int(doc["stock"], "gold", -1);
    const std::optional<JsonValue> after = play_with(doc, 20.0);
    ASSERT_TRUE(after);
    bool kept = false;
    for (const JsonValue& b : *Json::get_array(*after, "buildings"))
        kept = kept || (Json::get_string(b, "k", "") == "monastery" && Json::get_int(b, "rel", 0) == 1);
    // Checked before the gold, since the income means nothing unless the relic is still inside.
    ASSERT_TRUE(kept);
    // A gain of 14 to 16 passes: from 100 gold, 114, 115 or 116.
    EXPECT_NEAR(double(Json::get_int((*after)["stock"], "gold", -1) - gold), 15.0, 1.0);
}

}  // namespace
}  // namespace quill
