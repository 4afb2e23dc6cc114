// The title, the new-game page and a victory page in Spanish and Portuguese,
// for people to look at: build/screens/lang_{es,pt}_{title,new_game,victory}.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../app/quillmarsh_run.h"
#include "engine/json.h"
#include "lang/lang_es.h"
#include "lang/lang_pt.h"
#include "screen_file.h"

namespace quill {
namespace {

using test::QuillmarshRun;

// Finds the text a language shows for an English label, so the script can press or expect the
// words on the screen. A label with no entry comes back in English, and if a key stands twice the
// first one counts.
std::string shown(std::span<const std::pair<std::string_view, std::string_view>> ui, std::string_view english) {
    for (const auto& [key, text] : ui) {
        if (key == english) return std::string(text);
    }
    return std::string(english);
}

TEST_F(QuillmarshRun, TranslatedTitleNewGameAndVictoryPages) {
    const struct {
        const char* code;
        std::span<const std::pair<std::string_view, std::string_view>> ui;
    } languages[] = {{"es", LangEs::UI}, {"pt", LangPt::UI}};
    for (const auto& l : languages) {
        // Names the language in any failure below, as both go through the same lines.
        SCOPED_TRACE(l.code);
        const std::string prefix = std::string("lang_") + l.code + "_";
        // The settings are written again for each language before the game starts.
        settings(std::string("language=\"") + l.code + "\"\nmap_size=\"tiny\"\n");
        // The first run opens the menu and needs no save. The button is pressed by its translated
        // label, so a label that differs from the table makes the run fail.
        EXPECT_EQ(run("--fixed-dt 0.05 --size 1280x720 " +
                      script("wait 0.2\nscreenshot " + test::screen_file(prefix + "title.png").string() + "\npress " +
                             shown(l.ui, "New Game") + "\nwait 0.1\nscreenshot " +
                             test::screen_file(prefix + "new_game.png").string() + "\n")),
                  0)
            << err();
        // Without a save the second run would have nothing to load, so the test stops here.
        const std::filesystem::path wonder = wonder_save("1280x720");
        ASSERT_FALSE(wonder.empty());
        // The translated word is expected before the picture is taken, so the run fails if the
        // victory page didn't come within the wait.
        EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                      script("load " + wonder.string() + "\nwait 2\nexpect " + shown(l.ui, "Victory!") +
                             "\nscreenshot " + test::screen_file(prefix + "victory.png").string() + "\n")),
                  0)
            << err();
    }
}

}  // namespace
}  // namespace quill
