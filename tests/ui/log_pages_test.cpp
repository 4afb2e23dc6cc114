/*
 * Tests the log list and the page for a single log against a real GameLog whose root is the test's
 * home folder. Each test puts the log in a certain state, opens the list through open_list() and
 * then compares the labels, the status line and the log itself. Pages are changed by pushing and
 * popping on the MenuStack, and a frame is run after each step before the result is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_log.h"
#include "engine/text_view.h"
#include "menu_fixture.h"
#include "support/log_capture.h"
#include "ui/confirm_screen.h"
#include "ui/log_view_screen.h"
#include "ui/logs_screen.h"
#include "ui/menu_stack.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Matches part of a label, because a row joins time, length, size and exit reason in one text.
bool has_label(const std::vector<std::string>& labels, const std::string& text) {
    for (const std::string& l : labels)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

class LogPagesTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        stack = ui->emplace_child<MenuStack>();
    }
    LogsScreen* open_list(GameLog& log) {
        auto page = std::make_unique<LogsScreen>();
        // The log is set before the push, so the page has it when it first builds its rows. The
        // stack owns the page, and the returned pointer is good only while the page stays there.
        page->log = &log;
        auto* raw = page.get();
        stack->push(std::move(page));
        frame();
        return raw;
    }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Files::write_file(home.path() / "logs" / name, text));
    }
    test::LogCapture quiet;
    MenuStack* stack = nullptr;
};

TEST_F(LogPagesTest, RowTexts) {
    // Length and size show at least 1, so 30 s is "1 min" and 300 bytes "1 KB". 3725 s / 60 gives
    // 62, and 204800 / 1024 gives 200. An error count of 0 is left out, and an exit reason goes on
    // its own line, with PROBLEM only if it is bad.
    const struct {
        int64_t seconds, size;
        int errors;
        const char* exit;
        bool bad;
        const char* want;
    } cases[] = {
        {30, 300, 0, "", false, "2025-10-21  14:03:07   1 min   1 KB"},
        {3725, 204800, 3, "", false, "2025-10-21  14:03:07   62 min   200 KB   3 errors"},
        {120, 2048, 0, "CRASH_NATIVE at 2025-10-21 12:00:00 crash", true,
         "2025-10-21  14:03:07   2 min   2 KB\nPROBLEM: CRASH_NATIVE at 2025-10-21 12:00:00 crash"},
        {120, 2048, 0, "USER_REQUESTED at 2025-10-21 12:00:00 ", false,
         "2025-10-21  14:03:07   2 min   2 KB\nUSER_REQUESTED at 2025-10-21 12:00:00 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogsScreen::row_text("2025-10-21  14:03:07", c.seconds, c.size, c.errors, c.exit, c.bad), c.want);
}

TEST_F(LogPagesTest, ListShowsTheCurrentSessionAndOpensIt) {
    GameLog log({.root = home.path(), .headless = true});
    log.start(true);
    log.line("the newest line");
    // The row's PROBLEM text comes from the [exit] line in this older session's file.
    write("session_2020-01-01_00-00-00.txt",
          "   10.0 old\n[exit] the previous run ended: CRASH_NATIVE at 2020-01-01 00:00:00 crash\n");
    // The time is in milliseconds since 1970 and is noon UTC of the day expected below; the odd
    // 123 ms are dropped. Reason 5 is listed as CRASH_NATIVE.
    log.note_previous_exit({5, 1761048000123, "crash"});
    LogsScreen* list = open_list(log);
    EXPECT_EQ(list->status(), "Logging this session to " + log.path().filename().string());
    const auto shown = labels(*list);
    EXPECT_TRUE(has_label(shown, "PROBLEM: CRASH_NATIVE at 2020-01-01 00:00:00 crash"));
    EXPECT_TRUE(has_label(shown, "How earlier runs of the app ended (from Android)"));
    EXPECT_TRUE(has_label(shown, "2025-10-21 12:00:00  CRASH_NATIVE  <-- a problem  crash"));

    // The first Open is the newest session: this one.
    Button* open = button(*list, "Open");
    ASSERT_NE(open, nullptr);
    tap_on(*open);
    frame();
    auto* view = dynamic_cast<LogViewScreen*>(stack->top());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->path, log.path());
    frame();
    ASSERT_NE(view->text_view(), nullptr);
    EXPECT_NE(view->text_view()->text().find("the newest line"), std::string::npos);

    view->export_folder = home.path() / "downloads";
    view->save_to_downloads();
    EXPECT_EQ(view->last_toast(), "Saved to " + (home.path() / "downloads" / log.path().filename()).string());
    // A plain file sits where a folder is needed, so "blocker/sub" cannot be created and the
    // export has to fail.
    ASSERT_TRUE(Files::write_file(home.path() / "blocker", "x"));
    view->export_folder = home.path() / "blocker" / "sub";
    view->save_to_downloads();
    EXPECT_EQ(view->last_toast(), LogViewScreen::NOT_SAVED);

    // Deleting the current file stops logging; back on the list it says so.
    view->delete_log();
    frame();
    // The list stayed on the stack under the log's page, so the earlier pointer is still good.
    EXPECT_EQ(stack->top(), list);
    EXPECT_FALSE(log.enabled());
    EXPECT_EQ(list->status(), "Not logging this session");
}

TEST_F(LogPagesTest, SwitchAndDeleteAll) {
    GameLog log({.root = home.path(), .headless = true});
    // Switched off before the list opens, which selects the hint about switching logging on
    // instead of "No logs yet."
    log.set_logging(false);
    LogsScreen* list = open_list(log);
    EXPECT_TRUE(has_label(labels(*list), "No logs. Switch logging On to keep one of every session."));

    list->choose(1);
    frame();
    ASSERT_TRUE(log.enabled());
    EXPECT_EQ(list->status(), "Logging this session to " + log.path().filename().string());
    // Gives the list an earlier exit to show, so that deleting everything has more than session
    // files to clear.
    log.note_previous_exit({4, 1000, ""});

    list->ask_delete_all();
    frame();
    auto* confirm = dynamic_cast<ConfirmScreen*>(stack->top());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->message, "Delete every log?");
    confirm->yes();
    frame();
    // The session being logged goes too, and the recorded exits with it, so the heading about
    // earlier runs disappears.
    EXPECT_TRUE(log.sessions().empty());
    EXPECT_EQ(log.exits_text(), "");
    const auto shown = labels(*list);
    EXPECT_TRUE(has_label(shown, "No logs yet."));
    EXPECT_FALSE(has_label(shown, "How earlier runs"));
}

}  // namespace
}  // namespace quill
