#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

using test::QuillmarshRun;

TEST_F(QuillmarshRun, ScriptedRunWritesAScreenshotAndExitsZero) {
    fs::path shot = dir / "shots" / "first.png";
    int status = run("--size 160x120 --fixed-dt 0.05 " +
                     script("# start-up\ntap 10 10\ndrag 10 10 100 100 0.2\nkey escape\ntype hello\nwait 0.5\n"
                            "screenshot " +
                            shot.string() + "\nquit\n"));
    EXPECT_EQ(status, 0) << err();
    auto img = Image::load_png(shot.string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (Vec2i{160, 120}));
}

TEST_F(QuillmarshRun, FailingCommandsExitOneAndSayWhy) {
    std::ofstream(dir / "blocker") << "x";
    EXPECT_EQ(run("--frames 20 " + script("screenshot " + (dir / "blocker" / "a.png").string() + "\n")), 1);
    EXPECT_NE(err().find("line 1: screenshot: cannot write"), std::string::npos) << err();

    EXPECT_EQ(run(script("wait 1\nfly away\n")), 1);
    EXPECT_NE(err().find("line 2: unknown command 'fly'"), std::string::npos) << err();
}

TEST_F(QuillmarshRun, CommandLineErrors) {
    EXPECT_EQ(run("--frames 2"), 0);
    EXPECT_EQ(run("--size 10x10"), 2);
    EXPECT_NE(err().find("--size"), std::string::npos);
    EXPECT_EQ(run("--scene nowhere --frames 2"), 2);
    EXPECT_NE(err().find("unknown scene 'nowhere'"), std::string::npos);
    EXPECT_EQ(run("--help"), 0);
}

// The match scene without a data store: the ground in flat colours, under
// the veil where nothing is explored.
TEST_F(QuillmarshRun, TheMatchSceneOpensOnTheSettingsNewGame) {
    // Panned far from the start, past whatever the player's units see there;
    // the drags start above the bottom bar, which takes its own touches.
    std::string pan;
    for (int i = 0; i < 5; ++i) pan += "drag 640 500 640 330 0.3\n";
    auto shoot = [&](const std::string& reveal, const std::string& name, bool far) {
        settings("map_size=\"tiny\"\nreveal=\"" + reveal + "\"\n");
        fs::path shot = dir / name;
        int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                         script("wait 1\n" + (far ? pan + "wait 0.5\n" : "") + "screenshot " + shot.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        auto img = Image::load_png(shot.string());
        EXPECT_TRUE(img);
        return img.value_or(Image());
    };
    Image open = shoot("all", "all.png", false);
    ASSERT_EQ(open.size(), (Vec2i{1280, 720}));
    EXPECT_NE(out().find("[status] up "), std::string::npos) << out();
    EXPECT_NE(err().find("[event] new game at (60, 60)"), std::string::npos) << err();
    // Ground everywhere above the bottom bar, mostly green.
    int green = 0;
    for (int y = 0; y < 520; y += 40)
        for (int x = 0; x < 1280; x += 40) green += open.pixel(x, y).g > open.pixel(x, y).r ? 1 : 0;
    EXPECT_GT(green, 32 * 13 / 2);
    // One seed, one world. The minimap's wild animals wander by the
    // process's own stream, so only the view above the bottom bar is compared.
    const Image again = shoot("all", "again.png", false);
    ASSERT_EQ(again.size(), open.size());
    int differ = 0;
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < 1280; ++x) differ += again.pixel(x, y) == open.pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);

    // Far from the start: the ground itself with everything visible, black
    // under the veil, and half dark where the map starts explored.
    const Image ground = shoot("all", "far_all.png", true);
    EXPECT_NE(ground, open);  // the view did move
    const Image veiled = shoot("normal", "far_normal.png", true);
    const Image explored = shoot("explored", "far_explored.png", true);
    for (Vec2i at : {Vec2i{640, 300}, Vec2i{160, 120}, Vec2i{1120, 450}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        const Pixel g = ground.pixel(at.x, at.y);
        ASSERT_GT(int(g.r) + g.g + g.b, 60);  // not black itself
        EXPECT_EQ(veiled.pixel(at.x, at.y), (Pixel{0, 0, 0, 255}));
        const Pixel e = explored.pixel(at.x, at.y);
        EXPECT_NEAR(e.r, g.r / 2, 2);
        EXPECT_NEAR(e.g, g.g / 2, 2);
        EXPECT_NEAR(e.b, g.b / 2, 2);
    }
}

// On an 800 by 600 screen both bars of the match keep every button on them:
// Debug opens its page, Menu the game menu and Idle picks a villager,
// pressed as a player would.
TEST_F(QuillmarshRun, AtEightHundredBySixHundredEveryBarButtonIsReachable) {
    settings("map_size=\"tiny\"\nai_count=0\n");
    const fs::path bars = dir / "bars.json";
    ASSERT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 800x600 " +
                  script("wait 0.5\ndump " + bars.string() +
                         "\npress Clear\npress Idle\nexpect Villager\npress Debug\nexpect Raid now\npress Close\n"
                         "wait 0.2\npress Menu\nexpect Save\n")),
              0)
        << err();
    const std::optional<JsonValue> shown = Json::read_file(bars);
    ASSERT_TRUE(shown);
    int buttons = 0;
    for (const JsonValue& c : (*shown)["controls"]) {
        const JsonValue& r = c["rect"];
        // Shown rectangles are cut at the edges: one that reaches an edge was cut.
        EXPECT_LT(r[0].get<int64_t>() + r[2].get<int64_t>(), 800) << c.dump();
        EXPECT_LT(r[1].get<int64_t>() + r[3].get<int64_t>(), 600) << c.dump();
        EXPECT_FALSE(Json::get_bool(c, "overflows", false)) << c.dump();
        buttons += Json::get_string(c, "kind", "") == "button";
    }
    EXPECT_GE(buttons, 12);  // raid pill, Debug, Menu, three tabs, cards, pager, four quick selects

    // A selected house brings Deconstruct, which pushes nothing off either.
    const fs::path house = match_save("800x600", {R"({"k": "house", "o": [52, 60], "done": true, "hp": 550.0})"});
    ASSERT_FALSE(house.empty());
    EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 800x600 " +
                  script("load " + house.string() +
                         "\ntapcell 53 61\nexpect House\npress Clear\ntapcell 53 61\npress Deconstruct\n"
                         "expect Are you sure?\n")),
              0)
        << err();
}

// The default first scene: a complete store goes to the title menu, whose
// main page offers its buttons; nothing starts until one is pressed.
TEST_F(QuillmarshRun, StartUpWithACompleteStoreOpensTheTitleMenu) {
    imported_store();
    settings("map_size=\"tiny\"\nreveal=\"all\"\n");
    fs::path shot = dir / "boot.png";
    EXPECT_EQ(run("--fixed-dt 0.1 --size 1280x720 " +
                  script("wait 0.3\nexpect Quillmarsh\nexpect Continue\nexpect New Game\nexpect Load Game\n"
                         "expect Multiplayer\nexpect Options\nexpect About\nexpect Quit\nscreenshot " +
                         shot.string() +
                         "\npress About\nexpect Back\npress Back\nkey back\nwait 0.1\n"
                         "expect New Game\n")),
              0)
        << err();
    EXPECT_EQ(err().find("[event] new game"), std::string::npos) << err();
    EXPECT_EQ(err().find("tools/import_dat SOURCE"), std::string::npos) << err();
    // Continue needs a slot; Multiplayer opens the nickname page, whose Back
    // comes home.
    EXPECT_EQ(run("--fixed-dt 0.1 --size 1280x720 " + script("wait 0.2\npress Continue\n")), 1);
    EXPECT_NE(err().find("button 'Continue' is disabled"), std::string::npos) << err();
    EXPECT_EQ(run("--fixed-dt 0.1 --size 1280x720 " +
                  script("wait 0.2\npress Multiplayer\nwait 0.2\nexpect Choose a nickname to connect online\n"
                         "press Back\nwait 0.2\nexpect New Game\n")),
              0)
        << err();
}

// The pages drive a new match: New Game with two computer players, both on
// the player's team, starts the match scene on the choices, which are stored
// for the next time. The teams' rows lie below the fold of the list at this
// size, so the finger scrolls it as a player would.
TEST_F(QuillmarshRun, NewGameFromTheTitleStartsTheMatch) {
    settings("map_size=\"tiny\"\n");
    const fs::path snap = dir / "new.json";
    ASSERT_EQ(
        run("--seed 5 --fixed-dt 0.1 --size 1280x720 " +
            script(
                "wait 0.2\npress New Game\nexpect Opponents\npress 2\n"
                "tap 391 558\ndrag 200 560 200 300 0.3\nwait 0.1\nexpect Computer player 2\ntap 486 492\ntap 486 562\n"
                "press Start Game\nwait 0.5\nsnapshot " +
                snap.string() + "\n")),
        0)
        << err();
    EXPECT_NE(err().find("[event] new game at (60, 60)"), std::string::npos) << err();
    const std::string cfg = read(dir / "home" / "game.cfg");
    for (const char* line : {"opponent=\"rival\"", "ai_count=2", "ai_team_0=2", "ai_team_1=2", "player_team=2"}) {
        EXPECT_NE(cfg.find(line), std::string::npos) << line << "\n" << cfg;
    }
    const auto doc = Json::read_file(snap);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Json::get_int(*doc, "size", 0), 120);
    // A computer player that finds no room on the tiny map is left out; the
    // match falls back to raids only when none has room.
    if (const JsonValue* rivals = Json::get_array(*doc, "rivals")) {
        EXPECT_EQ(Json::get_string(*doc, "opponent", ""), "rival");
        EXPECT_GE(rivals->size(), 1u);
        EXPECT_LE(rivals->size(), 2u);
        ASSERT_NE(Json::get_array(*doc, "groups"), nullptr);
    } else {
        EXPECT_EQ(Json::get_string(*doc, "opponent", ""), "raids");
    }
}

// Options: a language is applied and stored at once, and the title and the
// next start show it.
TEST_F(QuillmarshRun, OptionsStoreTheLanguageAtOnce) {
    imported_store();
    ASSERT_EQ(
        run("--fixed-dt 0.1 --size 640x360 " +
            script(
                "wait 0.2\npress Options\nexpect Language\npress Espa\xc3\xb1ol\nexpect Opciones\npress Atr\xc3\xa1s\n"
                "expect Nueva partida\n")),
        0)
        << err();
    const std::string cfg = read(dir / "home" / "game.cfg");
    EXPECT_NE(cfg.find("language=\"es\""), std::string::npos) << cfg;
    // The next start comes up in the stored language.
    ASSERT_EQ(run("--fixed-dt 0.1 --size 640x360 " + script("wait 0.2\npress Opciones\nwait 0.1\nquit\n")), 0) << err();
}

// The load page of the title lists the slots and deletes one after asking.
TEST_F(QuillmarshRun, TheLoadPageDeletesASlotAfterAsking) {
    imported_store();
    fs::create_directories(dir / "home" / "saves");
    std::ofstream(dir / "home" / "saves" / "castle.json") << R"({"version": 7})";
    std::ofstream(dir / "home" / "saves" / "castle.meta.json") << R"({"name": "Castle", "saved": 1000, "civ": 1})";
    ASSERT_EQ(run("--fixed-dt 0.1 --size 640x360 " +
                  script("wait 0.2\npress Load Game\nexpect Castle\npress Delete\nexpect Delete this saved game?\n"
                         "press Cancel\nexpect Castle\npress Delete\npress Delete\nexpect No saved games yet.\n")),
              0)
        << err();
    EXPECT_FALSE(fs::exists(dir / "home" / "saves" / "castle.json"));
    EXPECT_FALSE(fs::exists(dir / "home" / "saves" / "castle.meta.json"));
}

// Without a store there is nothing to play: the app opens on the setup
// wizard's welcome page, and no match starts.
TEST_F(QuillmarshRun, StartUpWithoutAStoreOpensTheSetupWizard) {
    env = "STC_DATA=imported ";
    EXPECT_EQ(run("--fixed-dt 0.1 --size 640x360 " +
                  script("wait 0.3\nexpect QuillmarshBeta\nexpect Import from the game folder\n"
                         "expect Import from a CD or ISO image\n")),
              0)
        << err();
    EXPECT_NE(err().find("[boot] no complete data store: the setup wizard imports one"), std::string::npos) << err();
    EXPECT_EQ(err().find("[event] new game"), std::string::npos) << err();
}

// The widget commands on the developer page of widgets.
TEST_F(QuillmarshRun, PressExpectAndDumpDriveAPageOfButtons) {
    fs::path dump = dir / "page.json";
    int status = run("--scene widgets_demo --fixed-dt 0.05 --size 640x480 " +
                     script("expect Ready\npress Play\npress Play\nexpect Played 2\npress Options\n"
                            "expect Options on\ntap 300 130\ntype \xc3\xb1"
                            "and\xc3\xba\nkey enter\n"
                            "expect Name \xc3\xb1"
                            "and\xc3\xba\ndump " +
                            dump.string() +
                            "\npress Dialog\nexpect Are you sure?\npress Close\npress Item 3\nexpect Item 3\n"));
    EXPECT_EQ(status, 0) << err();
    auto doc = Json::read_file(dump);
    ASSERT_TRUE(doc);
    int buttons = 0;
    bool locked_seen = false;
    for (const JsonValue& row : (*doc)["controls"]) {
        const std::string text = Json::get_string(row, "text", "");
        const JsonValue* rect = Json::get_array(row, "rect");
        ASSERT_TRUE(rect && rect->size() == 4) << text;
        EXPECT_GT(Json::as_int((*rect)[2], 0), 0) << text;
        if (Json::get_string(row, "kind", "") == "button") ++buttons;
        if (text == "Locked") {
            locked_seen = true;
            EXPECT_FALSE(Json::get_bool(row, "enabled", true));
        }
        EXPECT_NE(text, "Are you sure?");  // the dialog was not up yet
    }
    EXPECT_TRUE(locked_seen);
    EXPECT_GT(buttons, 6);  // the row and the list's first items
}

TEST_F(QuillmarshRun, PressOnADisabledButtonFailsTheRunNamingIt) {
    EXPECT_EQ(run("--scene widgets_demo --fixed-dt 0.05 " + script("press Play\npress Locked\nquit\n")), 1);
    EXPECT_NE(err().find("line 2: press: button 'Locked' is disabled"), std::string::npos) << err();
    EXPECT_EQ(run("--scene widgets_demo --fixed-dt 0.05 " + script("press Dialog\npress Play\n")), 1);
    EXPECT_NE(err().find("line 2: press: button 'Play' is covered by a modal layer"), std::string::npos) << err();
    EXPECT_EQ(run("--scene widgets_demo --fixed-dt 0.05 " + script("snapshot " + (dir / "s.json").string() + "\n")), 1);
    EXPECT_NE(err().find("snapshot: no match is running"), std::string::npos) << err();
}

TEST_F(QuillmarshRun, TapcellAndSnapshotOnTheMatchScene) {
    fs::create_directories(dir / "home");
    std::ofstream(dir / "home" / "game.cfg") << "[game]\nmap_size=\"tiny\"\n";
    fs::path snap = dir / "snap.json";
    // The camera starts over the middle of cell (61.5, 61.5).
    int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                     script("tapcell 61.5 61.5\ntapcell 60 62.25\nsnapshot " + snap.string() + "\ntapcell 0 0\n"));
    EXPECT_EQ(status, 1) << err();
    EXPECT_NE(err().find("line 4: tapcell: map position (0.0, 0.0) is off screen"), std::string::npos) << err();
    auto doc = Json::read_file(snap);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Json::get_int(*doc, "size", 0), 120);
    EXPECT_EQ(Json::get_int(*doc, "seed", 0), 7);
    const JsonValue* stock = Json::get_object(*doc, "stock");
    ASSERT_TRUE(stock);
    for (const char* r : {"wood", "food", "gold", "stone"}) EXPECT_GT(Json::get_int(*stock, r, -1), 0) << r;
    // The player's two Militia beside the villagers, on guard at full health.
    std::vector<JsonValue> militia;
    for (const JsonValue& m : (*doc)["mobs"]) {
        if (Json::get_string(m, "k", "") == "74") militia.push_back(m);
    }
    ASSERT_EQ(militia.size(), 2u);
    for (size_t i = 0; i < militia.size(); ++i) {
        EXPECT_EQ(Json::get_int(militia[i], "t", -1), 0);
        EXPECT_EQ(militia[i]["p"], JsonValue::array({63.0 + double(i), 63.0}));
        EXPECT_GT(Json::get_double(militia[i], "hp", 0.0), 0.0);
    }
    // No save slot was written.
    EXPECT_FALSE(fs::exists(dir / "home" / "saves"));
}

// A match saved, loaded and saved again gives the same document; the
// automatic save of a match left running 120 real seconds is a slot that
// loads back to itself.
TEST_F(QuillmarshRun, SnapshotLoadSnapshotAndTheAutomaticSave) {
    settings("map_size=\"tiny\"\n");
    const fs::path a = dir / "a.json", b = dir / "b.json";
    ASSERT_EQ(run("--scene main --seed 4 --fixed-dt 0.05 --size 160x120 " +
                  script("wait 0.5\nsnapshot " + a.string() + "\nload " + a.string() + "\nsnapshot " + b.string() +
                         "\n")),
              0)
        << err();
    const auto first = Json::read_file(a), second = Json::read_file(b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Json::get_int(*first, "seed", 0), 4);
    EXPECT_FALSE((*first)["res"].empty());
    EXPECT_EQ(*first, *second);
    EXPECT_FALSE(fs::exists(dir / "home" / "saves"));  // no slot was touched

    // A document that is no saved game fails the command and says why.
    std::ofstream(dir / "bad.json") << R"({"version": 7, "size": 120})";
    EXPECT_EQ(run("--scene main --seed 4 --fixed-dt 0.05 " + script("load " + (dir / "bad.json").string() + "\n")), 1);
    EXPECT_NE(err().find("load: the saved game has no seed"), std::string::npos) << err();

    const fs::path autosave = dir / "home" / "saves" / "autosave.json";
    ASSERT_EQ(run("--scene main --seed 4 --fixed-dt 0.05 --frames 2400 --size 160x120"), 0) << err();
    const auto saved = Json::read_file(autosave);
    ASSERT_TRUE(saved) << err();
    EXPECT_EQ(Json::get_int(*saved, "version", 0), 7);
    EXPECT_EQ(Json::get_int(*saved, "seed", 0), 4);
    EXPECT_NEAR(Json::get_double(*saved, "game_time", 0.0), 120.0, 0.2);
    // The finished Town Center at the middle less two, and the villagers by it.
    const JsonValue* buildings = Json::get_array(*saved, "buildings");
    ASSERT_TRUE(buildings && !buildings->empty());
    const JsonValue& tc = (*buildings)[0];
    EXPECT_EQ(Json::get_string(tc, "k", ""), "tc");
    EXPECT_EQ(tc["o"], JsonValue::array({58, 58}));
    EXPECT_TRUE(Json::get_bool(tc, "done", false));
    int villagers = 0;
    for (const JsonValue& m : (*saved)["mobs"]) {
        if (Json::get_string(m, "k", "") != "villager") continue;
        ++villagers;
        EXPECT_EQ(Json::get_int(m, "t", -1), 0);
        EXPECT_TRUE(m.contains("male") && m.contains("cn") && m.contains("job"));
    }
    EXPECT_GE(villagers, 5);
    const auto meta = Json::read_file(dir / "home" / "saves" / "autosave.meta.json");
    ASSERT_TRUE(meta);
    EXPECT_EQ(Json::get_string(*meta, "name", "?"), "");
    ASSERT_EQ(run("--scene main --seed 9 --fixed-dt 0.05 --size 160x120 " +
                  script("load " + autosave.string() + "\nsnapshot " + b.string() + "\n")),
              0)
        << err();
    const auto restored = Json::read_file(b);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, *saved);

    // Continue on the title resumes the newest slot: the automatic save.
    const fs::path c = dir / "c.json";
    ASSERT_EQ(run("--seed 9 --fixed-dt 0.05 --size 1280x720 " +
                  script("wait 0.2\npress Continue\nwait 0.1\nsnapshot " + c.string() + "\n")),
              0)
        << err();
    auto resumed = Json::read_file(c);
    ASSERT_TRUE(resumed);
    // The match ran on for the frames of the wait; all else is as saved.
    JsonValue kept = *saved;
    for (const char* clock : {"game_time", "next_raid"}) {
        EXPECT_NEAR(Json::get_double(*resumed, clock, 0.0), Json::get_double(kept, clock, 0.0), 0.5) << clock;
        resumed->erase(clock);
        kept.erase(clock);
    }
    EXPECT_EQ(*resumed, kept);
}

// A barracks loaded with three militia in its queue brings them out one
// unit time (14 game seconds in the sample rules) apart, as snapshots
// between them show.
TEST_F(QuillmarshRun, ABarracksTrainsItsQueueOneUnitTimeApart) {
    settings("map_size=\"tiny\"\n");
    const fs::path start = dir / "start.json", queued = dir / "queued.json";
    ASSERT_EQ(run("--scene main --seed 4 --fixed-dt 0.05 --size 160x120 " +
                  script("snapshot " + start.string() + "\n")),
              0)
        << err();
    auto doc = Json::read_file(start);
    ASSERT_TRUE(doc);
    const auto militia = [](const JsonValue& d) {
        int n = 0;
        for (const JsonValue& m : d["mobs"])
            n += Json::get_string(m, "k", "") == "74" && Json::get_int(m, "t", -1) == 0;
        return n;
    };
    const int before = militia(*doc);
    JsonValue barracks = (*doc)["buildings"][0];  // the Town Center's row, made a barracks beside it
    barracks["k"] = "barracks";
    barracks["o"] = JsonValue::array({64, 58});
    barracks["q"] = JsonValue::array({"74", "74", "74"});
    barracks["qt"] = 0;
    barracks["rt"] = -1;
    barracks["rs"] = 0;
    (*doc)["buildings"].push_back(barracks);
    ASSERT_TRUE(Files::write_atomic(queued.string(), Json::dump(*doc)));

    std::string steps = "load " + queued.string() + "\n";
    const double waits[] = {7, 14, 14, 14};  // halfway between the units
    for (int i = 0; i < 4; ++i) {
        steps += "wait " + std::to_string(waits[i]) + "\nsnapshot " +
                 (dir / ("s" + std::to_string(i) + ".json")).string() + "\n";
    }
    ASSERT_EQ(run("--scene main --seed 4 --fixed-dt 0.05 --size 160x120 " + script(steps)), 0) << err();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto snap = Json::read_file(dir / ("s" + std::to_string(i) + ".json"));
        ASSERT_TRUE(snap);
        EXPECT_EQ(militia(*snap) - before, i);
        const JsonValue& rows = (*snap)["buildings"];
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1]["k"], "barracks");
        EXPECT_EQ(rows[1]["q"].size(), size_t(3 - i));
    }
}

}  // namespace
}  // namespace quill
