#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas_renderer.h"
#include "engine/modal_layer.h"
#include "engine/panel.h"
#include "engine/scroll_area.h"
#include "engine/v_box.h"
#include "fake_renderer.h"
#include "widget_fixture.h"

namespace quill {
namespace {

using test::WidgetTest;

class ButtonTouch : public WidgetTest {
protected:
    Button* make(Rect2 r, const char* caption = "Go") {
        auto* b = ui->emplace_child<Button>(caption);
        b->set_rect(r);
        b->own(b->pressed.connect([this, caption] { presses.push_back(caption); }));
        b->layout_now();
        return b;
    }
    std::vector<std::string> presses;
};

TEST_F(ButtonTouch, PressedOnReleaseInsideAndCancelledWhenTheFingerLeaves) {
    auto* b = make({10, 10, 100, 40});
    EXPECT_TRUE(down({50, 30}));
    EXPECT_TRUE(b->held());
    EXPECT_EQ(b->look(), Button::Look::Pressed);
    EXPECT_TRUE(presses.empty());  // nothing before the release
    up({50, 30});
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_FALSE(b->held());

    down({50, 30});
    move({200, 30});  // leaves: cancelled for good
    EXPECT_FALSE(b->held());
    move({50, 30});
    up({50, 30});
    EXPECT_EQ(presses.size(), 1u);

    // A release outside after a press inside presses nothing either.
    down({50, 30});
    up({300, 200});
    EXPECT_EQ(presses.size(), 1u);

    EXPECT_FALSE(down({300, 200}));  // not on it: the touch goes on
    up({300, 200});
}

TEST_F(ButtonTouch, ATouchBeforeTheFirstFrameMeetsTheLaidOutPage) {
    auto* column = ui->emplace_child<VBox>();
    column->set_rect({0, 0, 200, 0});
    column->emplace_child<Control>()->set_custom_minimum_size({0, 50});
    auto* b = column->emplace_child<Button>("late");
    b->own(b->pressed.connect([this] { presses.push_back("late"); }));
    tap({100, 60});  // no frame and no layout_now in between
    EXPECT_EQ(presses, (std::vector<std::string>{"late"}));
}

TEST_F(ButtonTouch, DisabledTakesTheTouchAndDoesNothingToggleFlips) {
    auto* under = make({0, 0, 400, 300}, "under");
    auto* locked = make({10, 10, 100, 40}, "locked");
    locked->set_disabled(true);
    EXPECT_EQ(locked->look(), Button::Look::Disabled);
    EXPECT_TRUE(down({50, 30}));  // taken, so the button below never sees it
    up({50, 30});
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(under->held());

    auto* t = make({10, 100, 100, 40}, "toggle");
    t->set_toggle_mode(true);
    std::vector<bool> states;
    t->own(t->toggled.connect([&](bool on) { states.push_back(on); }));
    tap({50, 120});
    tap({50, 120});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(presses, (std::vector<std::string>{"toggle", "toggle"}));

    // Disabling while held drops the press.
    down({50, 120});
    t->set_disabled(true);
    up({50, 120});
    EXPECT_EQ(presses.size(), 2u);
}

TEST_F(ButtonTouch, InputFiltersOfAControlOnTop) {
    make({10, 10, 100, 40});
    struct Case {
        InputFilter filter;
        bool reaches_button;
    } cases[] = {{InputFilter::Pass, true}, {InputFilter::Ignore, true}, {InputFilter::Stop, false}};
    for (const Case& c : cases) {
        presses.clear();
        auto* cover = ui->emplace_child<Control>();
        cover->set_rect({0, 0, 200, 100});
        cover->set_input_filter(c.filter);
        tap({50, 30});
        EXPECT_EQ(presses.size(), c.reaches_button ? 1u : 0u) << static_cast<int>(c.filter);
        ui->remove_child(cover);
    }
    // A clipping parent hides what lies outside it from touches.
    auto* strip = ui->emplace_child<Control>();
    strip->set_rect({200, 0, 50, 50});
    strip->set_clip_contents(true);
    auto* inside = strip->emplace_child<Button>("wide");
    inside->set_rect({0, 0, 150, 40});
    presses.clear();
    inside->own(inside->pressed.connect([this] { presses.push_back("wide"); }));
    tap({300, 20});
    EXPECT_TRUE(presses.empty());
    tap({220, 20});
    EXPECT_EQ(presses, (std::vector<std::string>{"wide"}));
}

class ScrollTouch : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        area = ui->emplace_child<ScrollArea>();
        area->set_rect({0, 0, 100, 100});
        auto* list = area->emplace_child<VBox>();
        list->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            auto* b = list->emplace_child<Button>("Item " + std::to_string(i));
            b->set_custom_minimum_size({0, 30});
            b->set_font_size(10);
            b->own(b->pressed.connect([this, i] { presses.push_back(i); }));
            buttons.push_back(b);
        }
        area->layout_now();
    }
    ScrollArea* area = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> presses;
};

TEST_F(ScrollTouch, AScrollAreaClipsItsChildrenForDrawingAndTouch) {
    EXPECT_EQ(area->max_scroll(), (Vec2{0, 200}));
    EXPECT_EQ(buttons[4]->rect(), (Rect2{0, 120, 100, 30}));
    // Button 4 lies below the area's edge: a touch there reaches nothing.
    EXPECT_FALSE(down({50, 130}));
    up({50, 130});
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(buttons[4]->visible_screen_rect().h, 0.0f);
    EXPECT_EQ(buttons[3]->visible_screen_rect(), (Rect2{0, 90, 100, 10}));

    test::FakeRenderer backend;
    CanvasRenderer canvas(backend, &cache);
    canvas.render_frame(tree);
    ASSERT_FALSE(backend.calls.empty());
    for (const auto& call : backend.calls) {
        ASSERT_TRUE(call.clip);
        EXPECT_EQ(*call.clip, (Recti{0, 0, 100, 100}));
    }
    EXPECT_GE(canvas.stats().culled, 6);  // buttons 4 to 9 are not drawn
}

TEST_F(ScrollTouch, ADragPastTheSlopScrollsInsteadOfPressing) {
    // 14 pixels is still a tap.
    down({50, 45});
    move({50, 31});
    up({50, 31});
    EXPECT_EQ(presses, (std::vector<int>{1}));
    EXPECT_EQ(area->scroll(), (Vec2{0, 0}));

    // 20 pixels: the area takes the finger, from where it is then.
    down({50, 45});
    move({50, 25});
    EXPECT_FALSE(buttons[1]->held());
    EXPECT_TRUE(area->dragging());
    EXPECT_EQ(area->scroll(), (Vec2{0, 0}));
    move({50, 5});
    EXPECT_EQ(area->scroll(), (Vec2{0, 20}));
    up({50, 5});
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_FALSE(area->dragging());

    // A finger that slides off its button first still scrolls past the slop.
    area->set_scroll({});
    down({50, 31});
    move({50, 25});
    EXPECT_FALSE(buttons[1]->held());
    move({50, 11});
    move({50, 1});
    up({50, 1});
    EXPECT_EQ(area->scroll(), (Vec2{0, 10}));
    EXPECT_EQ(presses.size(), 1u);
    area->set_scroll({0, 20});

    // Content follows the finger down to the end and no further.
    down({50, 10});
    move({50, 30});
    move({50, 95});
    up({50, 95});
    EXPECT_EQ(area->scroll(), (Vec2{0, 0}));
    EXPECT_EQ(presses.size(), 1u);
    // A sideways drag cannot scroll a vertical list: the button keeps it until the finger leaves.
    down({10, 45});
    move({40, 45});
    EXPECT_TRUE(buttons[1]->held());
    up({40, 45});
    EXPECT_EQ(presses.size(), 2u);
}

TEST_F(ScrollTouch, ADragFromAPanelOrAnInnerSidewaysAreaScrollsTheList) {
    auto* items = static_cast<Control*>(area->get_child(0));
    auto* card = items->emplace_child<Panel>();
    card->set_custom_minimum_size({0, 40});
    items->move_child(card, 0);
    auto* strip = items->emplace_child<ScrollArea>();
    strip->set_scroll_vertical(false);
    strip->set_scroll_horizontal(true);
    strip->set_custom_minimum_size({0, 40});
    auto* wide = strip->emplace_child<Control>();
    wide->set_custom_minimum_size({500, 40});
    items->move_child(strip, 1);
    area->layout_now();
    ASSERT_EQ(card->rect().y, 0.0f);
    ASSERT_EQ(strip->rect().y, 40.0f);

    down({50, 30});  // on the card, which uses no touch but stops it
    move({50, 10});
    move({50, 0});
    up({50, 0});
    EXPECT_EQ(area->scroll(), (Vec2{0, 10}));

    // The strip follows sideways drags and hands up-and-down ones on.
    down({50, 55});
    move({20, 55});
    move({10, 55});
    up({10, 55});
    EXPECT_EQ(strip->scroll(), (Vec2{10, 0}));
    down({50, 55});
    move({50, 35});
    move({50, 25});
    up({50, 25});
    EXPECT_EQ(area->scroll(), (Vec2{0, 20}));
    EXPECT_EQ(strip->scroll(), (Vec2{10, 0}));
    EXPECT_TRUE(presses.empty());
}

TEST_F(ScrollTouch, WheelScrollsAndAScrollUnderAHeldButtonCancelsIt) {
    EXPECT_TRUE(wheel({50, 50}, -2));
    EXPECT_EQ(area->scroll(), (Vec2{0, 2 * ScrollArea::WHEEL_STEP}));
    EXPECT_FALSE(wheel({50, 50}, -100) && area->scroll().y != 200.0f);
    EXPECT_EQ(area->scroll(), (Vec2{0, 200}));
    EXPECT_FALSE(wheel({50, 50}, -1));  // at the end: the turn goes on to whatever is below
    EXPECT_FALSE(wheel({250, 50}, 1));  // outside

    down({50, 50});
    EXPECT_TRUE(wheel({50, 50}, 1));
    up({50, 50});
    EXPECT_TRUE(presses.empty());

    // The last line can be pressed at the bottom, and is the right one.
    tap({50, 95});
    EXPECT_EQ(presses, (std::vector<int>{8}));
}

TEST_F(ScrollTouch, TheModalLayerTakesEveryTouchWhileItIsUp) {
    auto* top = tree.root().emplace_child<CanvasLayer>(5);
    auto* modal = top->emplace_child<ModalLayer>();
    auto* dialog = modal->emplace_child<Panel>();
    dialog->set_custom_minimum_size({50, 50});
    dialog->set_h_size_flags(SizeShrinkCenter);
    dialog->set_v_size_flags(SizeShrinkCenter);
    std::vector<Vec2> outside;
    modal->own(modal->pressed_outside.connect([&](Vec2 p) { outside.push_back(p); }));
    tree.frame(0.0);
    EXPECT_EQ(modal->size(), (Vec2{400, 300}));
    EXPECT_TRUE(down({50, 45}));
    up({50, 45});
    EXPECT_TRUE(wheel({50, 50}, -1));
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(area->scroll(), (Vec2{0, 0}));
    EXPECT_TRUE(down({390, 290}));  // far from everything, still taken
    up({390, 290});
    EXPECT_EQ(outside.size(), 2u);
    tap({200, 150});  // on the dialog: its own
    EXPECT_EQ(outside.size(), 2u);
    EXPECT_EQ(dialog->rect(), (Rect2{175, 125, 50, 50}));

    modal->hide();
    tap({50, 45});
    EXPECT_EQ(presses, (std::vector<int>{1}));

    // On a layer drawn at twice the size it covers the same screen.
    top->set_scale(2.0f);
    modal->show();
    tree.frame(0.0);
    EXPECT_EQ(modal->size(), (Vec2{200, 150}));
    EXPECT_EQ(modal->screen_rect(), (Rect2{0, 0, 400, 300}));
}

}  // namespace
}  // namespace quill
