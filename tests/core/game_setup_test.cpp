/*
 * Checks that game options survive a trip through the settings file and that bad values fall back
 * or are clamped. The fixture moves the private root to a temporary folder, so GameConfig::path()
 * names a file the tests may write at will. Raw text goes in through write and comes out through
 * the readers, kept in one table as functions that return text, so a row can name its reader by
 * key. Writers are checked the other way, by loading the file they leave. A last test without the
 * fixture covers starting stock.
 */
#include "core/game_setup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/game_config.h"
#include "core/graphics.h"
#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Joins entries as civ/team with commas, so {7, 2} and {18, 0} give 7/2,18/0. An empty list gives
// an empty text, which keeps it apart from the default of one entry, 0/0.
std::string ai_text(const std::vector<GameSetup::AiEntry>& list) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : ",") + std::to_string(e.civ) + "/" + std::to_string(e.team);
    return out;
}

// The readers of this class and of Graphics, as text, by key.
const std::map<std::string, std::function<std::string()>> READERS = {
    {"mode", [] { return GameSetup::load_mode(); }},
    {"resources", [] { return GameSetup::load_resources(); }},
    {"victory", [] { return GameSetup::load_victory(); }},
    {"reveal", [] { return GameSetup::load_reveal(); }},
    {"map_size", [] { return GameSetup::load_map_size() + " " + std::to_string(GameSetup::load_map_tiles()); }},
    {"player_team", [] { return std::to_string(GameSetup::load_player_team()); }},
    {"ai", [] { return ai_text(GameSetup::load_ai()); }},
    {"render_scale", [] { return std::to_string(Graphics::load_scale()); }},
    {"max_fps", [] { return std::to_string(Graphics::load_fps()); }},
};

class GameSetupTest : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    // The root is static state shared by later tests, so it is put back before dir is destroyed.
    void TearDown() override { Files::set_private_root({}); }

    void write(const std::string& text) { std::ofstream(GameConfig::path(), std::ios::binary) << text; }
    static std::string read() {
        // The limit lies above the 1 MiB that settings may have, so a file too large for the
        // readers can still be compared byte for byte.
        auto text = Files::read_file(GameConfig::path(), 4u << 20);
        return text ? *text : "<none>";
    }

    test::TempDir dir;
};

TEST_F(GameSetupTest, WithoutAFileEveryReaderGivesItsDefault) {
    const std::map<std::string, std::string> want = {
        {"mode", "standard"}, {"resources", "low"},       {"victory", "standard"},
        {"reveal", "normal"}, {"map_size", "normal 200"}, {"player_team", "0"},
        {"ai", "0/0"},        {"render_scale", "100"},    {"max_fps", "60"},
    };
    for (const auto& [key, reader] : READERS) EXPECT_EQ(reader(), want.at(key)) << key;
    // Reading must not create the file.
    EXPECT_FALSE(fs::exists(GameConfig::path()));
}

TEST_F(GameSetupTest, ValuesAreKeptOnlyWhenAllowedAndRangesClamp) {
    struct Case {
        const char* reader;
        const char* lines;  // section "game"; empty: the key is missing
        const char* want;
    };
    // Two policies meet here. Choices from a list, such as render_scale or map_size, fall back to
    // the default when unknown, so 80 gives 100 and not the nearby 75. Whole numbers in a range
    // are clamped, so player_team 9 gives 4 and civ 99 gives 18. In the ai rows a count that is
    // not a whole number means one entry, a count of 9 is held at four, and missing entry keys
    // read as 0.
    const Case cases[] = {
        {"mode", "mode=\"deathmatch\"", "deathmatch"},
        {"mode", "mode=\"Deathmatch\"", "standard"},
        {"mode", "mode=1", "standard"},
        {"mode", "", "standard"},
        {"resources", "resources=\"high\"", "high"},
        {"resources", "resources=\"huge\"", "low"},
        {"resources", "", "low"},
        {"victory", "victory=\"conquest\"", "conquest"},
        {"victory", "victory=\"wonder\"", "standard"},
        {"victory", "", "standard"},
        {"reveal", "reveal=\"all\"", "all"},
        {"reveal", "reveal=true", "normal"},
        {"reveal", "", "normal"},
        {"map_size", "map_size=\"giant\"", "giant 240"},
        {"map_size", "map_size=\"tiny\"", "tiny 120"},
        {"map_size", "map_size=\"Giant\"", "normal 200"},
        {"map_size", "map_size=240", "normal 200"},
        {"map_size", "", "normal 200"},
        {"player_team", "player_team=3", "3"},
        {"player_team", "player_team=9", "4"},
        {"player_team", "player_team=-2", "0"},
        {"player_team", "player_team=\"2\"", "0"},
        {"player_team", "", "0"},
        {"render_scale", "render_scale=75", "75"},
        {"render_scale", "render_scale=50", "50"},
        {"render_scale", "render_scale=80", "100"},
        {"render_scale", "render_scale=75.0", "100"},
        {"render_scale", "", "100"},
        {"max_fps", "max_fps=0", "0"},
        {"max_fps", "max_fps=120", "120"},
        {"max_fps", "max_fps=45", "60"},
        {"max_fps", "max_fps=\"30\"", "60"},
        {"max_fps", "", "60"},
        {"ai", "ai_count=0", ""},
        {"ai", "ai_count=9", "0/0,0/0,0/0,0/0"},
        {"ai", "ai_count=2\nai_civ_0=7\nai_team_0=2\nai_civ_1=99\nai_team_1=-1", "7/2,18/0"},
        {"ai", "ai_count=-3", ""},
        {"ai", "ai_count=\"two\"\nai_civ_0=5", "5/0"},
        {"ai", "ai_civ_0=3\nai_team_0=4", "3/4"},
        // A value of another type takes the default: never turned into text
        // for the list, never a real clamped into a whole-number range.
        {"resources", "resources=2", "low"},
        {"victory", "victory=1.5", "standard"},
        {"reveal", "reveal=2", "normal"},
        {"map_size", "map_size=true", "normal 200"},
        {"player_team", "player_team=2.0", "0"},
        {"player_team", "player_team=true", "0"},
        {"max_fps", "max_fps=30.0", "60"},
        {"ai", "ai_count=2.0", "0/0"},
        {"ai", "ai_count=3.7\nai_civ_0=6", "6/0"},
        {"ai", "ai_count=true", "0/0"},
        {"ai", "ai_count=2\nai_civ_0=3.0\nai_team_0=\"2\"\nai_civ_1=false\nai_team_1=1.0", "0/0,0/0"},
        // Another section's keys are not the game's.
        {"mode", "[other]\nmode=\"deathmatch\"", "standard"},
    };
    for (const Case& c : cases) {
        // The file is replaced for each row. A row that opens its own section, like the last,
        // moves its key out of game.
        write(std::string("[game]\n") + c.lines + "\n");
        EXPECT_EQ(READERS.at(c.reader)(), c.want) << c.lines;
    }
}

TEST_F(GameSetupTest, EachWriterSetsItsKeysAndKeepsEveryOtherKey) {
    // The text holds keys that no writer under test sets, such as language and the sound section,
    // so a writer that rebuilt the file from its own settings would lose them and fail.
    const std::string base = "[game]\n"
                             "language=\"pt\"\n"
                             "ui_scale=1.2\n"
                             "mode=\"standard\"\n"
                             "resources=\"low\"\n"
                             "victory=\"standard\"\n"
                             "reveal=\"normal\"\n"
                             "map_size=\"normal\"\n"
                             "ai_count=3\nai_civ_0=1\nai_team_0=1\nai_civ_1=2\nai_team_1=2\nai_civ_2=5\nai_team_2=3\n"
                             "player_team=1\n"
                             "render_scale=100\n"
                             "max_fps=60\n"
                             "\n[sound]\nmaster=0.5\n";
    struct Case {
        std::function<bool()> save;
        // The keys this save may change. Numbers are given as int64_t to be stored as whole
        // numbers, since the readers refuse reals such as 2.0.
        std::vector<std::pair<std::string, SettingsFile::Value>> sets;
        const char* reader;
        const char* reads;
    };
    const Case cases[] = {
        {[] { return GameSetup::save_mode("deathmatch"); }, {{"mode", "deathmatch"}}, "mode", "deathmatch"},
        {[] { return GameSetup::save_resources("high"); }, {{"resources", "high"}}, "resources", "high"},
        {[] { return GameSetup::save_victory("conquest"); }, {{"victory", "conquest"}}, "victory", "conquest"},
        {[] { return GameSetup::save_reveal("explored"); }, {{"reveal", "explored"}}, "reveal", "explored"},
        {[] { return GameSetup::save_map_size("large"); }, {{"map_size", "large"}}, "map_size", "large 220"},
        {[] { return GameSetup::save_player_team(4); }, {{"player_team", int64_t{4}}}, "player_team", "4"},
        // A shorter list leaves the third entry in the file, unread.
        {[] {
             return GameSetup::save_ai({{4, 1}});
         },
         {{"ai_count", int64_t{1}}, {"ai_civ_0", int64_t{4}}, {"ai_team_0", int64_t{1}}},
         "ai",
         "4/1"},
        {[] { return GameSetup::save_ai({}); }, {{"ai_count", int64_t{0}}}, "ai", ""},
        {[] { return Graphics::save(50, 0); },
         {{"render_scale", int64_t{50}}, {"max_fps", int64_t{0}}},
         "max_fps",
         "0"},
    };
    SettingsFile before;
    ASSERT_TRUE(before.parse(base));
    for (const Case& c : cases) {
        write(base);
        ASSERT_TRUE(c.save()) << c.reader;
        EXPECT_EQ(READERS.at(c.reader)(), c.reads);
        SettingsFile want = before;
        // The expected file is the base with just these keys set, so comparing the full text also
        // catches a lost, added or reordered key.
        for (const auto& [key, value] : c.sets) want.set("game", key, value);
        SettingsFile got;
        ASSERT_EQ(got.load(GameConfig::path()), SettingsFile::Status::Ok);
        EXPECT_EQ(got.to_text(), want.to_text()) << c.reader;
    }
}

TEST_F(GameSetupTest, TheFirstWriterCreatesTheFile) {
    ASSERT_TRUE(Graphics::save(75, 30));
    EXPECT_EQ(Graphics::load_scale(), 75);
    EXPECT_EQ(Graphics::load_fps(), 30);
    // The new file gets the two keys of this writer and no defaults for the others.
    EXPECT_EQ(read(), "[game]\nrender_scale=75\nmax_fps=30\n");
}

TEST_F(GameSetupTest, AnUnreadableFileIsNeverReplacedByAWrite) {
    const fs::path path = GameConfig::path();
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The settings in the last two rows are valid and say deathmatch, so a reader that answers
    // standard used none of them. The second row adds MAX_BYTES of filler to 25 characters and so
    // passes the limit. The third gives its length, 27, because a plain C string would end at the
    // zero byte.
    const Case cases[] = {
        {"folder",
         [&] {
             fs::create_directory(path);
             std::ofstream(path / "keep") << "x";
         }},
        {"over 1 MiB", [&] { write("[game]\nmode=\"deathmatch\"\n" + std::string(SettingsFile::MAX_BYTES, ';')); }},
        {"binary", [&] { write(std::string("[game]\nmode=\"deathmatch\"\n\0\x01", 27)); }},
    };
    for (const Case& c : cases) {
        c.make();
        // A folder has no bytes to compare, so a fixed word stands for it; the check for keep
        // below covers its content.
        const std::string bytes = fs::is_directory(path) ? "<folder>" : read();
        // A save must carry over the other keys in the file. When it cannot read them it has to
        // stop and return false, as writing anyway would lose them.
        EXPECT_FALSE(GameSetup::save_mode("standard")) << c.name;
        EXPECT_FALSE(GameSetup::save_ai({{1, 1}})) << c.name;
        EXPECT_FALSE(Graphics::save(50, 30)) << c.name;
        EXPECT_EQ(fs::is_directory(path) ? "<folder>" : read(), bytes) << c.name;
        // Readers fall back to their defaults instead.
        EXPECT_EQ(GameSetup::load_mode(), "standard") << c.name;
        EXPECT_EQ(ai_text(GameSetup::load_ai()), "0/0") << c.name;
        EXPECT_EQ(Graphics::load_scale(), 100) << c.name;
        if (fs::is_directory(path)) {
            EXPECT_TRUE(fs::exists(path / "keep"));
        }
        // The next row needs the path free, and a folder must go before a file can take its name.
        fs::remove_all(path);
    }
}

TEST(GameSetupStock, StartingStockByLevelAndMode) {
    struct Case {
        const char* level;
        const char* mode;
        int food, wood, stone, gold;
    };
    const Case cases[] = {
        {"low", "standard", 200, 200, 100, 100},
        {"medium", "standard", 500, 500, 300, 300},
        {"high", "standard", 1000, 1000, 700, 700},
        {"plenty", "standard", 200, 200, 100, 100},
        {"high", "deathmatch", 20000, 20000, 20000, 20000},
        {"low", "deathmatch", 20000, 20000, 20000, 20000},
    };
    for (const Case& c : cases) {
        // The unknown level plenty gets the same amounts as low, and deathmatch gives 20000 of
        // each good for both high and low.
        const GameSetup::Stock want = {{"food", c.food}, {"wood", c.wood}, {"stone", c.stone}, {"gold", c.gold}};
        EXPECT_EQ(GameSetup::stock(c.level, c.mode), want) << c.level << " " << c.mode;
    }
}

}  // namespace
}  // namespace quill
