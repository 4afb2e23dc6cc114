/*
 * Checks how Defs reads and writes the settings file, from valid values to wrong types and missing
 * keys. The fixture moves the private root to a temporary folder, a test writes the file's text
 * directly, and the next load call must already see it, so a reader may not keep an older value.
 * The savers are checked to leave other keys alone and to fail when the file cannot be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/defs.h"
#include "core/game_config.h"
#include "core/rules.h"
#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// The Defs readers as text, so one table covers every key.
const std::map<std::string, std::function<std::string()>> READERS = {
    {"difficulty", [] { return Defs::load_difficulty(); }},
    {"civ", [] { return std::to_string(Defs::load_civ()); }},
    {"ui_scale", [] { return std::to_string(Defs::load_ui_scale()); }},
    {"fps_hud", [] { return std::string(Defs::load_fps_hud() ? "on" : "off"); }},
    {"chatter", [] { return std::string(Defs::load_chatter() ? "on" : "off"); }},
    {"tombstones", [] { return std::string(Defs::load_tombs() ? "on" : "off"); }},
    {"rival_scripts", [] { return std::string(Defs::load_rival_scripts() ? "on" : "off"); }},
    {"ai_debug", [] { return std::string(Defs::load_ai_debug() ? "on" : "off"); }},
};

class DefsSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override { Files::set_private_root({}); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader opens the file. The old content is replaced, not extended.
    void write(const std::string& text) { std::ofstream(GameConfig::path(), std::ios::binary) << text; }
    test::TempDir dir;
};

TEST_F(DefsSettingsTest, EachKeyWithAValidAnInvalidAndAMissingValue) {
    struct Case {
        std::string key, line, want;
    };
    // Out of range and wrong type are treated differently. A ui_scale of 3.0 is clamped to 1.5 and
    // 0.1 to 0.7, but "big" gives the default 1.0. Numbers do not stand in for booleans: chatter=0
    // stays on and fps_hud=1 stays off. Expected scales go through std::to_string as the reader's
    // do, so both sides are rounded alike.
    const std::vector<Case> cases = {
        {"difficulty", "", "medium"},
        {"difficulty", "difficulty=\"hard\"", "hard"},
        {"difficulty", "difficulty=\"brutal\"", "medium"},
        {"difficulty", "difficulty=3", "medium"},
        {"ui_scale", "", std::to_string(1.0)},
        {"ui_scale", "ui_scale=1.2", std::to_string(1.2)},
        {"ui_scale", "ui_scale=3.0", std::to_string(1.5)},
        {"ui_scale", "ui_scale=0.1", std::to_string(0.7)},
        {"ui_scale", "ui_scale=\"big\"", std::to_string(1.0)},
        {"fps_hud", "", "off"},
        {"fps_hud", "fps_hud=true", "on"},
        {"fps_hud", "fps_hud=\"yes\"", "off"},
        {"chatter", "", "on"},
        {"chatter", "chatter=false", "off"},
        {"chatter", "chatter=0", "on"},
        {"tombstones", "", "on"},
        {"tombstones", "tombstones=false", "off"},
        {"rival_scripts", "", "on"},
        {"rival_scripts", "rival_scripts=false", "off"},
        {"ai_debug", "", "off"},
        {"ai_debug", "ai_debug=true", "on"},
        // Without rules every civilization clamps to the first.
        {"civ", "", "1"},
        {"civ", "civ=7", "1"},
        {"civ", "civ=-99999999999", "1"},
        // A value of another type takes the default.
        {"difficulty", "difficulty=true", "medium"},
        {"difficulty", "difficulty=2.5", "medium"},
        {"ui_scale", "ui_scale=true", std::to_string(1.0)},
        {"fps_hud", "fps_hud=1", "off"},
        {"tombstones", "tombstones=\"false\"", "on"},
        {"rival_scripts", "rival_scripts=0.0", "on"},
    };
    for (const auto& c : cases) {
        // An empty line leaves the section without the key, which is the missing case.
        write("[game]\n" + c.line + "\n");
        EXPECT_EQ(READERS.at(c.key)(), c.want) << c.key << " <- '" << c.line << "'";
    }
}

TEST_F(DefsSettingsTest, CivilizationIsClampedToTheRulesList) {
    JsonValue doc = JsonValue::object();
    doc["civs"] = JsonValue::array();
    for (int i = 0; i < 5; ++i) doc["civs"].push_back({{"id", i}, {"name", "C" + std::to_string(i)}});
    ASSERT_TRUE(Rules::instance().load_from(doc));
    // The ids run from 0 to 4, but 0 cannot be chosen: 9 comes down to 4 and 0 goes up to 1. A
    // float such as 3.0 is not taken as the integer 3 and falls back to 1.
    const std::vector<std::pair<std::string, int>> cases = {{"civ=3", 3},   {"civ=9", 4},     {"civ=0", 1},   {"", 1},
                                                            {"civ=3.0", 1}, {"civ=\"3\"", 1}, {"civ=true", 1}};
    for (const auto& [line, want] : cases) {
        write("[game]\n" + line + "\n");
        EXPECT_EQ(Defs::load_civ(), want) << line;
    }
    // Rules::instance() is shared by the whole process, so this list must not be left for tests
    // that expect no civilizations.
    Rules::instance().load_from(JsonValue::object());
}

TEST_F(DefsSettingsTest, WritersKeepOtherKeysAndNeverReplaceAnUnreadableFile) {
    write("[game]\nlanguage=\"pt\"\n");
    ASSERT_TRUE(Defs::save_ui_scale(1.2));
    ASSERT_TRUE(Defs::save_difficulty("hard"));
    ASSERT_TRUE(Defs::save_chatter(false));
    ASSERT_TRUE(Defs::save_opponent("raids"));
    // Loaded after the four saves, so it shows that they added to the file side by side and the
    // language written first is still there.
    const SettingsFile file = GameConfig::load();
    EXPECT_EQ(file.get_string("game", "language", ""), "pt");
    EXPECT_DOUBLE_EQ(Defs::load_ui_scale(), 1.2);
    EXPECT_EQ(Defs::load_difficulty(), "hard");
    EXPECT_FALSE(Defs::load_chatter());
    EXPECT_EQ(file.get_string("game", "opponent", ""), "raids");

    std::filesystem::remove(GameConfig::path());
    // A directory in the file's place makes the path exist without being readable as settings. The
    // save must report false and leave it standing, and the reader must fall back to 1.
    std::filesystem::create_directory(GameConfig::path());
    EXPECT_FALSE(Defs::save_civ(3));
    EXPECT_TRUE(std::filesystem::is_directory(GameConfig::path()));
    EXPECT_EQ(Defs::load_civ(), 1);
}

}  // namespace
}  // namespace quill
