/*
 * Shows the tail of a single log file and carries out what its buttons ask. build() reads the text
 * once and raises a flag, which process() uses up to scroll to the end. The button handlers get
 * the log from service(), leave the file work to it and, where there is something to tell, speak
 * through toast(). Whoever opens the page fills path first, because build() reads it.
 */
#include "ui/log_view_screen.h"

#include "engine/button.h"
#include "engine/format.h"
#include "engine/game_log.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/text_view.h"
#include "engine/v_box.h"
#include "hud/hud.h"
#include "lang/lang.h"
#include "ui/menu_kit.h"

namespace quill {

namespace {
constexpr Color BOX_FILL{0.2f, 0.13f, 0.07f, 1.0f};
}

LogViewScreen::LogViewScreen() : MenuScreen("LogViewScreen") {}

// Looked up at each use instead of kept; it can be null, so each caller tests it.
GameLog* LogViewScreen::service() const { return log ? log : GameLog::current(); }

void LogViewScreen::build() {
    VBox* col = make_sheet(1700.0f, 1250.0f, "Log");
    auto name = std::make_unique<Label>();
    name->set_translated(false);
    name->set_text(path.filename().string());
    name->set_font_size(static_cast<int>(30.0f * u));
    name->set_color(MenuKit::INK_SOFT);
    col->add_child(std::move(name));
    _text = col->emplace_child<TextView>("log text");
    _text->set_v_size_flags(SizeExpandFill);
    _text->set_font_size(static_cast<int>(24.0f * u));
    _text->set_color(MenuKit::LIGHT);
    _text->set_style(MenuKit::box(BOX_FILL, MenuKit::RIM, MenuKit::border_width(u), 8.0f * u, 14.0f * u, 10.0f * u));
    // Needs no GameLog object, so the text appears even when service() gives null.
    _text->set_text(GameLog::read_tail(path));
    _scroll_pending = true;

    auto* buttons = col->emplace_child<HBox>("buttons");
    buttons->set_separation(24.0f * u);
    const auto add = [&](std::string text, std::function<void()> cb) {
        auto b = MenuKit::button(std::move(text), std::move(cb), u, 360.0f, 92.0f, 38.0f);
        b->set_h_size_flags(SizeExpandFill);
        buttons->add_child(std::move(b));
    };
    add("Save to Downloads", [this] { save_to_downloads(); });
    add("Share", [this] { share(false); });
    add("Write a mail", [this] { share(true); });
    add("Delete", [this] { delete_log(); });
    auto back_button = MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    back_button->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(back_button));
}

void LogViewScreen::process(double real_dt) {
    MenuScreen::process(real_dt);
    // A frame after building, once the box has its size: the newest lines.
    if (_scroll_pending && _text) {
        // Lowered before scrolling, so it happens once and later frames leave the reader's own
        // position alone.
        _scroll_pending = false;
        if (_text->line_count() > 0) _text->scroll_to_line(_text->line_count() - 1);
    }
}

void LogViewScreen::toast(std::string_view tmpl, const std::string& arg) {
    const std::vector<FormatArg> args = arg.empty() ? std::vector<FormatArg>{} : std::vector<FormatArg>{arg};
    // The filled text is kept even without a hud, while the hud gets the template and its
    // arguments. An empty arg counts as no argument, which suits a template without %s.
    _last_toast = Format::fill(Lang::instance().t(std::string(tmpl)), args);
    if (hud) hud->show_toast(tmpl, args);
}

void LogViewScreen::save_to_downloads() {
    GameLog* gl = service();
    // A missing log gives an empty string as well, so it is reported like a failed export.
    const std::string copy = gl ? gl->export_file(path, export_folder) : std::string();
    if (copy.empty()) {
        toast(NOT_SAVED);
    } else {
        toast(SAVED, copy);
    }
}

void LogViewScreen::share(bool mail) {
    GameLog* gl = service();
    // Only the clipboard outcome gets a message; other results pass in silence.
    if (gl && gl->share_text(path, mail) == "clipboard") toast(ON_CLIPBOARD);
}

void LogViewScreen::delete_log() {
    if (GameLog* gl = service()) gl->delete_session(path);
    // Leaves in either case; the list behind refills itself when it becomes visible.
    back();
}

}  // namespace quill
