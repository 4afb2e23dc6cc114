/*
 * Answers the lobby, chat and relay requests of players and keeps their sessions and rooms in the
 * LobbyStore. handle applies the address limit and, for actions that change state, the store's
 * lock; dispatch then finds the session and picks the action. A room goes from "open" to "playing"
 * to "closed", or straight from "open" to "closed", and close_room is where it closes. A poll with
 * nothing to report returns a channel and a deadline instead of an answer, and the same call comes
 * back with again set; senders and close_room publish on that channel. sweep must be called
 * regularly, since it applies the time-outs.
 */
#include "lobby.h"

#include <algorithm>
#include <cmath>

#include "session_token.h"
#include "text_rules.h"

namespace quill {

namespace {

using json = nlohmann::json;

constexpr std::int64_t SEED_MAX = 2147483646;
constexpr std::size_t CHAT_TEXT_MAX = 200;
constexpr std::size_t RELAY_BATCH_MAX = 30;
constexpr std::size_t RELAY_KIND_MAX = 32;
constexpr std::size_t RELAY_DATA_MAX = 32 * 1024;

json error(const char* code) { return json{{"ok", false}, {"error", code}}; }
json ok() { return json{{"ok", true}}; }

// Returns references to static strings, so callers may keep them.
const std::string& other(const std::string& side) {
    static const std::string host = "host", guest = "guest";
    return side == "host" ? guest : host;
}

// Unlocks the store however the request ends.
class StoreLock {
public:
    explicit StoreLock(LobbyStore& s) : _s(s), _held(s.lock()) {}
    ~StoreLock() {
        // A failed lock() must not be followed by unlock(), which could release a lock that
        // someone else holds.
        if (_held) _s.unlock();
    }
    bool held() const { return _held; }

private:
    LobbyStore& _s;
    bool _held;
};

}  // namespace

// The store and the country table are not copied and must outlive the lobby. countries may be
// null; new sessions then get the code "XX".
Lobby::Lobby(LobbyStore& store, LobbyConfig config, const CountryDb* countries)
    : _store(store),
      _config(config),
      _countries(countries),
      _by_session(config.session_rate, config.session_burst),
      _by_addr(config.addr_rate, config.addr_burst),
      _registers(config.register_rate, config.register_burst) {}

LobbyOutcome Lobby::handle(LobbyCall& call) {
    // A poll that comes back was counted when it first arrived. Counting it at every wake-up would
    // use up the allowance of a player who is only waiting.
    if (!call.again && !_by_addr.allow(call.addr, call.now)) return {error("rate_limited")};
    // Reads, polls and the appends of chat and relay are single steps of the
    // store; what moves sessions and rooms from state to state is locked.
    const std::string& a = call.req.action;
    bool changes = call.script == "lobby" && a != "ping" && a != "list" && a != "stats";
    if (!changes) return dispatch(call);
    StoreLock lock(_store);
    if (!lock.held()) return {error("busy")};
    return dispatch(call);
}

// Registration comes first because the caller has no token yet. For everything else the session is
// looked up anew, even for a resumed poll, so a session that ended during the hold gets "auth".
// The session passed on is a copy: a handler that changes it has to write it back with
// put_session.
LobbyOutcome Lobby::dispatch(LobbyCall& call) {
    const std::string& action = call.req.action;
    if (call.script == "lobby" && action == "register") return {do_register(call)};

    if (call.req.token.empty()) return {error("auth")};
    std::string hash = SessionToken::hash(call.req.token);
    auto found = _store.session(hash);
    if (!found) return {error("auth")};
    LobbySession s = *found;
    // Ban check, session limit and touch apply once per request, not once per wake-up of a held
    // poll.
    if (!call.again) {
        if (_store.banned(TextRules::fold(s.nick), s.addr, call.now)) {
            end_session(s, call.now);
            return {error("banned")};
        }
        if (!_by_session.allow(hash, call.now)) return {error("rate_limited")};
        _store.touch(hash, call.now);
        // Keeps the copy in step with touch, so a handler that later stores it does not put the
        // older time back.
        s.last_seen = call.now;
    }

    if (call.script == "lobby") {
        if (action == "ping") return {ping(s)};
        if (action == "list") return {list(s)};
        if (action == "stats") return {stats(call.now)};
        if (action == "challenge") return {challenge(s, call)};
        if (action == "accept") return {accept(s, call)};
        if (action == "decline") return {decline(s, call)};
        if (action == "leave") return {leave(s, call.now)};
        if (action == "finish") return {finish(s, call)};
        if (action == "logout") {
            end_session(s, call.now);
            return {ok()};
        }
    } else if (call.script == "chat") {
        if (action == "send") return {chat_send(s, call)};
        if (action == "poll") return chat_poll(s, call);
    } else if (call.script == "relay") {
        if (action == "send") return {relay_send(s, call)};
        if (action == "poll") return relay_poll(s, call);
    }
    return {error("bad_action")};
}

// The checks run from cheap to binding, and the earlier session is ended only after version,
// nickname and ban have passed, so a request refused for those leaves it alone. Only the hash of
// the new token goes into the store; the token itself appears just in this reply.
json Lobby::do_register(const LobbyCall& call) {
    if (!_registers.allow(call.addr, call.now)) return error("rate_limited");
    bool bad = false;
    auto version = RequestDecoder::integer(call.req.body, "version", bad);
    auto nick = RequestDecoder::text(call.req.body, "nick", 64, bad);
    auto old_token = RequestDecoder::text(call.req.body, "old_token", SessionToken::MAX_LENGTH, bad);
    if (bad) return error("bad_request");
    if (!version || *version < _config.protocol) return error("update_required");
    if (!nick || !TextRules::valid_nick(*nick)) return error("bad_nick");
    std::string folded = TextRules::fold(*nick);
    if (TextRules::reserved_nick(*nick)) return error("nick_taken");
    if (_store.banned(folded, call.addr, call.now)) return error("banned");

    // The same device registering again ends its earlier session, so a
    // restarted app gets its nickname back at once.
    if (old_token && !old_token->empty()) {
        if (auto old = _store.session(SessionToken::hash(*old_token))) end_session(*old, call.now);
    }
    if (_store.session_of_nick(folded)) return error("nick_taken");
    if (_store.online() >= std::int64_t(_config.max_players)) return error("full");

    std::string token = SessionToken::make();
    LobbySession s;
    s.hash = SessionToken::hash(token);
    s.nick = *nick;
    s.cc = _countries ? _countries->lookup(call.addr) : "XX";
    s.addr = call.addr;
    s.last_seen = call.now;
    // This claim decides who gets the nickname; the lookup above only refuses the plain cases
    // early. It comes before put_session, so a lost claim leaves no session behind.
    if (!_store.claim_nick(folded, s.hash)) return error("nick_taken");
    _store.put_session(s);
    _store.record_player(s.nick, s.cc, call.now);
    return json{{"ok", true}, {"token", token}, {"nick", s.nick}, {"cc", s.cc}, {"poll_wait", _config.poll_wait}};
}

// Anyone who is not the host is told "guest", so callers pass only members of the room. A closed
// room without a winner (withdrawn, declined, expired or disputed) has a null result, and its
// reason is not sent.
json Lobby::room_record(const LobbyRoom& r, const std::string& me) const {
    json j{{"id", r.id},
           {"status", r.status},
           {"seed", r.seed},
           {"you", me == r.host_hash ? "host" : "guest"},
           {"host", {{"nick", r.host_nick}, {"cc", r.host_cc}}},
           {"guest", {{"nick", r.guest_nick}, {"cc", r.guest_cc}}}};
    if (r.status == "closed") {
        j["result"] = r.winner.empty() ? json(nullptr) : json{{"winner", r.winner}, {"reason", r.reason}};
    }
    return j;
}

// A session can keep the id of a room that has since closed or been dropped, so a non-zero id
// alone does not mean the player is busy.
bool Lobby::active(std::int64_t room_id) {
    if (room_id == 0) return false;
    auto r = _store.room(room_id);
    return r && r->status != "closed";
}

// A room that does not exist and a room of other players both give nullopt, so the caller's error
// does not tell them apart.
std::optional<LobbyRoom> Lobby::member_room(const LobbySession& s, std::int64_t id) {
    if (id <= 0) return std::nullopt;
    auto r = _store.room(id);
    if (!r || (r->host_hash != s.hash && r->guest_hash != s.hash)) return std::nullopt;
    // The guest of an open room is only challenged, not in it yet.
    if (r->status == "open" && r->host_hash != s.hash) return std::nullopt;
    return r;
}

json Lobby::ping(const LobbySession& s) {
    json reply{{"ok", true}, {"room", nullptr}, {"challenge", nullptr}, {"online", _store.online()}};
    // A closed room is still reported for as long as the session points to it, which lets a player
    // learn the result; leave clears the pointer.
    if (s.room) {
        if (auto r = _store.room(s.room)) reply["room"] = room_record(*r, s.hash);
    }
    if (s.challenge) {
        auto r = _store.room(s.challenge);
        // The session's challenge id may be stale, so the room itself must still be open and
        // addressed to this player.
        if (r && r->status == "open" && r->guest_hash == s.hash)
            reply["challenge"] = json{{"room", r->id}, {"nick", r->host_nick}, {"cc", r->host_cc}};
    }
    return reply;
}

json Lobby::list(const LobbySession& s) {
    json players = json::array();
    auto entry = [&](const LobbySession& p) {
        players.push_back({{"nick", p.nick}, {"cc", p.cc}, {"room_id", active(p.room) ? p.room : 0}});
    };
    // The asker comes first and counts towards the cap; the hash test below keeps it from
    // appearing twice.
    entry(s);
    for (auto& p : _store.sessions(_config.list_cap)) {
        if (players.size() >= _config.list_cap) break;
        if (p.hash != s.hash) entry(p);
    }
    json matches = json::array();
    for (auto& r : _store.rooms())
        if (r.status == "playing") matches.push_back({{"a", r.host_nick}, {"b", r.guest_nick}});
    return json{{"ok", true}, {"players", std::move(players)}, {"matches", std::move(matches)}};
}

json Lobby::stats(double now) {
    json running = json::array();
    for (auto& r : _store.rooms()) {
        if (r.status != "playing") continue;
        running.push_back({{"a", r.host_nick},
                           {"a_cc", r.host_cc},
                           {"b", r.guest_nick},
                           {"b_cc", r.guest_cc},
                           {"age", std::int64_t(std::max(0.0, now - r.started))}});
    }
    json games = json::array();
    for (auto& g : _store.recent_games(_config.games_shown)) {
        games.push_back({{"host", g.host},
                         {"host_cc", g.host_cc},
                         {"guest", g.guest},
                         {"guest_cc", g.guest_cc},
                         {"winner", g.winner},
                         {"seconds", g.seconds},
                         {"resources", g.resources}});
    }
    return json{{"ok", true},
                {"running", std::move(running)},
                {"games", std::move(games)},
                {"online", _store.online()},
                {"players", _store.known_players()}};
}

// Opens a room with the caller as host and marks the target as challenged. The target is busy if
// it is in a room that is not closed, its own open one included, or already has an open challenge.
// The caller is tested for a room only, so a player with a pending challenge can still challenge
// someone else.
json Lobby::challenge(LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto target = RequestDecoder::text(call.req.body, "target", 64, bad);
    auto seed = RequestDecoder::integer(call.req.body, "seed", bad);
    auto test = RequestDecoder::integer(call.req.body, "test", bad);
    if (bad || !seed || *seed < 1 || *seed > SEED_MAX || (test && *test != 0)) return error("bad_request");
    if (active(s.room)) return error("already_in_room");
    if (!target || target->empty() || TextRules::fold(*target) == TextRules::fold(s.nick)) return error("no_opponent");
    auto target_hash = _store.session_of_nick(TextRules::fold(*target));
    std::optional<LobbySession> t = target_hash ? _store.session(*target_hash) : std::nullopt;
    if (!t) return error("player_gone");
    if (active(t->room) || active(t->challenge)) return error("player_busy");

    LobbyRoom r;
    r.id = _store.next_room_id();
    r.status = "open";
    r.seed = *seed;
    r.host_hash = s.hash;
    r.host_nick = s.nick;
    r.host_cc = s.cc;
    r.guest_hash = t->hash;
    r.guest_nick = t->nick;
    r.guest_cc = t->cc;
    r.created = call.now;
    // The room is stored before the sessions that point to it, because pings read without the lock
    // and would otherwise meet an id with no room.
    _store.put_room(r);
    s.room = r.id;
    _store.put_session(s);
    t->challenge = r.id;
    _store.put_session(*t);
    return json{{"ok", true}, {"room", room_record(r, s.hash)}};
}

json Lobby::accept(LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto id = RequestDecoder::integer(call.req.body, "room", bad);
    if (bad || !id) return error("bad_request");
    auto r = _store.room(*id);
    if (!r || r->guest_hash != s.hash) return error("room_unavailable");
    if (r->status != "open") return error("challenge_gone");
    if (active(s.room)) return error("already_in_room");
    auto host = _store.session(r->host_hash);
    // The host has gone or moved to another room since the challenge, so the room is closed here
    // instead of starting a match with nobody on the other side.
    if (!host || host->room != r->id) {
        close_room(*r, "", "withdrawn", call.now);
        return error("challenge_gone");
    }
    r->status = "playing";
    r->started = call.now;
    _store.put_room(*r);
    s.room = r->id;
    s.challenge = 0;
    _store.put_session(s);
    return json{{"ok", true}, {"room", room_record(*r, s.hash)}};
}

json Lobby::decline(LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto id = RequestDecoder::integer(call.req.body, "room", bad);
    if (bad || !id) return error("bad_request");
    auto r = _store.room(*id);
    if (!r || r->guest_hash != s.hash || r->status != "open") return error("challenge_gone");
    // The host's session keeps pointing to the room, so the host's next ping shows it closed with
    // a null result.
    close_room(*r, "", "declined", call.now);
    return ok();
}

json Lobby::leave(LobbySession& s, double now) {
    if (s.room) {
        if (auto r = _store.room(s.room)) {
            if (r->status == "open") close_room(*r, "", "withdrawn", now);
            // Walking out of a running match gives it to the other side.
            else if (r->status == "playing")
                close_room(*r, other(r->host_hash == s.hash ? "host" : "guest"), "left", now);
        }
        // close_room can write sessions, so the copy is read afresh before it is changed and
        // stored. For a room already closed, only the pointer is cleared.
        if (auto fresh = _store.session(s.hash)) s = *fresh;
        s.room = 0;
        _store.put_session(s);
    }
    return ok();
}

// Both players report the end of a match. The loser's own report is taken
// at once, since nobody admits a defeat falsely; a claim of victory counts
// once it goes undisputed for the grace time, or at once when the other
// player has gone. Two claims of victory close the room with no winner.
json Lobby::finish(LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto id = RequestDecoder::integer(call.req.body, "room", bad);
    auto winner = RequestDecoder::text(call.req.body, "winner", 16, bad);
    auto reason = RequestDecoder::text(call.req.body, "reason", 64, bad);
    auto stock = RequestDecoder::integer(call.req.body, "stock", bad);
    if (bad || !winner || (*winner != "host" && *winner != "guest")) return error("bad_request");
    auto r = member_room(s, id.value_or(0));
    if (!r) return error("no_room");
    std::string side = r->host_hash == s.hash ? "host" : "guest";
    std::string why = TextRules::clean(reason.value_or(""), 32);
    bool admits = *winner != side;
    // -1 stands for "not reported". Values are held between -1 and 2^40.
    std::int64_t left = stock ? std::clamp<std::int64_t>(*stock, -1, std::int64_t(1) << 40) : -1;

    if (r->status == "open") return error("room_not_active");
    if (r->status == "playing") {
        if (admits) {
            close_room(*r, *winner, why, call.now);
            // close_room has already stored the room without this flag; the put_room after the
            // branches is what saves it.
            r->admitted = true;
        } else if (!r->claim.empty() && r->claim != side) {
            close_room(*r, "", "disputed", call.now);
        } else {
            r->claim = side;
            r->claim_at = call.now;
            r->stock = left;
            // Kept on the room while it is still playing, because sweep needs it when it closes
            // the match on an undisputed claim.
            r->reason = why;
            // With the rival's session gone or in another room, nobody is left to dispute the
            // claim, so there is no grace time.
            auto rival = _store.session(side == "host" ? r->guest_hash : r->host_hash);
            if (!rival || rival->room != r->id) close_room(*r, side, why, call.now);
        }
        _store.put_room(*r);
        return json{{"ok", true}, {"room", room_record(*r, s.hash)}};
    }
    // Closed already: a loser's admission corrects a claim, a winner's report
    // adds the resources it was left with.
    if (!r->winner.empty() || r->reason == "disputed") {
        bool changed = false;
        if (admits && r->winner != *winner) {
            r->winner = *winner;
            r->reason = why;
            r->admitted = true;
            r->stock = -1;
            changed = true;
        } else if (!admits && r->winner == side && left >= 0 && r->stock < 0) {
            r->stock = left;
            changed = true;
        }
        if (changed) {
            _store.put_room(*r);
            if (r->started > 0) {
                // Handed over under the same room id and closing time. For a match closed as
                // disputed this is its first record, as a close without a winner makes none.
                FinishedGame g{r->id,       r->host_nick,
                               r->host_cc,  r->guest_nick,
                               r->guest_cc, r->winner == "host" ? r->host_nick : r->guest_nick,
                               r->reason,   std::int64_t(r->closed_at - r->started),
                               r->stock,    r->closed_at};
                _store.record_game(g);
            }
        }
    }
    return json{{"ok", true}, {"room", room_record(*r, s.hash)}};
}

// Closes the room, stores it, frees a challenged guest and wakes the polls of both channels. It
// leaves the host's and players' room pointers alone, which is why active tests the status.
// Callers hold their own copies of sessions, and those do not see the change made to the guest
// here.
void Lobby::close_room(LobbyRoom& r, const std::string& winner, const std::string& reason, double now) {
    // Read before the status is overwritten; only an open room has a guest whose challenge must be
    // cleared.
    bool was_open = r.status == "open";
    r.status = "closed";
    r.winner = winner;
    r.reason = reason;
    r.closed_at = now;
    // A stock reported with a claim belongs to the claimant. If the host claimed with 500 and the
    // guest is declared winner, it becomes -1; if the host wins, 500 stays.
    if (!winner.empty() && r.claim != winner) r.stock = r.claim.empty() ? r.stock : -1;
    r.claim.clear();
    _store.put_room(r);
    if (was_open) {
        if (auto g = _store.session(r.guest_hash); g && g->challenge == r.id) {
            g->challenge = 0;
            _store.put_session(*g);
        }
    }
    if (!winner.empty() && r.started > 0) {
        FinishedGame g{r.id,       r.host_nick,
                       r.host_cc,  r.guest_nick,
                       r.guest_cc, winner == "host" ? r.host_nick : r.guest_nick,
                       reason,     std::int64_t(std::max(0.0, now - r.started)),
                       r.stock,    now};
        _store.record_game(g);
    }
    // Published after the room is stored, because a woken poll reads it again. A relay poll then
    // sees "closed" and answers at once.
    _store.publish(relay_channel(r.id));
    _store.publish(chat_channel(r.id));
}

// Settles what the session leaves behind: its own open room is withdrawn, a running match goes to
// the opponent, a pending challenge is declined. The session is dropped last, since close_room may
// look it up and store it once more.
void Lobby::end_session(const LobbySession& s, double now) {
    if (s.room) {
        if (auto r = _store.room(s.room)) {
            if (r->status == "open" && r->host_hash == s.hash) close_room(*r, "", "withdrawn", now);
            else if (r->status == "playing")
                close_room(*r, r->host_hash == s.hash ? "guest" : "host", "opponent_left", now);
        }
    }
    if (s.challenge) {
        if (auto r = _store.room(s.challenge); r && r->status == "open" && r->guest_hash == s.hash)
            close_room(*r, "", "declined", now);
    }
    _store.drop_session(s);
}

// Room 0 is the common lobby chat, and an empty nickname marks a line that no player wrote. Text
// that is empty after cleaning is ignored.
void Lobby::post_notice(const std::string& text) {
    std::string t = TextRules::clean(text, CHAT_TEXT_MAX);
    if (t.empty()) return;
    _store.append_chat(0, ChatLine{0, "", "", t}, _config.chat_keep);
    _store.publish(chat_channel(0));
}

int Lobby::wait_of(const LobbyCall& call, bool& bad) const {
    auto w = RequestDecoder::integer(call.req.body, "wait", bad);
    return int(std::clamp<std::int64_t>(w.value_or(0), 0, _config.max_wait));
}

// Decides whether a poll stays open. The deadline is set on the first pass only, so wake-ups do
// not extend it: asked at 100 with a wait of 20, it is held until 120; woken at 110 with nothing
// new it goes on waiting, and at 120 it gets an empty answer. A wait of 0 never holds.
bool Lobby::hold(LobbyCall& call, int wait, bool nothing_new) const {
    bool held_enough = call.again ? call.now >= call.hold_until : wait == 0;
    if (!nothing_new || held_enough) return false;
    if (!call.again) call.hold_until = call.now + wait;
    return true;
}

json Lobby::chat_send(const LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto room = RequestDecoder::integer(call.req.body, "room", bad);
    auto text = RequestDecoder::text(call.req.body, "text", 4096, bad);
    if (bad || !text) return error("bad_request");
    std::int64_t id = room.value_or(0);
    // Room 0 needs no membership; any other id must be a room the sender is in.
    if (id != 0 && !member_room(s, id)) return error("no_room");
    if (_store.muted(TextRules::fold(s.nick), call.now)) return error("muted");
    std::string clean = TextRules::clean(*text, CHAT_TEXT_MAX);
    if (clean.empty()) return error("bad_request");
    _store.append_chat(id, ChatLine{0, s.nick, s.cc, clean}, _config.chat_keep);
    _store.publish(chat_channel(id));
    return ok();
}

LobbyOutcome Lobby::chat_poll(const LobbySession& s, LobbyCall& call) {
    bool bad = false;
    auto room = RequestDecoder::integer(call.req.body, "room", bad);
    auto since = RequestDecoder::integer(call.req.body, "since", bad);
    int wait = wait_of(call, bad);
    if (bad) return {error("bad_request")};
    std::int64_t id = room.value_or(0);
    if (id != 0 && !member_room(s, id)) return {error("no_room")};
    std::vector<ChatLine> lines;
    std::int64_t last = _store.chat_since(id, since.value_or(0), lines);
    // A "since" past the end (the lobby restarted) is answered at once with the real end.
    if (hold(call, wait, lines.empty() && since.value_or(0) <= last))
        return {json(), chat_channel(id), call.hold_until};
    json msgs = json::array();
    for (auto& l : lines) msgs.push_back({{"id", l.id}, {"nick", l.nick}, {"cc", l.cc}, {"text", l.text}});
    return {json{{"ok", true}, {"last", last}, {"messages", std::move(msgs)}}};
}

json Lobby::relay_send(const LobbySession& s, const LobbyCall& call) {
    bool bad = false;
    auto room = RequestDecoder::integer(call.req.body, "room", bad);
    std::string batch;
    if (auto it = call.req.body.find("batch"); it != call.req.body.end() && !it->is_null()) {
        // The batch id may be text or an integer and is kept as text, so 7 and "7" are the same
        // batch. A missing or null one stays empty.
        if (it->is_string() && it->get_ref<const std::string&>().size() <= 64) batch = it->get<std::string>();
        else if (it->is_number_integer()) batch = std::to_string(it->get<std::int64_t>());
        else return error("bad_request");
    }
    auto msgs_it = call.req.body.find("msgs");
    if (bad || msgs_it == call.req.body.end() || !msgs_it->is_array() || msgs_it->empty() ||
        msgs_it->size() > RELAY_BATCH_MAX)
        return error("bad_request");
    // All messages are checked before the first is stored, so one bad message refuses the whole
    // batch.
    std::vector<RelayMessage> msgs;
    for (auto& m : *msgs_it) {
        if (!m.is_object()) return error("bad_request");
        auto kind = RequestDecoder::text(m, "kind", RELAY_KIND_MAX, bad);
        auto data = RequestDecoder::text(m, "data", RELAY_DATA_MAX, bad);
        if (bad || !kind) return error("bad_request");
        msgs.push_back({*kind, data.value_or("")});
    }
    auto r = member_room(s, room.value_or(0));
    if (!r) return error("no_room");
    if (r->status != "playing") return error("room_not_active");
    std::string side = r->host_hash == s.hash ? "host" : "guest";
    // When append_relay returns false nobody is woken, yet the sender still gets ok and has no
    // reason to send again.
    if (_store.append_relay(r->id, side, batch, msgs, _config.relay_keep)) _store.publish(relay_channel(r->id));
    return ok();
}

LobbyOutcome Lobby::relay_poll(const LobbySession& s, LobbyCall& call) {
    bool bad = false;
    auto room = RequestDecoder::integer(call.req.body, "room", bad);
    auto since = RequestDecoder::integer(call.req.body, "since", bad);
    int wait = wait_of(call, bad);
    if (bad || since.value_or(0) < -1) return {error("bad_request")};
    auto r = member_room(s, room.value_or(0));
    if (!r) return {error("no_room")};
    std::string side = r->host_hash == s.hash ? "host" : "guest";
    std::int64_t from = since.value_or(0);
    if (from == -1) {
        // "From now on": fixed at the first ask, so a held poll misses nothing.
        from = _store.relay_since(r->id, side, INT64_MAX).last;
        // Stored in the call itself, which returns after the hold. If the last id is 40 and
        // message 41 arrives meanwhile, the second pass asks from 40 and finds it; a -1 left in
        // place would be resolved to 41 and skip it.
        call.req.body["since"] = from;
    }
    RelayRead read = _store.relay_since(r->id, side, from);
    bool closed = r->status == "closed";
    // A closed room is never held, so the poller learns of the end at once, along with any
    // messages still unread.
    if (hold(call, wait, read.msgs.empty() && !closed && from <= read.last))
        return {json(), relay_channel(r->id), call.hold_until};
    json msgs = json::array();
    for (auto& m : read.msgs) msgs.push_back({{"kind", m.kind}, {"data", m.data}});
    return {json{{"ok", true}, {"last", read.last}, {"msgs", std::move(msgs)}, {"status", r->status}}};
}

// The limiters belong to this object and are pruned without the store's lock. If the lock is not
// obtained, the rest waits for the next call. Silent sessions go first, so the room list read
// afterwards already shows the rooms they closed.
void Lobby::sweep(double now) {
    _by_session.prune(now);
    _by_addr.prune(now);
    _registers.prune(now);
    StoreLock lock(_store);
    if (!lock.held()) return;
    for (auto& hash : _store.silent_sessions(now - _config.session_timeout))
        if (auto s = _store.session(hash)) end_session(*s, now);
    for (auto& r : _store.rooms()) {
        if (r.status == "open" && now - r.created > _config.challenge_timeout) close_room(r, "", "expired", now);
        else if (r.status == "playing" && !r.claim.empty() && now - r.claim_at > _config.claim_grace)
            close_room(r, r.claim, r.reason, now);
        else if (r.status == "closed" && now - r.closed_at > _config.closed_keep) _store.drop_room(r.id);
    }
    for (auto& n : _store.take_notices()) post_notice(n);
}

}  // namespace quill
