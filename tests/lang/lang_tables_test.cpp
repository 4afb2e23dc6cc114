/*
 * Checks the Spanish and Portuguese text tables against their English keys and against each other,
 * then runs Lang on top of them. The first tests read the tables directly: small helpers cut a
 * text into directives, edge spaces and lines, and the two versions must agree on these. Most of
 * them loop over LANGUAGES, which pairs each table with its limits. The last two tests start a
 * real Lang in a temporary folder with a controlled locale, so they also cover how a language is
 * chosen and how templates are filled.
 */
#include "lang/lang_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/format.h"
#include "engine/utf8.h"
#include "lang/lang.h"
#include "lang/lang_es.h"
#include "lang/lang_es_chatter.h"
#include "lang/lang_pt.h"
#include "lang/lang_pt_chatter.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

using Texts = std::span<const std::pair<std::string_view, std::string_view>>;
using Civs = std::span<const std::pair<int, std::string_view>>;

// The spans and the reference only view the tables, which must outlive every Language.
struct Language {
    const char* code;
    Texts ui;
    Civs civs;
    const LangChatter& lines;
    std::size_t longest_line;  // in letters: a bubble shows its line on one line
};
const Language LANGUAGES[] = {
    {"es", LangEs::UI, LangEs::CIV_TEXT, LangEsChatter::LINES, 57},
    {"pt", LangPt::UI, LangPt::CIV_TEXT, LangPtChatter::LINES, 47},
};

// Ordered by civilization id: CIVS[i] is the English name of id i + 1, and the tests use it as a
// key into the interface table.
constexpr const char* CIVS[] = {"Britons",    "Franks",   "Goths",    "Teutons", "Japanese", "Chinese",
                                "Byzantines", "Persians", "Saracens", "Turks",   "Vikings",  "Mongols",
                                "Celts",      "Spanish",  "Aztecs",   "Mayans",  "Huns",     "Koreans"};

// The fill-in directives of a template, in order; a lone "%" that is none of
// them is kept so that it shows as a difference.
std::vector<std::string> directives(std::string_view s) {
    // "%%" is matched as one piece, so "%d%% health" gives "%d" and "%%". The group is optional,
    // so "%5d" gives a bare "%".
    static const std::regex directive(R"(%(%|s|d|02d|\.1f)?)");
    std::vector<std::string> out;
    // The regex iterators point into this copy, so it has to live as long as the loop.
    const std::string text(s);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), directive); it != std::sregex_iterator(); ++it) {
        out.push_back(it->str());
    }
    return out;
}

// For a text of nothing but spaces the search finds no end, and substr then returns the whole
// text.
std::string_view leading_space(std::string_view s) { return s.substr(0, s.find_first_not_of(" \n")); }
std::string_view trailing_space(std::string_view s) {
    const std::size_t end = s.find_last_not_of(" \n");
    // A text made only of spaces and line breaks is all trailing space. Otherwise "fallen.\n"
    // gives "\n".
    return end == std::string_view::npos ? s : s.substr(end + 1);
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        // On the last line nl is npos, and substr cuts the oversized length at the end of the
        // text. "a\n\nb" gives "a", "" and "b"; an empty text gives one empty line, so the result
        // always has a first element.
        out.emplace_back(text.substr(start, nl - start));
        if (nl == std::string_view::npos) return out;
        start = nl + 1;
    }
}

// A missing key gives an empty view. That cannot be mistaken for a translation, because another
// test requires each text to be non-empty.
std::string_view lookup(Texts ui, std::string_view english) {
    for (const auto& [key, text] : ui) {
        if (key == english) return text;
    }
    return {};
}

TEST(LangTables, BothTablesHoldTheSameKeysInTheSameOrder) {
    // This has to stop the test on failure, since the loop uses one index for both tables.
    ASSERT_EQ(LangEs::UI.size(), LangPt::UI.size());
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < LangEs::UI.size(); ++i) {
        const std::string_view key = LangEs::UI[i].first;
        EXPECT_EQ(key, LangPt::UI[i].first) << "row " << i;
        EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
        // Where char is signed, a byte such as 0xC3 is negative and would pass the comparison
        // without the cast.
        for (char c : key) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "not ASCII: " << key;
    }
    // The interface texts and the 18 civilizations, 33 buildings, and more.
    EXPECT_GE(LangEs::UI.size(), 416u + 250u);
}

// A template is translated first and filled afterwards, and glued pieces
// keep their spaces and line breaks.
TEST(LangTables, EveryEntryKeepsTheShapeOfItsKey) {
    for (const Language& l : LANGUAGES) {
        for (const auto& [key, text] : l.ui) {
            SCOPED_TRACE(std::string(l.code) + ": " + std::string(key));
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(Utf8::valid(text));
            // The lists are compared in order, so a translation may not swap "%s" and "%d" even if
            // it keeps both.
            EXPECT_EQ(directives(key), directives(text));
            EXPECT_EQ(std::count(key.begin(), key.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
            // "  (+%d queued)" must keep its two leading spaces, because the piece is appended to
            // other text.
            EXPECT_EQ(leading_space(key), leading_space(text));
            EXPECT_EQ(trailing_space(key), trailing_space(text));
        }
    }
}

// Exact texts for rows that are easy to get wrong. The lookup compares whole keys, so the sentence
// with a final line break and the one without need an entry each.
TEST(LangTables, TellingRows) {
    const struct {
        const char* key;
        const char* es;
        const char* pt;
    } rows[] = {
        {"You won after %d:%02d, against %d attack waves.", "Ganaste tras %d:%02d, contra %d oleadas de ataque.",
         "Voc\u00ea venceu ap\u00f3s %d:%02d, contra %d ondas de ataque."},
        {"Overwrite \"%s\"?", "\u00bfSobrescribir \u00ab%s\u00bb?", "Sobrescrever \"%s\"?"},
        {"%d%% health", "%d%% de salud", "%d%% de vida"},
        {"  (+%d queued)", "  (+%d en cola)", "  (+%d na fila)"},
        // A word that is the same in the language still has its entry.
        {"Rival: %s", "Rival: %s", "Rival: %s"},
        {"Normal", "Normal", "Normal"},
        {"Downloads", "Descargas", "Downloads"},
        {"Your last Town Center has fallen.\n", "Tu \u00faltimo Centro urbano ha ca\u00eddo.\n",
         "Seu \u00faltimo Centro da Cidade caiu.\n"},
        {"Your last Town Center has fallen.", "Tu \u00faltimo Centro urbano ha ca\u00eddo.",
         "Seu \u00faltimo Centro da Cidade caiu."},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(lookup(LangEs::UI, r.key), r.es) << r.key;
        EXPECT_EQ(lookup(LangPt::UI, r.key), r.pt) << r.key;
    }
    // Shown in English everywhere: the language names and the import's details.
    for (std::string_view english : {"English", "Espa\u00f1ol", "Portugu\u00eas", "Reading the rules file"}) {
        // An empty result means the table has no such key.
        EXPECT_EQ(lookup(LangEs::UI, english), "") << english;
        EXPECT_EQ(lookup(LangPt::UI, english), "") << english;
    }
}

// Name, strength; bonuses; unique unit; unique technology; team bonus.
TEST(LangTables, CivilizationDescriptionsHaveFiveBlocksAndTheirNameFirst) {
    for (const Language& l : LANGUAGES) {
        // Stops the test on a wrong count, because i also indexes the 18 names in CIVS.
        ASSERT_EQ(l.civs.size(), 18u) << l.code;
        for (std::size_t i = 0; i < l.civs.size(); ++i) {
            const auto& [civ, text] = l.civs[i];
            SCOPED_TRACE(std::string(l.code) + " civilization " + std::to_string(civ));
            // The ids must run from 1 without gaps, in table order.
            EXPECT_EQ(civ, int(i) + 1);
            const std::vector<std::string> lines = split_lines(text);
            // The four blank lines between the blocks are counted, so 12 to 14 lines leave 8 to 10
            // lines of text.
            EXPECT_GE(lines.size(), 12u);
            EXPECT_LE(lines.size(), 14u);
            EXPECT_EQ(lines[0], lookup(l.ui, CIVS[i]));
            // Starts with one open block, and each blank line opens the next, so four blank lines
            // make five blocks. Two blank lines in a row would add an empty block and change the
            // count.
            std::vector<std::vector<std::string>> blocks(1);
            for (const std::string& line : lines) {
                EXPECT_TRUE(Utf8::valid(line)) << line;
                // The test for an empty line comes first because front() and back() need at least
                // one character.
                EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << line;
                if (line.empty()) {
                    blocks.emplace_back();
                } else {
                    blocks.back().push_back(line);
                }
            }
            // The checks below index blocks up to 4, so a different count has to end the test
            // here.
            ASSERT_EQ(blocks.size(), 5u);
            EXPECT_EQ(blocks[0].size(), 2u);
            EXPECT_GE(blocks[1].size(), 2u);
            // rfind with position 0 can only match at the start, so this asks whether the line
            // begins with the bullet.
            EXPECT_EQ(blocks[1][0].rfind("\u00b7 ", 0), 0u) << blocks[1][0];
            // Each of the last three blocks opens with a label, a colon and a space.
            for (std::size_t b = 2; b < 5; ++b) {
                EXPECT_NE(blocks[b][0].find(": "), std::string::npos) << blocks[b][0];
            }
            EXPECT_EQ(blocks[4].size(), 1u);
        }
    }
    // The two languages tell each civilization in the same lines.
    for (std::size_t i = 0; i < 18; ++i) {
        const std::vector<std::string> es = split_lines(LangEs::CIV_TEXT[i].second);
        const std::vector<std::string> pt = split_lines(LangPt::CIV_TEXT[i].second);
        // Line n is read from both texts below, so unequal lengths must stop the test first.
        ASSERT_EQ(es.size(), pt.size()) << CIVS[i];
        for (std::size_t n = 0; n < es.size(); ++n) {
            EXPECT_EQ(es[n].empty(), pt[n].empty()) << CIVS[i] << " line " << n;
            EXPECT_EQ(es[n].rfind("\u00b7 ", 0) == 0, pt[n].rfind("\u00b7 ", 0) == 0) << CIVS[i] << " line " << n;
        }
    }
}

TEST(LangTables, SpeechLinesAreShortSingleAndDistinct) {
    for (const Language& l : LANGUAGES) {
        ASSERT_EQ(l.lines.categories().size(), 16u) << l.code;
        std::size_t total = 0;
        for (const auto& [category, lines] : l.lines.categories()) {
            SCOPED_TRACE(std::string(l.code) + " " + std::string(category));
            EXPECT_FALSE(lines.empty());
            // The set is new for each category, so a line may return in another category but not
            // within its own.
            std::set<std::string_view> seen;
            for (std::string_view line : lines) {
                EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
                // Utf8::length is used instead of size() because an accented letter takes more
                // than one byte and the limits are in letters.
                EXPECT_GE(Utf8::length(line), 7u) << line;
                EXPECT_LE(Utf8::length(line), l.longest_line) << line;
                // Speech lines are not templates, so a percent sign is refused along with the line
                // break.
                EXPECT_EQ(line.find_first_of("%\n"), std::string_view::npos) << line;
            }
            total += lines.size();
        }
        EXPECT_EQ(total, 202u) << l.code;
    }
    const auto es = LangEsChatter::LINES.categories();
    const auto pt = LangPtChatter::LINES.categories();
    ASSERT_EQ(es.size(), pt.size());
    for (std::size_t i = 0; i < es.size(); ++i) {
        // Comparing category by category catches a line filed in the wrong place, which the total
        // of 202 would not show.
        EXPECT_EQ(es[i].first, pt[i].first);
        EXPECT_EQ(es[i].second.size(), pt[i].second.size());
    }
}

// Gives each test an empty private folder and no locale variables, and puts the process
// environment back afterwards so that later tests are unaffected.
class LangTablesStart : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(_home.path());
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            // The value is copied into a string before the variable is removed, since the pointer
            // from getenv may not survive the change.
            if (const char* v = std::getenv(name)) _saved[name] = v;
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            ::unsetenv(name);
            // Variables that were not set before stay unset, which also clears the LANG a test has
            // set.
            if (auto it = _saved.find(name); it != _saved.end()) ::setenv(name, it->second.c_str(), 1);
        }
        // Runs while _home still exists; members are destroyed only after TearDown.
        Files::set_private_root({});
    }
    test::TempDir _home;
    std::map<std::string, std::string> _saved;
};

// The device's language comes from the locale the app was started under.
TEST_F(LangTablesStart, SavedChoiceThenLocaleThenEnglish) {
    // A saved language wins over the locale. "fr" has no table, so those rows go on to the locale,
    // and a locale without a table ends in English.
    const struct {
        const char* saved;  // nullptr: no settings file
        const char* locale;
        const char* want;
        const char* shown;  // "New Game" in the chosen language
    } cases[] = {
        {nullptr, "pt_BR.UTF-8", "pt", "Novo jogo"},     {nullptr, "de_DE.UTF-8", "en", "New Game"},
        {nullptr, "es_MX.UTF-8", "es", "Nueva partida"}, {"es", "pt_BR.UTF-8", "es", "Nueva partida"},
        {"fr", "pt_BR.UTF-8", "pt", "Novo jogo"},        {"fr", "de_DE.UTF-8", "en", "New Game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved ? c.saved : "-") + " " + c.locale);
        // Clears the file of the previous row; remove() does not fail when there is none.
        std::filesystem::remove(_home / "game.cfg");
        if (c.saved) {
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before start() looks for it.
            std::ofstream(_home / "game.cfg") << "[game]\nlanguage=\"" << c.saved << "\"\n";
        }
        ::setenv("LANG", c.locale, 1);
        // A new object for each row, so no language carries over from the row before.
        Lang lang;
        lang.start();
        EXPECT_EQ(lang.code(), c.want);
        EXPECT_EQ(lang.t("New Game"), c.shown);
        EXPECT_EQ(std::filesystem::exists(_home / "game.cfg"), c.saved != nullptr);  // starting saves nothing
    }
}

TEST_F(LangTablesStart, FilledTemplatesInBothLanguages) {
    const struct {
        const char* code;
        const char* won;
        const char* fallen;
        std::string relics;
    } cases[] = {
        {"es", "Ganaste tras 2:05, contra 3 oleadas de ataque.",
         "Tu \u00faltimo Centro urbano ha ca\u00eddo.\nAguantaste 2:05.",
         "Monasterio\nReliquias dentro: 2, +1.5 de oro por segundo."},
        {"pt", "Voc\u00ea venceu ap\u00f3s 2:05, contra 3 ondas de ataque.",
         "Seu \u00faltimo Centro da Cidade caiu.\nVoc\u00ea resistiu 2:05.",
         "Mosteiro\nRel\u00edquias dentro: 2, +1.5 de ouro por segundo."},
    };
    ::setenv("LANG", "C", 1);
    // One object serves all cases, so the test also covers switching from one language to the
    // next.
    Lang lang;
    lang.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        lang.set_language(c.code, false);
        // 125 seconds split into 2 and 5, and "%02d" pads the 5, which gives "2:05".
        EXPECT_EQ(Format::of(lang.t("You won after %d:%02d, against %d attack waves."), 125 / 60, 125 % 60, 3), c.won);
        // The two sentences are translated separately and then joined; the line break between them
        // comes from the end of the first.
        EXPECT_EQ(lang.t("Your last Town Center has fallen.\n") + Format::of(lang.t("You lasted %d:%02d."), 2, 5),
                  c.fallen);
        EXPECT_EQ(lang.t("Monastery") + Format::of(lang.t("\nRelics inside: %d, +%.1f gold per second."), 2, 1.5),
                  c.relics);
        // The argument is translated on its own before it is filled into the translated template.
        EXPECT_EQ(Format::of(lang.t("Needs %s"), lang.t("Feudal Age")),
                  std::string(c.code) == "es" ? "Necesita Edad Feudal" : "Requer Idade Feudal");
        // The description opens with the civilization's name as the interface shows it.
        EXPECT_EQ(lang.civ_text(1, "Britons ...").substr(0, lang.t("Britons").size() + 1), lang.t("Britons") + "\n");
        // Ids end at 18, so 19 has no entry and the text passed in comes back unchanged.
        EXPECT_EQ(lang.civ_text(19, "A nineteenth people"), "A nineteenth people");
        EXPECT_EQ(lang.chatter("relic").size(), 8u);
        EXPECT_TRUE(lang.chatter("idle").empty());
    }
    // In English, t() returns the key and civ_text() the text it was given, and there are no
    // chatter lines from the tables.
    lang.set_language("en", false);
    EXPECT_EQ(lang.t("Britons"), "Britons");
    EXPECT_EQ(lang.civ_text(1, "Britons ..."), "Britons ...");
    EXPECT_TRUE(lang.chatter("relic").empty());
}

}  // namespace
}  // namespace quill
