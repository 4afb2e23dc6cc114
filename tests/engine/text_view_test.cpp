/*
 * Checks that a text view holding about three megabytes rasterises just the lines in sight, that
 * calls, wheel and drag scroll it, and that malformed UTF-8 is replaced. A canvas draws the tree
 * into a recording backend, and the fake font counts the lines it renders. The fixture's text
 * cache sits between canvas and font, so the counter is reset before a second frame is measured.
 */
#include "engine/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas_renderer.h"
#include "fake_renderer.h"
#include "widget_fixture.h"

namespace quill {
namespace {

class TextViewTest : public test::WidgetTest {};

TEST_F(TextViewTest, MegabytesOfTextDrawOnlyTheVisibleLines) {
    std::string big;
    for (int i = 0; big.size() < (3u << 20); ++i) big += "line " + std::to_string(i) + " of the session log\n";
    auto* view = ui->emplace_child<TextView>();
    view->set_font_size(10);
    view->set_style(StyleBox::flat({0, 0, 0, 1}, {}, 0, 0, 5, 5));
    view->set_rect({0, 0, 300, 200});
    view->set_text(big);
    const size_t lines = view->line_count();
    EXPECT_GT(lines, 100000u);
    EXPECT_EQ(view->line(12345), "line 12345 of the session log");
    // Margins of 5 px above and below plus 10 px a line, less the 200 px view.
    EXPECT_EQ(view->max_scroll().y, 10.0f + 10.0f * static_cast<float>(lines) - 200.0f);

    test::FakeRenderer backend;
    CanvasRenderer canvas(backend, &cache);
    canvas.render_frame(tree);
    EXPECT_EQ(view->first_drawn_line(), 0u);
    // Below the top margin 195 px remain, so 20 lines of 10 px are at least partly in sight.
    EXPECT_LE(view->drawn_line_count(), 21u);
    EXPECT_EQ(font.renders, static_cast<int>(view->drawn_line_count()));

    view->scroll_to_line(100000);
    font.renders = 0;
    canvas.render_frame(tree);
    EXPECT_EQ(view->first_drawn_line(), 99999u);  // the top margin shows part of the line before
    EXPECT_LE(font.renders, 22);
    for (const auto& call : backend.calls) {
        ASSERT_TRUE(call.clip);
        EXPECT_EQ(*call.clip, (Recti{0, 0, 300, 200}));
    }
    view->scroll_to_end();
    canvas.render_frame(tree);
    EXPECT_EQ(view->first_drawn_line() + view->drawn_line_count(), lines);

    // The wheel and a drag move it like any scroll area.
    view->set_scroll({});
    EXPECT_TRUE(wheel({100, 100}, -1));
    EXPECT_EQ(view->scroll().y, ScrollArea::WHEEL_STEP);
    down({100, 150});
    move({100, 120});
    move({100, 100});
    up({100, 100});
    // The finger travels 50 px but the scroll gains 20: the first move, 150 to 120, starts the
    // drag without scrolling, and the one from 120 to 100 counts.
    EXPECT_EQ(view->scroll().y, ScrollArea::WHEEL_STEP + 20.0f);
}

TEST_F(TextViewTest, BadBytesShowAsTheReplacementMark) {
    auto* view = ui->emplace_child<TextView>();
    view->set_text(std::string("ok\r\nbad \xc0\xaf here\ncut \xe2\x82"));
    EXPECT_EQ(view->line_count(), 3u);
    EXPECT_EQ(view->line(0), "ok");
    EXPECT_EQ(view->line(1), "bad \xef\xbf\xbd\xef\xbf\xbd here");
    // A sequence cut off by the end gives one mark for its two bytes, while 0xC0 and 0xAF above
    // give one each.
    EXPECT_EQ(view->line(2), "cut \xef\xbf\xbd");
    EXPECT_EQ(view->line(3), "");
    view->set_text("");
    EXPECT_EQ(view->line_count(), 1u);
}

}  // namespace
}  // namespace quill
