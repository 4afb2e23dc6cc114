/*
 * Checks the look and sizing helpers behind menu pages: the unit that scales sizes, the sheet a
 * page lays out, segmented rows, text fields, buttons and labels. Controls that need layout or
 * taps are hung under the fixture's ui node and laid out before their sizes are read, while plain
 * values are checked without a tree. The unit ties the cases together, since sheet sizes, fonts
 * and borders are multiples of it. Tests that use the fixture run on its manual clock and private
 * storage.
 */
#include "ui/menu_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/defs.h"
#include "engine/box_container.h"
#include "engine/line_edit.h"
#include "engine/v_box.h"
#include "menu_fixture.h"
#include "ui/menu_screen.h"
#include "ui/parchment.h"

namespace quill {
namespace {

using MenuKitTest = test::MenuTest;

// The height is divided by 1840 and held to 0.55 to 1.6, and the scale is multiplied in after
// that. So 720 gives 0.39, raised to 0.55, and 0.55 * 0.85 = 0.4675; a unit below 0.55 is
// therefore possible.
TEST(MenuKitUnit, FollowsTheHeightWithinLimitsTimesTheInterfaceScale) {
    struct Case {
        float height;
        double scale;
        float unit;
    };
    const Case cases[] = {
        {1840, 1.0, 1.0f}, {1840, 1.2, 1.2f}, {920, 1.0, 0.55f},   {720, 0.85, 0.4675f}, {4000, 1.0, 1.6f},
        {2208, 1.5, 1.8f}, {1472, 1.0, 0.8f}, {1012, 0.7, 0.385f}, {6000, 1.5, 2.4f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MenuKit::unit({1000.0f, c.height}, c.scale), c.unit, 1e-5) << c.height << " at " << c.scale;
    }
}

TEST_F(MenuKitTest, TheStoredInterfaceScaleIsReadAgainEachTime) {
    EXPECT_FLOAT_EQ(MenuKit::unit({0, 1840}), 1.0f);
    // Nothing is refreshed between the two calls, so a unit that kept the first scale in memory
    // would still give 1.0 here.
    Defs::save_ui_scale(1.2);
    EXPECT_FLOAT_EQ(MenuKit::unit({0, 1840}), 1.2f);
    Defs::save_ui_scale(3.0);  // clamped to 1.5
    EXPECT_FLOAT_EQ(MenuKit::unit({0, 1840}), 1.5f);
}

// Sizes asked for are in units: 900 * 0.55 = 495. A sheet of 3000 would be 1650 wide, so it is cut
// to 1280 * 0.96 = 1228.8, and 1380 * 0.55 = 759 is cut to 720 * 0.96 = 691.2.
TEST_F(MenuKitTest, SheetMarginsAndTheScreenLimit) {
    struct Case {
        float w, h;
        Vec2 sheet;
        float left, top, bottom;
    };
    // At 1280 x 720 the unit is 0.55.
    const Case cases[] = {
        {900, 1000, {495, 550}, 64, 47, 42},        // 1.3 x pad across
        {3000, 1000, {1228.8f, 550}, 104, 52, 46},  // the 96% limit, and the side share across
        {1050, 600, {577.5f, 330}, 49, 31, 28},
        {2150, 1380, {1182.5f, 691.2f}, 100, 65, 58},  // 96% of the height
    };
    for (const Case& c : cases) {
        auto* page = ui->emplace_child<MenuScreen>();
        page->set_fills_viewport(true);
        VBox* body = page->make_sheet(c.w, c.h);
        page->layout_now();
        EXPECT_FLOAT_EQ(page->u, 0.55f);
        EXPECT_NEAR(page->sheet->size().x, c.sheet.x, 0.01) << c.w;
        EXPECT_NEAR(page->sheet->size().y, c.sheet.y, 0.01) << c.w;
        EXPECT_FLOAT_EQ(body->position().x, c.left) << c.w;
        EXPECT_FLOAT_EQ(body->position().y, c.top) << c.w;
        // What remains to the right of the body must equal the left margin, while top and bottom
        // differ.
        EXPECT_FLOAT_EQ(page->sheet->size().x - body->position().x - body->size().x, c.left) << c.w;
        EXPECT_FLOAT_EQ(page->sheet->size().y - body->position().y - body->size().y, c.bottom) << c.w;
        // Centred on the page, the spare room halved to whole pixels.
        EXPECT_NEAR(page->sheet->position().x * 2 + page->sheet->size().x, 1280.0f, 2.0f);
        // The next case starts without this page beside its own; page is not used after this.
        ui->remove_child(page);
    }
}

TEST_F(MenuKitTest, SegmentedRowsMarkThePressedButtonAndNothingOutside) {
    std::vector<int> pressed;
    auto* row = ui->add_child(MenuKit::segmented(
        {"A", "B", "C"}, 7, [&](int i) { pressed.push_back(i); }, 1.0f));
    row->set_rect({0, 0, 600, 80});
    row->layout_now();
    // Reads the look back from the fill. The cast is unchecked, so it relies on the row's children
    // being the buttons, in the order of their captions.
    const auto selected = [&](int i) {
        return static_cast<Button*>(row->get_child(static_cast<size_t>(i)))->style(Button::Look::Normal).fill ==
               MenuKit::SELECTED_FILL;
    };
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(selected(i)) << i;
    tap_on(*static_cast<Control*>(row->get_child(1)));
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));
    // Indexes outside 0 to 2, here -1 and 3, are valid input and leave no button marked.
    MenuKit::mark_segment(*row, -1, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(selected(i)) << i;
    MenuKit::mark_segment(*row, 3, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(selected(i)) << i;
    // The selected look has a yellow border half as wide again.
    MenuKit::mark_segment(*row, 2, 2.0f);
    const StyleBox& s = static_cast<Button*>(row->get_child(2))->style(Button::Look::Normal);
    EXPECT_EQ(s.border, MenuKit::TITLE_YELLOW);
    // A plain button has a border of 6 at unit 2, and 6 * 1.5 = 9.
    EXPECT_FLOAT_EQ(s.border_left, 9.0f);
}

TEST_F(MenuKitTest, ASecondPressWithin450MsSelectsTheWholeField) {
    auto* field = ui->add_child(MenuKit::line_edit(1.0f, "Name", 40));
    field->set_rect({0, 0, 400, 80});
    field->layout_now();
    field->set_text("Castle");
    const Vec2 at{100, 40};
    // One gap on either side of the 450 ms limit, 1 ms away from it.
    for (auto [gap_ms, all] : {std::pair{449, true}, std::pair{451, false}}) {
        tap(at);
        EXPECT_FALSE(field->has_selection());
        clock.advance_us(gap_ms * 1000);
        tap(at);
        EXPECT_EQ(field->has_selection(), all) << gap_ms;
        // A full second keeps the next round's first tap from pairing with this round's last one.
        clock.advance_us(1'000'000);
        field->deselect();
    }
}

TEST_F(MenuKitTest, ButtonsAndLabelsTakeTheKitLooks) {
    int presses = 0;
    auto b = MenuKit::button(
        "Play", [&] { ++presses; }, 2.0f);
    EXPECT_EQ(b->custom_minimum_size(), (Vec2{1400, 184}));
    EXPECT_EQ(b->font_size(), 88);
    EXPECT_EQ(b->style(Button::Look::Normal).fill, MenuKit::SLATE);
    // The border is 3 per unit, so 2 * 3 = 6; at 0.4 that would be 1.2, which the lower limit
    // raises to 2.
    EXPECT_FLOAT_EQ(b->style(Button::Look::Normal).border_left, 6.0f);
    EXPECT_EQ(b->caption_color(Button::Look::Pressed), MenuKit::TITLE_YELLOW);
    b->activate();
    EXPECT_EQ(presses, 1);
    // Borders never go below 2 pixels.
    EXPECT_FLOAT_EQ(MenuKit::button("x", {}, 0.4f)->style(Button::Look::Normal).border_left, 2.0f);
    auto l = MenuKit::label("Text", 30.7f);
    // The size is cut to a whole number, not rounded: 30.7 gives 30.
    EXPECT_EQ(l->font_size(), 30);
    EXPECT_EQ(l->input_filter(), InputFilter::Ignore);
    EXPECT_TRUE(l->wrap());
}

}  // namespace
}  // namespace quill
