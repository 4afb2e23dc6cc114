// Two real game instances against a real lobby server on localhost.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/iso.h"
#include "engine/credential_store.h"
#include "engine/format.h"
#include "engine/json.h"
#include "engine/rect2.h"
#include "engine/vec2.h"
#include "lang/lang_es.h"
#include "lang/lang_pt.h"
#include "net/mp_match.h"
#include "support/lobby_process.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"
#include "translated_dump.h"

extern char** environ;

namespace quill {
namespace {

namespace fs = std::filesystem;

class MpOffline : public ::testing::Test {
protected:
    struct Player {
        fs::path home;
        std::string err;
        int status = -1;
        std::string size = "800x600";  // wide enough for the lobby pages; the match's top bar wants more
        std::string args;              // more of the command line
    };

    // A player whose nickname field starts filled with `nick`.
    Player player(const std::string& name, const std::string& nick) {
        Player p;
        p.home = tmp.path() / name;
        fs::create_directories(p.home);
        std::ofstream(p.home / "multiplayer.cfg") << "[mp]\nnick=\"" << nick << "\"\n";
        return p;
    }

    // Starts the app for `p` on `script_text`; `finish` waits for it.
    pid_t start(Player& p, const std::string& server, const std::string& script_text) {
        fs::path script = p.home.parent_path() / (p.home.filename().string() + ".txt");
        std::ofstream(script) << script_text;
        fs::path err = p.home.parent_path() / (p.home.filename().string() + ".err");
        std::string cmd = "STC_MP_URL='" + server + "' exec '" + std::string(QUILL_BINARY_DIR) +
                          "/quillmarsh' --headless --size " + p.size + " " + p.args + " --scene online --home '" +
                          p.home.string() + "' --script '" + script.string() + "' >/dev/null 2>'" + err.string() + "'";
        std::string sh = "/bin/sh", dash_c = "-c";
        char* argv[] = {sh.data(), dash_c.data(), cmd.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, sh.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
        return pid;
    }
    void finish(Player& p, pid_t pid) {
        int raw = 0;
        p.status = pid > 0 && ::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(p.home.parent_path() / (p.home.filename().string() + ".err"));
        p.err.assign(std::istreambuf_iterator<char>(in), {});
    }
    void run(Player& p, const std::string& server, const std::string& script_text) {
        finish(p, start(p, server, script_text));
    }

    static std::string seed_of(const std::string& log) {
        std::smatch m;
        return std::regex_search(log, m, std::regex("match launched, seed ([0-9]+)")) ? m[1].str() : "";
    }

    // The sealed token read back, and no file of the folder holding it in plain text.
    static void token_kept_sealed(const fs::path& home) {
        std::optional<JsonValue> doc = Json::parse(CredentialStore(home).read("last_token"));
        ASSERT_TRUE(doc) << home;
        std::string token = Json::get_string(*doc, "token", "");
        ASSERT_GE(token.size(), 8u) << home;
        for (const auto& e : fs::recursive_directory_iterator(home)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(text.find(token), std::string::npos) << e.path();
        }
    }

    test::TempDir tmp;
};

class MpOnline : public MpOffline {
protected:
    void SetUp() override {
        if (!fs::exists(test::ToolRun::path("quill-lobby"))) GTEST_SKIP() << "this build has no lobby server";
    }

    // A node of the build's lobby server on a free port, keeping its records in the test's folder.
    std::vector<std::string> lobby(std::vector<std::string> extra = {}) const {
        extra.insert(extra.begin(), {"--db", (tmp.path() / "lobby.db").string()});
        return extra;
    }
    static std::string base(const test::LobbyProcess& node, std::string_view scheme = "http") {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(node.port()) + "/stcserver/";
    }

    // Brings Ann and Bob into one match on the server: Ann waits in the
    // lobby and takes the challenge; Bob starts once her dump says she is
    // there, however slowly her run starts, and makes it. In the match each
    // writes its snapshot and a dump of the screen to `snap(name)` and
    // `screen(name)`, then runs its own lines. `during` runs while both
    // play, given Ann's and Bob's processes.
    void play_match(const test::LobbyProcess& node, Player& ann, Player& bob, const std::string& ann_lines = {},
                    const std::string& bob_lines = {}, const std::function<void(pid_t, pid_t)>& during = {}) {
        const fs::path in_lobby = tmp.path() / "ann_in_lobby.json";
        const auto in_match = [this](const std::string& name) {
            return "await_ghosts 120\nsnapshot " + snap(name).string() + "\ndump " + screen(name).string() + "\n";
        };
        const pid_t a = start(ann, base(node),
                              "await 30 Connect\npress Connect\nawait 60 Players online\ndump " + in_lobby.string() +
                                  "\nawait 120 Bob\nawait 60 Accept\npress Accept\n" + in_match("ann") + ann_lines +
                                  "quit\n");
        wait_for(in_lobby);
        const pid_t b = start(bob, base(node),
                              "await 30 Connect\npress Connect\nawait 60 Ann\npress Challenge\n" + in_match("bob") +
                                  bob_lines + "quit\n");
        if (during) during(a, b);
        finish(ann, a);
        finish(bob, b);
    }
    // Polls for a file another process writes, for at most a minute.
    static bool wait_for(const fs::path& file) {
        for (int i = 0; i < 1200 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(file);
    }
    fs::path snap(const std::string& name) const { return tmp.path() / (name + "_snapshot.json"); }
    fs::path screen(const std::string& name) const { return tmp.path() / (name + "_screen.json"); }
    static JsonValue read_json(const fs::path& p) {
        std::ifstream in(p);
        return Json::parse(std::string{std::istreambuf_iterator<char>(in), {}}).value_or(JsonValue());
    }
    // A tap on the middle of the dump's first text field; empty when it has none.
    static std::string tap_field(const JsonValue& dump) {
        if (const JsonValue* list = Json::get_array(dump, "controls"))
            for (const JsonValue& c : *list)
                if (Json::get_string(c, "kind", "") == "line_edit" && c["rect"].size() == 4) {
                    const JsonValue& r = c["rect"];
                    return "tap " + std::to_string(r[0].get<int64_t>() + r[2].get<int64_t>() / 2) + " " +
                           std::to_string(r[1].get<int64_t>() + r[3].get<int64_t>() / 2) + "\n";
                }
        return {};
    }
    // The texts of the shown controls of one kind ("label", "button") in a screen dump.
    static std::vector<std::string> texts(const JsonValue& dump, std::string_view kind) {
        std::vector<std::string> out;
        if (const JsonValue* list = Json::get_array(dump, "controls"))
            for (const JsonValue& c : *list)
                if (Json::get_string(c, "kind", "") == kind) out.push_back(Json::get_string(c, "text", ""));
        return out;
    }
    static bool shows(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static bool shows_like(const std::vector<std::string>& texts, const std::string& pattern) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return std::regex_match(t, std::regex(pattern)); });
    }

    // Anyone may look: the player the server's statistics name first, the
    // last game's winner, with the other named after.
    std::string listed_winner(const test::LobbyProcess& node) {
        Player cy = player("cyd", "Cyd");
        const fs::path stats = tmp.path() / "stats.json";
        run(cy, base(node),
            "await 30 Connect\npress Connect\nawait 60 Players online\npress Stats\nawait 30 Resources left\ndump " +
                stats.string() + "\nquit\n");
        EXPECT_EQ(cy.status, 0) << cy.err;
        const std::vector<std::string> rows = texts(read_json(stats), "label");
        auto header = std::find(rows.begin(), rows.end(), "Resources left");
        auto first = std::find_if(header, rows.end(), [](const std::string& t) { return t == "Ann" || t == "Bob"; });
        if (first == rows.end()) return {};
        EXPECT_NE(std::find(first + 1, rows.end(), *first == "Ann" ? "Bob" : "Ann"), rows.end());
        return *first;
    }

    // The own and the other start cell a player's log names for the match.
    static std::optional<std::pair<Vec2i, Vec2i>> bases(const std::string& log) {
        std::smatch m;
        if (!std::regex_search(log, m,
                               std::regex("multiplayer game, seat ([01]), bases \\[\\(([0-9]+), ([0-9]+)\\), "
                                          "\\(([0-9]+), ([0-9]+)\\)\\]")))
            return std::nullopt;
        const Vec2i first{std::stoi(m[2]), std::stoi(m[3])}, second{std::stoi(m[4]), std::stoi(m[5])};
        return m[1] == "0" ? std::pair{first, second} : std::pair{second, first};
    }

    // A raid as a player would make it at 1280x720, from her match's
    // snapshot: four or five start villagers each found a barracks on the
    // seen ground round her Town Center, each trains five militia, and the
    // whole army crosses the map at the other Town Center. The waits are
    // her own match's time: its building and training take what they take.
    static std::string raid(const JsonValue& snap, Vec2i home, Vec2i away) {
        constexpr float W = 1280.0f, H = 720.0f;
        const JsonValue* at = Json::get_array(snap, "cam");
        if (!at || at->size() != 2) return {};
        const Vec2 cam{float(Json::as_double((*at)[0], 0.0)), float(Json::as_double((*at)[1], 0.0))};
        const float zoom = float(Json::get_double(snap, "zoom", 1.0));
        // Above the bottom bar and clear of the screen's edges.
        const auto on_screen = [&](Vec2 t) {
            const Vec2 p = (Iso::to_world(t) - cam) * zoom + Vec2{W, H} * 0.5f;
            return p.x > 80.0f && p.x < W - 80.0f && p.y > 110.0f && p.y < 460.0f;
        };
        const auto cell = [](Vec2 t) { return Format::of("%.2f %.2f", t.x, t.y); };

        std::set<std::pair<int, int>> taken;
        std::vector<Vec2> villagers;
        for (const JsonValue& r : *Json::get_array(snap, "res"))
            if (r.size() == 5) taken.insert({int(Json::as_double(r[2], 0.0)), int(Json::as_double(r[3], 0.0))});
        for (const JsonValue& b : *Json::get_array(snap, "buildings")) {
            const JsonValue* o = Json::get_array(b, "o");
            if (!o || o->size() != 2) continue;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    taken.insert({int(Json::as_double((*o)[0], 0.0)) + dx, int(Json::as_double((*o)[1], 0.0)) + dy});
        }
        for (const JsonValue& m : *Json::get_array(snap, "mobs")) {
            const JsonValue* p = Json::get_array(m, "p");
            if (!p || p->size() != 2) continue;
            const Vec2 t{float(Json::as_double((*p)[0], 0.0)), float(Json::as_double((*p)[1], 0.0))};
            taken.insert({int(std::floor(t.x)), int(std::floor(t.y))});
            if (Json::get_string(m, "k", "") == "villager" && Json::get_int(m, "t", -1) == 0) villagers.push_back(t);
        }
        // Barracks origins nearest the Town Center, on ground it has seen, with a free cell round each.
        const auto seen = [&](int x, int y) { return std::hypot(x + 0.5f - home.x, y + 0.5f - home.y) < 7.5f; };
        std::vector<Vec2i> sites;
        for (int d = 3; d <= 7 && sites.size() < villagers.size(); ++d) {
            for (int dy = -d; dy <= d && sites.size() < villagers.size(); ++dy) {
                for (int dx = -d; dx <= d && sites.size() < villagers.size(); ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
                    const Vec2i o{home.x + dx - 1, home.y + dy - 1};
                    bool free = on_screen({o.x + 1.5f, o.y + 1.5f});
                    for (int y = o.y - 1; free && y <= o.y + 3; ++y)
                        for (int x = o.x - 1; free && x <= o.x + 3; ++x) free = !taken.contains({x, y});
                    for (int y = o.y; free && y < o.y + 3; ++y)
                        for (int x = o.x; free && x < o.x + 3; ++x) free = seen(x, y);
                    if (!free) continue;
                    for (int y = o.y; y < o.y + 3; ++y)
                        for (int x = o.x; x < o.x + 3; ++x) taken.insert({x, y});
                    sites.push_back(o);
                }
            }
        }
        // Four barracks' militia and the two of the start are plenty; a fifth is welcome.
        if (sites.size() < 4) return {};

        std::string lines;
        for (size_t i = 0; i < sites.size(); ++i) {
            if (!on_screen(villagers[i])) return {};
            lines += "tapcell " + cell(villagers[i]) + "\nexpect Villager\npress Military\npress Barracks\ntapcell " +
                     cell({sites[i].x + 1.5f, sites[i].y + 1.5f}) + "\npress Place\n";
        }
        lines += "press Clear\nwait 60\n";
        for (const Vec2i& o : sites) {
            lines += "tapcell " + cell({o.x + 1.5f, o.y + 1.5f}) + "\n";
            for (int i = 0; i < 5; ++i) lines += "press Train Militia\n";
        }
        // The minimap jumps the camera to the other side's start.
        lines += "wait 75\npress Army\ntapmini " + cell({float(away.x), float(away.y)}) + "\nwait 0.2\ntapcell " +
                 cell({float(away.x), float(away.y)}) + "\n";
        return lines;
    }
};

TEST_F(MpOnline, TwoPlayersMeetChallengeAndStartOneMatch) {
    test::LobbyProcess node(lobby());
    ASSERT_TRUE(node.started());
    Player ann = player("ann", "Ann"), bob = player("bob", "Bob");
    play_match(node, ann, bob);
    EXPECT_EQ(ann.status, 0) << ann.err;
    EXPECT_EQ(bob.status, 0) << bob.err;
    EXPECT_NE(seed_of(ann.err), "") << ann.err;
    EXPECT_EQ(seed_of(ann.err), seed_of(bob.err));
    token_kept_sealed(ann.home);
    token_kept_sealed(bob.home);

    // Both play the same map: the online size on the room's seed, with the
    // same resources on the same cells, and both show the match's display.
    const JsonValue a = read_json(snap("ann")), b = read_json(snap("bob"));
    ASSERT_TRUE(a.is_object() && b.is_object()) << ann.err << bob.err;
    EXPECT_EQ(Json::get_int(a, "size", 0), 144);
    EXPECT_EQ(std::to_string(Json::get_int(a, "seed", -1)), seed_of(ann.err));
    EXPECT_EQ(a["seed"], b["seed"]);
    EXPECT_EQ(a["size"], b["size"]);
    ASSERT_NE(Json::get_array(a, "res"), nullptr);
    EXPECT_FALSE(a["res"].empty()) << "the online map has its clumps, forests and fish";
    EXPECT_EQ(a["res"], b["res"]);
    ASSERT_TRUE(a["online"].is_object() && b["online"].is_object());
    EXPECT_EQ(a["online"]["terrain"], b["online"]["terrain"]);

    // Each sees the other's Town Center and units as ghosts in the other's colour.
    for (const JsonValue* side : {&a, &b}) {
        const JsonValue& online = (*side)["online"];
        const JsonValue* buildings = Json::get_array(online, "ghost_buildings");
        const JsonValue* units = Json::get_array(online, "ghost_units");
        ASSERT_TRUE(buildings && units) << Json::dump(online);
        EXPECT_TRUE(std::any_of(buildings->begin(), buildings->end(), [](const JsonValue& g) {
            return Json::get_string(g, "k", "") == "tc";
        })) << Json::dump(online);
        EXPECT_FALSE(units->empty()) << Json::dump(online);
        for (const JsonValue& g : *units) EXPECT_TRUE(Json::get_bool(g, "tinted", false)) << Json::dump(g);
    }
    for (const char* name : {"ann", "bob"}) {
        const JsonValue shown = read_json(screen(name));
        const std::vector<std::string> labels = texts(shown, "label");
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(),
                        [](const std::string& t) { return std::regex_match(t, std::regex("[0-9]+:[0-9]{2}")); }))
            << name << " shows no match clock: " << Json::dump(shown);
    }
}

// Ann's device dies mid-match; started again she is offered the match back
// and plays on: her chat line comes back to her chat page and shows on
// Bob's; then she leaves. Bob wins for that reason, and the server's
// statistics list the game with him as its winner.
TEST_F(MpOnline, AKilledPlayerResumesChatsThenLeavesAndTheOtherWins) {
    test::LobbyProcess node(lobby());
    ASSERT_TRUE(node.started());
    Player ann = player("ann", "Ann"), bob = player("bob", "Bob");
    ann.size = bob.size = "1280x720";  // the match's top bar shows its Chat and Menu buttons
    const fs::path chat = tmp.path() / "ann_chat.json", resumed = tmp.path() / "ann_resumed.json";
    const fs::path open = tmp.path() / "bob_chat.json", heard = tmp.path() / "bob_heard.json";
    const fs::path won = tmp.path() / "bob_won.json";
    const std::string line = "Ann: back in a moment";
    Player again = ann;
    // Bob opens his chat page before she comes back and keeps it open
    // until her line shows there; his victory page then takes its place.
    play_match(
        node, ann, bob, "press Chat\ndump " + chat.string() + "\npress Close\nawait 600 never shown\n",
        "press Chat\ndump " + open.string() + "\nawait 180 " + line + "\ndump " + heard.string() +
            "\nawait 180 Victory!\ndump " + won.string() + "\n",
        [&](pid_t first, pid_t) {
            ASSERT_TRUE(wait_for(chat));
            ::kill(first, SIGKILL);
            finish(ann, first);
            ASSERT_TRUE(wait_for(open));
            const std::string field = tap_field(read_json(chat));
            ASSERT_NE(field, "") << Json::dump(read_json(chat));
            // On the title she lingers while her end reports go out.
            run(again, base(node),
                "await 30 Resume the match with Bob\npress Resume the match with Bob\nawait 60 Menu\nsnapshot " +
                    resumed.string() + "\npress Chat\n" + field + field +
                    "type back in a moment\npress Send\nawait 60 " + line +
                    "\npress Close\npress Menu\npress Quit Current Game\nexpect Leave the match? Leaving counts as a "
                    "defeat.\npress Leave\nawait 30 Multiplayer\nwait 2\nquit\n");
        });
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(bob.status, 0) << bob.err;
    const JsonValue before = read_json(snap("ann")), after = read_json(resumed);
    ASSERT_TRUE(after.is_object()) << again.err;
    for (const char* key : {"seed", "size", "res"}) EXPECT_EQ(after[key], before[key]) << key;
    ASSERT_TRUE(after["buildings"].is_array() && !after["buildings"].empty());
    EXPECT_EQ(after["buildings"][0]["k"], "tc");
    EXPECT_TRUE(shows(texts(read_json(heard), "label"), line)) << Json::dump(read_json(heard));

    // Bob wins, worded by what reached him first: Ann's end messages or the closed room.
    const JsonValue end = read_json(won);
    EXPECT_TRUE(shows(texts(end, "button"), "Victory!")) << Json::dump(end);
    EXPECT_TRUE(shows_like(texts(end, "label"), "(The other player left the game\\.|You destroyed the other "
                                                "player's Town Center\\.)\nYou won after [0-9]+:[0-9]{2}\\."))
        << Json::dump(end);
    EXPECT_EQ(listed_winner(node), "Bob");
}

// Ann raids Bob: a killed and resumed run of hers knows the start places
// from her log and snapshot, builds barracks, trains militia and sends them
// across the map; they raze Bob's Town Center, the two screens show victory
// and defeat, and the server lists the game with Ann as its winner. Her
// resumed run goes faster than real time, so the server takes more requests
// from one session than its default allows a person.
TEST_F(MpOnline, SoldiersRazeTheOtherTownCenterAndEachSideSeesItsEnd) {
    test::LobbyProcess node(lobby({"--rate-session", "100000", "--rate-addr", "100000"}));
    ASSERT_TRUE(node.started());
    Player ann = player("ann", "Ann"), bob = player("bob", "Bob");
    ann.size = bob.size = "1280x720";
    std::ofstream(ann.home / "game.cfg") << "[game]\nciv=17\n";  // a people that needs no houses
    const fs::path won = tmp.path() / "ann_won.json", lost = tmp.path() / "bob_lost.json";
    bob.args = "--seed 5";  // the room's seed he draws, so the raid meets the same map every run
    Player again = ann;
    again.args = "--fixed-dt 0.1 --draw-every 20 --seed 3";
    std::chrono::steady_clock::duration raid_took{};
    // Bob lingers on the title while his end reports go out.
    play_match(
        node, ann, bob, "await 600 never shown\n",
        "await 900 Defeat\ndump " + lost.string() + "\npress Main Menu\nawait 60 Multiplayer\nwait 2\n",
        [&](pid_t first, pid_t other) {
            // Unless her run wins, no defeat is coming for Bob to wait for.
            struct StopUnlessWon {
                const Player& raider;
                pid_t waiting;
                ~StopUnlessWon() {
                    if (raider.status != 0) ::kill(waiting, SIGKILL);
                }
            } stop_bob{again, other};
            ASSERT_TRUE(wait_for(screen("ann")));
            ::kill(first, SIGKILL);
            finish(ann, first);
            const std::optional<std::pair<Vec2i, Vec2i>> starts = bases(ann.err);
            ASSERT_TRUE(starts) << ann.err;
            const std::string orders = raid(read_json(snap("ann")), starts->first, starts->second);
            ASSERT_NE(orders, "") << Json::dump(read_json(snap("ann")));
            const auto t0 = std::chrono::steady_clock::now();
            run(again, base(node),
                "await 3000 Resume the match with Bob\npress Resume the match with Bob\nawait 3000 Menu\nwait 0.5\n" +
                    orders + "await 3000 Victory!\ndump " + won.string() +
                    "\npress Main Menu\nawait 3000 Multiplayer\nwait 30\nquit\n");
            raid_took = std::chrono::steady_clock::now() - t0;
        });
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(bob.status, 0) << bob.err;
    RecordProperty("raid_seconds", int(std::chrono::duration_cast<std::chrono::seconds>(raid_took).count()));

    const JsonValue victory = read_json(won), defeat = read_json(lost);
    EXPECT_TRUE(shows(texts(victory, "button"), "Victory!")) << Json::dump(victory);
    EXPECT_TRUE(shows_like(texts(victory, "label"),
                           "You destroyed the other player's Town Center\\.\nYou won after [0-9]+:[0-9]{2}\\."))
        << Json::dump(victory);
    EXPECT_TRUE(shows(texts(defeat, "button"), "Defeat")) << Json::dump(defeat);
    EXPECT_TRUE(
        shows_like(texts(defeat, "label"), "Your last Town Center has fallen\\.\nYou lasted [0-9]+:[0-9]{2}\\."))
        << Json::dump(defeat);
    EXPECT_EQ(listed_winner(node), "Ann");
}

// The nickname, lobby and statistics pages in Spanish and in Portuguese.
TEST_F(MpOnline, TheOnlinePagesSpeakThePlayersLanguage) {
    test::LobbyProcess node(lobby());
    ASSERT_TRUE(node.started());
    const struct {
        const char* code;
        std::span<const std::pair<std::string_view, std::string_view>> ui;
    } languages[] = {{"es", LangEs::UI}, {"pt", LangPt::UI}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.code);
        const test::TranslatedTexts table(l.ui.begin(), l.ui.end());
        auto tr = [&](const std::string& english) { return std::string(table.at(english)); };
        Player p = player(l.code, std::string("Ann_") + l.code);
        std::ofstream(p.home / "game.cfg") << "[game]\nlanguage=\"" << l.code << "\"\n";
        const fs::path nick = tmp.path() / (std::string(l.code) + "_nick.json");
        const fs::path lobby = tmp.path() / (std::string(l.code) + "_lobby.json");
        const fs::path stats = tmp.path() / (std::string(l.code) + "_stats.json");
        run(p, base(node),
            "wait 0.5\ndump " + nick.string() + "\npress " + tr("Connect") + "\nawait 60 " + tr("Players online") +
                "\ndump " + lobby.string() + "\npress " + tr("Stats") + "\nawait 30 " + tr("Last 10 games") +
                "\ndump " + stats.string() + "\nquit\n");
        EXPECT_EQ(p.status, 0) << p.err;
        for (const fs::path& page : {nick, lobby, stats}) test::expect_translated_dump(page, table);
    }
}

TEST_F(MpOnline, AStoppedServerShowsTheConnectionLost) {
    test::LobbyProcess node(lobby());
    ASSERT_TRUE(node.started());
    Player ann = player("ann", "Ann");
    // The server stops once Ann is in the lobby, however slowly her run goes.
    const fs::path in_lobby = tmp.path() / "in_lobby.json";
    std::thread a([&] {
        run(ann, base(node),
            "await 30 Connect\npress Connect\nawait 60 Players online\ndump " + in_lobby.string() +
                "\nawait 60 The connection to the server was lost.\nquit\n");
    });
    wait_for(in_lobby);
    node.stop();
    a.join();
    EXPECT_EQ(ann.status, 0) << ann.err;
}

// A server whose certificate nobody vouches for is never spoken to.
TEST_F(MpOnline, TlsRefusesAServerItCannotVerify) {
    fs::path cert = tmp.path() / "cert.pem", key = tmp.path() / "key.pem";
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                       "subjectAltName=IP:127.0.0.1 -keyout '" +
                       key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
    test::LobbyProcess node(lobby({"--cert", cert.string(), "--key", key.string()}));
    ASSERT_TRUE(node.started());
    Player ann = player("ann", "Ann");
    run(ann, base(node, "https"), "await 30 Connect\npress Connect\nawait 60 The server cannot be reached.\nquit\n");
    EXPECT_EQ(ann.status, 0) << ann.err;
    EXPECT_FALSE(fs::exists(ann.home / CredentialStore::DATA_FILE));
}

// Needs no server: the page refuses before anything is sent.
TEST_F(MpOffline, ATwoLetterNicknameIsRefusedOnThePage) {
    Player al = player("al", "Al");
    run(al, "http://127.0.0.1:9/stcserver/",
        "press Connect\nexpect Nicknames have 3 to 16 letters, digits, _ or -.\nexpect Connect\nquit\n");
    EXPECT_EQ(al.status, 0) << al.err;
    EXPECT_FALSE(fs::exists(al.home / CredentialStore::DATA_FILE));  // no registration came back
}

}  // namespace
}  // namespace quill
