#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/iso.h"
#include "engine/format.h"
#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

// Plays a tiny match of the sample copy through the interface only: taps on
// map cells, loops drawn on the screen, presses of the bars' buttons.
class MatchOrders : public QuillmarshRun {
protected:
    static constexpr float W = 1280.0f;
    static constexpr float H = 720.0f;

    void SetUp() override {
        settings("map_size=\"tiny\"\n");
        start = play("");
        ASSERT_TRUE(start);
        const JsonValue* at = Json::get_array(*start, "cam");
        ASSERT_TRUE(at && at->size() == 2);
        cam = {float(Json::as_double((*at)[0], 0.0)), float(Json::as_double((*at)[1], 0.0))};
        zoom = float(Json::get_double(*start, "zoom", 1.0));
        for (const JsonValue& m : *Json::get_array(*start, "mobs")) {
            if (Json::get_string(m, "k", "") == "villager" && Json::get_int(m, "t", -1) == 0)
                villagers.push_back(tile(m));
        }
        ASSERT_GE(villagers.size(), 5u);
    }

    // Runs the lines, then snapshots the match; none when the run failed.
    std::optional<JsonValue> play(const std::string& lines) {
        const fs::path snap = dir / "snap.json";
        fs::remove(snap);
        const int status = run(Format::of("--scene main --seed 7 --fixed-dt 0.1 --size %dx%d ", int(W), int(H)) +
                               script(lines + "snapshot " + snap.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        if (status != 0) return std::nullopt;
        return Json::read_file(snap);
    }

    static Vec2 tile(const JsonValue& row) {
        const JsonValue* p = Json::get_array(row, "p");
        if (!p || p->size() != 2) return {};
        return {float(Json::as_double((*p)[0], 0.0)), float(Json::as_double((*p)[1], 0.0))};
    }
    Vec2 screen(Vec2 t, float up = 0.0f) const {
        return (Iso::to_world(t) + Vec2{0.0f, -up} - cam) * zoom + Vec2{W, H} * 0.5f;
    }
    static std::string cell(Vec2 t) { return Format::of("%.2f %.2f", t.x, t.y); }
    // A double tap whose second press draws a straight stroke from a to b:
    // a flat loop, which selects inside the rectangle it spans.
    static std::string loop(Vec2 a, Vec2 b) {
        return Format::of("tap %.0f %.0f\ndrag %.0f %.0f %.0f %.0f 0.5\n", a.x, a.y, a.x, a.y, b.x, b.y);
    }
    // A loop round the bodies of the first n start villagers, which stand in a row.
    std::string loop_round(size_t n) const {
        const Vec2 first = screen(villagers[0], 22.0f);
        const Vec2 last = screen(villagers[n - 1], 22.0f);
        return loop(first - Vec2{14.0f, 10.0f}, last + Vec2{14.0f, 10.0f});
    }

    static int64_t stock(const JsonValue& doc, const char* res) {
        const JsonValue* s = Json::get_object(doc, "stock");
        return s ? Json::get_int(*s, res, -1) : -1;
    }
    static int count(const JsonValue& doc, const char* list, const char* kind, int seat = 0) {
        int n = 0;
        const JsonValue* rows = Json::get_array(doc, list);
        for (const JsonValue& r : rows ? *rows : JsonValue::array()) {
            const bool mine = !r.contains("t") || Json::get_int(r, "t", -1) == seat;
            n += Json::get_string(r, "k", "") == kind && mine ? 1 : 0;
        }
        return n;
    }
    static int finished(const JsonValue& doc, const char* kind) {
        int n = 0;
        for (const JsonValue& r : *Json::get_array(doc, "buildings")) {
            n += Json::get_string(r, "k", "") == kind && Json::get_bool(r, "done", false) ? 1 : 0;
        }
        return n;
    }

    std::optional<JsonValue> start;
    Vec2 cam;
    float zoom = 1.0f;
    std::vector<Vec2> villagers;
};

TEST_F(MatchOrders, AVillagerSentToATreeBringsWood) {
    // The tree nearest the first villager that is on screen above the bottom bar.
    std::optional<Vec2> tree;
    for (const JsonValue& r : *Json::get_array(*start, "res")) {
        if (r.size() != 5 || r[0] != "trees") continue;
        const Vec2 t{float(r[2].get<double>()), float(r[3].get<double>())};
        const Vec2 at = screen(t);
        if (at.x < 40.0f || at.x > W - 40.0f || at.y < 80.0f || at.y > H * 0.6f) continue;
        if (!tree || t.distance_to(villagers[0]) < tree->distance_to(villagers[0])) tree = t;
    }
    ASSERT_TRUE(tree) << "no tree in view";
    const std::optional<JsonValue> after = play("tapcell " + cell(villagers[0]) + "\nexpect Villager\ntapcell " +
                                                cell(*tree) + "\nwait 80\n");
    ASSERT_TRUE(after);
    EXPECT_GT(stock(*after, "wood"), stock(*start, "wood"));
}

TEST_F(MatchOrders, TheTownCenterTrainsAVillager) {
    const fs::path cards = dir / "cards.json";
    ASSERT_TRUE(play("tapcell 59 59\nexpect Town Center\ndump " + cards.string() + "\n"));
    const std::optional<JsonValue> shown = Json::read_file(cards);
    ASSERT_TRUE(shown);
    const std::string dump = shown->dump();
    EXPECT_NE(dump.find("\"Train Villager\""), std::string::npos);
    // The start's units fill the Town Center's room: the same match with a
    // finished house, saved.
    JsonValue housed = *start;
    housed["buildings"].push_back(Json::parse(R"({"k": "house", "o": [52, 60], "done": true, "hp": 550.0})").value());
    const fs::path save = dir / "housed.json";
    std::ofstream(save) << housed.dump();
    const std::optional<JsonValue> after = play("load " + save.string() +
                                                "\ntapcell 59 59\npress Train Villager\nwait 60\n");
    ASSERT_TRUE(after);
    EXPECT_EQ(count(*after, "mobs", "villager"), count(*start, "mobs", "villager") + 1);
    EXPECT_EQ(stock(*after, "food"), stock(*start, "food") - 50);
}

// The minimap sits at the bottom bar's left end; at this size its diamond's
// top corner is at (83, 580).
TEST_F(MatchOrders, ATapOnTheMinimapsTopCornerMovesTheCameraToTheFirstCell) {
    const std::optional<JsonValue> after = play("wait 0.5\ntap 83 581\nwait 0.2\n");
    ASSERT_TRUE(after);
    const JsonValue* at = Json::get_array(*after, "cam");
    ASSERT_TRUE(at && at->size() == 2);
    const Vec2 tile = Iso::to_tile({float(Json::as_double((*at)[0], 1e9)), float(Json::as_double((*at)[1], 1e9))});
    EXPECT_LT(tile.distance_to({0.0f, 0.0f}), 2.0f) << tile.x << ", " << tile.y;
    EXPECT_GT(cam.distance_to(Iso::to_world(tile)), 1000.0f);
}

TEST_F(MatchOrders, LoopsSelectAHouseIsBuiltAndAWallPaysPerPiece) {
    const std::optional<JsonValue> built = play(loop_round(3) + "expect 3 units\nexpect 3 units selected\n" +
                                                loop_round(2) + "expect 2 units\n" +
                                                "press House\ntapcell 55 57\npress Place\nwait 60\n");
    ASSERT_TRUE(built);
    EXPECT_EQ(finished(*built, "house"), 1);
    EXPECT_EQ(stock(*built, "wood"), stock(*start, "wood") - 30);

    // Walls come with the Feudal Age: the same match, saved with it.
    JsonValue feudal = *start;
    feudal["tech"].push_back(101);
    const fs::path save = dir / "feudal.json";
    std::ofstream(save) << feudal.dump();
    const std::optional<JsonValue> walled = play(
        "load " + save.string() + "\npress Defense\npress Stone Wall\ntapcell 54 56\ntapcell 59 56\npress Place\n");
    ASSERT_TRUE(walled);
    EXPECT_EQ(count(*walled, "buildings", "wall"), 6);
    EXPECT_EQ(stock(*walled, "stone"), stock(*start, "stone") - 30);
}

}  // namespace
}  // namespace quill
