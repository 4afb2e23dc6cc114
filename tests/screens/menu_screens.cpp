// The menu pages as the player sees them, shot by the real game headless on
// the build's packed store: build/screens/menu_*.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "screen_file.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the game on `home` with `lines` as its script; true on exit 0.
bool shoot(const fs::path& home, const std::string& lines) {
    const fs::path script = home.parent_path() / "script.txt";
    std::ofstream(script) << lines;
    const fs::path log = home.parent_path() / "out.txt";
    const std::string cmd = std::string("'") + QUILL_BINARY_DIR +
                            "/quillmarsh' --headless --fixed-dt 0.05 --size 1280x720 --home '" + home.string() +
                            "' --script '" + script.string() + "' >'" + log.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    const bool ok = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    if (!ok) {
        std::ifstream in(log);
        ADD_FAILURE() << std::string(std::istreambuf_iterator<char>(in), {});
    }
    return ok;
}

std::string shot(const std::string& name) { return "screenshot " + test::screen_file(name).string() + "\n"; }

// A slot the load page lists: its document is never read by the page.
void slot(const fs::path& home, const std::string& file, const std::string& meta) {
    fs::create_directories(home / "saves");
    std::ofstream(home / "saves" / (file + ".json")) << R"({"version": 7})";
    std::ofstream(home / "saves" / (file + ".meta.json")) << meta;
}

TEST(MenuScreens, TitleNewGameOptionsAboutAndLoadPages) {
    test::TempDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    slot(home, "autosave", R"({"name": "", "saved": 1767200000, "game_time": 4210, "civ": 3})");
    slot(home, "castle_on_the_hill",
         R"({"name": "Castle on the hill", "saved": 1767100000, "game_time": 905, "civ": 1})");
    EXPECT_TRUE(shoot(home, "wait 0.2\n" + shot("menu_title.png") + "press New Game\nwait 0.1\n" +
                                shot("menu_new_game.png") + "press Cancel\npress Options\nwait 0.1\n" +
                                shot("menu_options.png") + "press Back\npress About\nwait 0.1\n" +
                                shot("menu_about.png") + "press Back\npress Load Game\nwait 0.1\n" +
                                shot("menu_load.png") + "press Delete\nwait 0.1\n" + shot("menu_delete_question.png") +
                                "quit\n"));
}

}  // namespace
}  // namespace quill
