/*
 * Runs the built game once per script, feeding it lines that press, tap, type and wait, then
 * judges each run by the JSON files it leaves behind. One helper returns the saved match state,
 * another the controls on screen, and positions read from such a dump become taps in a later run.
 * That works because each run starts afresh with the same seed and fixed time step, so replaying
 * the same lines leads to the same screen. Most tests compare a run that uses a page with one that
 * does not, while the save, log and benchmark tests also rely on files that stay in the home
 * folder between runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/json.h"
#include "engine/vec2.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

// The debug, cheats, rivals' books and log pages and the save and load
// pages, driven through the interface of a tiny match of the sample copy.
class PagesRun : public QuillmarshRun {
protected:
    // Leaving out computer players matters to two tests: the raid has to come from the director,
    // and the books page has to report that there is nobody to list. Tests that need an opponent
    // call settings again with an empty string.
    void SetUp() override { settings("map_size=\"tiny\"\nai_count=0\n"); }

    // Appends a snapshot command to the script, so the document returned is the match as it stood
    // after the last line. A run that ends with a non-zero status fails the test here and gives
    // nullopt, which callers must check before they dereference.
    std::optional<JsonValue> play(const std::string& lines, const std::string& flags = "") {
        const fs::path snap = dir / "snap.json";
        // An older snapshot in the same folder would otherwise be read as the result of a run that
        // wrote none.
        fs::remove(snap);
        const int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " + flags + " " +
                               script(lines + "snapshot " + snap.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        if (status != 0) return std::nullopt;
        return Json::read_file(snap);
    }
    // What the screen shows after the lines, as the dump command writes it.
    std::optional<JsonValue> shown(const std::string& lines, const std::string& flags = "") {
        const fs::path file = dir / "dump.json";
        fs::remove(file);
        // The dump line goes before the snapshot that play appends, so a single run writes both
        // files and the snapshot is ignored here.
        if (!play(lines + "dump " + file.string() + "\n", flags)) return std::nullopt;
        return Json::read_file(file);
    }
    // Matches by prefix, so an empty start accepts the first control of the kind whatever it
    // shows. Covered controls are passed over, since a tap there would land on whatever lies on
    // top.
    static std::optional<Vec2i> centre_of(const JsonValue& dump, const std::string& start,
                                          const std::string& kind = "button") {
        for (const JsonValue& c : *Json::get_array(dump, "controls")) {
            if (Json::get_string(c, "kind", "") != kind || Json::get_bool(c, "covered", false)) continue;
            if (!Json::get_string(c, "text", "").starts_with(start)) continue;
            const JsonValue& r = c["rect"];
            // The rect is x, y, width, height, and the halves are cut to whole pixels: x 100 with
            // width 41 gives 120.
            return Vec2i{int(r[0].get<int64_t>() + r[2].get<int64_t>() / 2),
                         int(r[1].get<int64_t>() + r[3].get<int64_t>() / 2)};
        }
        return std::nullopt;
    }
    // A tap in the middle of the first control of this kind whose text starts so.
    static std::optional<std::string> tap_on(const JsonValue& dump, const std::string& start,
                                             const std::string& kind = "button") {
        const std::optional<Vec2i> at = centre_of(dump, start, kind);
        if (!at) return std::nullopt;
        return Format::of("tap %d %d\n", at->x, at->y);
    }
    // A missing resource reads as -1, so a comparison such as "base plus 500" fails when neither
    // document has it: -1 is not 499.
    static int64_t stock(const JsonValue& doc, const char* res) {
        const JsonValue* s = Json::get_object(doc, "stock");
        return s ? Json::get_int(*s, res, -1) : -1;
    }
    static bool has_tech(const JsonValue& doc, int tech) {
        // The type is tested before the value is taken, so entries that are not integers are
        // skipped.
        for (const JsonValue& t : *Json::get_array(doc, "tech"))
            if (t.is_number_integer() && t.get<int64_t>() == tech) return true;
        return false;
    }
    // A missing list counts as zero rows.
    static int count_kind(const JsonValue& doc, const char* list, const char* kind) {
        int n = 0;
        if (const JsonValue* rows = Json::get_array(doc, list))
            for (const JsonValue& r : *rows) n += Json::get_string(r, "k", "") == kind ? 1 : 0;
        return n;
    }
};

// The expect line makes the script prove that the page is open before a tool is pressed.
constexpr const char* OPEN = "press Debug\nexpect Raid now\n";
constexpr const char* CLOSE = "wait 0.2\npress Close\nwait 0.3\n";

// Each tool against the same match with the page opened and closed only.
TEST_F(PagesRun, TheDebugPagesToolsChangeTheMatch) {
    // The baseline opens and closes the page too, so it goes through the same waits as the runs
    // that press a tool.
    const std::optional<JsonValue> base = play(std::string(OPEN) + CLOSE);
    ASSERT_TRUE(base);
    const std::optional<JsonValue> gift = play(std::string(OPEN) + "press +500 of every resource\n" + CLOSE);
    ASSERT_TRUE(gift);
    for (const char* res : {"wood", "food", "gold", "stone"}) EXPECT_EQ(stock(*gift, res), stock(*base, res) + 500);

    // Were the tech already there, finding it after the button press would prove nothing.
    ASSERT_FALSE(has_tech(*base, 101));
    const std::optional<JsonValue> aged = play(std::string(OPEN) + "press Next age (instant)\n" + CLOSE);
    ASSERT_TRUE(aged);
    EXPECT_TRUE(has_tech(*aged, 101));

    // Without computer players the director's raid comes at once.
    const std::optional<JsonValue> raided = play(std::string(OPEN) + "press Raid now\nwait 0.5\n");
    ASSERT_TRUE(raided);
    // With the default of -1 on both sides this would compare -1 with 0, so a snapshot lacking the
    // wave number fails as well.
    EXPECT_EQ(Json::get_int(*raided, "wave", -1), Json::get_int(*base, "wave", -1) + 1);

    // Counts the mobs whose "t" is 9; one without the field reads as -1 and is left out.
    const auto wild = [](const JsonValue& doc) {
        int n = 0;
        for (const JsonValue& m : *Json::get_array(doc, "mobs")) n += Json::get_int(m, "t", -1) == 9 ? 1 : 0;
        return n;
    };
    const std::optional<JsonValue> packs = play(
        std::string(OPEN) + "press Spawn wild animals here\nwait 0.2\nexpect Wild animals appeared nearby\nwait 0.3\n");
    ASSERT_TRUE(packs);
    // Only an increase is asked for, so the size of the packs may change without breaking the
    // test.
    EXPECT_GT(wild(*packs), wild(*base));

    // The button must change its text and the flag must reach the snapshot, so a change of label
    // alone does not pass.
    const std::optional<JsonValue> paused = play(
        std::string(OPEN) + "press Attacks: on (tap to pause)\nexpect Attacks: paused (tap to resume)\n" + CLOSE);
    ASSERT_TRUE(paused);
    EXPECT_TRUE(Json::get_bool(*paused, "attacks_paused", false));
}

TEST_F(PagesRun, AegisShowsOnTheDisplayAndFinishesAQueueWithinFiveSteps) {
    std::optional<JsonValue> start = play("");
    ASSERT_TRUE(start);
    JsonValue doc = *start;
    // Replaces whatever the "tc" building had queued with a single villager, which makes the
    // expected gain exactly one.
    for (JsonValue& b : doc["buildings"])
        if (Json::get_string(b, "k", "") == "tc") b["q"] = JsonValue::array({"villager"});
    const fs::path save = dir / "queued.json";
    std::ofstream(save) << doc.dump();
    const std::string load = "load " + save.string() + "\nwait 0.2\n";
    const std::string cheats = load + OPEN + "press Cheats\nexpect Cheats\n";
    const std::optional<JsonValue> top = shown(cheats);
    ASSERT_TRUE(top);
    // The list scrolls: drag the polo button up to where the first one shows.
    const std::optional<Vec2i> first = centre_of(*top, "cheese steak jimmy's\n");
    // The line break in the prefix ends the match at the button's first line, so a longer name
    // that merely begins with "polo" is not taken.
    const std::optional<Vec2i> polo = centre_of(*top, "polo\n");
    ASSERT_TRUE(first && polo) << top->dump();
    const std::string scrolled = cheats +
                                 Format::of("drag %d %d %d %d 0.5\nwait 1.0\n", polo->x, polo->y, first->x, first->y);
    // The aegis button's place is known only after the scroll, so the scrolled page is dumped
    // first and the tap is added to a replay of the same lines.
    const std::optional<JsonValue> page = shown(scrolled);
    ASSERT_TRUE(page);
    const std::optional<std::string> aegis = tap_on(*page, "aegis\n");
    ASSERT_TRUE(aegis) << page->dump();
    const std::optional<JsonValue> before = play(load);
    ASSERT_TRUE(before);
    // The final wait of 0.5 at a step of 0.1 gives the five steps in which the queued villager has
    // to appear.
    const std::optional<JsonValue> after = play(
        scrolled + *aegis +
        "wait 0.2\nexpect Aegis: everything at once\nexpect AEGIS\npress Back\npress Close\nwait 0.5\n");
    ASSERT_TRUE(after);
    EXPECT_EQ(count_kind(*after, "mobs", "villager"), count_kind(*before, "mobs", "villager") + 1);
}

TEST_F(PagesRun, TheRivalsBooksPageSaysWhenThereAreNone) {
    ASSERT_TRUE(play(std::string(OPEN) +
                     "press Rivals' economy\nexpect There are no computer players in this game.\n"
                     "press Back\nexpect Raid now\n" +
                     CLOSE));
}

// A computer player of a new game, a few seconds in, keeps honest books.
TEST_F(PagesRun, TheRivalsBooksPageShowsAComputerPlayerThatPlaysFair) {
    settings("");
    const std::optional<JsonValue> page = shown("wait 3\n" + std::string(OPEN) + "press Rivals' economy\nwait 0.6\n");
    ASSERT_TRUE(page);
    // Stays empty when no control carries the heading, and then both checks below fail.
    std::string heading;
    for (const JsonValue& c : *Json::get_array(*page, "controls"))
        if (Json::get_string(c, "text", "").starts_with("Computer player 1 - "))
            heading = Json::get_string(c, "text", "");
    EXPECT_TRUE(heading.ends_with(" - no team - plays fair")) << page->dump();
    EXPECT_NE(heading.find("Dark Age"), std::string::npos) << heading;
}

TEST_F(PagesRun, TheLogPagesListThisSessionAndOpenIt) {
    const std::string logs = std::string(OPEN) + "press Debug logs\nexpect Debug logs\n";
    const std::optional<JsonValue> list = shown(logs, "--log");
    ASSERT_TRUE(list);
    EXPECT_TRUE(tap_on(*list, "Logging this session to session_", "label")) << list->dump();
    ASSERT_TRUE(tap_on(*list, "Open"));
    // The first Back leaves the opened log for the list, the second leaves the list for the debug
    // page, where "Raid now" shows again.
    ASSERT_TRUE(play(logs + "press Open\nexpect Save to Downloads\npress Back\npress Back\nexpect Raid now\n" + CLOSE,
                     "--log"));
}

// Save from the game menu under a typed name, see it in the load list, load
// it: the match that comes back is the one saved.
TEST_F(PagesRun, ASavedGameListsAndLoadsBackEqual) {
    const std::string save = "wait 0.5\npress Menu\npress Save\nexpect Save Game\n";
    const std::optional<JsonValue> page = shown(save);
    ASSERT_TRUE(page);
    // The empty prefix finds the text field whatever name it already holds.
    const std::optional<std::string> field = tap_on(*page, "", "line_edit");
    ASSERT_TRUE(field) << page->dump();
    const fs::path saved = dir / "home" / "saves" / "roundtrip.json";
    // With the folder gone, the slot read below must come from the next run, and no question about
    // overwriting can interrupt the script.
    fs::remove_all(dir / "home" / "saves");
    const std::optional<JsonValue> loaded = play(save + *field + *field +
                                                 "type Roundtrip\npress OK\nexpect Game saved\n" +
                                                 "press Menu\npress Load\nexpect Roundtrip\npress OK\nwait 0.1\n");
    ASSERT_TRUE(loaded);
    const std::optional<JsonValue> doc = Json::read_file(saved);
    ASSERT_TRUE(doc) << "no slot at " << saved;
    for (const char* key : {"size", "seed", "civ", "stock", "tech", "buildings", "difficulty", "wave"})
        EXPECT_EQ((*loaded)[key], (*doc)[key]) << key;
    ASSERT_TRUE((*doc)["mobs"].is_array());
    // Mobs are compared by number only, not by their positions or states.
    EXPECT_EQ((*loaded)["mobs"].size(), (*doc)["mobs"].size());

    // The same name again asks before it replaces the slot.
    const std::string again = save + *field + *field + "type Roundtrip\npress OK\n";
    // The slot from the earlier run is still in the home folder, and that is what brings up the
    // question.
    ASSERT_TRUE(play(again + "expect Overwrite \"Roundtrip\"?\npress Overwrite\nexpect Game saved\n"));
    EXPECT_TRUE(fs::exists(saved));
}

// A benchmark asked for by bench.cfg: the run plays, measures, writes its
// result and ends well; the next start is an ordinary one.
TEST_F(PagesRun, TheBenchmarkRunWritesItsResultAndQuits) {
    settings("");  // one computer player, as by default, on a map with room for it
    const fs::path cfg = dir / "home" / "bench.cfg";
    std::ofstream(cfg) << "[bench]\nlabel=\"ci-1\"\nseconds=1\nwarm=2\nstress=20\n";
    // At a fixed step of 0.1 the one measured second holds 10 frames of 100 ms each, hence 10.0
    // fps and the same figure for average, median and percentiles. The limit of 400 frames leaves
    // 40 simulated seconds to finish in.
    ASSERT_EQ(run("--fixed-dt 0.1 --frames 400 --log"), 0) << err();
    EXPECT_FALSE(fs::exists(cfg));
    const std::string result = read(dir / "home" / "bench_ci-1.txt");
    EXPECT_TRUE(result.starts_with("ci-1: 10 frames in 1.0 s, 10.0 fps; frame ms avg 100.0, median 100.0, p95 100.0, "
                                   "p99 100.0, worst 100.0;"))
        << result;
    EXPECT_NE(result.find("; fog cheap\n"), std::string::npos) << result;
    // A result reporting no foes would mean that the load to be measured was never there.
    EXPECT_EQ(result.find("foes 0;"), std::string::npos) << result;
    // The last character, the line break, is cut off before the same line is looked for in the
    // output.
    EXPECT_NE(out().find(result.substr(0, result.size() - 1)), std::string::npos);
    std::string logged;
    // The session's file name is not known beforehand, so all session logs are joined and searched
    // together.
    for (const auto& f : fs::directory_iterator(dir / "home" / "logs"))
        if (f.path().filename().string().starts_with("session_")) logged += read(f.path());
    EXPECT_NE(logged.find("[bench] ci-1: 10 frames"), std::string::npos);
    // No bench.cfg now: an ordinary start reaches the title.
    ASSERT_EQ(run(script("wait 0.3\nexpect New Game\n")), 0) << err();
}

TEST_F(PagesRun, WithoutACompleteStoreTheBenchmarkEndsWithAFailureAndKeepsItsFile) {
    env = "STC_DATA=imported ";
    const fs::path cfg = dir / "home" / "bench.cfg";
    std::ofstream(cfg) << "[bench]\nlabel=\"x\"\n";
    EXPECT_NE(run("--scene bench --fixed-dt 0.1 --frames 50"), 0);
    // The request survives the failed run, unlike after a completed benchmark, where the file is
    // gone.
    EXPECT_TRUE(fs::exists(cfg));
}

}  // namespace
}  // namespace quill
