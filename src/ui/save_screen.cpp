/*
 * Shows the saved-game slots as rows of buttons and turns the player's pick into a signal. build()
 * lays out the widgets once and ends in refresh(), which lists the slots again and calls
 * repaint(). A changed selection or typed name leads to repaint() too, which throws the rows away
 * and makes them anew from _entries and _selected. The selection is held as a slot path, not as an
 * index or pointer, so it survives a new listing. confirm() works out the target from the path and
 * the name field, and asks first when that file exists.
 */
#include "ui/save_screen.h"

#include <time.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "core/defs.h"
#include "core/rules.h"
#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/log_sink.h"
#include "engine/panel.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/confirm_screen.h"
#include "ui/menu_kit.h"
#include "ui/save_game.h"
#include "ui/touch_scroll.h"

namespace quill {

namespace {

constexpr Color ROW_FILL{0.38f, 0.31f, 0.22f, 1.0f};
constexpr Color ROW_BORDER{0.5f, 0.4f, 0.26f, 1.0f};
// Relative widths, not pixels. Each row is a box of its own, so the columns line up only because
// all rows share these numbers.
constexpr float COLUMN_SHARES[4] = {5.0f, 2.6f, 1.3f, 3.0f};

std::string trimmed(std::string_view s) { return std::string(Ascii::trim(s, " \t\r\n")); }

// localtime_r fills the caller's struct instead of a shared static one, and returns null when the
// time cannot be expressed as a calendar date.
bool local_time(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

}  // namespace

SaveScreen::SaveScreen() : MenuScreen("SaveScreen") {}

std::string SaveScreen::game_time_text(double seconds) {
    // Tested before the cast, because converting NaN or infinity to an integer is undefined.
    // Fractions are cut off: 3725.9 becomes 3725 and reads "1:02:05", while 125 reads "2:05".
    const int64_t s = std::isfinite(seconds) && seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
    if (s >= 3600) return Format::of("%d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
    return Format::of("%d:%02d", s / 60, s % 60);
}

std::string SaveScreen::saved_text(double saved) {
    // An unusable time gives an empty text, which leaves the column blank. The upper bound, over
    // 31,000 years in seconds, keeps the cast and the year in range.
    if (!std::isfinite(saved) || saved <= 0.0 || saved > 1e12) return {};
    std::tm tm{};
    if (!local_time(static_cast<std::time_t>(saved), tm)) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    return Format::of("%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string SaveScreen::default_name() {
    std::tm tm{};
    if (!local_time(std::time(nullptr), tm)) return "Game";
    return Format::of("Game %04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                      tm.tm_min);
}

std::array<std::string, 4> SaveScreen::row_texts(const JsonValue& entry) {
    std::array<std::string, 4> out;
    const Lang& lang = Lang::instance();
    // The autosave flag wins over any name stored in the entry. Names are translated here, which
    // is why repaint() turns translation off on the labels.
    if (Json::get_bool(entry, "auto", false)) {
        out[0] = lang.t("Autosave");
    } else {
        const std::string name = Json::get_string(entry, "name", "");
        out[0] = lang.t(name.empty() ? "Saved game" : name);
    }
    const int64_t civ = Json::get_int(entry, "civ", 1);
    const size_t civs = Rules::instance().civ_info().size();
    // Civilizations count from 1. With a table of 13, numbers 1 to 13 get a name, while 0 or 14
    // leaves the column empty.
    if (civ >= 1 && static_cast<size_t>(civ) <= civs) out[1] = Defs::civ_name(static_cast<int>(civ));
    out[2] = game_time_text(Json::get_double(entry, "game_time", 0.0));
    out[3] = saved_text(Json::get_double(entry, "saved", 0.0));
    return out;
}

// The pointer leads into _entries, so it must not be kept across refresh(), which replaces the
// list.
const JsonValue* SaveScreen::entry_of(const std::string& slot) const {
    for (const JsonValue& e : _entries) {
        if (Json::get_string(e, "path", "") == slot) return &e;
    }
    return nullptr;
}

void SaveScreen::build() {
    // The mode must be set before the page is built. In load mode no name field is made and _name
    // stays null, so the other methods test it.
    const bool saving = mode == Mode::Save;
    VBox* col = make_sheet(1900.0f, 1180.0f, saving ? "Save Game" : "Saved Game");
    col->add_child(MenuKit::label(saving ? "Choose a place or write a new name" : "Select Saved Game", 40.0f * u,
                                  MenuKit::INK, HAlign::Left, true));
    auto* well = col->add_child(MenuKit::well(u));
    well->set_v_size_flags(SizeExpandFill);
    auto* scroll = well->emplace_child<TouchScroll>("slots");
    _rows = scroll->emplace_child<VBox>("rows");
    _rows->set_separation(6.0f * u);
    if (saving) {
        auto* row = col->emplace_child<HBox>("name row");
        row->set_separation(16.0f * u);
        auto label = MenuKit::label("Name", 40.0f * u, MenuKit::INK, HAlign::Left, true);
        label->set_wrap(false);
        label->set_h_size_flags(SizeShrinkBegin);
        label->set_v_size_flags(SizeShrinkCenter);
        row->add_child(std::move(label));
        _name = row->add_child(MenuKit::line_edit(u, {}, MAX_NAME));
        _name->set_text(default_name());
        _name->own(_name->text_changed.connect([this](const std::string&) {
            // Once the player types, the text no longer stands for the picked row, so the
            // highlight goes and confirm() derives the file from the name.
            _selected.clear();
            repaint();
        }));
    }
    auto* buttons = col->emplace_child<HBox>("buttons");
    buttons->set_separation(40.0f * u);
    const auto add = [&](std::string text, std::function<void()> cb) {
        auto b = MenuKit::button(std::move(text), std::move(cb), u, 500.0f, 92.0f, 46.0f);
        b->set_h_size_flags(SizeExpandFill);
        return buttons->add_child(std::move(b));
    };
    _ok = add("OK", [this] { confirm(); });
    _delete = add("Delete", [this] { ask_delete(); });
    add("Cancel", [this] { back(); });
    // Comes last, since repaint() sets the state of the buttons and reads the name field made
    // above.
    refresh();
}

void SaveScreen::refresh() {
    _entries = SaveGame::list();
    // A slot that is gone from the new list cannot stay selected. Load mode then falls back to the
    // first entry, so OK works at once; save mode picks nothing, so an existing slot is not the
    // default target.
    if (!_selected.empty() && !entry_of(_selected)) _selected.clear();
    if (mode == Mode::Load && _selected.empty() && !_entries.empty()) {
        _selected = Json::get_string(_entries[0], "path", "");
    }
    repaint();
}

void SaveScreen::select(const std::string& slot) {
    const JsonValue* e = entry_of(slot);
    if (!e) return;
    _selected = slot;
    if (mode == Mode::Save && _name && !Json::get_bool(*e, "auto", false)) {
        // Not typing: the selection stays.
        _name->set_text(Json::get_string(*e, "name", ""));
        // Set a second time because set_text() can run the text_changed handler, which clears the
        // selection.
        _selected = slot;
    }
    repaint();
}

void SaveScreen::repaint() {
    if (!_rows) return;
    free_children(*_rows);
    if (_entries.empty()) {
        auto none = MenuKit::label("No saved games yet.", 42.0f * u, MenuKit::LIGHT, HAlign::Center);
        none->set_v_align(VAlign::Center);
        none->set_custom_minimum_size({0.0f, 120.0f * u});
        _rows->add_child(std::move(none));
    }
    const float bw = MenuKit::border_width(u);
    for (const JsonValue& e : _entries) {
        const std::string path = Json::get_string(e, "path", "");
        auto row = MenuKit::button(
            {}, [this, path] { select(path); }, u, 0.0f, 96.0f, 38.0f);
        row->set_h_size_flags(SizeExpandFill);
        if (path == _selected) {
            MenuKit::set_selected_look(*row, u);
        } else {
            row->set_style(Button::Look::Normal, MenuKit::box(ROW_FILL, ROW_BORDER, bw));
        }
        auto* texts = row->emplace_child<HBox>("texts");
        texts->set_separation(20.0f * u);
        // The texts cover the button, so they must let presses through to it.
        texts->set_input_filter(InputFilter::Ignore);
        const std::array<std::string, 4> t = row_texts(e);
        for (size_t i = 0; i < 4; ++i) {
            auto l = MenuKit::label(t[i], 38.0f * u, MenuKit::LIGHT, i >= 2 ? HAlign::Right : HAlign::Left);
            l->set_translated(false);
            l->set_wrap(false);
            l->set_clip_contents(true);
            // A tiny minimum width together with clipping lets the stretch ratios alone decide the
            // column widths; a long name is cut off instead of pushing the others aside.
            l->set_custom_minimum_size({1.0f, 0.0f});
            l->set_h_size_flags(SizeExpandFill);
            l->set_stretch_ratio(COLUMN_SHARES[i]);
            l->set_v_size_flags(SizeShrinkCenter);
            texts->add_child(std::move(l));
        }
        // The texts lie 18u in from the row's sides.
        for (Button::Look l :
             {Button::Look::Normal, Button::Look::Hover, Button::Look::Pressed, Button::Look::Disabled}) {
            // Done after the look is chosen above, since setting a whole style would replace these
            // margins. Each look is changed so the texts do not shift on hover or press.
            StyleBox s = row->style(l);
            s.margin_left = s.margin_right = 18.0f * u;
            row->set_style(l, s);
        }
        _rows->add_child(std::move(row));
    }
    // A name of blanks counts as none, as in confirm().
    const bool named = _name && !trimmed(_name->text()).empty();
    if (_ok) _ok->set_disabled(mode == Mode::Load ? _selected.empty() : !(named || !_selected.empty()));
    if (_delete) _delete->set_disabled(_selected.empty());
}

void SaveScreen::confirm() {
    if (mode == Mode::Load) {
        if (!_selected.empty()) chosen.emit(_selected, std::string());
        return;
    }
    const std::string name = _name ? trimmed(_name->text()) : std::string();
    std::string target;
    // The picked slot is reused only if it is not the autosave and still carries the name in the
    // field. Otherwise the name decides the file.
    if (const JsonValue* e = entry_of(_selected);
        e && !Json::get_bool(*e, "auto", false) && Json::get_string(*e, "name", "") == name) {
        target = _selected;
    } else {
        if (name.empty()) return;
        target = SaveGame::new_path(name).string();
    }
    std::error_code ec;
    // With an error code given, exists() returns false on failure instead of throwing.
    if (std::filesystem::exists(target, ec)) {
        open(ConfirmScreen::make(Format::of(Lang::instance().t("Overwrite \"%s\"?"), name), "Overwrite",
                                 [this, target, name] { chosen.emit(target, name); }));
        return;
    }
    chosen.emit(target, name);
}

void SaveScreen::ask_delete() {
    if (_selected.empty()) return;
    // A copy, so the answer deletes the slot that was asked about whatever _selected holds by
    // then.
    const std::string slot = _selected;
    open(ConfirmScreen::make("Delete this saved game?", "Delete", [this, slot] {
        if (Status gone = SaveGame::delete_slot(slot); !gone) log_warning("[save] " + gone.error());
        _selected.clear();
        // Lists again even after a failed deletion, so the page shows the slots that are really
        // there.
        refresh();
    }));
}

}  // namespace quill
