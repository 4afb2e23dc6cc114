/*
 * Talks to the multiplayer server: it signs in, keeps the session alive, and passes on challenges,
 * results, chat and game messages. Lobby and chat calls go through request as JSON posts, while
 * relay traffic uses two MpLinks. The heartbeat's replies feed room, challenge and online, which
 * raise events when they change. The chat and relay loops poll again from their own reply
 * handlers, and a generation number retires a loop that is stopped or replaced. Heartbeats, pauses
 * and retries run from process, which must be called regularly.
 */
#include "net/mp_api.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ascii.h"
#include "engine/clock.h"
#include "engine/credential_store.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/rng.h"
#include "engine/settings_file.h"
#include "engine/translation.h"
#include "engine/utf8.h"
#include "net/mp_link.h"

#ifndef QUILL_MP_DEFAULT_URL
#define QUILL_MP_DEFAULT_URL "https://lobby.quillmarsh.net/stcserver/"
#endif

namespace quill {

namespace {

constexpr double PING_TIMEOUT = 10.0;
constexpr double REQUEST_TIMEOUT = 20.0;
constexpr double LOGOUT_TIMEOUT = 5.0;
// Added to poll_wait for the request timeout, so the client outlasts the time the server may hold
// a poll: with a poll_wait of 20 it gives up after 35 seconds.
constexpr double POLL_MARGIN = 15.0;
// Counted in failed beats in a row. The second clears connected, the fourth ends the session
// unless keep_alive is set, and one good beat sets the count back to 0.
constexpr int LOST_AFTER = 4;
constexpr int DISCONNECTED_AFTER = 2;

std::filesystem::path cfg_path() { return Files::private_root() / MpApi::CFG; }

CredentialStore credentials() { return CredentialStore(Files::private_root()); }

// Code points that safe drops wherever they stand: control characters, zero-width and direction
// marks, line and paragraph separators, invisible format characters, the byte order mark and the
// private use area. Tabs and newlines count as controls, so they vanish and do not become spaces.
bool hidden(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xE000 && c <= 0xF8FF);
}

bool white(char32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

MpApi::MpApi(Http* http) : Node("MpApi"), _http(http) {
    // A resumed session sends into the same room again, so its batch ids
    // must not meet the earlier run's: the time of day goes in beside the
    // random part, which may be a fixed seed where no entropy is to be had.
    auto micros = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    char id[40];
    std::snprintf(id, sizeof id, "%08x%013llx", Rng::global().next_u32(), static_cast<unsigned long long>(micros));
    _batch_prefix = id;
}

MpApi::~MpApi() = default;

Http* MpApi::http() const { return _http ? _http : Http::current(); }

// ---- statics -----------------------------------------------------------

std::string MpApi::normalize_url(std::string_view url) {
    // Blank input gives an empty string, and so does a space or control character inside. A
    // missing scheme becomes https, a final .php name is cut off, and the result ends in a slash
    // because request appends the script name directly: host/game/index.php becomes host/game/
    // behind the scheme.
    std::string_view t = Ascii::trim(url, " \t\r\n\v\f");
    if (t.empty()) return {};
    for (char c : t) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return {};
    }
    std::string s(t);
    if (!s.starts_with("http://") && !s.starts_with("https://")) s = "https://" + s;
    if (s.ends_with(".php")) s.erase(s.rfind('/'));
    if (!s.ends_with('/')) s += '/';
    return s;
}

std::string MpApi::server_url() {
    const char* env = std::getenv("STC_MP_URL");
    std::string url = normalize_url(env ? env : "");
    if (url.empty()) url = normalize_url(QUILL_MP_DEFAULT_URL);
    return url;
}

// max_length counts code points, not bytes. Hidden ones go before the trimming, so that an
// invisible mark at the end cannot shield the spaces before it.
std::string MpApi::safe(std::string_view text, std::size_t max_length) {
    std::string kept;
    std::size_t pos = 0;
    std::vector<char32_t> cps;
    while (pos < text.size()) {
        char32_t c = Utf8::decode_next(text, pos);
        if (!hidden(c)) cps.push_back(c);
    }
    size_t a = 0, b = cps.size();
    while (a < b && white(cps[a])) ++a;
    while (b > a && white(cps[b - 1])) --b;
    // The limit counts from the first kept character: two spaces, Anna and two more spaces with a
    // limit of 3 give a = 2 and b = 5, thus Ann.
    b = std::min(b, a + max_length);
    for (size_t i = a; i < b; ++i) Utf8::append(kept, cps[i]);
    return kept;
}

std::string MpApi::error_text(std::string_view code) {
    static const std::pair<std::string_view, std::string_view> TEXTS[] = {
        {"bad_nick", "Nicknames have 3 to 16 letters, digits, _ or -."},
        {"nick_taken", "Somebody is using that nickname right now."},
        {"update_required", "This version of the game is too old for the server. Please update."},
        {"rate_limited", "Too many tries. Wait a moment."},
        {"full", "The server is full."},
        {"banned", "You cannot connect to this server."},
        {"network", "The server cannot be reached."},
        {"no_server", "The server cannot be reached."},
        {"room_unavailable", "That game is not open any more."},
        {"no_opponent", "There is nobody to play against yet."},
        {"already_in_room", "You are already in a game."},
        {"player_busy", "That player is in a game."},
        {"player_gone", "That player is not online any more."},
        {"challenge_gone", "The challenge is not available any more."},
        {"muted", "You have been muted by the server."},
    };
    for (const auto& [c, text] : TEXTS) {
        if (c == code) return Translation::tr(text);
    }
    // Codes outside the table, such as match_over and bad_batch from this class, get the general
    // text. A code may come from the server, so it is cleaned and cut to 40 characters first.
    return Format::of(Translation::tr("The server answered with an error (%s)."), safe(code, 40));
}

// A missing, non-numeric or non-finite value gives the default. Others are clamped before the
// cast, since converting a double outside int's range is undefined: -3 gives 0. Zero is allowed
// and makes the loops pause by themselves.
int MpApi::clamp_poll_wait(const JsonValue& reply) {
    const JsonValue* v = Json::get(reply, "poll_wait");
    if (!v || !v->is_number()) return DEFAULT_POLL_WAIT;
    double d = Json::as_double(*v, DEFAULT_POLL_WAIT);
    if (!std::isfinite(d)) return DEFAULT_POLL_WAIT;
    return static_cast<int>(std::clamp(d, 0.0, static_cast<double>(MAX_POLL_WAIT)));
}

JsonValue MpApi::failure(std::string_view code) {
    JsonValue r = JsonValue::object();
    r["ok"] = false;
    r["error"] = std::string(code);
    return r;
}

// Every outcome but Done becomes network. A JSON object is passed on whatever the HTTP status was,
// so the server's own error codes reach the caller; any other body becomes server, with the status
// under http.
JsonValue MpApi::classify(const HttpReply& reply) {
    if (reply.outcome != HttpOutcome::Done) return failure("network");
    std::optional<JsonValue> doc = Json::parse(reply.body, MAX_REPLY_DEPTH);
    if (doc && doc->is_object()) return *doc;
    JsonValue r = failure("server");
    r["http"] = reply.status;
    return r;
}

bool MpApi::ok(const JsonValue& reply) {
    const JsonValue* v = Json::get(reply, "ok");
    return v && v->is_boolean() && v->get<bool>();
}

// Empty for success, but also for a failure without an error string, so an empty code alone does
// not prove success.
std::string MpApi::error_code(const JsonValue& reply) {
    if (ok(reply)) return {};
    return Json::get_string(reply, "error", "");
}

std::string MpApi::saved(std::string_view key, std::string_view def) {
    if (key == TOKEN_KEY) {
        std::optional<JsonValue> doc = Json::parse(credentials().read(TOKEN_KEY), 4);
        return doc ? Json::get_string(*doc, "token", def) : std::string(def);
    }
    SettingsFile f;
    if (f.load(cfg_path()) != SettingsFile::Status::Ok) return std::string(def);
    return f.get_string(SECTION, key, def);
}

bool MpApi::save_value(std::string_view key, std::string_view value) {
    // The token never goes to the plain settings file; store_token binds it.
    if (key == TOKEN_KEY) return false;
    return SettingsFile::update(cfg_path(), SECTION, {{std::string(key), std::string(value)}});
}

// The token comes back only if it was stored for exactly this base, so that one server's token is
// not offered to another. An empty base matches nothing.
std::string MpApi::stored_token(std::string_view for_base) {
    std::optional<JsonValue> doc = Json::parse(credentials().read(TOKEN_KEY), 4);
    if (!doc || for_base.empty() || Json::get_string(*doc, "base", "") != for_base) return {};
    return Json::get_string(*doc, "token", "");
}

bool MpApi::store_token(std::string_view for_base, std::string_view value) {
    JsonValue doc = JsonValue::object();
    doc["base"] = std::string(for_base);
    doc["token"] = std::string(value);
    return credentials().write(TOKEN_KEY, Json::dump(doc)).ok();
}

// ---- requests ----------------------------------------------------------

JsonValue MpApi::envelope(std::string_view action, JsonValue fields) const {
    // Action and token are written after the caller's fields and so replace any of the same name.
    JsonValue body = fields.is_object() ? std::move(fields) : JsonValue::object();
    body["action"] = std::string(action);
    if (!token.empty()) body["token"] = token;
    return body;
}

// Without a base or an Http, done runs before request returns, so whatever it relies on must be
// set before the call.
void MpApi::request(std::string_view script, std::string_view action, JsonValue fields, double timeout, Done done) {
    if (base.empty()) {
        if (done) done(failure("no_server"));
        return;
    }
    Http* h = http();
    if (!h) {
        if (done) done(failure("network"));
        return;
    }
    HttpRequest req;
    req.url = base + std::string(script) + ".php";
    req.body = Json::dump(envelope(action, std::move(fields)));
    req.headers = {"Content-Type: application/json"};
    req.timeout_seconds = timeout;
    req.max_reply_bytes = MAX_REPLY_BYTES;
    uint64_t id = _next_request++;
    HttpTicket ticket = h->post(std::move(req), [this, id, done = std::move(done)](HttpReply reply) {
        // Copied first, because erasing the ticket may destroy this closure along with the done it
        // holds. After the erase only the copy and the reply are used.
        Done keep = done;
        _requests.erase(id);
        if (keep) keep(classify(reply));
    });
    _requests.emplace(id, std::move(ticket));
}

std::optional<JsonValue> MpApi::record(const JsonValue& reply, std::string_view key) {
    const JsonValue* v = Json::get_object(reply, key);
    if (!v) return std::nullopt;
    return *v;
}

// Stores the room on every call but raises room_changed only when its JSON text differs from the
// last one, so repeated pings with the same room stay quiet. No room has the empty text, which no
// record dumps to.
void MpApi::set_room(std::optional<JsonValue> r) {
    std::string text = r ? Json::dump(*r) : std::string();
    room = std::move(r);
    if (text == _room_text) return;
    // Updated before the event, so that a listener calling set_room compares with the new text.
    // The event carries a copy, which stays intact if room is replaced meanwhile. No member may be
    // used after the emit, as a listener may free this object.
    _room_text = std::move(text);
    std::optional<JsonValue> copy = room;
    room_changed.emit(copy);
}

void MpApi::set_challenge(std::optional<JsonValue> c) {
    std::string text = c ? Json::dump(*c) : std::string();
    challenge = std::move(c);
    if (text == _challenge_text) return;
    _challenge_text = std::move(text);
    std::optional<JsonValue> copy = challenge;
    challenge_changed.emit(copy);
}

void MpApi::register_nick(std::string_view wanted, Done done) {
    JsonValue f = JsonValue::object();
    f["nick"] = std::string(wanted);
    f["version"] = VERSION;
    // Only the server that gave the token ever sees it again.
    f["old_token"] = stored_token(base);
    // base may change before the reply, and the token must be stored under the server that issued
    // it.
    std::string sent_to = base;
    request("lobby", "register", std::move(f), REQUEST_TIMEOUT,
            [this, sent_to, done = std::move(done)](const JsonValue& r) {
                if (ok(r)) {
                    token = Json::get_string(r, "token", "");
                    nick = safe(Json::get_string(r, "nick", ""), 16);
                    cc = Json::get_string(r, "cc", "XX");
                    poll_wait = clamp_poll_wait(r);
                    if (!token.empty()) store_token(sent_to, token);
                    _failed_beats = 0;
                    connected = true;
                    _room_text = "\x01";  // the next room reported always counts as a change
                    // Needs the token set above, since beat does nothing without one.
                    start_heartbeat();
                }
                if (done) done(r);
            });
}

void MpApi::list(Done done) { request("lobby", "list", JsonValue::object(), REQUEST_TIMEOUT, std::move(done)); }

void MpApi::stats(Done done) { request("lobby", "stats", JsonValue::object(), REQUEST_TIMEOUT, std::move(done)); }

void MpApi::challenge_player(std::string_view target, int64_t seed, Done done) {
    JsonValue f = JsonValue::object();
    f["target"] = std::string(target);
    f["seed"] = seed;
    f["test"] = 0;
    request("lobby", "challenge", std::move(f), REQUEST_TIMEOUT, [this, done = std::move(done)](const JsonValue& r) {
        if (ok(r)) set_room(record(r, "room"));
        if (done) done(r);
    });
}

void MpApi::accept_challenge(int64_t room_id, Done done) {
    JsonValue f = JsonValue::object();
    f["room"] = room_id;
    request("lobby", "accept", std::move(f), REQUEST_TIMEOUT, [this, done = std::move(done)](const JsonValue& r) {
        if (ok(r)) {
            set_challenge(std::nullopt);
            set_room(record(r, "room"));
        }
        if (done) done(r);
    });
}

void MpApi::decline_challenge(int64_t room_id, Done done) {
    JsonValue f = JsonValue::object();
    f["room"] = room_id;
    // Taken down before the server answers, unlike in accept_challenge, which waits for success.
    set_challenge(std::nullopt);
    request("lobby", "decline", std::move(f), REQUEST_TIMEOUT, std::move(done));
}

void MpApi::leave(Done done) {
    set_room(std::nullopt);
    request("lobby", "leave", JsonValue::object(), REQUEST_TIMEOUT, std::move(done));
}

// Reports a result once, without retries, and sends id 0 when there is no room; end_game and
// report_win are the retrying ways.
void MpApi::finish(std::string_view winner, std::string_view reason, std::optional<int64_t> stock, Done done) {
    JsonValue f = JsonValue::object();
    f["room"] = room ? Json::get_int(*room, "id", 0) : 0;
    f["winner"] = std::string(winner);
    f["reason"] = std::string(reason);
    if (stock) f["stock"] = *stock;
    request("lobby", "finish", std::move(f), REQUEST_TIMEOUT, [this, done = std::move(done)](const JsonValue& r) {
        if (ok(r)) set_room(record(r, "room"));
        if (done) done(r);
    });
}

// Sends the end message over the relay first and then the result to the lobby. The pending count
// goes up once here and down once in send_finish, however many tries lie between.
void MpApi::end_game(std::string_view winner, std::string_view reason) {
    ++_reports_pending;
    send_end(std::string(winner), std::string(reason), REPORT_TRIES);
}

void MpApi::report_win(int64_t room_id, std::string_view winner, std::string_view reason, int64_t stock) {
    ++_reports_pending;
    send_finish(room_id, std::string(winner), std::string(reason), stock, REPORT_TRIES);
}

void MpApi::send_end(std::string winner, std::string reason, int tries_left) {
    JsonValue msgs = JsonValue::array();
    for (int i = 0; i < END_COPIES; ++i) msgs.push_back({{"kind", "end"}, {"data", "lost"}});
    const int64_t room_id = room ? Json::get_int(*room, "id", 0) : 0;
    send_relay_batch(msgs, [this, winner, reason, tries_left, room_id](const JsonValue& r) {
        const std::string code = error_code(r);
        // The result is reported once the end message got through, was refused for good or has
        // used up its tries: started with 3, the batch is sent at 3, 2 and 1. The report then has
        // a full set of tries of its own.
        if (ok(r) || code == "room_not_active" || code == "no_room" || code == "auth" || tries_left <= 1) {
            send_finish(room_id, winner, reason, std::nullopt, REPORT_TRIES);
            return;
        }
        after(REPORT_RETRY, [this, winner, reason, tries_left] { send_end(winner, reason, tries_left - 1); });
    });
}

void MpApi::send_finish(int64_t room_id, std::string winner, std::string reason, std::optional<int64_t> stock,
                        int tries_left) {
    JsonValue f = JsonValue::object();
    f["room"] = room_id;
    f["winner"] = winner;
    f["reason"] = reason;
    if (stock) f["stock"] = *stock;
    request("lobby", "finish", std::move(f), REQUEST_TIMEOUT,
            [this, room_id, winner, reason, stock, tries_left](const JsonValue& r) {
                const std::string code = error_code(r);
                if (ok(r) || code == "no_room" || code == "auth" || tries_left <= 1) {
                    // The reply's room is taken over only while a room is still held, so a late
                    // report does not bring back one that was left.
                    if (ok(r) && room) set_room(record(r, "room"));
                    --_reports_pending;
                    return;
                }
                after(REPORT_RETRY, [this, room_id, winner, reason, stock, tries_left] {
                    send_finish(room_id, winner, reason, stock, tries_left - 1);
                });
            });
}

void MpApi::send_chat(int64_t room_id, std::string_view text, Done done) {
    JsonValue f = JsonValue::object();
    f["room"] = room_id;
    f["text"] = std::string(text);
    request("chat", "send", std::move(f), REQUEST_TIMEOUT, std::move(done));
}

// Sends and polls get a link each, so a poll waiting at the server does not share one with
// outgoing messages. Links are made once with the base of that moment, so base must be set before.
bool MpApi::make_links() {
    if (_send_link && _poll_link) return true;
    Http* h = http();
    if (base.empty() || !h) return false;
    _send_link = MpLink::setup(*h, base);
    _poll_link = MpLink::setup(*h, base);
    return _send_link && _poll_link;
}

void MpApi::send_relay_batch(const JsonValue& msgs, Done done) {
    if (!room) {
        if (done) done(failure("no_room"));
        return;
    }
    if (base.empty()) {
        if (done) done(failure("no_server"));
        return;
    }
    if (!msgs.is_array() || msgs.empty() || msgs.size() > MAX_RELAY_BATCH) {
        if (done) done(failure("bad_batch"));
        return;
    }
    if (!make_links()) {
        if (done) done(failure("network"));
        return;
    }
    JsonValue f = JsonValue::object();
    f["room"] = Json::get_int(*room, "id", 0);
    f["msgs"] = msgs;
    // The link may send the same body twice; the server keeps the first. The
    // session's own prefix keeps a later session's numbers from meeting these.
    _batch_id = _batch_prefix + "-" + std::to_string(++_batch_count);
    f["batch"] = _batch_id;
    // The reply may arrive after this object is gone; alive expires together with _life, and done
    // is then not called.
    std::weak_ptr<int> alive = _life;
    _send_link->post("relay", Json::dump(envelope("send", std::move(f))), REQUEST_TIMEOUT,
                     [alive, done = std::move(done)](const JsonValue& r) {
                         if (!alive.expired() && done) done(r);
                     });
}

// Takes up an earlier session with values the caller kept. The ping decides: the server must
// report room_id as the current room and still playing, otherwise the token is cleared again and
// done gets the failure or match_over.
void MpApi::resume_session(std::string_view tok, std::string_view nickname, std::string_view country, int64_t room_id,
                           int64_t wait, Done done) {
    token = std::string(tok);
    nick = std::string(nickname);
    cc = std::string(country);
    poll_wait = static_cast<int>(std::clamp<int64_t>(wait, 0, MAX_POLL_WAIT));
    request("lobby", "ping", JsonValue::object(), PING_TIMEOUT,
            [this, room_id, done = std::move(done)](const JsonValue& r) {
                if (!ok(r)) {
                    token.clear();
                    if (done) done(r);
                    return;
                }
                std::optional<JsonValue> rm = record(r, "room");
                if (!rm || Json::get_int(*rm, "id", -1) != room_id ||
                    Json::get_string(*rm, "status", "") != "playing") {
                    token.clear();
                    if (done) done(failure("match_over"));
                    return;
                }
                // From here on failed beats alone no longer end the session; an auth error still
                // does.
                keep_alive = true;
                set_room(std::move(rm));
                start_heartbeat();
                JsonValue good = JsonValue::object();
                good["ok"] = true;
                if (done) done(good);
            });
}

// ---- heartbeat ---------------------------------------------------------

void MpApi::start_heartbeat() {
    _beat_running = true;
    // Each start returns to the standard period, so set_beat_interval has a lasting effect only
    // when called afterwards.
    _beat_period = PING_EVERY;
    _next_beat_us = Clock::current().now_us() + static_cast<int64_t>(_beat_period * 1e6);
    beat();
}

void MpApi::stop_heartbeat() { _beat_running = false; }

void MpApi::set_beat_interval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    _beat_period = seconds;
    if (_beat_running) _next_beat_us = Clock::current().now_us() + static_cast<int64_t>(seconds * 1e6);
}

void MpApi::beat() {
    // One ping at a time: a beat that falls due while another is unanswered is skipped.
    if (token.empty() || _beat_in_flight) return;
    _beat_in_flight = true;
    std::string sent = token;
    request("lobby", "ping", JsonValue::object(), PING_TIMEOUT, [this, sent](const JsonValue& r) {
        _beat_in_flight = false;
        // The session may have ended or been replaced while the ping was out, and an old reply
        // must not touch the new one.
        if (token.empty() || token != sent) return;
        if (ok(r)) {
            _failed_beats = 0;
            connected = true;
            // Each event may lead a listener to free this object, so alive is checked before
            // members are used again. A reply without a room or challenge clears that member.
            std::weak_ptr<int> alive = _life;
            set_room(record(r, "room"));
            if (alive.expired()) return;
            set_challenge(record(r, "challenge"));
            if (alive.expired()) return;
            int n = static_cast<int>(std::clamp<int64_t>(Json::get_int(r, "online", 0), 0, 1'000'000'000));
            if (n != online) {
                online = n;
                online_changed.emit(n);
            }
            return;
        }
        if (error_code(r) == "auth") {
            lose("auth");
            return;
        }
        ++_failed_beats;
        if (_failed_beats >= DISCONNECTED_AFTER) connected = false;
        if (_failed_beats >= LOST_AFTER && !keep_alive) lose("network");
    });
}

void MpApi::lose(const std::string& reason) {
    // The token and the generations change before lost is raised, so open polls and queued steps
    // find themselves outdated and a listener can start a new session straight away. The event
    // comes last because a listener may free this object.
    token.clear();
    stop_heartbeat();
    ++_chat_generation;
    ++_relay_generation;
    std::string why = reason;
    lost.emit(why);
}

// ---- loops -------------------------------------------------------------

void MpApi::after(double seconds, std::function<void()> fn) {
    // The function runs from a process call at or after the due time, never directly from here, so
    // a delay of 0 also waits.
    _pauses.push_back(Pause{Clock::current().now_us() + static_cast<int64_t>(seconds * 1e6), std::move(fn)});
}

void MpApi::process(double real_dt) {
    (void)real_dt;
    int64_t now = Clock::current().now_us();
    if (_beat_running && now >= _next_beat_us) {
        // A late frame beats once; the next beat is a full period on.
        _next_beat_us = now + static_cast<int64_t>(_beat_period * 1e6);
        beat();
    }
    // Due pauses leave the list before the first one runs, because a callback may call after and
    // so change _pauses. What it adds waits for a later process call.
    std::vector<Pause> due;
    for (auto it = _pauses.begin(); it != _pauses.end();) {
        if (it->due_us <= now) {
            due.push_back(std::move(*it));
            it = _pauses.erase(it);
        } else {
            ++it;
        }
    }
    std::weak_ptr<int> alive = _life;
    for (Pause& p : due) {
        if (alive.expired()) return;
        p.fn();
    }
}

void MpApi::start_chat(int64_t room_id) {
    int64_t gen = ++_chat_generation;
    _chat_last = 0;
    chat_step(gen, room_id, true);
}

void MpApi::stop_chat() { ++_chat_generation; }

// One poll, whose reply starts the next. New lines are followed by another poll at once. An empty
// reply is too, unless poll_wait is 0: the server is then asked not to hold the poll, and without
// the one-second pause the loop would spin.
void MpApi::chat_step(int64_t gen, int64_t room_id, bool first) {
    if (gen != _chat_generation || token.empty()) return;
    JsonValue f = JsonValue::object();
    f["room"] = room_id;
    f["since"] = _chat_last;
    // The first poll is answered at once and always reported, even empty: it
    // is the room's history, so the listeners know that every later line is new.
    f["wait"] = first ? 0 : poll_wait;
    request("chat", "poll", std::move(f), poll_wait + POLL_MARGIN, [this, gen, room_id, first](const JsonValue& r) {
        if (gen != _chat_generation) return;
        if (ok(r)) {
            _chat_last = Json::get_int(r, "last", _chat_last);
            const JsonValue* lines = Json::get_array(r, "messages");
            std::weak_ptr<int> alive = _life;
            if (lines && !lines->empty()) {
                chat_received.emit(room_id, *lines);
                if (alive.expired()) return;
                chat_step(gen, room_id);
                return;
            }
            if (first) {
                chat_received.emit(room_id, JsonValue::array());
                if (alive.expired()) return;
            }
            if (poll_wait == 0) {
                after(1.0, [this, gen, room_id] { chat_step(gen, room_id); });
            } else {
                chat_step(gen, room_id);
            }
            return;
        }
        std::string code = error_code(r);
        // These refusals end the loop until start_chat is called again. Other failures try again
        // after two seconds with first kept, so the history is still reported after a failed first
        // poll.
        if (code == "no_room" || code == "auth" || code == "no_lobby_chat") return;
        after(2.0, [this, gen, room_id, first] { chat_step(gen, room_id, first); });
    });
}

void MpApi::start_relay(bool from_now) {
    make_links();
    int64_t gen = ++_relay_generation;
    _relay_last = from_now ? -1 : 0;
    relay_step(gen);
}

void MpApi::stop_relay() { ++_relay_generation; }

void MpApi::relay_step(int64_t gen) {
    // Unlike chat, the room is looked up for each poll, so the loop also ends when room is cleared
    // or the links could not be made.
    if (gen != _relay_generation || token.empty() || !room || !_poll_link) return;
    JsonValue f = JsonValue::object();
    f["room"] = Json::get_int(*room, "id", 0);
    f["since"] = _relay_last;
    f["wait"] = poll_wait;
    std::weak_ptr<int> alive = _life;
    _poll_link->post("relay", Json::dump(envelope("poll", std::move(f))), poll_wait + POLL_MARGIN,
                     [this, alive, gen](const JsonValue& r) {
                         if (alive.expired() || gen != _relay_generation) return;
                         if (ok(r)) {
                             _relay_last = Json::get_int(r, "last", _relay_last);
                             const JsonValue* msgs = Json::get_array(r, "msgs");
                             bool empty = !msgs || msgs->empty();
                             if (!empty) {
                                 relay_received.emit(*msgs);
                                 if (alive.expired()) return;
                             }
                             // Tested after the messages are passed on, so the last ones of a
                             // closed room still arrive.
                             if (Json::get_string(r, "status", "") == "closed") return;
                             if (empty && poll_wait == 0) {
                                 after(0.5, [this, gen] { relay_step(gen); });
                             } else {
                                 relay_step(gen);
                             }
                             return;
                         }
                         std::string code = error_code(r);
                         if (code == "no_room" || code == "auth" || code == "room_not_active") return;
                         after(1.0, [this, gen] { relay_step(gen); });
                     });
}

// ---- end ---------------------------------------------------------------

void MpApi::shutdown() {
    stop_chat();
    stop_relay();
    stop_heartbeat();
    if (!token.empty()) {
        std::string sent = token;
        request("lobby", "logout", JsonValue::object(), LOGOUT_TIMEOUT, [this, sent](const JsonValue&) {
            // Whatever the reply, a failure included, the token goes, unless another session has
            // put its own in place meanwhile.
            if (token == sent) token.clear();
            if (_free_after_logout) queue_free();
        });
    }
    // Cleared without an event: nobody listens for the room of an ended session.
    room.reset();
    _room_text.clear();
}

// Looks again each second until no report is pending, then logs out. This wait and the report
// retries both run from process, so the object must still be processed after this call.
void MpApi::close_down() {
    after(1.0, [this] {
        // The end messages and result reports go out first, or run out of tries.
        if (_reports_pending > 0) {
            close_down();
            return;
        }
        // Freed once the logout has had its answer: freeing at once would
        // cancel the logout before it went out.
        bool had_token = !token.empty();
        shutdown();
        if (!had_token) {
            queue_free();
            return;
        }
        _free_after_logout = true;
    });
}

}  // namespace quill
