#include "ui/main.h"

#include <gtest/gtest.h>

#include <regex>

#include "../core/rules_doc.h"
#include "core/defs.h"
#include "core/fog.h"
#include "core/game_setup.h"
#include "core/iso.h"
#include "core/rules.h"
#include "engine/button.h"
#include "engine/console_out.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log_sink.h"
#include "engine/manual_clock.h"
#include "engine/scene_tree.h"
#include "engine/sha1.h"
#include "hud/controller.h"
#include "hud/hud.h"
#include "hud/lasso_overlay.h"
#include "hud/rts_camera.h"
#include "net/mp_api.h"
#include "support/temp_dir.h"
#include "ui/menu_stack.h"
#include "ui/mp_game_chat_screen.h"
#include "ui/save_game.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/villager.h"

namespace quill {
namespace {

// Where the resources of a new game stand, as one text.
std::string resource_cells(const GameMap& map) {
    std::string out;
    for (int i = 0; i < map.size * map.size; ++i) {
        if (const ResNode* r = map.resources->at({i % map.size, i / map.size}))
            out += std::to_string(i) + r->kind + ",";
    }
    return out;
}

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(dir.path());
        GameSetup::save_map_size("tiny");
        Main::pending = JsonValue();
        Main::mp_params = JsonValue();
        Main::restart_seed = -1;
        Main::fixed_seed = -1;
        Main::opponent.clear();
        Main::reveal.clear();
        ConsoleOut::set_capture([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        ConsoleOut::set_capture({});
        Files::set_private_root({});
        Main::fixed_seed = -1;
        Main::pending = JsonValue();
    }
    // A fresh match scene, assembled and one frame in.
    Main& open() {
        trees.push_back(std::make_unique<SceneTree>());
        SceneTree& tree = *trees.back();
        tree.set_viewport_size({1280, 720});
        auto scene = std::make_unique<Main>();
        Main* main = scene.get();
        tree.change_scene(std::move(scene));
        tree.frame(0.016);  // the scene joins the tree at the end of this frame
        tree.frame(0.016);
        return *main;
    }

    test::TempDir dir;
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<SceneTree>> trees;
};

TEST_F(MainTest, ANewGameTakesItsChoicesFromTheSettings) {
    GameSetup::save_mode("standard");
    GameSetup::save_resources("medium");
    GameSetup::save_victory("conquest");
    GameSetup::save_reveal("explored");
    GameSetup::save_ai({});
    Defs::save_civ(8);
    Defs::save_difficulty("hard");
    Main::fixed_seed = 7;
    test::RulesDoc rules;
    for (int c = 1; c <= 8; ++c) rules.civ(c, "Civ " + std::to_string(c), -1);
    ASSERT_TRUE(Rules::instance().load_from(rules.doc));

    Main& main = open();
    Rules::instance().clear();
    GameMap& map = *main.map;
    EXPECT_EQ(map.size, 120);
    EXPECT_EQ(map.world_seed, 7);
    EXPECT_EQ(map.civ, 8);
    EXPECT_EQ(map.difficulty, "hard");
    EXPECT_EQ(map.victory_kind, "conquest");
    EXPECT_EQ(map.reveal, "explored");
    EXPECT_EQ(map.opponent, "raids");  // no computer players
    EXPECT_EQ(map.player_base, (Vec2i{60, 60}));
    // Medium resources, and this civilization's start: 50 more wood and food.
    EXPECT_EQ(map.stock, (GameSetup::Stock{{"food", 550}, {"wood", 550}, {"stone", 300}, {"gold", 300}}));

    EXPECT_FALSE(map.resources->res_by_cell().empty());
    EXPECT_FALSE(map.fish_nodes().empty() && map.relics().empty());
    // The finished Town Center up and left of the middle, with its plaza,
    // and the five villagers below it (these rules hold no soldier 74).
    ASSERT_EQ(map.buildings.size(), 1u);
    auto* tc = dynamic_cast<Building*>(map.buildings[0].get());
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->kind, "tc");
    EXPECT_EQ(tc->origin, (Vec2i{58, 58}));
    EXPECT_TRUE(tc->done);
    EXPECT_NE(tc->decal(), nullptr);
    // The wild packs come after them.
    ASSERT_GE(map.mobs.size(), 5u);
    for (size_t i = 5; i < map.mobs.size(); ++i) EXPECT_EQ(map.mobs[i]->team, GameMap::WILD);
    for (int i = 0; i < 5; ++i) {
        const Mob* v = map.mobs[size_t(i)].get();
        ASSERT_TRUE(v && v->kind == "villager" && v->team == 0);
        EXPECT_EQ(v->tp, (Vec2{float(58 + i), 63.0f}));
        EXPECT_NE(dynamic_cast<const Villager*>(v), nullptr);
    }
    EXPECT_EQ(map.pop, 5);
    EXPECT_EQ(map.pop_cap, tc->pop_value());
    ASSERT_TRUE(map.fog);
    EXPECT_EQ(map.fog->state_at({0, 0}), Fog::EXPLORED);

    ASSERT_NE(main.cam, nullptr);
    EXPECT_TRUE(main.cam->is_current());
    EXPECT_FLOAT_EQ(main.cam->zoom(), static_cast<float>(1.9 * 720.0 / 1840.0));
    EXPECT_EQ(main.cam->position(), Iso::to_world(Vec2{61.5f, 61.5f}));
    EXPECT_EQ(main.cam->bounds(), Iso::world_rect(120));

    ASSERT_FALSE(lines.empty());  // the first status line goes out on the first frame
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(\[status\] up \d+ s, game 0 s x1, fps \d+, mobs \d+, buildings 1\+0, nodes \d+, )"
                             R"(objects \d+, script mem \d+ MB, video mem \d+ MB, textures \d+ MB, draw calls \d+, )"
                             R"(script \d+\.\d ms, zoom 0\.74)")))
        << lines[0];
}

// The assembly wires the camera's gestures to the controller and the loop
// overlay; a loop arms only while nothing is being placed.
TEST_F(MainTest, TheCameraTapsAndLoopsReachTheController) {
    Main::fixed_seed = 7;
    Main& main = open();
    ASSERT_NE(main.ctl, nullptr);
    ASSERT_NE(main.hud, nullptr);
    ASSERT_NE(main.hud->lasso, nullptr);
    std::vector<std::string> said;
    Connection heard = main.map->message.connect(
        [&](const std::string& t, const GameMap::Args&, const std::string&) { said.push_back(t); });
    ManualClock clock(1000000);
    main.cam->set_clock(&clock);

    // Without a data store units have no pictures to tap: a quick select.
    main.ctl->select_all_villagers();
    ASSERT_EQ(main.ctl->sel_units.size(), 5u);
    const Vec2 villager = main.cam->world_to_screen(Iso::to_world(main.map->mobs[0]->tp));

    // A tap on open ground waits; the double tap that arms a loop drops it.
    const Vec2 ground = villager + Vec2{0.0f, -200.0f};
    clock.advance(1.0);
    main.cam->press(0, ground);
    main.cam->release(0, ground);
    EXPECT_TRUE(main.ctl->move_pending());
    clock.advance(0.1);
    main.cam->press(0, ground);
    EXPECT_TRUE(main.cam->lasso_armed());
    EXPECT_FALSE(main.ctl->move_pending());
    for (int i = 1; i <= 5; ++i) main.cam->move(0, ground + Vec2{20.0f * float(i), 8.0f * float(i)});
    EXPECT_FALSE(main.hud->lasso->points().empty());
    EXPECT_EQ(said.back(), "Draw a loop round the units");
    main.cam->release(0, ground + Vec2{100.0f, 40.0f});
    EXPECT_TRUE(main.hud->lasso->points().empty());
    EXPECT_EQ(said.back(), "No units there");

    // While something is being placed (these rules offer nothing to place,
    // so the placement is set by hand) a double tap arms no loop.
    main.ctl->placing = "house";
    clock.advance(1.0);
    main.cam->press(0, ground);
    main.cam->release(0, ground);
    clock.advance(0.1);
    main.cam->press(0, ground);
    EXPECT_FALSE(main.cam->lasso_armed());
    main.cam->release(0, ground);
    main.ctl->placing.clear();
}

TEST_F(MainTest, SeedsComeFromTheReplayThenTheFixedSeedElseAtRandom) {
    GameSetup::save_ai({{0, 0}});  // a computer player that finds no base: raids
    Main::fixed_seed = 11;
    Main::restart_seed = 5;
    Main& replay = open();
    EXPECT_EQ(replay.map->world_seed, 5);
    EXPECT_EQ(Main::restart_seed, -1);
    EXPECT_EQ(replay.map->opponent, "raids");

    // The same seed again: the same terrain and the same resource cells.
    Main::restart_seed = 5;
    Main& again = open();
    EXPECT_EQ(again.map->tgrid, replay.map->tgrid);
    EXPECT_EQ(resource_cells(*again.map), resource_cells(*replay.map));
    EXPECT_EQ(again.map->relics().size(), replay.map->relics().size());

    EXPECT_EQ(open().map->world_seed, 11);
    Main::fixed_seed = -1;
    int64_t a = open().map->world_seed, b = open().map->world_seed;
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, int64_t{UINT32_MAX});
}

TEST_F(MainTest, ASavedGameGivesSizeSeedCivilizationAndView) {
    Main::pending = Json::parse(R"({"version": 7, "civ": 6, "size": 144, "seed": 99,
                                    "cam": [480.5, 960.0], "zoom": 9.0})")
                        .value();
    std::vector<std::string> events;
    const int listener = LogSink::instance().add_listener([&](LogLevel, std::string_view line) {
        if (line.find("[event]") != std::string_view::npos) events.emplace_back(line);
    });
    Main& main = open();
    LogSink::instance().remove_listener(listener);
    EXPECT_EQ(main.map->size, 144);
    EXPECT_EQ(main.map->world_seed, 99);
    EXPECT_EQ(main.map->civ, 6);
    // A save holds no terrain: the map is the one its seed and size make.
    GameMap fresh;
    fresh.civ = 6;
    fresh.generate(144, 99);
    EXPECT_EQ(main.map->tgrid, fresh.tgrid);
    // No new game is started under the saved one: nothing logged as one,
    // nothing drawn from the map's stream.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(main.map->rng.state(), fresh.rng.state());
    EXPECT_EQ(main.cam->position(), (Vec2{480.5f, 960.0f}));
    EXPECT_FLOAT_EQ(main.cam->zoom(), RtsCamera::MAX_ZOOM);
    EXPECT_TRUE(Main::pending.is_null());

    // A document of no map size the game has, or without a seed, is
    // refused: the settings' new game starts instead.
    for (const char* text : {R"({"version": 7, "size": -4, "seed": 3})", R"({"version": 7, "size": 144})"}) {
        Main::pending = Json::parse(text).value();
        Main& fallback = open();
        EXPECT_EQ(fallback.map->size, 120) << text;
        EXPECT_TRUE(Main::pending.is_null());
    }
}

// Replaying a loaded game plays its own map, not the one the settings would make.
TEST_F(MainTest, ARestartAfterALoadKeepsTheLoadedGamesSizeCivilizationAndDifficulty) {
    Main::pending = Json::parse(R"({"version": 7, "civ": 6, "size": 144, "seed": 99, "difficulty": "hard"})").value();
    Main& loaded = open();
    ASSERT_EQ(loaded.map->difficulty, "hard");
    loaded.restart();
    Main& again = open();
    EXPECT_EQ(again.map->world_seed, 99);
    EXPECT_EQ(again.map->size, 144);
    EXPECT_EQ(again.map->civ, 6);
    EXPECT_EQ(again.map->difficulty, "hard");
    // Only that one replay: the next new game follows the settings again.
    Main& fresh = open();
    EXPECT_EQ(fresh.map->size, 120);
    EXPECT_NE(fresh.map->difficulty, "hard");
}

TEST_F(MainTest, TheStatusLineRepeatsEveryThirtyRealSecondsAlsoWhilePaused) {
    Main& main = open();
    SceneTree& tree = *trees.back();
    main.map->paused = true;
    ASSERT_EQ(lines.size(), 1u);
    for (int i = 0; i < 29; ++i) tree.frame(1.0);
    EXPECT_EQ(lines.size(), 1u);
    tree.frame(1.0);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("fps 1,"), std::string::npos) << lines[1];
}

// The automatic save: every 120 real seconds, also while paused; at once
// when the app goes to the background; never for a finished or online match.
TEST_F(MainTest, TheAutomaticSaveFollowsTheRealClockAndTheBackground) {
    const std::filesystem::path slot = SaveGame::path_of(SaveGame::AUTO);
    Main& main = open();
    SceneTree& tree = *trees.back();
    main.map->paused = true;
    for (int i = 0; i < 119; ++i) tree.frame(1.0);
    EXPECT_FALSE(std::filesystem::exists(slot));
    tree.frame(1.0);
    ASSERT_TRUE(std::filesystem::exists(slot));
    EXPECT_EQ(SaveGame::read(slot), SaveGame::snapshot(main));
    const JsonValue listed = SaveGame::latest();
    EXPECT_EQ(listed["auto"], true);
    EXPECT_EQ(listed["name"], "");

    std::filesystem::remove(slot);
    main.map->game_time = 42.0;
    tree.notify_background();
    ASSERT_TRUE(std::filesystem::exists(slot));
    EXPECT_EQ(Json::get_double(SaveGame::read(slot), "game_time", 0.0), 42.0);

    // Finished: neither the timer nor the background writes it.
    std::filesystem::remove(slot);
    main.map->win("cheat");
    for (int i = 0; i < 130; ++i) tree.frame(1.0);
    tree.notify_background();
    EXPECT_FALSE(std::filesystem::exists(slot));

    // Online: the same.
    Main& online = open();
    Node link("link");
    online.map->mp = Ref<Node>(link);
    for (int i = 0; i < 130; ++i) trees.back()->frame(1.0);
    trees.back()->notify_background();
    EXPECT_FALSE(std::filesystem::exists(slot));
    online.map->mp.reset();
}

// Online the display reads the match link through the view, its Chat button
// opens the match chat only with a server link, and leaving goes through the
// link without a save.
TEST_F(MainTest, AnOnlineMatchShowsItsLinkAndLeavesThroughIt) {
    const std::filesystem::path slot = SaveGame::path_of(SaveGame::AUTO);
    Main& main = open();
    SceneTree& tree = *trees.back();
    Node link("link");
    MpApi api;
    main.map->mp = Ref<Node>(link);
    int read = 0, left = 0;
    main.mp_view.status = [] {
        OnlineStatus st;
        st.rtt_ms = 120;
        st.unread = 2;
        return st;
    };
    main.mp_view.mark_read = [&] { ++read; };
    main.mp_view.leave = [&] { ++left; };
    main.hud->rebuild();
    tree.frame(0.016);
    ASSERT_NE(main.hud->chat_button(), nullptr);
    EXPECT_EQ(main.hud->chat_button()->shown_caption(), "Chat (2)");
    EXPECT_EQ(main.hud->online_label()->text().substr(0, 6), "120 ms");

    main.hud->open_chat();  // no server link: nothing opens
    EXPECT_FALSE(main.pages->is_open());
    main.mp_view.api = Ref<MpApi>(api);
    main.hud->open_chat();
    tree.frame(0.016);
    EXPECT_NE(dynamic_cast<MpGameChatScreen*>(main.pages->top()), nullptr);
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(main.map->paused);
    main.pages->clear();
    tree.frame(0.016);

    main.to_title();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(std::filesystem::exists(slot));
    main.map->mp.reset();
    tree.frame(0.016);
}

// A digest of what a new game's setup leaves on the map: terrain, inland
// counts, lakes, resource cells and the fog.
std::string world_digest(const GameMap& map) {
    std::string bytes(map.tgrid.begin(), map.tgrid.end());
    bytes.append(map.inland.begin(), map.inland.end());
    for (const auto& lake : map.lakes) {
        for (int cell : lake) bytes += std::to_string(cell) + ",";
        bytes += ";";
    }
    bytes += resource_cells(map);
    for (int i = 0; i < map.size * map.size; ++i) bytes += char('0' + map.fog->state_at({i % map.size, i / map.size}));
    return Sha1::to_hex(Sha1::digest(bytes)).substr(0, 16);
}

TEST_F(MainTest, GoldenWorldsForFixedSeedsAndSizes) {
    GameSetup::save_ai({});
    GameSetup::save_reveal("explored");
    struct Case {
        int64_t seed;
        const char* size;
        std::string want;
    };
    const std::vector<Case> cases = {
        {1, "tiny", "9bfd76205f06cd45"},  {7, "tiny", "4b4f75d1d1e9ed9b"},  {20240611, "tiny", "8c7a525bc42bb6ca"},
        {1, "small", "1a45a4686b9584ab"}, {7, "small", "b15ae1b462300b7c"}, {20240611, "small", "fae81e788b2eb0a9"},
    };
    for (const auto& c : cases) {
        GameSetup::save_map_size(c.size);
        Main::fixed_seed = c.seed;
        const std::string first = world_digest(*open().map);
        Main::fixed_seed = c.seed;
        EXPECT_EQ(world_digest(*open().map), first) << "seed " << c.seed << " " << c.size;
        EXPECT_EQ(first, c.want) << "seed " << c.seed << " " << c.size;
    }
}

}  // namespace
}  // namespace quill
