/*
 * Drives a stack of menu pages through pushes, closes and taps, and checks which page shows, when
 * pages are freed and when the stack reports that it is empty. A push hands the page over, so a
 * test takes a raw pointer or a Ref first if it needs the page later. Closing takes effect on the
 * depth at once, but the page itself lives until the next frame. That delay lets a button's
 * handler close or rebuild the page it sits on.
 */
#include "ui/menu_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/v_box.h"
#include "menu_fixture.h"
#include "ui/button_menu.h"
#include "ui/confirm_screen.h"
#include "ui/menu_kit.h"
#include "ui/menu_screen.h"

namespace quill {
namespace {

// Adds an empty stack under the ui node and counts its emptied signal, so a test can tell one
// signal from two or none.
class MenuStackTest : public test::MenuTest {
protected:
    void SetUp() override {
        // The base goes first because it prepares the ui node that the stack is added to.
        MenuTest::SetUp();
        stack = ui->emplace_child<MenuStack>();
        own = stack->emptied.connect([this] { ++emptied; });
    }
    // The page is returned unpushed, so that entries and texts can be set before the push builds
    // it.
    std::unique_ptr<ButtonMenu> menu(const std::string& title) {
        auto m = std::make_unique<ButtonMenu>();
        m->title_text = title;
        return m;
    }

    // Not owned here: the ui node holds the stack.
    MenuStack* stack = nullptr;
    Connection own;
    int emptied = 0;
};

TEST_F(MenuStackTest, OnlyTheTopPageShowsAndTheLastCloseEmptiesOnce) {
    EXPECT_EQ(stack->input_filter(), InputFilter::Pass);
    MenuScreen* a = stack->push(menu("A"));
    EXPECT_TRUE(a->built());
    EXPECT_EQ(stack->input_filter(), InputFilter::Stop);
    auto b = menu("B");
    // Taken before the move, because b is null afterwards. The Ref turns invalid once the page is
    // freed, which a raw pointer could not show.
    Ref<MenuScreen> b_ref(b.get());
    a->open(std::move(b));
    EXPECT_EQ(stack->depth(), 2u);
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(b_ref->visible());
    stack->back();
    EXPECT_TRUE(a->visible());
    // B is freed after the event, not during it.
    EXPECT_TRUE(b_ref.valid());
    frame();
    EXPECT_FALSE(b_ref.valid());
    EXPECT_EQ(emptied, 0);
    stack->back();
    EXPECT_EQ(emptied, 1);
    EXPECT_FALSE(stack->is_open());
    EXPECT_EQ(stack->input_filter(), InputFilter::Pass);
    stack->back();  // empty: nothing
    EXPECT_EQ(emptied, 1);
}

TEST_F(MenuStackTest, ClearReleasesEveryPageWithoutEmptied) {
    // Braced initialisers run from left to right, so the pages are pushed as A, B, C.
    Ref<MenuScreen> pages[3] = {stack->push(menu("A")), stack->push(menu("B")), stack->push(menu("C"))};
    stack->clear();
    EXPECT_FALSE(stack->is_open());
    frame();
    for (const auto& p : pages) EXPECT_FALSE(p.valid());
    EXPECT_EQ(emptied, 0);
    // A back on the cleared stack must not send the signal late either.
    stack->back();
    EXPECT_EQ(emptied, 0);
}

TEST_F(MenuStackTest, AConfirmationClosesFirstThenRunsItsAction) {
    stack->push(menu("A"));
    std::string seen;
    auto ask = ConfirmScreen::make("Sure?", "Yes", [&] {
        // The page has closed, and the action may push another page.
        seen = std::to_string(stack->depth());
        stack->push(menu("D"));
    });
    ConfirmScreen* confirm = ask.get();
    stack->push(std::move(ask));
    tap_on(*button(*confirm, "Yes"));
    // The depth seen by the action is 1: the confirmation is gone already and A alone is left.
    EXPECT_EQ(seen, "1");
    EXPECT_EQ(stack->depth(), 2u);
    frame();
    // D is on top, so closing the confirmation did not take away the page its own action had
    // pushed.
    EXPECT_EQ(stack->top()->name(), "ButtonMenu");
    // No and the back key only close.
    bool ran = false;
    auto again = ConfirmScreen::make("Sure?", "Yes", [&] { ran = true; });
    ConfirmScreen* c2 = again.get();
    stack->push(std::move(again));
    stack->back();
    EXPECT_EQ(stack->depth(), 2u);
    stack->push(ConfirmScreen::make("Sure?", "Yes", [&] { ran = true; }));
    tap_on(*button(*stack->top(), "Cancel"));
    EXPECT_FALSE(ran);
    EXPECT_EQ(stack->depth(), 2u);
    (void)c2;
}

TEST_F(MenuStackTest, AButtonMenuThatCannotCloseIgnoresBackButKeepsItsEntries) {
    auto m = menu("Locked");
    int presses = 0;
    m->can_close = false;
    m->entries.push_back({"Go", [&] { ++presses; }});
    m->last_text = "Leave";
    // The third value disables the entry. It still has an action, so the count below shows that a
    // tap on it runs nothing.
    m->entries.push_back({"Off", [&] { ++presses; }, true});
    MenuScreen* page = stack->push(std::move(m));
    stack->back();
    EXPECT_EQ(stack->depth(), 1u);
    tap_on(*button(*page, "Go"));
    tap_on(*button(*page, "Off"));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button(*page, "Off")->disabled());
    // Without a title action the bar is an inert heading.
    EXPECT_TRUE(button(*page, "Locked")->disabled());
    // The last button without its own action is the page's back.
    tap_on(*button(*page, "Leave"));
    // The tap went through back, which can_close = false refuses, so the page stays.
    EXPECT_EQ(stack->depth(), 1u);
}

TEST_F(MenuStackTest, APageRebuiltFromItsOwnButtonOutlivesTheHandler) {
    // A page whose button clears the page and builds it again: the button
    // being pressed must stay alive until its press is over.
    struct Rebuilding : MenuScreen {
        int builds = 0;
        void build() override {
            ++builds;
            // make_sheet comes before the button, since it sets up the body that the button is
            // added to.
            make_sheet(800, 600, "Title");
            body->add_child(MenuKit::button(
                "Again",
                [this] {
                    clear_page();
                    build();
                },
                u));
        }
    };
    auto page = std::make_unique<Rebuilding>();
    Rebuilding* raw = page.get();
    stack->push(std::move(page));
    frame();
    // The button is looked up again for each tap, because the previous one went with the old
    // sheet.
    tap_on(*button(*raw, "Again"));
    frame();
    tap_on(*button(*raw, "Again"));
    frame();
    // One build from the push and one from each of the two taps. A single child is left, so the
    // earlier sheets are gone.
    EXPECT_EQ(raw->builds, 3);
    EXPECT_EQ(raw->child_count(), 1u);
}

TEST_F(MenuStackTest, ButtonMenuSheetHeightCountsItsParts) {
    auto m = menu("T");
    // A menu without entries is 330 high. Six entries add 6 * 118 = 708 and the last button 150,
    // which makes 1188; the info text adds another 200, so 1388.
    EXPECT_FLOAT_EQ(m->sheet_height(), 330.0f);
    for (int i = 0; i < 6; ++i) m->entries.push_back({"E", {}});
    m->last_text = "Quit";
    EXPECT_FLOAT_EQ(m->sheet_height(), 330.0f + 6 * 118.0f + 150.0f);
    m->info_text = "Info";
    EXPECT_FLOAT_EQ(m->sheet_height(), 330.0f + 6 * 118.0f + 350.0f);
}

}  // namespace
}  // namespace quill
