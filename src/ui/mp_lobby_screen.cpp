/*
 * Shows the lobby and turns session events into widgets. process asks for the player list every
 * few seconds and runs the answer countdown; replies and session signals update the stored state,
 * and redraw_list and show_challenge rebuild their rows from it. `_busy` covers a challenge or
 * accept request in flight, while a non-empty `_waiting_for` means a sent challenge is awaiting
 * its answer. Either one disables new challenges. Both an accepted challenge and a room that
 * starts playing end in launch, which hands the session over to the match once.
 */
#include "ui/mp_lobby_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_mixer.h"
#include "engine/audio_sample.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/rng.h"
#include "engine/scroll_area.h"
#include "engine/translation.h"
#include "engine/v_box.h"
#include "net/mp_api.h"
#include "ui/flags.h"
#include "ui/mp_chat_panel.h"
#include "ui/mp_launch.h"
#include "ui/mp_stats_screen.h"

namespace quill {

MpLobbyScreen::MpLobbyScreen(Ref<MpApi> session) : MpPage("MpLobbyScreen"), api(session) {}

MpLobbyScreen::~MpLobbyScreen() = default;

std::vector<int16_t> MpLobbyScreen::chime_samples() {
    const int n = static_cast<int>(CHIME_RATE * 0.7);  // 15434: the product is cut, not rounded
    std::vector<double> mix(static_cast<size_t>(n), 0.0);
    // Frequency, start and length in seconds. Each note rings 0.2 s past its length, so the first
    // one, heard until 0.42 s, overlaps the second from 0.16 s.
    const struct { double f, start, length; } notes[] = {{659.25, 0.0, 0.22}, {987.77, 0.16, 0.5}};
    for (const auto& note : notes) {
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / CHIME_RATE - note.start;
            if (t < 0 || t > note.length + 0.2) continue;
            // An 8 ms rise from zero, which avoids a click, times an exponential decay. One note
            // reaches at most 0.55, and the first has faded to about a third when the second
            // starts, so the sum stays below 1 and the clamp further down is only a guard.
            double e = std::min(t / 0.008, 1.0) * std::exp(-7 * t);
            mix[static_cast<size_t>(i)] += std::sin(2 * M_PI * note.f * t) * e * 0.45 +
                                           std::sin(2 * M_PI * 2 * note.f * t) * e * 0.1;
        }
    }
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(mix[static_cast<size_t>(i)], -1.0, 1.0) * 32000);
    return out;
}

void MpLobbyScreen::build() {
    // The widgets come first because the handlers connected below write to them.
    build_widgets();
    MpApi* s = api.get();
    // Without a session the page keeps its bare widgets and connects nothing.
    if (!s) return;
    own(s->lost.connect([this](const std::string& why) {
        set_status(Translation::tr(why == "network" ? "The connection to the server was lost."
                                                    : "You were logged out of the server."));
    }));
    own(s->online_changed.connect([this](int n) { show_online(n); }));
    own(s->room_changed.connect([this](const std::optional<JsonValue>& room) { room_changed(room); }));
    own(s->challenge_changed.connect([this](const std::optional<JsonValue>&) { show_challenge(); }));
    _refresh_left = REFRESH_EVERY;
    show_online(s->online);
    s->set_beat_interval(LOBBY_BEAT);
    if (AudioMixer* mixer = AudioMixer::current()) {
        std::vector<int16_t> pcm = chime_samples();
        std::vector<float> f(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
        _chime = std::make_shared<AudioSample>(AudioSample::from_pcm(f, 1, CHIME_RATE, mixer->rate()));
    }
    // Room 0 is also the number the chat panel was set up with; the panel drops lines of other
    // rooms.
    s->start_chat(0);
    show_challenge();
    refresh();
}

void MpLobbyScreen::build_widgets() {
    MpApi* s = api.get();
    auto* column = emplace_child<VBox>("column");
    column->set_separation(8.0f);
    auto* title = column->emplace_child<Label>("Multiplayer");
    title->set_font_size(30);
    title->set_bold(true);

    auto* head = column->emplace_child<HBox>("head");
    head->set_separation(8.0f);
    head->add_child(Flags::rect(s ? s->cc : "xx", 20.0f));
    _own = head->emplace_child<Label>(s ? MpApi::safe(s->nick, 16) : std::string());
    _own->set_translated(false);
    _own->set_h_size_flags(SizeExpandFill);
    _online = head->emplace_child<Label>("");
    _online->set_translated(false);

    _games = column->emplace_child<Label>("");
    _games->set_translated(false);
    _games->hide();

    _incoming = column->emplace_child<HBox>("incoming");
    _incoming->set_separation(8.0f);
    _incoming->hide();
    _outgoing = column->emplace_child<HBox>("outgoing");
    _outgoing->set_separation(8.0f);
    _outgoing_text = _outgoing->emplace_child<Label>("");
    _outgoing_text->set_translated(false);
    auto* cancel_button = _outgoing->emplace_child<Button>("Cancel");
    cancel_button->own(cancel_button->pressed.connect([this] { cancel(); }));
    _outgoing->hide();

    column->emplace_child<Label>("Players online")->set_bold(true);
    _list = column->emplace_child<ScrollArea>("players");
    _list->set_scroll_horizontal(false);
    _list->set_v_size_flags(SizeExpandFill);
    _list->set_custom_minimum_size({0.0f, 120.0f});
    _rows = _list->emplace_child<VBox>("rows");
    _rows->set_h_size_flags(SizeExpandFill);

    column->emplace_child<Label>("Lobby chat")->set_bold(true);
    _chat = column->emplace_child<MpChatPanel>()->setup(api, 0, 1.0f, 120.0f);

    add_status_line(*column);
    auto* row = column->emplace_child<HBox>("buttons");
    row->set_separation(10.0f);
    auto* stats_button = row->emplace_child<Button>("Stats");
    stats_button->own(stats_button->pressed.connect([this] {
        if (push) push(std::make_unique<MpStatsScreen>(api));
    }));
    auto* back_button = row->emplace_child<Button>("Back");
    back_button->own(back_button->pressed.connect([this] { back(); }));
}

void MpLobbyScreen::set_status(const std::string& text) { MpPage::set_status(text, DANGER); }

void MpLobbyScreen::show_online(int count) {
    // The player counts too, so a count of 0 still reads as 1 online.
    _online->set_text(Format::of(Translation::tr("%d online"), std::max(1, count)));
}

void MpLobbyScreen::refresh() {
    MpApi* s = api.get();
    if (!s || s->token.empty() || _list_in_flight) return;
    _list_in_flight = true;
    // `_life` dies with the page, so a reply that arrives afterwards sees the expired token and
    // returns before it touches a member. The requests in challenge and accept use the same guard.
    std::weak_ptr<int> alive = _life;
    s->list([this, alive](const JsonValue& r) {
        if (alive.expired()) return;
        // Cleared before the result is checked, or one failed reply would block every later
        // refresh.
        _list_in_flight = false;
        if (!MpApi::ok(r)) return;
        const JsonValue* players = Json::get_array(r, "players");
        const JsonValue* matches = Json::get_array(r, "matches");
        JsonValue pair = JsonValue::array(
            {players ? *players : JsonValue::array(), matches ? *matches : JsonValue::array()});
        std::string text = Json::dump(pair);
        // An unchanged answer ends here, which leaves the rows and their buttons standing instead
        // of rebuilding them every few seconds.
        if (text == _list_text) return;
        _list_text = text;
        _players = pair[0];
        _matches = pair[1];
        size_t games = _matches.size();
        if (games == 0) {
            _games->hide();
        } else {
            _games->set_text(
                Format::of(Translation::tr(games == 1 ? "%d game is being played" : "%d games are being played"),
                           games));
            _games->show();
        }
        MpApi* s = api.get();
        std::string own = s ? s->nick : std::string();
        std::set<std::string> now;
        bool fresh = false;
        for (const JsonValue& p : _players) {
            std::string nick = Json::get_string(p, "nick", "");
            now.insert(nick);
            // Chimes for newcomers who are free to play. The first list never chimes, as
            // `_had_list` is still false. After {A, B}, a C outside a room sets it off; a C
            // already in a room does not, nor does C later on leaving that room, being in
            // `_previous` by then.
            if (nick != own && _had_list && !_previous.contains(nick) && Json::get_int(p, "room_id", 0) == 0)
                fresh = true;
        }
        if (fresh) play_chime();
        _had_list = true;
        _previous = std::move(now);
        show_online(static_cast<int>(_players.size()));
        redraw_list();
    });
}

// Joins the labels and buttons of a row, as in "Bob | [Challenge off]" for a disabled button.
std::vector<std::string> MpLobbyScreen::row_texts() const {
    std::vector<std::string> out;
    for (const auto& row : _rows->children()) {
        std::string line;
        for (const auto& c : row->children()) {
            if (auto* l = dynamic_cast<Label*>(c.get())) line += (line.empty() ? "" : " | ") + l->text();
            if (auto* b = dynamic_cast<Button*>(c.get()))
                line += std::string(line.empty() ? "" : " | ") + "[" + b->caption() + (b->disabled() ? " off" : "") +
                        "]";
        }
        // A row that is itself a label, such as the one for an empty lobby, has its text taken
        // directly.
        if (auto* l = dynamic_cast<Label*>(row.get())) line = l->text();
        out.push_back(line);
    }
    return out;
}

void MpLobbyScreen::redraw_list() {
    if (!_rows) return;
    // A new column, the old one freed at the end of the frame: a row's own
    // button may be what asked for the redraw.
    _rows->queue_free();
    _rows = _list->emplace_child<VBox>("rows");
    _rows->set_h_size_flags(SizeExpandFill);
    MpApi* s = api.get();
    std::string own = s ? s->nick : std::string();
    // No new challenge while one is out, one has come in or a request is in flight. Code that
    // changes one of these has to redraw the list for the buttons to follow.
    bool can_challenge = !waiting() && !(s && s->challenge) && !_busy;
    int shown = 0;
    for (const JsonValue& p : _players) {
        std::string raw = Json::get_string(p, "nick", "");
        // Names are compared and sent as the server gave them and cleaned only for display, since
        // two different names could clean down to the same text.
        if (raw.empty() || raw == own) continue;
        ++shown;
        auto* row = _rows->emplace_child<HBox>("player");
        row->set_separation(8.0f);
        row->add_child(Flags::rect(Json::get_string(p, "cc", "xx"), 18.0f));
        auto* name = row->emplace_child<Label>(MpApi::safe(raw, 16));
        name->set_translated(false);
        name->set_h_size_flags(SizeExpandFill);
        name->set_v_align(VAlign::Center);
        if (Json::get_int(p, "room_id", 0) > 0) {
            std::string against;
            // The opponent is the other side of the first match that names this player. If the
            // list has none, the row just says "in a game".
            for (const JsonValue& m : _matches) {
                std::string a = Json::get_string(m, "a", ""), b = Json::get_string(m, "b", "");
                if (a == raw) against = b;
                if (b == raw) against = a;
                if (a == raw || b == raw) break;
            }
            std::string text = against.empty()
                                   ? Translation::tr("in a game")
                                   : Format::of(Translation::tr("in a game against %s"), MpApi::safe(against, 16));
            auto* state = row->emplace_child<Label>(text);
            state->set_translated(false);
            state->set_v_align(VAlign::Center);
        } else {
            auto* b = row->emplace_child<Button>("Challenge");
            b->set_disabled(!can_challenge);
            b->own(b->pressed.connect([this, raw] { challenge(raw); }));
        }
    }
    if (shown == 0) {
        auto* none = _rows->emplace_child<Label>("Nobody else is online yet. Ask a friend to open the game.");
        none->set_wrap(true);
    }
}

void MpLobbyScreen::challenge(const std::string& nick) {
    MpApi* s = api.get();
    if (!s || _busy || waiting()) return;
    // Set before the redraw, so the new buttons come out disabled.
    _busy = true;
    set_status("");
    redraw_list();
    // The remainder is 0 to 2147483645, so the seed is 1 to 2147483646. It is never 0, which
    // MpLaunch::launch refuses.
    int64_t seed = 1 + static_cast<int64_t>(Rng::global().next_u32() % 2147483646u);
    std::weak_ptr<int> alive = _life;
    s->challenge_player(nick, seed, [this, alive, nick](const JsonValue& r) {
        if (alive.expired()) return;
        _busy = false;
        if (!MpApi::ok(r)) {
            set_status(MpApi::error_text(MpApi::error_code(r)));
            // Forgetting the last list text makes the next good reply redraw the rows even if the
            // players have not changed.
            _list_text.clear();
            refresh();
            redraw_list();
            return;
        }
        // Waiting starts only once the server has taken the challenge; until then `_busy` holds
        // off a second one. It has to be set before show_challenge, which hides an incoming
        // challenge while waiting() is true.
        _waiting_for = nick;
        _seconds_left = ANSWER_SECONDS;
        _outgoing_text->set_text(Format::of(Translation::tr("Waiting for %s to answer... %d s"), MpApi::safe(nick, 16),
                                            static_cast<int>(ANSWER_SECONDS)));
        _outgoing->show();
        if (MpApi* a = api.get()) a->set_beat_interval(WAITING_BEAT);
        show_challenge();
        redraw_list();
    });
}

void MpLobbyScreen::stop_waiting() {
    // Cleared first, because show_challenge below would keep the row hidden while waiting() still
    // holds.
    _waiting_for.clear();
    _outgoing->hide();
    MpApi* s = api.get();
    if (!s) return;
    s->set_beat_interval(LOBBY_BEAT);
    // A challenge that came in meanwhile was held back; it shows now.
    if (s->challenge) show_challenge();
}

void MpLobbyScreen::cancel() {
    if (!waiting()) return;
    // Waiting ends before leave(), so a room change that follows from leaving is not reported as a
    // refusal.
    stop_waiting();
    if (MpApi* s = api.get()) s->leave();
    redraw_list();
}

void MpLobbyScreen::room_changed(const std::optional<JsonValue>& room) {
    if (room && Json::get_string(*room, "status", "") == "playing") {
        launch(*room);
        return;
    }
    // While a challenge is out, a room that is gone or closed means the other player turned it
    // down.
    if (waiting() && (!room || Json::get_string(*room, "status", "") == "closed")) {
        // Copied because stop_waiting clears it; the message still needs the name.
        std::string nick = _waiting_for;
        stop_waiting();
        set_status(Format::of(Translation::tr("%s did not accept."), MpApi::safe(nick, 16)));
        redraw_list();
    }
}

void MpLobbyScreen::launch(const JsonValue& room) {
    MpApi* s = api.get();
    // The reply to accept and a room change can both lead here for the same match, and only the
    // first success counts. A failed launch leaves the flag down, so a later one can try again.
    if (_launched || !s) return;
    if (MpLaunch::launch(*s, room)) {
        _launched = true;
        _refreshing = false;
    }
}

void MpLobbyScreen::show_challenge() {
    if (!_incoming) return;
    std::vector<Node*> old;
    for (const auto& c : _incoming->children()) old.push_back(c.get());
    // Freed later rather than at once, since the press of one of these buttons may be what led
    // here.
    for (Node* n : old) n->queue_free();
    MpApi* s = api.get();
    if (!s || !s->challenge || waiting()) {
        _incoming->hide();
        redraw_list();
        return;
    }
    const JsonValue& c = *s->challenge;
    int64_t room = Json::get_int(c, "room", 0);
    // Sounds each time a challenge is put on show, including one held back while the player was
    // waiting.
    play_chime();
    _incoming->add_child(Flags::rect(Json::get_string(c, "cc", "xx"), 20.0f));
    auto* text = _incoming->emplace_child<Label>(
        Format::of(Translation::tr("%s challenges you!"), MpApi::safe(Json::get_string(c, "nick", ""), 16)));
    text->set_translated(false);
    text->set_h_size_flags(SizeExpandFill);
    auto* yes = _incoming->emplace_child<Button>("Accept");
    // The room number is captured by value, so the button answers the challenge it was made for
    // even if the session's current one changes.
    yes->own(yes->pressed.connect([this, room] { accept(room); }));
    auto* no = _incoming->emplace_child<Button>("Decline");
    no->own(no->pressed.connect([this, room] { decline(room); }));
    _incoming->show();
    redraw_list();
}

void MpLobbyScreen::accept(int64_t room_id) {
    MpApi* s = api.get();
    if (!s || _busy) return;
    _busy = true;
    std::weak_ptr<int> alive = _life;
    s->accept_challenge(room_id, [this, alive](const JsonValue& r) {
        if (alive.expired()) return;
        _busy = false;
        if (!MpApi::ok(r)) {
            set_status(MpApi::error_text(MpApi::error_code(r)));
            return;
        }
        // A reply without a room starts nothing here; the match then begins when room_changed
        // reports a room that is playing.
        if (const JsonValue* room = Json::get_object(r, "room")) launch(*room);
    });
}

void MpLobbyScreen::decline(int64_t room_id) {
    _incoming->hide();
    if (MpApi* s = api.get()) s->decline_challenge(room_id);
}

void MpLobbyScreen::back() {
    // Stops the list requests from process. Unlike launch, which passes the session on to the
    // match, this way out calls its shutdown().
    _refreshing = false;
    if (MpApi* s = api.get()) {
        s->stop_chat();
        s->set_beat_interval(MpApi::PING_EVERY);
        s->shutdown();
    }
    MpPage::back();
}

void MpLobbyScreen::play_chime() {
    // Counted even when there is no mixer or sample, so chimes() also works without sound.
    ++_chimes;
    AudioMixer* mixer = AudioMixer::current();
    if (!mixer || !_chime) return;
    AudioPlay what;
    what.effect = "chime";
    // A negative index means that there is no such bus, and the sound goes to the master bus.
    what.bus = mixer->bus("Alerts") >= 0 ? "Alerts" : "Master";
    mixer->play(_chime, what);
}

void MpLobbyScreen::process(double real_dt) {
    MpPage::process(real_dt);
    if (_refreshing) {
        _refresh_left -= real_dt;
        if (_refresh_left <= 0) {
            _refresh_left = REFRESH_EVERY;
            refresh();
        }
    }
    if (waiting()) {
        _seconds_left -= real_dt;
        if (_seconds_left <= 0) {
            // Copied before cancel(), which clears the name. The status is set after it, so the
            // message is the last one written.
            std::string nick = _waiting_for;
            cancel();
            set_status(Format::of(Translation::tr("%s did not answer."), MpApi::safe(nick, 16)));
        } else {
            _outgoing_text->set_text(Format::of(Translation::tr("Waiting for %s to answer... %d s"),
                                                MpApi::safe(_waiting_for, 16),
                                                static_cast<int>(std::ceil(_seconds_left))));
        }
    }
}

}  // namespace quill
