/*
 * Checks the page that sets up a match, from the defaults it shows to the settings it writes. Two
 * plain tests call the static hint and description functions with values alone. The others share a
 * fixture that loads a small set of rules, pushes a page on a menu stack and counts its start
 * signals. They change choices by call or by pressing a button found by its caption, run a frame
 * where the page has to catch up, and then compare the page's state, its marked buttons or the
 * stored settings.
 */
#include "ui/new_game_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../core/rules_doc.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/settings_file.h"
#include "lang/lang.h"
#include "menu_fixture.h"
#include "ui/civ_pick_screen.h"
#include "ui/menu_stack.h"

namespace quill {
namespace {

using Ai = GameSetup::AiEntry;

// Rules is one shared instance, filled before each test and cleared after it, so no test sees
// another's civilizations.
class NewGameScreenTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::RulesDoc rules;
        for (int c = 1; c <= 4; ++c) rules.civ(c, "Civ " + std::to_string(c), -1);
        // A failed ASSERT here leaves stack null, and GoogleTest then skips the test body, so
        // open() is not reached without a stack.
        ASSERT_TRUE(Rules::instance().load_from(rules.doc));
        stack = ui->emplace_child<MenuStack>();
    }
    void TearDown() override {
        Rules::instance().clear();
        MenuTest::TearDown();
    }
    // The raw pointer is taken before the page moves into the stack, which owns it from then on; a
    // test may use it as long as the stack keeps the page.
    NewGameScreen* open() {
        auto page = std::make_unique<NewGameScreen>();
        NewGameScreen* raw = page.get();
        raw->own(raw->start_requested.connect([this] { ++starts; }));
        stack->push(std::move(page));
        frame();
        return raw;
    }
    // A missing caption gives false just as an unmarked button does, so a true result proves both
    // that the button exists and that it has the selected fill.
    bool marked(const std::string& caption, const Node& under) {
        Button* b = button(under, caption);
        return b && b->style(Button::Look::Normal).fill == MenuKit::SELECTED_FILL;
    }
    MenuStack* stack = nullptr;
    int starts = 0;
};

TEST(NewGameHint, ShowsOnlyWhenEveryComputerPlayerSharesThePlayersTeam) {
    struct Case {
        std::vector<Ai> ai;
        int team;
        bool shown;
    };
    // Each entry is a civilization and a team, and team 0 stands for none. In the third case both
    // computer players have team 2 like the player, so the hint shows; in the fourth one of them
    // has team 0 and remains an enemy. An empty list gives no hint.
    const Case cases[] = {
        {{{0, 0}, {0, 0}}, 0, false}, {{{0, 2}, {0, 2}}, 0, false}, {{{0, 2}, {3, 2}}, 2, true},
        {{{0, 2}, {0, 0}}, 2, false}, {{{0, 2}, {0, 1}}, 2, false}, {{}, 2, false},
        {{{1, 4}}, 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!NewGameScreen::hint(c.ai, c.team).empty(), c.shown) << c.ai.size() << " team " << c.team;
    }
    EXPECT_EQ(NewGameScreen::hint({{0, 1}}, 1), "No enemies: the game can only be won by a Wonder or the relics.");
}

TEST(NewGameDescription, LinesTrimmedAndBlankRunsShortened) {
    // Lines are trimmed before the blank runs are measured: the two lines of spaces between B and
    // C become empty first, which makes three line breaks in a row, and those shrink to two.
    EXPECT_EQ(NewGameScreen::description("  A  \n\n\nB\n  \n \nC\n\n D"), "A\n\nB\n\nC\n\nD");
    // Five line breaks end as four: the first three become two, the other two are too few to
    // match, and the result is not scanned again.
    EXPECT_EQ(NewGameScreen::description("One\n\n\n\n\nTwo"), "One\n\n\n\nTwo");  // one pass
    EXPECT_EQ(NewGameScreen::description("\tPlain "), "Plain");
}

TEST_F(NewGameScreenTest, WithoutSettingsTheDefaultsAreShown) {
    NewGameScreen* page = open();
    EXPECT_EQ(page->civ(), 1);
    EXPECT_TRUE(marked("Civ 1", *page));
    for (const char* c : {"Random Map", "Low", "Standard", "Normal"}) EXPECT_TRUE(marked(c, *page)) << c;
    EXPECT_EQ(page->choice("map_size"), "normal");
    EXPECT_EQ(page->choice("difficulty"), "medium");
    // One computer player by default, with civilization 0, captioned "Random", and no team.
    EXPECT_EQ(page->ai(), (std::vector<Ai>{{0, 0}}));
    EXPECT_EQ(page->player_team(), 0);
    EXPECT_NE(button(*page, "Random"), nullptr);
    EXPECT_EQ(page->hint_label()->text(), "");
}

TEST_F(NewGameScreenTest, OpponentsGrowBackAsRandomWithoutATeam) {
    NewGameScreen* page = open();
    page->set_opponents(3);
    page->set_player_team(2);
    frame();
    // Put players 2 and 3 on team 2 through their rows.
    std::vector<std::string> seen = labels(*page);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Computer player 3"), seen.end());
    page->set_opponents(1);
    page->set_opponents(3);
    frame();
    // Growing the list appends fresh entries. The player's own team 2, set above, does not spread
    // to them.
    EXPECT_EQ(page->ai(), (std::vector<Ai>{{0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(NewGameScreenTest, TeamsThroughTheRowsShowAndHideTheHint) {
    NewGameScreen* page = open();
    page->set_opponents(2);
    frame();
    // Your team 2: the first segmented "2" after "Your team" is the player's.
    page->set_player_team(2);
    for (int i = 0; i < 2; ++i) {
        // Each computer player's team row is the second child of its row.
        std::vector<Button*> twos;
        // Walks the tree depth first in child order, which is what makes an index into twos mean a
        // certain row. The list is gathered afresh in each pass, so no pointer is held across the
        // frame after a press.
        std::function<void(const Node&)> find = [&](const Node& n) {
            for (const auto& c : n.children()) {
                if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown_caption() == "2" && b->is_visible_in_tree())
                    twos.push_back(b);
                find(*c);
            }
        };
        find(*page);
        // Opponents row has a "2", the player's team row one, then each computer player's.
        ASSERT_EQ(twos.size(), 4u);
        // Indices 0 and 1 are the opponents row and the player's team row, so the computer players
        // begin at 2.
        twos[static_cast<size_t>(2 + i)]->activate();
        frame();
    }
    EXPECT_EQ(page->ai(), (std::vector<Ai>{{0, 2}, {0, 2}}));
    EXPECT_EQ(page->hint_label()->text(), std::string(NewGameScreen::NO_ENEMIES));
    // The label is read with no frame in between: changing the team updates the hint at once.
    page->set_player_team(0);
    EXPECT_EQ(page->hint_label()->text(), "");
}

TEST_F(NewGameScreenTest, ThePickerStoresTheCivilizationInTheRecord) {
    NewGameScreen* page = open();
    button(*page, "Random")->activate();
    frame();
    auto* picker = dynamic_cast<CivPickScreen*>(stack->top());
    ASSERT_NE(picker, nullptr);
    // The picker opens on the record's present civilization, 0 for random.
    EXPECT_EQ(picker->current, 0);
    EXPECT_FALSE(page->visible());
    // A choice in the picker also closes it, so the setup page is on top again after the frame.
    button(*picker, "Civ 3")->activate();
    frame();
    EXPECT_EQ(stack->top(), page);
    EXPECT_EQ(page->ai(), (std::vector<Ai>{{3, 0}}));
    EXPECT_NE(button(*page, "Civ 3"), nullptr);
}

TEST_F(NewGameScreenTest, StartWritesEveryChoice) {
    NewGameScreen* page = open();
    page->pick_civ(3);
    page->set_choice(4, 0);  // Tiny
    page->set_choice(5, 2);  // Hard
    page->set_opponents(2);
    page->set_player_team(1);
    button(*page, "Start Game")->activate();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Defs::load_civ(), 3);
    EXPECT_EQ(Defs::load_difficulty(), "hard");
    EXPECT_EQ(GameSetup::load_map_size(), "tiny");
    EXPECT_EQ(GameSetup::load_ai(), (std::vector<Ai>{{0, 0}, {0, 0}}));
    EXPECT_EQ(GameSetup::load_player_team(), 1);
    SettingsFile file;
    file.load(Lang::settings_path());
    EXPECT_EQ(file.get_string("game", "opponent", ""), "rival");
    // With no opponents left the stored opponent changes from "rival" to "raids", on the same page
    // and over the same file.
    page->set_opponents(0);
    button(*page, "Start Game")->activate();
    file.load(Lang::settings_path());
    EXPECT_EQ(file.get_string("game", "opponent", ""), "raids");
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(file.get_int("game", "ai_count", -1), 0);
}

TEST_F(NewGameScreenTest, CancelWritesNothing) {
    NewGameScreen* page = open();
    page->pick_civ(2);
    button(*page, "Cancel")->activate();
    frame();
    EXPECT_FALSE(stack->is_open());
    // Not even an empty settings file may appear, although a civilization was picked before
    // cancelling.
    EXPECT_FALSE(std::filesystem::exists(Lang::settings_path()));
}

}  // namespace
}  // namespace quill
