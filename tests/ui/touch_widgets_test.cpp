#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "menu_fixture.h"
#include "ui/menu_kit.h"
#include "ui/text_fit.h"
#include "ui/touch_scroll.h"
#include "ui/touch_slider.h"

namespace quill {
namespace {

// A scroller 200 pixels high at the top left holding 20 buttons 40 high
// with gaps of 10, so row i spans y = 50 i .. 50 i + 40.
class TouchScrollTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        scroll = ui->emplace_child<TouchScroll>();
        scroll->set_rect({0, 0, 300, 200});
        column = scroll->emplace_child<VBox>();
        column->set_separation(10);
        for (int i = 0; i < 20; ++i) {
            auto* b = column->emplace_child<Button>("Row " + std::to_string(i));
            b->set_custom_minimum_size({0, 40});
            b->own(b->pressed.connect([this, i] { pressed.push_back(i); }));
        }
        tree.frame(0.016);
    }
    Button* row(int i) { return static_cast<Button*>(column->get_child(static_cast<size_t>(i))); }

    TouchScroll* scroll = nullptr;
    VBox* column = nullptr;
    std::vector<int> pressed;
};

TEST_F(TouchScrollTest, WithinTheSlopATouchIsATapPastItADrag) {
    EXPECT_EQ(row(0)->input_filter(), InputFilter::Ignore);
    down({50, 120});
    move({50, 106});  // 14 pixels: still a tap
    up({50, 106});
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_EQ(scroll->scroll().y, 0.0f);

    down({50, 120});
    move({50, 105});  // 15 pixels: a drag, the content does not jump
    EXPECT_EQ(scroll->scroll().y, 0.0f);
    move({50, 80.6f});  // 24.4 more, cut to 24
    up({50, 80.6f});
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_EQ(scroll->scroll().y, 24.0f);
    // The list scrolled: the tap now finds the row under the finger.
    tap({50, 10});
    EXPECT_EQ(pressed, (std::vector<int>{2, 0}));
    tap({50, 40});
    EXPECT_EQ(pressed, (std::vector<int>{2, 0, 1}));
}

TEST_F(TouchScrollTest, DisabledHiddenAndEmptySpotsPressNothing) {
    row(1)->set_disabled(true);
    row(2)->hide();
    tree.frame(0.016);
    tap({50, 60});  // the disabled row
    tap({50, 45});  // between rows 0 and 1
    // Row 2 is hidden, so row 3 moved up into its place; what is under the
    // finger now is row 3.
    tap({50, 110});
    EXPECT_EQ(pressed, std::vector<int>{3});
    tap({350, 10});  // outside the scroller
    EXPECT_EQ(pressed, std::vector<int>{3});
}

TEST_F(TouchScrollTest, ButtonsAddedLaterAreTheScrollersToo) {
    auto* late = column->emplace_child<Button>("Late");
    late->set_custom_minimum_size({0, 40});
    tree.frame(0.016);
    EXPECT_EQ(late->input_filter(), InputFilter::Ignore);
}

TEST_F(TouchScrollTest, SlidersInsideMoveWithTheirOwnFingersAndNeverScroll) {
    auto* a = column->emplace_child<TouchSlider>();
    auto* b = column->emplace_child<TouchSlider>();
    column->move_child(a, 0);
    column->move_child(b, 1);
    a->setup(0.0, 20);
    b->setup(0.0, 20);
    tree.frame(0.016);
    // Each 46 high (2 radii and 6): a at y 0..46, b at 56..102; 300 wide.
    const float ay = a->position().y + 23, by = b->position().y + 23;
    down({20, ay}, 1);
    down({20, by}, 2);
    move({150, ay + 40}, 1);
    move({280, by + 40}, 2);
    EXPECT_NEAR(a->value(), 130.0 / 260.0, 1e-6);
    EXPECT_NEAR(b->value(), 1.0, 1e-6);
    up({150, ay + 40}, 1);
    up({280, by + 40}, 2);
    EXPECT_EQ(scroll->scroll().y, 0.0f);
    EXPECT_TRUE(pressed.empty());
}

using TouchSliderTest = test::WidgetTest;

TEST_F(TouchSliderTest, ValueFromXHeldAtTheEnds) {
    auto* s = ui->emplace_child<TouchSlider>();
    s->setup(0.5, 34);
    s->set_rect({0, 0, 300, 74});
    EXPECT_EQ(s->custom_minimum_size().y, 74.0f);
    struct Case {
        float x;
        double v;
    };
    for (Case c : {Case{34, 0.0}, Case{150, 0.5}, Case{266, 1.0}, Case{0, 0.0}, Case{-50, 0.0}, Case{400, 1.0},
                   Case{92, 0.25}}) {
        EXPECT_NEAR(s->value_at(c.x), c.v, 1e-9) << c.x;
    }
    // A slider narrower than its knob divides by at least 1.
    s->set_rect({0, 0, 40, 74});
    EXPECT_NEAR(s->value_at(35), 1.0, 1e-9);
}

TEST_F(TouchSliderTest, ChangesAreSentOnlyWhenTheValueMovesAndEveryLiftEndsOnce) {
    auto* s = ui->emplace_child<TouchSlider>();
    s->setup(0.0, 34);
    s->set_rect({0, 0, 300, 74});
    std::vector<double> values;
    int ends = 0;
    s->own(s->value_changed.connect([&](double v) { values.push_back(v); }));
    s->own(s->drag_ended.connect([&] { ++ends; }));
    down({10, 30});  // left of the track: 0, no change
    move({-100, 30});
    up({-100, 30});
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(ends, 1);
    down({150, 30});
    move({500, 30});
    move({600, 30});  // still 1: nothing new
    up({600, 30});
    EXPECT_EQ(values, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(s->dragging());
}

using TextFitTest = test::WidgetTest;

TEST(TextFitSize, WantedSizeShrinksToTheRoomAboveTheFloor) {
    struct Case {
        int base;
        float floor, room, widest;
        int want;
    };
    for (Case c : {Case{30, 0.5f, 110, 66, 30}, Case{30, 0.5f, 50, 66, 22}, Case{30, 0.5f, 10, 66, 15},
                   Case{40, 0.5f, 54, 96, 22}, Case{40, 0.5f, 14, 96, 20}, Case{31, 0.5f, 1, 100, 16},
                   Case{30, 0.8f, 50, 66, 24}, Case{30, 0.5f, 66, 66, 30}}) {
        EXPECT_EQ(TextFit::wanted_size(c.base, c.floor, c.room, c.widest), c.want) << c.room << " " << c.widest;
    }
}

TEST_F(TextFitTest, ALabelShrinksInANarrowCellAndGrowsBack) {
    // The fake font is 6 pixels a byte: "Unexplained" is 66 wide.
    auto* l = ui->add_child(MenuKit::label("Unexplained", 30));
    l->set_rect({0, 0, 50, 40});
    tree.frame(0.016);
    EXPECT_EQ(l->font_size(), 22);
    l->set_rect({0, 0, 400, 40});
    tree.frame(0.016);
    EXPECT_EQ(l->font_size(), 30);
}

TEST_F(TextFitTest, AButtonCaptionShrinksNeverBelowTheFloorAndNeverWidensIt) {
    auto* b = ui->add_child(MenuKit::button("A longer caption", {}, 1.0f, 20, 40, 40));
    b->set_rect({0, 0, 60, 40});
    tree.frame(0.016);
    EXPECT_EQ(b->font_size(), 22);
    b->set_rect({0, 0, 20, 40});
    tree.frame(0.016);
    EXPECT_EQ(b->font_size(), 20);
    EXPECT_EQ(b->minimum_size().x, 20.0f);
}

}  // namespace
}  // namespace quill
