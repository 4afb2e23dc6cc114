/*
 * Lists the stored sessions with buttons to open or delete them, and holds the switch for logging.
 * build() creates the fixed widgets once and refill() redraws what changes: the status line, the
 * rows and the closing section on earlier exits. The switch, both kinds of deletion and a return
 * to this page end in refill(), so the list is taken from the log again and no row is patched in
 * place.
 */
#include "ui/logs_screen.h"

#include <algorithm>

#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/game_log.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/confirm_screen.h"
#include "ui/log_view_screen.h"
#include "ui/menu_kit.h"
#include "ui/touch_scroll.h"

namespace quill {

namespace {

// One label per line of a text already filled in, so it is not looked up again.
void add_lines(Node& parent, std::string_view text, float size_px, Color color) {
    std::size_t from = 0;
    // With <= an empty text still gives one empty label, and a final newline gives an empty last
    // one. For "a\nb" the newline is found at 1, giving "a"; the next search finds nothing and is
    // cut to the size, 3, giving "b"; from is then 4 and the loop ends.
    while (from <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', from), text.size());
        auto l = std::make_unique<Label>();
        l->set_translated(false);
        l->set_text(std::string(text.substr(from, nl - from)));
        l->set_font_size(static_cast<int>(size_px));
        l->set_color(color);
        parent.add_child(std::move(l));
        from = nl + 1;
    }
}

}  // namespace

LogsScreen::LogsScreen() : MenuScreen("LogsScreen") {}

GameLog* LogsScreen::service() const { return log ? log : GameLog::current(); }

// Minutes and kilobytes are rounded down but shown as at least 1: 150 seconds and 5000 bytes read
// 2 min and 4 KB, 20 seconds and 300 bytes read 1 min and 1 KB. The exit text follows after a
// newline, which add_lines() turns into a label of its own.
std::string LogsScreen::row_text(const std::string& started, int64_t seconds, int64_t size, int errors,
                                 const std::string& exit, bool bad) {
    const Lang& lang = Lang::instance();
    // The session's own length, not the app's time up.
    std::string out = Format::of(lang.t("%s   %d min   %d KB"), started, std::max<int64_t>(1, seconds / 60),
                                 std::max<int64_t>(1, size / 1024));
    if (errors > 0) out += Format::of(lang.t("   %d errors"), errors);
    if (!exit.empty()) out += "\n" + (bad ? lang.t("PROBLEM: ") : std::string()) + exit;
    return out;
}

void LogsScreen::build() {
    VBox* col = make_sheet(1600.0f, 1250.0f, "Debug logs");
    GameLog* gl = service();
    auto* row = col->emplace_child<HBox>("switch row");
    row->set_separation(20.0f * u);
    auto caption = MenuKit::label("Write a log of this session", 40.0f * u, MenuKit::INK, HAlign::Left, true);
    caption->set_h_size_flags(SizeExpandFill);
    caption->set_v_size_flags(SizeShrinkCenter);
    row->add_child(std::move(caption));
    _switch = row->add_child(MenuKit::segmented(
        {"Off", "On"}, gl && gl->on() ? 1 : 0, [this](int i) { choose(i); }, u));
    _status = col->add_child(MenuKit::label({}, 34.0f * u, MenuKit::INK_SOFT));
    auto* well = col->add_child(MenuKit::well(u));
    well->set_v_size_flags(SizeExpandFill);
    auto* scroll = well->emplace_child<TouchScroll>("logs");
    scroll->set_scroll_horizontal(false);
    _rows = scroll->emplace_child<VBox>("rows");
    _rows->set_separation(8.0f * u);
    auto* buttons = col->emplace_child<HBox>("buttons");
    buttons->set_separation(40.0f * u);
    auto del = MenuKit::button(
        "Delete all", [this] { ask_delete_all(); }, u, 500.0f, 92.0f, 46.0f);
    del->set_h_size_flags(SizeExpandFill);
    buttons->add_child(std::move(del));
    auto back_button = MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    back_button->set_h_size_flags(SizeExpandFill);
    buttons->add_child(std::move(back_button));
    // Comes last, since it writes to _status and _rows, both made above.
    refill();
}

void LogsScreen::visibility_changed() {
    MenuScreen::visibility_changed();
    // Back from the view page, which may have deleted the file.
    if (built() && visible()) refill();
}

void LogsScreen::choose(int segment) {
    // Segments count from 0 in the order given to the switch, so 1 is "On". The switch is marked
    // even when there is no log to tell.
    if (GameLog* gl = service()) gl->set_logging(segment == 1);
    if (_switch) MenuKit::mark_segment(*_switch, segment, u);
    refill();
}

void LogsScreen::ask_delete_all() {
    open(ConfirmScreen::make("Delete every log?", "Yes, delete all", [this] {
        // The log is looked up when the player confirms, not when the question opens.
        if (GameLog* gl = service()) gl->delete_all();
        refill();
    }));
}

void LogsScreen::refill() {
    // _rows stays null until build() has run, and _status is made before it, so this one test
    // covers both.
    if (!_rows) return;
    GameLog* gl = service();
    const Lang& lang = Lang::instance();
    // The status line goes by enabled(), the switch and the empty-list hint by on(); they are
    // separate questions to the log.
    _status_text = gl && gl->enabled() ? lang.t("Logging this session to ") + gl->path().filename().string()
                                       : lang.t("Not logging this session");
    _status->set_text(_status_text);
    free_children(*_rows);
    const std::vector<GameLog::Session> all = gl ? gl->sessions() : std::vector<GameLog::Session>{};
    if (all.empty()) {
        const bool on = gl && gl->on();
        _rows->add_child(
            MenuKit::label(on ? "No logs yet." : "No logs. Switch logging On to keep one of every session.", 38.0f * u,
                           MenuKit::LIGHT));
    }
    for (const GameLog::Session& s : all) {
        auto* line = _rows->emplace_child<HBox>("log row");
        line->set_separation(16.0f * u);
        auto* texts = line->emplace_child<VBox>("texts");
        texts->set_h_size_flags(SizeExpandFill);
        add_lines(*texts, row_text(s.started, s.seconds, s.size, s.errors, s.exit, s.bad), 32.0f * u,
                  s.bad ? PROBLEM_RED : MenuKit::LIGHT);
        // The button callbacks outlive the local session list, so they capture their own copy of
        // the path.
        const std::filesystem::path file = s.path;
        line->add_child(MenuKit::button(
            "Open",
            [this, file] {
                auto page = std::make_unique<LogViewScreen>();
                page->hud = hud;
                // Passed on as it stands, null included; the view page then falls back to the
                // app's log by itself.
                page->log = log;
                page->path = file;
                open(std::move(page));
            },
            u, 220.0f, 80.0f, 38.0f));
        line->add_child(MenuKit::button(
            "Delete",
            [this, file] {
                if (GameLog* g = service()) g->delete_session(file);
                refill();
            },
            u, 220.0f, 80.0f, 38.0f));
    }
    if (!gl) return;
    // Trimmed first, so a text of nothing but blanks adds no heading and trailing newlines add no
    // empty labels.
    const std::string exits(Ascii::trim(gl->exits_text(), " \t\r\n"));
    if (exits.empty()) return;
    _rows->add_child(MenuKit::label("How earlier runs of the app ended (from Android)", 36.0f * u, MenuKit::LIGHT,
                                    HAlign::Left, true));
    add_lines(*_rows, exits, 28.0f * u, MenuKit::LIGHT);
}

}  // namespace quill
