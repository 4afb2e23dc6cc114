/*
 * Checks the rectangles and sizes that containers and labels arrive at for given minimum sizes,
 * flags and texts. The tests build a small tree under ui, call layout_now and compare exact
 * pixels, without drawing a frame. Needs travel up as minimum sizes and rectangles are handed
 * down; wrapping labels complicate this, because their height depends on the width they get. Text
 * widths are predictable because the fake font counts 6 px a byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/center.h"
#include "engine/grid.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/margin.h"
#include "engine/panel.h"
#include "engine/v_box.h"
#include "widget_fixture.h"

namespace quill {
namespace {

using test::WidgetTest;

// What one child asks for: a minimum size, size flags, and a ratio that weighs its share among
// expanding children.
struct Child {
    Vec2 min;
    uint8_t flags = SizeFill;
    float ratio = 1.0f;
};

// The check indexes want by child, so it needs one rectangle per child, in the same order.
struct BoxCase {
    const char* what;
    bool vertical;
    BoxContainer::Alignment align;
    std::vector<Child> children;
    std::vector<Rect2> want;
};

class BoxLayout : public WidgetTest {};

// A single expander gets 300 less two gaps and two fixed children, 300 - 20 - 100 = 180. Ratios 1
// and 2 split 290 into 96.67, cut to 96, and the remaining 194. Where an even share of 145 is
// below a minimum of 200, that child takes 200 and the other the 90 left. A centred group of 50 +
// 10 + 50 starts at (300 - 110) / 2 = 95.
TEST_F(BoxLayout, MinimumSizesAndStretchRatiosGiveTheRectangles) {
    using A = BoxContainer::Alignment;
    const uint8_t X = SizeExpandFill;
    // Boxes of 300 x 100 with 10 pixels between children.
    const BoxCase cases[] = {
        {"fixed children at the start",
         false,
         A::Begin,
         {{{50, 20}}, {{50, 30}}, {{50, 10}}},
         {{0, 0, 50, 100}, {60, 0, 50, 100}, {120, 0, 50, 100}}},
        {"one expands into the rest",
         false,
         A::Begin,
         {{{50, 20}}, {{50, 20}, X}, {{50, 20}}},
         {{0, 0, 50, 100}, {60, 0, 180, 100}, {250, 0, 50, 100}}},
        {"ratios 1 and 2 share 290, the last takes the rounding",
         false,
         A::Begin,
         {{{0, 0}, X, 1.0f}, {{0, 0}, X, 2.0f}},
         {{0, 0, 96, 100}, {106, 0, 194, 100}}},
        {"a share below the minimum keeps the minimum",
         false,
         A::Begin,
         {{{200, 0}, X, 1.0f}, {{0, 0}, X, 1.0f}},
         {{0, 0, 200, 100}, {210, 0, 90, 100}}},
        {"centred group without expanders",
         false,
         A::Center,
         {{{50, 0}}, {{50, 0}}},
         {{95, 0, 50, 100}, {155, 0, 50, 100}}},
        {"end group", false, A::End, {{{50, 0}}}, {{250, 0, 50, 100}}},
        {"across: shrink to the centre or the end",
         false,
         A::Begin,
         {{{50, 40}, SizeShrinkCenter}, {{50, 40}, SizeShrinkEnd}},
         {{0, 30, 50, 40}, {60, 60, 50, 40}}},
        {"column: zero ratio never stretches",
         true,
         A::Begin,
         {{{10, 20}, X, 0.0f}, {{10, 20}, X, 1.0f}},
         {{0, 0, 300, 20}, {0, 30, 300, 70}}},
        {"overfull column keeps every minimum",
         true,
         A::Begin,
         {{{10, 60}, X}, {{10, 60}, X}},
         {{0, 0, 300, 60}, {0, 70, 300, 60}}},
    };
    // In the columns, a zero ratio leaves the first child at 20 and gives the other 100 - 10 - 20
    // = 70. Two minimums of 60 and the gap need 130 of 100, so the second child runs past the end
    // of the box.
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The casts give both branches a common type, which VBox* and HBox* do not have by
        // themselves.
        BoxContainer* box = c.vertical ? static_cast<BoxContainer*>(ui->emplace_child<VBox>())
                                       : static_cast<BoxContainer*>(ui->emplace_child<HBox>());
        box->set_separation(10);
        box->set_alignment(c.align);
        box->set_rect({0, 0, 300, 100});
        std::vector<Control*> kids;
        for (const Child& ch : c.children) {
            auto* k = box->emplace_child<Control>();
            k->set_custom_minimum_size(ch.min);
            if (c.vertical) {
                k->set_v_size_flags(ch.flags);
            } else {
                k->set_h_size_flags(ch.flags);
                // Shrink flags are passed on to the cross axis, where a child 40 high in a row of
                // 100 sits at 30 (centre) or 60 (end). Expanders get plain fill there and take the
                // full height.
                k->set_v_size_flags(ch.flags & SizeExpand ? uint8_t(SizeFill) : ch.flags);
            }
            k->set_stretch_ratio(ch.ratio);
            kids.push_back(k);
        }
        box->layout_now();
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->rect(), c.want[i]) << "child " << i;
        ui->remove_child(box);
    }
}

TEST_F(BoxLayout, BoxesReportTheirChildrensNeedsAndHiddenChildrenLeaveTheRow) {
    auto* row = ui->emplace_child<HBox>();
    row->set_separation(5);
    auto* a = row->emplace_child<Control>();
    a->set_custom_minimum_size({30, 10});
    auto* b = row->emplace_child<Control>();
    b->set_custom_minimum_size({40, 25});
    auto* c = row->emplace_child<Control>();
    c->set_custom_minimum_size({20, 5});
    // Widths add up with the gaps, 30 + 40 + 20 + 2 * 5 = 100; the height is that of the tallest
    // child.
    EXPECT_EQ(row->minimum_size(), (Vec2{100, 25}));
    row->layout_now();
    EXPECT_EQ(row->size(), (Vec2{100, 25}));  // a root grows to what it needs
    b->hide();
    // One gap goes along with b: 30 + 5 + 20 = 55.
    EXPECT_EQ(row->minimum_size(), (Vec2{55, 10}));
    row->layout_now();
    EXPECT_EQ(c->rect().x, 35.0f);
}

TEST_F(BoxLayout, GridMarginCenterAndPanelPlaceTheirChildren) {
    auto* grid = ui->emplace_child<Grid>();
    grid->set_columns(2);
    grid->set_separation(4, 6);
    const Vec2 mins[] = {{10, 10}, {30, 20}, {20, 15}, {5, 5}};
    std::vector<Control*> cells;
    for (Vec2 m : mins) {
        cells.push_back(grid->emplace_child<Control>());
        cells.back()->set_custom_minimum_size(m);
    }
    grid->layout_now();
    // Columns are as wide as their widest cell (20 and 30) and rows as high as their tallest (20
    // and 15): 20 + 4 + 30 by 20 + 6 + 15.
    EXPECT_EQ(grid->size(), (Vec2{54, 41}));
    EXPECT_EQ(cells[0]->rect(), (Rect2{0, 0, 20, 20}));
    EXPECT_EQ(cells[3]->rect(), (Rect2{24, 26, 30, 15}));
    // An expanding column takes all the spare width.
    cells[1]->set_h_size_flags(SizeExpandFill);
    grid->set_rect({0, 0, 100, 41});
    grid->layout_now();
    // One expanding cell widens its whole column, so cells[3], below cells[1], grows to 100 - 20 -
    // 4 = 76.
    EXPECT_EQ(cells[3]->rect(), (Rect2{24, 26, 76, 15}));

    auto* margin = ui->emplace_child<Margin>();
    // In the order left, top, right, bottom, which leaves 100 - 5 - 7 = 88 by 100 - 6 - 8 = 86.
    margin->set_margins(5, 6, 7, 8);
    auto* inside = margin->emplace_child<Control>();
    margin->set_rect({0, 0, 100, 100});
    margin->layout_now();
    EXPECT_EQ(inside->rect(), (Rect2{5, 6, 88, 86}));

    auto* center = ui->emplace_child<Center>();
    auto* middle = center->emplace_child<Control>();
    middle->set_custom_minimum_size({20, 10});
    center->set_rect({0, 0, 100, 50});
    center->layout_now();
    EXPECT_EQ(middle->rect(), (Rect2{40, 20, 20, 10}));

    auto* panel = ui->emplace_child<Panel>();
    // The last two values are the content margins across and down, giving 30 + 2 * 10 by 12 + 2 *
    // 4; the 2 and 6 before them add no space.
    panel->set_style(StyleBox::flat({0, 0, 0, 1}, {1, 1, 1, 1}, 2, 6, 10, 4));
    auto* content = panel->emplace_child<Control>();
    content->set_custom_minimum_size({30, 12});
    panel->layout_now();
    EXPECT_EQ(panel->size(), (Vec2{50, 20}));
    EXPECT_EQ(content->rect(), (Rect2{10, 4, 30, 12}));
}

class LabelLayout : public WidgetTest {};

// At 83 px the text is one pixel too wide, so "dd" wraps; at 50 two words fit a line, at 30 just
// one. Below 18 px the three-letter words are cut: 2 + 2 + 2 + 1 lines at 17 px, and one byte a
// line at 10, which makes 11 because spaces at breaks take no line.
TEST_F(LabelLayout, WrappingLabelsTakeTheHeightTheirWidthGives) {
    // 6 px a byte: "aaa bbb ccc dd" is 84 px on one line.
    struct Case {
        float width;
        int lines;
    } cases[] = {{200, 1}, {84, 1}, {83, 2}, {50, 2}, {30, 4}, {17, 7} /* "aa", "a", ... */, {10, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto* column = ui->emplace_child<VBox>();
        column->set_separation(0);
        // With the width given and a height of 0, the column has to grow to fit the wrapped text.
        column->set_rect({0, 0, c.width, 0});
        auto* text = column->emplace_child<Label>("aaa bbb ccc dd");
        text->set_translated(false);
        text->set_wrap(true);
        text->set_font_size(10);
        auto* below = column->emplace_child<Label>("n");
        below->set_font_size(10);
        column->layout_now();
        EXPECT_EQ(text->line_count(), c.lines);
        EXPECT_EQ(text->size().y, 10.0f * static_cast<float>(c.lines));
        // The label below moved down by the wrapped height in the same layout.
        EXPECT_EQ(below->rect().y, 10.0f * static_cast<float>(c.lines));
        // A wrapping label does not push the column wider, even at 10 px where no word fits.
        EXPECT_EQ(column->size().x, c.width);
        ui->remove_child(column);
    }
}

TEST_F(LabelLayout, ALongWordIsCutBetweenCodePoints) {
    auto* label = ui->emplace_child<Label>("\xc3\xb1\xc3\xb1\xc3\xb1\xc3\xb1\xc3\xb1 ok");  // 12 px a letter
    label->set_translated(false);
    label->set_wrap(true);
    label->set_font_size(10);
    label->set_rect({0, 0, 25, 0});
    label->layout_now();
    // Two letters take 24 of the 25 px. The fifth with a space and "ok" would need 12 + 6 + 12 =
    // 30, so "ok" wraps.
    EXPECT_EQ(label->line_count(), 4);  // two letters, two, one, then "ok"
    label->set_rect({0, 0, 11, 0});
    label->layout_now();
    // Narrower than one letter: still one a line, never half of one; "ok" too.
    EXPECT_EQ(label->line_count(), 7);
}

TEST_F(LabelLayout, CaptionsFollowTheLanguageAndBadBytesShowTheReplacementMark) {
    auto* row = ui->emplace_child<HBox>();
    auto* play = row->emplace_child<Button>("Play");
    auto* name = row->emplace_child<Label>("Play");
    name->set_translated(false);
    row->layout_now();
    EXPECT_EQ(play->shown_caption(), "Play");
    float before = play->size().x;

    Translation::set_hook(
        [](std::string_view s) { return s == "Play" ? std::string("Jugar partida") : std::string(s); });
    // Makes the controls already built take up the new language; the button's size then stays out
    // of date until the next layout.
    Translation::notify_changed();
    EXPECT_EQ(play->shown_caption(), "Jugar partida");
    EXPECT_EQ(name->shown_text(), "Play");  // names are not translated
    EXPECT_TRUE(play->layout_pending());
    row->layout_now();
    // "Jugar partida" has 13 bytes against the 4 of "Play".
    EXPECT_EQ(play->size().x, before + 9 * 6);

    // A new control translates at once.
    auto* late = row->emplace_child<Button>("Play");
    EXPECT_EQ(late->shown_caption(), "Jugar partida");

    auto* bad = row->emplace_child<Label>(std::string("a\xff\xc3(b"));
    // 0xFF cannot occur in UTF-8, and 0xC3 needs a continuation byte, which "(" is not; both
    // become a mark and "(" is kept.
    EXPECT_EQ(bad->shown_text(), "a\xef\xbf\xbd\xef\xbf\xbd(b");
    auto* truncated = row->emplace_child<Button>(std::string("end\xe2\x82"));
    EXPECT_EQ(truncated->shown_caption(), "end\xef\xbf\xbd");
    row->layout_now();
}

}  // namespace
}  // namespace quill
