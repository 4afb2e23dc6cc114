/*
 * Tests the chat page of a running match: what it shows, what it sends and how its sheet moves
 * above an on-screen keyboard. The page reaches the match through the callbacks of a view, and the
 * fixture fills these with a fake network, a fixed room and a log of its own. New lines arrive
 * through the api's chat signal, whereas sent ones leave as requests that the fake network
 * records. The lift is checked as plain arithmetic first and then frame by frame on a real page.
 */
#include "ui/mp_game_chat_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/line_edit.h"
#include "menu_fixture.h"
#include "net/mp_api.h"
#include "support/fake_http.h"
#include "ui/menu_stack.h"
#include "ui/mp_chat_panel.h"
#include "ui/parchment.h"

namespace quill {
namespace {

using test::FakeHttp;

// Stands in for the match around the page: room 42, a session that already has a token, and a
// counter for the read marks.
class MpGameChatTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        stack = ui->emplace_child<MenuStack>();
        api = ui->emplace_child<MpApi>(&http);
        api->base = "http://lobby.test/stc/";
        api->token = "t1";
        view.api = Ref<MpApi>(api);
        view.room_id = [] { return int64_t(42); };
        // Returns the log as it is when asked, so a test fills log before it opens the page.
        view.chat_log = [this] { return log; };
        view.mark_read = [this] { ++read; };
    }
    static JsonValue line(int id, const std::string& nick, const std::string& text) {
        return {{"id", id}, {"nick", nick}, {"cc", "de"}, {"text", text}};
    }
    // Pushes the page and runs one frame so that it is laid out. The result is null if the page on
    // the stack is of another type, hence the assertions in the tests.
    MpGameChatScreen* open_page() {
        auto* page = dynamic_cast<MpGameChatScreen*>(stack->push(std::make_unique<MpGameChatScreen>(view)));
        frame();
        return page;
    }

    FakeHttp http;
    MenuStack* stack = nullptr;
    MpApi* api = nullptr;
    MpMatchView view;
    JsonValue log = JsonValue::array();
    int read = 0;
};

TEST_F(MpGameChatTest, ShowsTheMatchHistoryAndNewLinesOfItsRoomOnly) {
    log = {line(1, "Ann", "hello"), line(2, "Bo", "hi")};
    MpGameChatScreen* page = open_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(read, 1);  // opening reads everything
    EXPECT_EQ(page->panel()->rows(), 2);
    const std::vector<std::string> shown = labels(*page);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Chat"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Bo: hi"), shown.end());
    // Room 7 is not the view's room, so this line is dropped.
    api->chat_received.emit(7, JsonValue::array({line(3, "Cy", "elsewhere")}));
    api->chat_received.emit(42, JsonValue::array({line(2, "Bo", "hi"), line(3, "Bo", "gg")}));
    EXPECT_EQ(page->panel()->rows(), 3);
    // Sending goes to the match's room; the line shows when the poll brings it.
    LineEdit* field = nullptr;
    // A lambda cannot call itself by name, so the search goes through a std::function. If there
    // were several fields, the last one found would win.
    std::function<void(Node&)> find = [&](Node& n) {
        if (auto* e = dynamic_cast<LineEdit*>(&n)) field = e;
        for (const auto& c : n.children()) find(*c);
    };
    find(*page);
    ASSERT_NE(field, nullptr);
    field->set_text("  well played ");
    page->panel()->send();
    ASSERT_EQ(http.open().size(), 1u);
    EXPECT_EQ(Json::get_int(http.open()[0]->body(), "room", 0), 42);
    // The spaces around the text are cut off before it is sent.
    EXPECT_EQ(Json::get_string(http.open()[0]->body(), "text", ""), "well played");
    EXPECT_EQ(page->panel()->rows(), 3);
    tap_on(*button(*page, "Close"));
    frame();
    EXPECT_FALSE(stack->is_open());
}

TEST(MpGameChatLift, ClearsTheKeyboardButNotTheTop) {
    // A screen 1000 high, a sheet from 200 above the middle to 300 below it
    // (200 free below); unit 1 so the gap is 12.
    const struct {
        // The top is measured from the middle of the screen, with negative values above it.
        float keyboard, top, want;
    } rows[] = {
        {0.0f, -200.0f, 0.0f},      // hidden: in place
        {100.0f, -200.0f, 0.0f},    // the keyboard fits in the free space with the gap
        {300.0f, -200.0f, 112.0f},  // 300 - 200 + 12
        {900.0f, -200.0f, 296.0f},  // never closer than 4 pixels to the top: 500 - 200 - 4
        {-5.0f, -200.0f, 0.0f},
    };
    // The wish is keyboard - 200 + 12, held at 0 or more. A keyboard of 100 gives -88, so 0; one
    // of 900 gives 712, which the room at the top cuts to 296.
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ(MpGameChatScreen::wanted_lift(1000.0f, r.keyboard, r.top, 300.0f, 1.0f), r.want) << r.keyboard;
    // It slides: a twelfth of a second's frame covers the whole way, shorter ones a share.
    EXPECT_FLOAT_EQ(MpGameChatScreen::step_lift(0.0f, 120.0f, 1.0 / 24.0), 60.0f);
    // Half a second is six times the full slide, so the share stops at 1 and the sheet does not
    // overshoot.
    EXPECT_FLOAT_EQ(MpGameChatScreen::step_lift(0.0f, 120.0f, 0.5), 120.0f);
    // A negative frame time moves nothing.
    EXPECT_FLOAT_EQ(MpGameChatScreen::step_lift(50.0f, 0.0f, -1.0), 50.0f);
}

TEST_F(MpGameChatTest, TheSheetRisesWhileTheKeyboardShows) {
    float keyboard = 0.0f;
    // The hook is static and reads the local by reference, so changing keyboard is enough to move
    // the sheet on later frames.
    MpGameChatScreen::keyboard_height = [&] { return keyboard; };
    MpGameChatScreen* page = open_page();
    ASSERT_NE(page, nullptr);
    const float rest = page->sheet->rect().y;
    keyboard = 700.0f;
    // Two seconds of frames, far more than the twelfth of a second a slide takes, so the sheet has
    // come to rest.
    for (int i = 0; i < 120; ++i) tree.frame(1.0 / 60.0);
    EXPECT_GT(page->lift(), 0.0f);
    EXPECT_GE(page->sheet->rect().y, MpGameChatScreen::TOP_GAP - 0.5f);
    EXPECT_LT(page->sheet->rect().y, rest);
    keyboard = 0.0f;
    for (int i = 0; i < 240; ++i) tree.frame(1.0 / 60.0);
    EXPECT_NEAR(page->sheet->rect().y, rest, 1.0f);
    // The hook would outlive this test and refer to a local that is gone.
    MpGameChatScreen::keyboard_height = {};
}

}  // namespace
}  // namespace quill
