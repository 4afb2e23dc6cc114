/*
 * Runs the real game headless and checks from its saved JSON where a computer player puts walls,
 * gates, towers and a new town center. SetUp saves one short match; each test edits a copy of it,
 * and play() writes that out, loads it in a fresh run and reads back what was saved after some
 * seconds. The checks pick the player's rows out of the foes list and measure their cells against
 * the base read in SetUp. Edits stand in for the work of villagers, so a round goes in the order
 * play, measure, finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The default lies so far from any base on the map that a missing cell can match neither the ring
// nor an opening.
struct Cell {
    int x = -1000, y = -1000;
};

// Takes a null pointer too, so the result of Json::get can go straight in.
Cell cell(const JsonValue* v) {
    if (!v || !v->is_array() || v->size() != 2) return {};
    return {int(Json::as_int((*v)[0], -1000)), int(Json::as_int((*v)[1], -1000))};
}
// The larger of the two offsets, so the cells at distance 17 outline a square of 35 by 35 round
// the base: offsets (17, 3) and (-17, 17) both count.
int chebyshev(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
// The middle three cells of each side of that square. With the base at (60, 60), one opening is
// (59, 43) to (61, 43); (62, 43) lies outside it.
bool in_opening(Cell c, Cell b) {
    return (std::abs(c.x - b.x) <= 1 && std::abs(c.y - b.y) == 17) ||
           (std::abs(c.y - b.y) <= 1 && std::abs(c.x - b.x) == 17);
}

// A computer player's building plan in the real game on the sample copy,
// checked from the saved documents alone. Without villagers its sites stand
// unbuilt, so between runs the document is edited as its villagers and its
// ages would have it: the Feudal Age, ample stock, every site finished.
class RivalPlanRun : public test::QuillmarshRun {
protected:
    void SetUp() override {
        settings("map_size=\"tiny\"\nai_count=1\nrival_scripts=false\n");
        const fs::path start = dir / "start.json";
        ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.05 --size 160x120 " +
                      script("wait 0.5\nsnapshot " + start.string() + "\n")),
                  0)
            << err();
        auto doc = Json::read_file(start);
        ASSERT_TRUE(doc && Json::get_array(*doc, "rivals") && (*doc)["rivals"].size() == 1);
        first = *doc;
        base = cell(Json::get(first["rivals"][0], "base"));
    }
    // The document with the player in the Feudal Age and rich.
    JsonValue feudal(std::string_view difficulty) const {
        JsonValue doc = first;
        doc["difficulty"] = std::string(difficulty);
        JsonValue& r = doc["rivals"][0];
        r["age"] = 1;
        for (const char* res : {"wood", "food", "gold", "stone"}) r["stock"][res] = 20000.0;
        r.erase("books");  // the books start from the given stock
        return doc;
    }
    // Loads `doc`, plays `seconds` and gives the document saved after.
    JsonValue play(const JsonValue& doc, double seconds) {
        const fs::path in = dir / "in.json", out = dir / "out.json";
        std::ofstream(in) << doc.dump();
        // Without this, a run that saved nothing would leave the previous round's document to be
        // read as its result.
        fs::remove(out);
        EXPECT_EQ(run("--scene main --seed 5 --fixed-dt 0.05 --size 160x120 " +
                      script("load " + in.string() + "\nwait " + std::to_string(seconds) + "\nsnapshot " +
                             out.string() + "\n")),
                  0)
            << err();
        auto back = Json::read_file(out);
        EXPECT_TRUE(back.has_value());
        return back ? *back : JsonValue::object();
    }
    // The pointers lead into `doc`, so they hold only until it is changed or assigned anew; a
    // document without foes gives an empty list.
    static std::vector<const JsonValue*> own(const JsonValue& doc, std::string_view kind) {
        std::vector<const JsonValue*> out;
        if (const JsonValue* foes = Json::get_array(doc, "foes")) {
            for (const JsonValue& row : *foes) {
                if (Json::get_int(row, "ow", 0) == 1 && Json::get_string(row, "k", "") == kind) out.push_back(&row);
            }
        }
        return out;
    }
    static void finish_all(JsonValue& doc) {
        for (JsonValue& row : doc["foes"]) row["done"] = true;
    }

    JsonValue first;
    Cell base;
};

TEST_F(RivalPlanRun, WallsStandOnTheRingWithGatesInTheOpeningsAndTowersTowardTheEnemy) {
    JsonValue doc = feudal("medium");
    doc["rivals"][0]["tower_t"] = 1000.0;
    int most_open = 0;
    // Stops at the first gate, or after 24 rounds of 1.6 s, 38.4 s of play in all.
    for (int round = 0; round < 24 && own(doc, "gate").empty(); ++round) {
        doc = play(doc, 1.6);
        // Walls standing minus walls done, so 10 with 4 done count as 6 open. It has to be taken
        // before finish_all, which would bring it to 0.
        most_open = std::max(
            most_open, int(own(doc, "wall").size()) - [&] {
                int done = 0;
                for (const JsonValue* w : own(doc, "wall")) done += Json::get_bool(*w, "done", false);
                return done;
            }());
        finish_all(doc);
    }
    EXPECT_LE(most_open, 8);
    const auto walls = own(doc, "wall");
    ASSERT_GE(walls.size(), 8u);
    for (const JsonValue* w : walls) {
        const Cell c = cell(Json::get(*w, "o"));
        EXPECT_EQ(chebyshev(c, base), 17) << c.x << "," << c.y;
        EXPECT_FALSE(in_opening(c, base)) << c.x << "," << c.y;
    }
    const auto gates = own(doc, "gate");
    ASSERT_EQ(gates.size(), 1u);
    const Cell g = cell(Json::get(*gates[0], "o"));
    // The saved cell is the gate's first; the other two follow along its axis, and all three must
    // lie in an opening.
    const bool along_x = Json::get_string(*gates[0], "ax", "x") == "x";
    for (int i = 0; i < 3; ++i) {
        const Cell c = along_x ? Cell{g.x + i, g.y} : Cell{g.x, g.y + i};
        EXPECT_TRUE(in_opening(c, base)) << c.x << "," << c.y;
    }
    // The other buildings keep out of the gate zones, walls and gates aside.
    for (const JsonValue& row : doc["foes"]) {
        const std::string kind = Json::get_string(row, "k", "");
        if (Json::get_int(row, "ow", 0) != 1 || kind == "wall" || kind == "gate" || kind == "tc") continue;
        const Cell c = cell(Json::get(row, "o"));
        // A zone is 5 cells wide and reaches from 13 to 21 cells out: offset (1, -14) is inside
        // it, (1, -12) is not. Only the building's saved cell is tested.
        EXPECT_FALSE(std::abs(c.x - base.x) <= 2 && std::abs(std::abs(c.y - base.y) - 17) <= 4) << kind;
        EXPECT_FALSE(std::abs(c.y - base.y) <= 2 && std::abs(std::abs(c.x - base.x) - 17) <= 4) << kind;
    }
    const auto towers = own(doc, "tower");
    ASSERT_FALSE(towers.empty());
    // Straight-line distance here, unlike the ring: offset (10, 10) is 14.14 out and fails.
    for (const JsonValue* t : towers) {
        const Cell c = cell(Json::get(*t, "o"));
        const double out = std::hypot(c.x - base.x, c.y - base.y);
        EXPECT_GE(out, 9.0);
        EXPECT_LE(out, 14.0);
    }
    EXPECT_TRUE(Json::get_bool(doc["rivals"][0], "walling", false));
}

TEST_F(RivalPlanRun, OnEasyNoWallsAndALostTownCenterIsRebuiltEightOrMoreOut) {
    const JsonValue easy = play(feudal("easy"), 6.0);
    EXPECT_TRUE(own(easy, "wall").empty());
    EXPECT_TRUE(own(easy, "gate").empty());
    // The fallback is the wrong answer on purpose, so a document lacking the field fails.
    EXPECT_FALSE(Json::get_bool(easy["rivals"][0], "walling", true));

    JsonValue lost = feudal("medium");
    JsonValue kept = JsonValue::array();
    for (const JsonValue& row : lost["foes"]) {
        if (Json::get_int(row, "ow", 0) == 1 && Json::get_string(row, "k", "") == "tc") continue;
        kept.push_back(row);
    }
    lost["foes"] = std::move(kept);
    const JsonValue after = play(lost, 2.0);
    const auto towns = own(after, "tc");
    // The old row was dropped before the run, so the one found here is new.
    ASSERT_EQ(towns.size(), 1u);
    EXPECT_FALSE(Json::get_bool(*towns[0], "done", true));
    EXPECT_GE(chebyshev(cell(Json::get(*towns[0], "o")), base), 8);
}

}  // namespace
}  // namespace quill
