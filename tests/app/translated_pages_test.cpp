/*
 * Drives the game through scripted presses in one language at a time, dumps the pages it reaches
 * as JSON and checks the dumps for leftover English and overflowing text. A test joins the
 * fragments from press() and dump() into a script, runs it, and calls check_pages() after the run
 * has ended with exit code 0. The table filled in SetUp serves both sides: it gives the translated
 * label to press and the English texts that must not be shown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json.h"
#include "lang/lang_es.h"
#include "lang/lang_pt.h"
#include "quillmarsh_run.h"
#include "translated_dump.h"

namespace quill {
namespace {

using test::QuillmarshRun;
using Texts = std::span<const std::pair<std::string_view, std::string_view>>;

struct Tongue {
    const char* code;
    Texts ui;
};
const Tongue TONGUES[] = {{"es", LangEs::UI}, {"pt", LangPt::UI}};
// GoogleTest finds this by argument-dependent lookup and prints the code in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Tongue& t, std::ostream* os) { *os << t.code; }

// The pages in one language, as the player reaches them, each dumped; then
// every text on them is checked: none is an English text that the table
// translates, and none is wider than its control.
class TranslatedPages : public QuillmarshRun, public ::testing::WithParamInterface<Tongue> {
protected:
    void SetUp() override {
        // The values stay views into the language's own list, so just the English keys are copied.
        // If a text is listed twice, emplace keeps the first translation.
        for (const auto& [english, text] : GetParam().ui) table.emplace(english, text);
        settings(std::string("language=\"") + GetParam().code + "\"\nmap_size=\"tiny\"\n");
    }

    // A text the table lacks comes back unchanged, so a label without a translation can still be
    // pressed by its English form.
    std::string tr(const std::string& english) const {
        auto it = table.find(english);
        return it == table.end() ? english : std::string(it->second);
    }
    std::string press(const std::string& english) const { return "press " + tr(english) + "\nwait 0.2\n"; }
    // Has a side effect: the page is noted for check_pages() while the script text is built. The +
    // chains may evaluate these calls in any order, which does no harm because pages is just a
    // list of files to visit.
    std::string dump(const std::string& page) {
        pages.push_back(page);
        return "dump " + (dir / (page + ".json")).string() + "\n";
    }

    // Call it after run(), since the dumps are written by the program during the run. Clearing the
    // list keeps a second call from checking the same pages again.
    void check_pages() {
        for (const std::string& page : pages) {
            SCOPED_TRACE(GetParam().code);
            test::expect_translated_dump(dir / (page + ".json"), table);
        }
        pages.clear();
    }

    test::TranslatedTexts table;
    std::vector<std::string> pages;
};

// The steps form one path: a press must name a button on the page the step before left open, so
// dropping a Back or Cancel strands what follows.
TEST_P(TranslatedPages, TitlePagesAndTheMatch) {
    ASSERT_EQ(run("--seed 5 --fixed-dt 0.1 --size 1280x720 " +
                  script("wait 0.3\n" + dump("title") + press("New Game") + dump("new_game") + press("Cancel") +
                         press("Options") + dump("options") + press("Back") + press("About") + dump("about") +
                         press("Back") + press("Load Game") + dump("load") + press("Cancel") + press("Multiplayer") +
                         dump("nickname") + press("Back") + press("New Game") + press("Start Game") + "wait 0.5\n" +
                         dump("display") + press("Menu") + dump("game_menu") + press("Save") + dump("save") +
                         press("Cancel") + press("Options") + dump("match_options") + "quit\n")),
              0)
        << err();
    check_pages();
}

TEST_P(TranslatedPages, TheVictoryPage) {
    const std::filesystem::path wonder = wonder_save("1280x720");
    ASSERT_FALSE(wonder.empty());
    ASSERT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                  script("load " + wonder.string() + "\nwait 2\nexpect " + tr("Victory!") + "\n" + dump("victory"))),
              0)
        << err();
    check_pages();
}

// A selected building's card, the market and the deconstruction question.
TEST_P(TranslatedPages, CardsAndDialogs) {
    // The market's origin is 50, 54 and the script taps 52, 56, two cells further each way, so the
    // two places must be changed together.
    const std::filesystem::path market = match_save("1280x720",
                                                    {R"({"k": "market", "o": [50, 54], "done": true, "hp": 2100.0})"});
    ASSERT_FALSE(market.empty());
    ASSERT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                  script("load " + market.string() + "\ntapcell 52 56\nwait 0.2\n" + dump("market_card") +
                         press("Trade") + dump("market") + press("Close") + press("Deconstruct") +
                         dump("deconstruct"))),
              0)
        << err();
    check_pages();
}

// Picked during a match, the language reaches what is already on screen.
TEST_P(TranslatedPages, SwitchingDuringAMatchRetranslatesTheDisplay) {
    // Replaces the settings from SetUp, so the match starts in English. That is why Menu and
    // Options are pressed by their English names here, and the labels after the switch go through
    // press().
    settings("language=\"en\"\nmap_size=\"tiny\"\n");
    // The hex escape ends at the 'o', which is no hex digit, so the ñ is its two UTF-8 bytes
    // followed by "ol".
    const std::string name(GetParam().code == std::string("es") ? "Espa\xc3\xb1ol" : "Portugu\xc3\xaas");
    ASSERT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                  script("wait 0.3\npress Menu\nwait 0.2\npress Options\nwait 0.2\npress " + name + "\nwait 0.2\n" +
                         dump("switched_options") + press("Back") + dump("switched_menu") + press("Cancel") +
                         dump("switched_display"))),
              0)
        << err();
    check_pages();
}

// Before any game data exists the import wizard speaks the language too.
TEST_P(TranslatedPages, TheSetupWizard) {
    env = "STC_DATA=imported ";
    ASSERT_EQ(run("--fixed-dt 0.1 --size 1280x720 " +
                  script("wait 0.3\n" + dump("wizard") + press("Import from the game folder") + dump("folder"))),
              0)
        << err();
    check_pages();
}

// The code becomes the suffix of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedPages, ::testing::ValuesIn(TONGUES),
                         [](const ::testing::TestParamInfo<Tongue>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace quill
