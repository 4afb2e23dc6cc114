/*
 * Checks how the language service picks, saves and applies the interface language, and how lookups
 * fall back to English. The fixture points the private folder at a temporary directory and the
 * device language at a member string, so a test sets the scene by writing game.cfg and assigning
 * _device. Both hooks are process-wide, so they must be put back after a test. The widget test
 * uses the app-wide instance, the one labels and buttons translate through.
 */
#include "lang/lang.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/button.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/settings_file.h"
#include "engine/translation.h"
#include "lang/lang_tables.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class LangTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(_home.path());
        // The lambda reads _device when it is called, not now, so a test may assign it after
        // SetUp. It captures this, so TearDown must clear it before the fixture goes.
        Lang::set_device_code_source([this] { return _device; });
    }
    void TearDown() override {
        Lang::set_device_code_source(nullptr);
        Files::set_private_root({});
    }
    void write_cfg(const std::string& text) { std::ofstream(_home / "game.cfg", std::ios::binary) << text; }
    std::string read_cfg() const {
        std::ifstream in(_home / "game.cfg", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has_cfg() const { return fs::exists(_home / "game.cfg"); }

    test::TempDir _home;
    std::string _device;
    // The fallback checks rely on what is absent here: there is no row for Wolf, for number 4 or
    // for the key attack.
    const LangTable _es{"es",
                        {{"Needs %s", "Necesita %s"}, {"Villager", "Aldeano"}},
                        {{3, "Los godos..."}},
                        {{"idle", {"Hola", "Listo"}}}};
};

// A saved language counts only as a string under [game] that names a known language; otherwise the
// device's code is tried, and English comes last. Row six walks the whole chain: xx is unknown, de
// is unknown too, so the result is en.
TEST_F(LangTest, StartingLanguage) {
    const struct {
        std::string cfg;  // empty: no file
        const char* device;
        const char* want;
    } cases[] = {
        {"", "pt", "pt"},
        {"[game]\nlanguage=\"es\"\n", "pt", "es"},
        {"[game]\nlanguage=\"xx\"\n", "pt", "pt"},
        {"[game]\nlanguage=3\n", "es", "es"},
        {"[other]\nlanguage=\"es\"\n", "", "en"},
        {"[game]\nlanguage=\"xx\"\n", "de", "en"},
        {std::string("[game]\nlanguage=\"es\"\n\0", 22), "pt", "pt"},  // not text: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfg);
        std::error_code ec;
        fs::remove(_home / "game.cfg", ec);
        if (!c.cfg.empty()) write_cfg(c.cfg);
        _device = c.device;
        EXPECT_EQ(Lang::saved_or_device(), c.want);
    }
}

TEST_F(LangTest, FirstStartFollowsTheDeviceWithoutSaving) {
    _device = "pt";
    Lang lang;
    lang.start();
    EXPECT_EQ(lang.code(), "pt");
    EXPECT_FALSE(has_cfg());
}

TEST_F(LangTest, SwitchingSavesAndKeepsTheOtherSettings) {
    write_cfg("[game]\nui_scale=1.25\nlanguage=\"pt\"\n[sound]\nmuted=true\n");
    Lang lang;
    int told = 0;
    Connection c = lang.changed.connect([&] { ++told; });
    lang.set_language("es");
    EXPECT_EQ(lang.code(), "es");
    SettingsFile f;
    ASSERT_EQ(f.load(_home / "game.cfg"), SettingsFile::Status::Ok);
    EXPECT_EQ(f.get_string("game", "language", ""), "es");
    EXPECT_EQ(f.get_real("game", "ui_scale", 0), 1.25);
    EXPECT_TRUE(f.get_bool("sound", "muted", false));

    // An unknown code switches to English and still counts as a change, so told goes es 1, klingon
    // 2, en 3.
    lang.set_language("klingon");
    EXPECT_EQ(lang.code(), "en");
    lang.set_language("en", false);  // the same language still tells
    EXPECT_EQ(told, 3);
    f.load(_home / "game.cfg");
    EXPECT_EQ(f.get_string("game", "language", ""), "en");

    // A file it cannot read is left as it is; the switch still happens.
    const std::string binary("[game]\0junk", 11);
    // The explicit length 11 keeps the zero byte and the four letters after it; without it the
    // string would end at [game].
    write_cfg(binary);
    lang.set_language("pt");
    EXPECT_EQ(lang.code(), "pt");
    EXPECT_EQ(read_cfg(), binary);
    EXPECT_EQ(told, 4);
}

TEST_F(LangTest, LookupsFallBackToEnglish) {
    Lang lang;
    lang.register_table(_es);
    lang.register_table({"en", {{"Villager", "Peasant"}}, {}, {}});  // English is never translated
    lang.register_table({"de", {{"Villager", "Dorfbewohner"}}, {}, {}});
    // Registering a table for de does not make de a usable language: the lookup still gives
    // Villager, not Dorfbewohner.
    for (const char* code : {"en", "de"}) {
        lang.set_language(code, false);
        EXPECT_EQ(lang.t("Villager"), "Villager");
        EXPECT_EQ(lang.civ_text(3, "The Goths..."), "The Goths...");
        EXPECT_TRUE(lang.chatter("idle").empty());
    }
    lang.set_language("es", false);
    EXPECT_EQ(lang.t("Villager"), "Aldeano");
    EXPECT_EQ(lang.t("Wolf"), "Wolf");
    EXPECT_EQ(lang.civ_text(3, "The Goths..."), "Los godos...");
    // civ_text gets the English text from its caller and returns it when the number has no entry.
    // chatter is given no such text, so a missing key yields an empty list.
    EXPECT_EQ(lang.civ_text(4, "The Teutons..."), "The Teutons...");
    EXPECT_EQ(lang.chatter("idle"), (std::vector<std::string>{"Hola", "Listo"}));
    EXPECT_TRUE(lang.chatter("attack").empty());
    lang.register_table({"es", {{"Villager", "Campesino"}}, {}, {}});  // replaces the table in use
    EXPECT_EQ(lang.t("Villager"), "Campesino");
    // The new table replaces the old one whole instead of being merged into it, so a template that
    // only the old one had reads in English again.
    EXPECT_EQ(lang.t("Needs %s"), "Needs %s");
}

TEST_F(LangTest, RefusalsAreTranslatedWithTheirArgumentsAndFilled) {
    Lang lang;
    lang.register_table({"es", {{"Needs %s", "Necesita %s"}, {"Feudal Age", "Edad Feudal"}}, {}, {}});
    // Both refusals are built before a language is chosen. text() looks up the template and its
    // arguments when called, so the same refusal reads differently after a switch.
    const Refusal age = Refusal::because("Needs %s", {"Feudal Age"});
    const Refusal named = Refusal::because("Needs %s", {"Arco compuesto"});  // a name the rules translated
    lang.set_language("en", false);
    EXPECT_EQ(lang.text(age), "Needs Feudal Age");
    EXPECT_EQ(lang.text(Refusal()), "");
    lang.set_language("es", false);
    EXPECT_EQ(lang.text(age), "Necesita Edad Feudal");
    EXPECT_EQ(lang.text(named), "Necesita Arco compuesto");
    EXPECT_EQ(lang.text(Refusal::because("Not available yet")), "Not available yet");
    EXPECT_EQ(lang.text(Refusal()), "");
}

// Every shipped translation is filled in by the same code as its English
// template, so it must hold the same directives in the same order.
TEST_F(LangTest, ShippedTranslationsKeepTheirTemplatesDirectives) {
    // A literal %% counts as a directive too. Order matters: turning "%d of %s" into "%s: %d"
    // gives the lists {%d, %s} and {%s, %d}, which differ.
    const std::regex directive("%[0-9.]*[sdif%]");
    auto directives = [&](const std::string& s) {
        std::vector<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), directive); it != std::sregex_iterator(); ++it) {
            out.push_back(it->str());
        }
        return out;
    };
    const std::vector<LangTable> tables = LangTables::builtin();
    std::vector<std::string> codes;
    for (const LangTable& t : tables) {
        codes.push_back(t.code);
        for (const auto& [english, text] : t.interface) {
            EXPECT_EQ(directives(english), directives(text)) << t.code << ": " << english;
        }
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"es", "pt"}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The app's service is what the widgets translate through, and a switch
// reaches them at once.
TEST(LangWidgets, CaptionsFollowTheAppsLanguage) {
    test::TempDir home;
    // There is no fixture here, so the folder and the device hook are set before start() and
    // undone by hand at the end. EXPECT lets the test run on after a failure, so the undoing is
    // still reached.
    Files::set_private_root(home.path());
    Lang::set_device_code_source([] { return std::string("en"); });
    Lang& lang = Lang::instance();
    lang.start();
    lang.register_table({"es", {{"Villager", "Aldeano"}}, {}, {}});
    Label label("Villager");
    Button button("Villager");
    EXPECT_EQ(label.shown_text(), "Villager");
    lang.set_language("es", false);
    EXPECT_EQ(label.shown_text(), "Aldeano");
    EXPECT_EQ(button.shown_caption(), "Aldeano");
    lang.set_language("en", false);
    EXPECT_EQ(button.shown_caption(), "Villager");

    Lang local;  // a second service never takes the hook over
    local.start();
    local.register_table({"es", {{"Villager", "Campesino"}}, {}, {}});
    local.set_language("es", false);
    EXPECT_EQ(label.shown_text(), "Villager");
    EXPECT_EQ(Translation::tr("Villager"), "Villager");
    Lang::set_device_code_source(nullptr);
    Files::set_private_root({});
}

}  // namespace
}  // namespace quill
