#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/image.h"
#include "engine/json.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the real binary headless; returns its exit status, or -1 when it did
// not exit normally.
class QuillmarshRun : public ::testing::Test {
protected:
    int run(const std::string& args) {
        std::string cmd = env + std::string("'") + QUILL_BINARY_DIR + "/quillmarsh' --headless --home '" +
                          (dir / "home").string() + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" +
                          (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return "--script '" + p.string() + "'";
    }
    std::string err() { return read(dir / "err.txt"); }
    std::string out() { return read(dir / "out.txt"); }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A store of the player's own that the locator takes as complete: the
    // files it looks for and the import's marker, no content. The packed
    // store beside the binary is set aside, so the run sees only this one.
    void imported_store() {
        const fs::path store = dir / "home" / "gamedata";
        fs::create_directories(store / "data");
        std::ofstream(store / "manifest.json") << "{}";
        std::ofstream(store / "data" / "rules.json") << "{}";
        std::ofstream(store / ".complete") << "";
        env = "STC_DATA=imported ";
    }
    void settings(const std::string& lines) {
        fs::create_directories(dir / "home");
        std::ofstream(dir / "home" / "game.cfg") << "[game]\n" << lines;
    }

    std::string env;
    // A folder of its own: runs of other builds on the machine share /tmp.
    test::TempDir tmp;
    fs::path dir = tmp.path();
};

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
    // Panned far from the start, past whatever the player's units see there.
    std::string pan;
    for (int i = 0; i < 5; ++i) pan += "drag 160 170 160 10 0.3\n";
    auto shoot = [&](const std::string& reveal, const std::string& name, bool far) {
        settings("map_size=\"tiny\"\nreveal=\"" + reveal + "\"\n");
        fs::path shot = dir / name;
        int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 320x180 " +
                         script("wait 1\n" + (far ? pan + "wait 0.5\n" : "") + "screenshot " + shot.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        auto img = Image::load_png(shot.string());
        EXPECT_TRUE(img);
        return img.value_or(Image());
    };
    Image open = shoot("all", "all.png", false);
    ASSERT_EQ(open.size(), (Vec2i{320, 180}));
    EXPECT_NE(out().find("[status] up "), std::string::npos) << out();
    EXPECT_NE(err().find("[event] new game at (60, 60)"), std::string::npos) << err();
    // Ground everywhere, mostly green.
    int green = 0;
    for (int y = 0; y < 180; y += 10)
        for (int x = 0; x < 320; x += 10) green += open.pixel(x, y).g > open.pixel(x, y).r ? 1 : 0;
    EXPECT_GT(green, 32 * 18 / 2);
    EXPECT_EQ(shoot("all", "again.png", false), open);  // one seed, one world

    // Far from the start: the ground itself with everything visible, black
    // under the veil, and half dark where the map starts explored.
    const Image ground = shoot("all", "far_all.png", true);
    EXPECT_NE(ground, open);  // the view did move
    const Image veiled = shoot("normal", "far_normal.png", true);
    const Image explored = shoot("explored", "far_explored.png", true);
    for (Vec2i at : {Vec2i{160, 90}, Vec2i{40, 30}, Vec2i{280, 150}}) {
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

// The default first scene: a complete store goes to the match on the
// settings' new game.
TEST_F(QuillmarshRun, StartUpWithACompleteStoreOpensTheMatch) {
    imported_store();
    settings("map_size=\"tiny\"\nreveal=\"all\"\n");
    fs::path shot = dir / "boot.png";
    EXPECT_EQ(run("--seed 7 --fixed-dt 0.1 --size 320x180 " + script("wait 0.5\nscreenshot " + shot.string() + "\n")),
              0)
        << err();
    EXPECT_NE(err().find("[event] new game at (60, 60)"), std::string::npos) << err();
    EXPECT_EQ(err().find("tools/import_dat SOURCE"), std::string::npos) << err();
    EXPECT_NE(out().find("[status] up "), std::string::npos) << out();
}

// Without a store there is nothing to play: the log and the screen say how
// to import one, and the app runs on until it is closed.
TEST_F(QuillmarshRun, StartUpWithoutAStoreSaysHowToImport) {
    env = "STC_DATA=imported ";
    fs::path shot = dir / "no_store.png";
    EXPECT_EQ(run("--fixed-dt 0.1 --size 320x180 " + script("wait 0.3\nscreenshot " + shot.string() + "\n")), 0)
        << err();
    EXPECT_NE(err().find("No imported game data was found. Import your copy of the game with: "
                         "tools/import_dat SOURCE"),
              std::string::npos)
        << err();
    EXPECT_EQ(err().find("[event] new game"), std::string::npos) << err();
    auto img = Image::load_png(shot.string());
    ASSERT_TRUE(img);
    // Light text in the middle band of a black screen.
    int lit_middle = 0, lit_edges = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const Pixel p = img->pixel(x, y);
            const bool lit = p.r > 128 && p.g > 128 && p.b > 128;
            (y > 45 && y < 135 ? lit_middle : lit_edges) += lit ? 1 : 0;
        }
    EXPECT_GT(lit_middle, 200);
    EXPECT_EQ(lit_edges, 0);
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
    int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 320x180 " +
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
}

}  // namespace
}  // namespace quill
