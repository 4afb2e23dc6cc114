/*
 * Builds a chat column with a write field and fills it from batches of JSON lines. History and the
 * session's chat_received both go through add_lines, which skips ids already seen, has add_row
 * make the widgets and then trims the column to KEEP rows. send only hands text to the session and
 * adds no row itself. Scrolling to the newest line is left to the next process call through
 * `_scroll_down`.
 */
#include "ui/mp_chat_panel.h"

#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel.h"
#include "engine/translation.h"
#include "net/mp_api.h"
#include "ui/flags.h"
#include "ui/mp_page.h"
#include "ui/touch_scroll.h"

namespace quill {

MpChatPanel::MpChatPanel() : VBox("MpChatPanel") {}

MpChatPanel* MpChatPanel::setup(Ref<MpApi> api, int64_t room_id, float unit, float height) {
    _api = api;
    _room = room_id;
    _unit = unit;
    set_separation(6.0f * unit);
    set_v_size_flags(SizeExpandFill);
    auto* box = emplace_child<Panel>("sunken");
    box->set_style(StyleBox::flat({0.08f, 0.06f, 0.04f, 1.0f}, {0.35f, 0.27f, 0.15f, 1.0f}, 2.0f, 6.0f, 8.0f, 6.0f));
    box->set_custom_minimum_size({0.0f, height * unit});
    box->set_v_size_flags(SizeExpandFill);
    _scroll = box->emplace_child<TouchScroll>("chat");
    _scroll->set_scroll_horizontal(false);
    _column = _scroll->emplace_child<VBox>("rows");
    _column->set_h_size_flags(SizeExpandFill);

    auto* row = emplace_child<HBox>("write");
    row->set_separation(6.0f * unit);
    _field = row->emplace_child<LineEdit>("message");
    _field->set_placeholder("Write a message");
    _field->set_max_length(200);
    _field->set_h_size_flags(SizeExpandFill);
    _field->own(_field->submitted.connect([this](const std::string&) { send(); }));
    auto* send_button = row->emplace_child<Button>("Send");
    send_button->own(send_button->pressed.connect([this] { send(); }));

    if (MpApi* a = _api.get()) {
        own(a->chat_received.connect([this](int64_t room, const JsonValue& lines) {
            // The signal carries a room number, and lines for a room other than the one given to
            // setup are ignored.
            if (room == _room) add_lines(lines);
        }));
    }
    return this;
}

void MpChatPanel::send() {
    std::string text(Ascii::trim(_field->text(), " \t\r\n"));
    // A message of blanks alone is not sent and stays in the field; "  hi " goes out as "hi".
    if (text.empty()) return;
    _field->set_text("");
    // The line shows when the room's next poll brings it back.
    if (MpApi* a = _api.get()) a->send_chat(_room, text);
}

void MpChatPanel::load_history(const JsonValue& lines) { add_lines(lines); }

void MpChatPanel::add_lines(const JsonValue& lines) {
    if (!lines.is_array()) return;
    for (const JsonValue& line : lines) {
        if (!line.is_object()) continue;
        int64_t id = Json::get_int(line, "id", 0);
        // Lets history and polls overlap without double rows: with `_highest` at 7, a batch of 6,
        // 7, 8 adds only 8. Lines must come in rising id order, since after 9 an 8 is dropped. A
        // line without an id counts as 0 and is never shown.
        if (id <= _highest) continue;
        _highest = id;
        add_row(line);
    }
    // The oldest rows sit first, so 63 rows give an extra of 3 and the first three go. With 60 or
    // fewer the loop stops at once.
    int extra = rows() - KEEP;
    for (Node* n : row_nodes()) {
        if (extra-- <= 0) break;
        _column->remove_child(n);
    }
    _scroll_down = true;
}

// A copy of the child pointers, so that callers can remove rows from the column while they walk
// the list.
std::vector<Node*> MpChatPanel::row_nodes() const {
    std::vector<Node*> out;
    for (const auto& c : _column->children()) out.push_back(c.get());
    return out;
}

int MpChatPanel::rows() const { return static_cast<int>(_column->children().size()); }

void MpChatPanel::add_row(const JsonValue& line) {
    // The server's own word is told by the nickname as sent: a player's name
    // that cleans down to nothing, or to "Admin", is still a player's.
    const JsonValue* raw = Json::get(line, "nick");
    // A nick of another type drops the line, while a missing one counts as empty and so as the
    // server's.
    if (raw && !raw->is_string()) return;
    const std::string raw_nick = raw ? raw->get<std::string>() : std::string();
    const std::string raw_text = Json::get_string(line, "text", "");
    // Clears only when the nick is empty; a player who types the same text gets an ordinary row.
    // `_highest` is kept, so the removed lines do not come back with a later batch.
    if (raw_nick.empty() && raw_text == "[[clear]]") {
        for (Node* n : row_nodes()) _column->remove_child(n);
        return;
    }
    std::string text = MpApi::safe(raw_text, 200);
    if (raw_nick.empty()) {
        auto* notice = _column->emplace_child<Label>(text);
        notice->set_translated(false);
        notice->set_wrap(true);
        notice->set_color(MpPage::MUTED);
        notice->set_input_filter(InputFilter::Ignore);
        return;
    }
    std::string nick = MpApi::safe(raw_nick, 16);
    auto* row = _column->emplace_child<HBox>("line");
    row->set_separation(6.0f * _unit);
    row->set_input_filter(InputFilter::Ignore);
    row->add_child(Flags::rect(raw_nick == "Admin" ? "pirate" : Json::get_string(line, "cc", "xx"), 18.0f * _unit));
    auto* label = row->emplace_child<Label>(Format::of(Translation::tr("%s: %s"), nick, text));
    label->set_translated(false);
    label->set_wrap(true);
    label->set_h_size_flags(SizeExpandFill);
    label->set_input_filter(InputFilter::Ignore);
}

void MpChatPanel::process(double real_dt) {
    VBox::process(real_dt);
    if (_scroll_down) {
        _scroll_down = false;
        // Asks for an offset far beyond the column's height instead of working out the end, and so
        // counts on the scroll area to limit it.
        _scroll->set_scroll({0.0f, 1e9f});
    }
}

}  // namespace quill
