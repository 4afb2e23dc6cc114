/*
 * Lets the player register a nickname or take up a running match again, and hands over to the
 * lobby or to the match once the server agrees. Both paths refuse to start while a request is out,
 * then set _busy, point the session at the current server and wait for the reply. The reply clears
 * _busy before its result is judged, so a failed try can be repeated. A weak pointer to _life
 * tells a reply whether the page still exists.
 */
#include "ui/mp_nick_screen.h"

#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/translation.h"
#include "engine/utf8.h"
#include "engine/v_box.h"
#include "net/mp_api.h"
#include "ui/mp_launch.h"
#include "ui/mp_lobby_screen.h"

namespace quill {

MpNickScreen::MpNickScreen(Ref<MpApi> session) : MpPage("MpNickScreen"), api(session) {}

void MpNickScreen::build() {
    auto* column = emplace_child<VBox>("column");
    column->set_separation(10.0f);
    auto* title = column->emplace_child<Label>("Multiplayer");
    title->set_font_size(30);
    title->set_bold(true);
    column->emplace_child<Label>("Choose a nickname to connect online");
    column->emplace_child<Label>("Nickname")->set_bold(true);
    _field = column->emplace_child<LineEdit>("nickname");
    _field->set_placeholder("Nickname");
    _field->set_max_length(16);
    _field->set_text(MpApi::saved("nick", ""));
    _field->own(_field->submitted.connect([this](const std::string&) { connect(); }));

    std::optional<JsonValue> info = resume_info ? resume_info() : std::nullopt;
    if (info) {
        std::string opponent = MpApi::safe(Json::get_string(*info, "opponent", ""), 16);
        // Pressing the button reads resume_info again, so the record read here serves the caption
        // alone; a name that is empty after cleaning shows as "?".
        _resume = column->emplace_child<Button>(
            Format::of(Translation::tr("Resume the match with %s"), opponent.empty() ? "?" : opponent));
        // The caption is already translated and holds a player's name, so it must not be
        // translated again.
        _resume->set_translated(false);
        _resume->own(_resume->pressed.connect([this] { resume(); }));
    }

    add_status_line(*column);
    auto* row = column->emplace_child<HBox>("buttons");
    row->set_separation(10.0f);
    _connect = row->emplace_child<Button>("Connect");
    _connect->own(_connect->pressed.connect([this] { connect(); }));
    auto* back_button = row->emplace_child<Button>("Back");
    back_button->own(back_button->pressed.connect([this] { back(); }));
}

void MpNickScreen::set_status(const std::string& text, bool error) {
    MpPage::set_status(text, error ? DANGER : INK_SOFT);
}

void MpNickScreen::connect() {
    MpApi* session = api.get();
    if (_busy || !session) return;
    std::string typed(Ascii::trim(_field->text(), " \t\r\n"));
    // The test runs on the trimmed text: " ab " gives 2 and is refused here, without a request.
    if (Utf8::length(typed) < 3) {
        set_status(MpApi::error_text("bad_nick"), true);
        return;
    }
    _busy = true;
    _connect->set_disabled(true);
    set_status(Translation::tr("Connecting..."), false);
    session->base = MpApi::server_url();
    // Tested before any member is touched, since the callback holds a bare this.
    std::weak_ptr<int> alive = _life;
    session->register_nick(typed, [this, alive, typed](const JsonValue& r) {
        if (alive.expired()) return;
        _busy = false;
        _connect->set_disabled(false);
        if (!MpApi::ok(r)) {
            set_status(MpApi::error_text(MpApi::error_code(r)), true);
            return;
        }
        // Saved only once the server has accepted it, so a nickname refused here does not become
        // the prefill of the field.
        MpApi::save_value("nick", typed);
        set_status("", false);
        if (push) push(std::make_unique<MpLobbyScreen>(api));
    });
}

void MpNickScreen::resume() {
    MpApi* session = api.get();
    std::optional<JsonValue> info = resume_info ? resume_info() : std::nullopt;
    if (_busy || !session || !info) return;
    // A copy goes into the callback, so launch gets the record the request was made with, even if
    // the stored one changes meanwhile.
    JsonValue record = *info;
    // The token goes back only to the server that gave it.
    if (Json::get_string(record, "base", "") != MpApi::server_url()) {
        if (forget_resume) forget_resume();
        set_status(Translation::tr("The match is over."), true);
        return;
    }
    _busy = true;
    _connect->set_disabled(true);
    set_status(Translation::tr("Reconnecting..."), false);
    session->base = MpApi::server_url();
    std::weak_ptr<int> alive = _life;
    session->resume_session(Json::get_string(record, "token", ""), Json::get_string(record, "nick", ""),
                            Json::get_string(record, "cc", "XX"), Json::get_int(record, "room", 0),
                            Json::get_int(record, "poll_wait", 8), [this, alive, record](const JsonValue& r) {
                                if (alive.expired()) return;
                                _busy = false;
                                _connect->set_disabled(false);
                                std::string code = MpApi::error_code(r);
                                // These two answers mean the match cannot be resumed, so the
                                // record is dropped; after other errors it stays and Resume can be
                                // pressed again.
                                if (code == "match_over" || code == "auth") {
                                    if (forget_resume) forget_resume();
                                    set_status(Translation::tr("The match is over."), true);
                                    return;
                                }
                                if (!MpApi::ok(r)) {
                                    set_status(MpApi::error_text(code), true);
                                    return;
                                }
                                if (MpApi* s = api.get(); s && s->room) MpLaunch::launch(*s, *s->room, record);
                            });
}

void MpNickScreen::back() {
    // Leaving is refused while a request is out; the reply makes it possible again.
    if (_busy) return;
    MpPage::back();
}

}  // namespace quill
