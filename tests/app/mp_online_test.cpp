// Two real game instances against a real lobby server on localhost.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/credential_store.h"
#include "engine/json.h"
#include "lang/lang_es.h"
#include "lang/lang_pt.h"
#include "support/temp_dir.h"
#include "translated_dump.h"

extern char** environ;

namespace quill {
namespace {

namespace fs = std::filesystem;

// The lobby server this build made, or the one QUILL_LOBBY names.
fs::path lobby_binary() {
    if (const char* named = std::getenv("QUILL_LOBBY"); named && *named) return named;
    return fs::path(QUILL_BINARY_DIR) / "quill-lobby";
}

// One quill-lobby node on a free loopback port, stopped when it goes.
class LobbyNode {
public:
    explicit LobbyNode(const fs::path& db, std::vector<std::string> extra = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t acts;
        posix_spawn_file_actions_init(&acts);
        posix_spawn_file_actions_adddup2(&acts, out[1], 1);
        posix_spawn_file_actions_addclose(&acts, out[0]);
        std::string bin = lobby_binary().string(), dbs = db.string();
        std::vector<std::string> args = {bin, "--bind", "127.0.0.1", "--port", "0", "--db", dbs};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, bin.c_str(), &acts, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&acts);
        ::close(out[1]);
        // Its first line says where it listens.
        std::string line;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (_pid > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        ::close(out[0]);
        std::smatch m;
        if (std::regex_search(line, m, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) _port = std::stoi(m[1]);
    }
    ~LobbyNode() { stop(); }
    void stop() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    int port() const { return _port; }
    std::string base(std::string_view scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + "/stcserver/";
    }

private:
    pid_t _pid = -1;
    int _port = 0;
};

class MpOffline : public ::testing::Test {
protected:
    struct Player {
        fs::path home;
        std::string err;
        int status = -1;
        std::string size = "800x600";  // wide enough for the lobby pages; the match's top bar wants more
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
                          "/quillmarsh' --headless --size " + p.size + " --scene online --home '" + p.home.string() +
                          "' --script '" + script.string() + "' >/dev/null 2>'" + err.string() + "'";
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
        if (!fs::exists(lobby_binary())) GTEST_SKIP() << "no lobby server at " << lobby_binary();
    }

    // Brings Ann and Bob into one match on the server: Ann waits in the
    // lobby and takes the challenge; Bob starts once her dump says she is
    // there, however slowly her run starts, and makes it. In the match each
    // writes its snapshot and a dump of the screen to `snap(name)` and
    // `screen(name)`, then runs its own lines. `during` runs while both
    // play, given Ann's process.
    void play_match(const LobbyNode& node, Player& ann, Player& bob, const std::string& ann_lines = {},
                    const std::string& bob_lines = {}, const std::function<void(pid_t)>& during = {}) {
        const fs::path in_lobby = tmp.path() / "ann_in_lobby.json";
        const auto in_match = [this](const std::string& name) {
            return "await_ghosts 120\nsnapshot " + snap(name).string() + "\ndump " + screen(name).string() + "\n";
        };
        const pid_t a = start(ann, node.base(),
                              "await 30 Connect\npress Connect\nawait 60 Players online\ndump " + in_lobby.string() +
                                  "\nawait 120 Bob\nawait 60 Accept\npress Accept\n" + in_match("ann") + ann_lines +
                                  "quit\n");
        wait_for(in_lobby);
        const pid_t b = start(bob, node.base(),
                              "await 30 Connect\npress Connect\nawait 60 Ann\npress Challenge\n" + in_match("bob") +
                                  bob_lines + "quit\n");
        if (during) during(a);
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
};

TEST_F(MpOnline, TwoPlayersMeetChallengeAndStartOneMatch) {
    LobbyNode node(tmp.path() / "lobby.db");
    ASSERT_GT(node.port(), 0);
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
// and plays on: her chat line comes back to her chat page and reaches Bob;
// then she leaves. Bob wins for that reason, and the server's statistics
// list the game with him as its winner.
TEST_F(MpOnline, AKilledPlayerResumesChatsThenLeavesAndTheOtherWins) {
    LobbyNode node(tmp.path() / "lobby.db");
    ASSERT_GT(node.port(), 0);
    Player ann = player("ann", "Ann"), bob = player("bob", "Bob");
    ann.size = bob.size = "1280x720";  // the match's top bar shows its Chat and Menu buttons
    const fs::path chat = tmp.path() / "ann_chat.json", resumed = tmp.path() / "ann_resumed.json";
    const fs::path won = tmp.path() / "bob_won.json";
    const std::string line = "Ann: back in a moment";
    Player again = ann;
    play_match(
        node, ann, bob, "press Chat\ndump " + chat.string() + "\npress Close\nawait 600 never shown\n",
        "await 180 Victory!\nawait 60 Chat (1)\ndump " + won.string() + "\n", [&](pid_t first) {
            ASSERT_TRUE(wait_for(chat));
            ::kill(first, SIGKILL);
            finish(ann, first);
            const std::string field = tap_field(read_json(chat));
            ASSERT_NE(field, "") << Json::dump(read_json(chat));
            // On the title she lingers while her end reports go out.
            run(again, node.base(),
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

    // Bob wins, worded by what reached him first: Ann's end messages or the closed room.
    const JsonValue end = read_json(won);
    const std::vector<std::string> title = texts(end, "button"), shown = texts(end, "label");
    EXPECT_NE(std::find(title.begin(), title.end(), "Victory!"), title.end()) << Json::dump(end);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& t) {
        return std::regex_match(t, std::regex("(The other player left the game\\.|You destroyed the other player's "
                                              "Town Center\\.)\nYou won after [0-9]+:[0-9]{2}\\."));
    })) << Json::dump(end);
    // Her line reached him: his Chat button counts it unread.
    EXPECT_NE(std::find(title.begin(), title.end(), "Chat (1)"), title.end()) << Json::dump(end);

    // Anyone may look: the finished game names its winner first.
    Player cy = player("cyd", "Cyd");
    const fs::path stats = tmp.path() / "stats.json";
    run(cy, node.base(),
        "await 30 Connect\npress Connect\nawait 60 Players online\npress Stats\nawait 30 Resources left\ndump " +
            stats.string() + "\nquit\n");
    ASSERT_EQ(cy.status, 0) << cy.err;
    const std::vector<std::string> rows = texts(read_json(stats), "label");
    auto header = std::find(rows.begin(), rows.end(), "Resources left");
    ASSERT_NE(header, rows.end());
    auto first = std::find_if(header, rows.end(), [](const std::string& t) { return t == "Ann" || t == "Bob"; });
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(*first, "Bob");
    EXPECT_NE(std::find(first + 1, rows.end(), "Ann"), rows.end());
}

// The nickname, lobby and statistics pages in Spanish and in Portuguese.
TEST_F(MpOnline, TheOnlinePagesSpeakThePlayersLanguage) {
    LobbyNode node(tmp.path() / "lobby.db");
    ASSERT_GT(node.port(), 0);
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
        run(p, node.base(),
            "wait 0.5\ndump " + nick.string() + "\npress " + tr("Connect") + "\nawait 60 " + tr("Players online") +
                "\ndump " + lobby.string() + "\npress " + tr("Stats") + "\nawait 30 " + tr("Last 10 games") +
                "\ndump " + stats.string() + "\nquit\n");
        EXPECT_EQ(p.status, 0) << p.err;
        for (const fs::path& page : {nick, lobby, stats}) test::expect_translated_dump(page, table);
    }
}

TEST_F(MpOnline, AStoppedServerShowsTheConnectionLost) {
    LobbyNode node(tmp.path() / "lobby.db");
    ASSERT_GT(node.port(), 0);
    Player ann = player("ann", "Ann");
    // The server stops once Ann is in the lobby, however slowly her run goes.
    const fs::path in_lobby = tmp.path() / "in_lobby.json";
    std::thread a([&] {
        run(ann, node.base(),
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
    LobbyNode node(tmp.path() / "lobby.db", {"--cert", cert.string(), "--key", key.string()});
    ASSERT_GT(node.port(), 0);
    Player ann = player("ann", "Ann");
    run(ann, node.base("https"), "await 30 Connect\npress Connect\nawait 60 The server cannot be reached.\nquit\n");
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
