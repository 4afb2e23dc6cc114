/*
 * Stores the shared lobby state in Redis over one blocking hiredis connection. Reads go through
 * command(), which sends its request behind the writes queued by defer() and discards their
 * replies until its own arrives. Records are JSON texts under "ql:" keys, with sorted sets, sets
 * and counters beside them for order, membership and ids. Writes made under lock() reach Redis
 * before the release does, because both travel down the same connection in order. Wake-ups go out
 * through publish() and come back on the separate connection of a RedisSubscriber.
 */
#include "redis_store.h"

#include <hiredis/hiredis.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

#include "session_token.h"
#include "text_rules.h"

namespace quill {

namespace {

using json = nlohmann::json;

const std::string CHANNEL = "ql:wake";

// Appends one chat line with the room's next id and keeps the newest ARGV[2].
const char* CHAT_APPEND = R"lua(
local id = redis.call('INCR', KEYS[1])
redis.call('ZADD', KEYS[2], id, id .. '|' .. ARGV[1])
redis.call('ZREMRANGEBYRANK', KEYS[2], 0, -tonumber(ARGV[2]) - 1)
return id
)lua";

// Appends a batch of relay messages unless its id was seen (KEYS: counter,
// queue, batch ids; ARGV: keep, batch key or "", side, messages...).
const char* RELAY_APPEND = R"lua(
if ARGV[2] ~= '' then
  if redis.call('ZSCORE', KEYS[3], ARGV[2]) then return 0 end
  local n = redis.call('INCR', KEYS[1] .. ':b')
  redis.call('ZADD', KEYS[3], n, ARGV[2])
  redis.call('ZREMRANGEBYRANK', KEYS[3], 0, -65)
end
for i = 4, #ARGV do
  local id = redis.call('INCR', KEYS[1])
  redis.call('ZADD', KEYS[2], id, id .. '|' .. ARGV[3] .. '|' .. ARGV[i])
end
redis.call('ZREMRANGEBYRANK', KEYS[2], 0, -tonumber(ARGV[1]) - 1)
return 1
)lua";

// The end of a room's relay queue and the entries past ARGV[1], in one step.
const char* RELAY_READ = R"lua(
local last = tonumber(redis.call('GET', KEYS[1]) or '0')
if tonumber(ARGV[1]) >= last then return {last} end
local items = redis.call('ZRANGEBYSCORE', KEYS[2], '(' .. ARGV[1], '+inf', 'LIMIT', 0, 600)
table.insert(items, 1, last)
return items
)lua";

// Deletes a key only while it still holds the caller's value. A lock that expired and was taken by
// another node, or a nick that now belongs to another session, is left alone.
const char* UNLOCK = R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)lua";

std::string num(std::int64_t v) { return std::to_string(v); }
// Fixed notation with six decimals keeps microseconds in the times used as scores and ban ends.
std::string real(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}

// The short names are the stored format: session_of must read the same ones, and nodes sharing a
// Redis must agree on them.
json session_json(const LobbySession& s) {
    return {{"h", s.hash}, {"n", s.nick},       {"c", s.cc},       {"a", s.addr},
            {"r", s.room}, {"ch", s.challenge}, {"t", s.last_seen}};
}

// Text that is not JSON, including an empty one, parses without an exception to a value that is no
// object, and gives nullopt. The time read here is that of the last put_session; touch moves only
// the score in ql:seen.
std::optional<LobbySession> session_of(const std::string& text) {
    auto j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    LobbySession s;
    s.hash = j.value("h", "");
    s.nick = j.value("n", "");
    s.cc = j.value("c", "XX");
    s.addr = j.value("a", "");
    s.room = j.value("r", std::int64_t(0));
    s.challenge = j.value("ch", std::int64_t(0));
    s.last_seen = j.value("t", 0.0);
    return s;
}

json room_json(const LobbyRoom& r) {
    return {{"id", r.id},      {"st", r.status},     {"seed", r.seed},     {"hh", r.host_hash}, {"hn", r.host_nick},
            {"hc", r.host_cc}, {"gh", r.guest_hash}, {"gn", r.guest_nick}, {"gc", r.guest_cc},  {"cr", r.created},
            {"sa", r.started}, {"ca", r.closed_at},  {"w", r.winner},      {"why", r.reason},   {"stock", r.stock},
            {"cl", r.claim},   {"cla", r.claim_at},  {"adm", r.admitted}};
}

std::optional<LobbyRoom> room_of(const std::string& text) {
    auto j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    LobbyRoom r;
    r.id = j.value("id", std::int64_t(0));
    // A record without a status reads as closed, so it does not pass for an open room.
    r.status = j.value("st", "closed");
    r.seed = j.value("seed", std::int64_t(0));
    r.host_hash = j.value("hh", "");
    r.host_nick = j.value("hn", "");
    r.host_cc = j.value("hc", "XX");
    r.guest_hash = j.value("gh", "");
    r.guest_nick = j.value("gn", "");
    r.guest_cc = j.value("gc", "XX");
    r.created = j.value("cr", 0.0);
    r.started = j.value("sa", 0.0);
    r.closed_at = j.value("ca", 0.0);
    r.winner = j.value("w", "");
    r.reason = j.value("why", "");
    // A missing stock reads as -1, which keeps it apart from a stored 0.
    r.stock = j.value("stock", std::int64_t(-1));
    r.claim = j.value("cl", "");
    r.claim_at = j.value("cla", 0.0);
    r.admitted = j.value("adm", false);
    return r;
}

// Bytes that are not valid UTF-8 are written as the replacement character; the default handler
// would throw on them.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// A reply copied out of hiredis: nil, a text, a number or a list of texts.
struct RedisStore::Reply {
    // Read together with nil: ok and nil means Redis answered with nothing, such as a missing key
    // or a SET NX that did not set; not ok and nil means an error reply or a broken link.
    bool ok = false;
    bool nil = true;
    std::string text;
    std::int64_t integer = 0;
    std::vector<std::string> items;
};

Result<std::unique_ptr<RedisStore>> RedisStore::connect(boost::asio::io_context& io, const std::string& address,
                                                        bool with_events) {
    // Splitting at the last colon lets the host contain colons itself: "::1:6379" gives host "::1"
    // and port 6379.
    auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return fail("--redis wants HOST:PORT, not " + address);
    std::string host = address.substr(0, colon), port = address.substr(colon + 1);
    int port_no = std::atoi(port.c_str());
    if (port_no <= 0 || port_no > 65535) return fail("bad Redis port in " + address);
    std::unique_ptr<RedisStore> st(new RedisStore());
    // Two seconds limit the connection attempt and, through redisSetTimeout below, each later wait
    // for Redis, since these calls block the calling thread.
    timeval tv{2, 0};
    st->_ctx = redisConnectWithTimeout(host.c_str(), port_no, tv);
    // The context is null only when it could not be allocated; other failures are described in its
    // err and errstr. Returning here destroys the store, which frees the context.
    if (!st->_ctx || st->_ctx->err)
        return fail("cannot reach Redis at " + address + ": " + (st->_ctx ? st->_ctx->errstr : "no memory"));
    redisSetTimeout(st->_ctx, tv);
    auto pong = st->command({"PING"});
    if (!pong.ok) return fail("Redis at " + address + " does not answer");
    // The token marks this store as the holder of ql:lock, so that unlock can recognise its own
    // lock.
    st->_lock_token = SessionToken::make().substr(0, 16);
    if (with_events) {
        st->_subscriber = std::make_unique<RedisSubscriber>(io, host, port, CHANNEL,
                                                            [s = st.get()](const std::string& ch) {
                                                                // The callback is looked up when a message arrives,
                                                                // so one set after connect returns is still used.
                                                                if (s->_wake) s->_wake(ch);
                                                            });
        st->_subscriber->start();
    }
    return st;
}

RedisStore::~RedisStore() {
    // Queued writes are pushed out before the connection closes; their replies are not awaited.
    flush();
    if (_ctx) redisFree(_ctx);
}

// Queues the request, then reads one reply for each outstanding command and keeps the last. With
// two deferred writes and a GET, _pending is 3: the first two replies are freed and the third is
// returned. A failure gives the default Reply, whose integer is 0 and whose lists are empty.
RedisStore::Reply RedisStore::command(const std::vector<std::string>& args) {
    Reply out;
    if (!defer(args)) return out;
    // Deferred writes answer first, in order; nothing reads their replies.
    void* raw = nullptr;
    for (; _pending > 0; --_pending) {
        if (raw) freeReplyObject(raw);
        raw = nullptr;
        // After a failed read the remaining replies will not come, so the count starts over; the
        // error left in the context makes linked() reconnect on the next command.
        if (redisGetReply(_ctx, &raw) != REDIS_OK) {
            _pending = 0;
            return out;
        }
    }
    if (!raw) return out;
    auto* r = static_cast<redisReply*>(raw);
    // An error reply falls to the default case below and leaves nil set, so callers that test only
    // nil treat it as no value.
    out.ok = r->type != REDIS_REPLY_ERROR;
    switch (r->type) {
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
            out.nil = false;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.nil = false;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.nil = false;
            for (std::size_t i = 0; i < r->elements; ++i) {
                auto* e = r->element[i];
                // Lengths are passed along because a text may contain zero bytes. A nil element
                // becomes an empty string, which keeps MGET answers lined up with the ids asked
                // for.
                if (e->type == REDIS_REPLY_STRING) out.items.emplace_back(e->str, e->len);
                else if (e->type == REDIS_REPLY_INTEGER) out.items.push_back(num(e->integer));
                else out.items.emplace_back();
            }
            break;
        default: break;
    }
    freeReplyObject(r);
    return out;
}

bool RedisStore::linked() {
    if (!_ctx->err) return true;
    // A broken link is opened again once per command, not retried in a loop.
    _pending = 0;
    return redisReconnect(_ctx) == REDIS_OK;
}

// Hands hiredis pointers with explicit lengths, so spaces, quotes and zero bytes need no escaping.
// hiredis formats the command into its own buffer, so the arguments may go away after the call.
// False means that nothing was queued.
bool RedisStore::defer(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lens;
    for (auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    if (!linked() || redisAppendCommandArgv(_ctx, int(argv.size()), argv.data(), lens.data()) != REDIS_OK) return false;
    ++_pending;
    return true;
}

// Writes until hiredis reports its output buffer empty, as one call may send only part of it. The
// replies stay counted in _pending and are read by the next command.
void RedisStore::flush() {
    if (!_ctx || _ctx->err) return;
    int done = 0;
    while (!done)
        if (redisBufferWrite(_ctx, &done) != REDIS_OK) return;
}

std::vector<std::string> RedisStore::values_of(const std::string& prefix, const std::vector<std::string>& ids) {
    // MGET without keys is an error in Redis, so an empty list is answered here.
    if (ids.empty()) return {};
    std::vector<std::string> args{"MGET"};
    for (auto& id : ids) args.push_back(prefix + id);
    return command(args).items;
}

// Tries to create ql:lock with a life of 3000 ms and waits between attempts while someone else has
// it. The pauses run from 250 to 600 microseconds, in all about 0.85 seconds of sleep over 2000
// attempts, plus the round trips. False means the caller does not hold the lock. The lock does not
// nest: a second call by its holder finds the key set and waits too.
bool RedisStore::lock() {
    // Changes are short; a lock left by a node that died expires by itself.
    for (int i = 0; i < 2000; ++i) {
        auto r = command({"SET", "ql:lock", _lock_token, "NX", "PX", "3000"});
        // Only a nil answer that is ok means the lock is taken; an error or a lost link ends the
        // wait at once.
        if (!r.ok && r.nil) return false;
        if (!r.nil) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(250 + 50 * (i % 8)));
    }
    return false;
}

// Sent with command, not defer, so the release goes out now. The writes queued under the lock are
// ahead of it, and the next holder sees them.
void RedisStore::unlock() { command({"EVAL", UNLOCK, "1", "ql:lock", _lock_token}); }

std::optional<LobbySession> RedisStore::session(const std::string& hash) {
    auto r = command({"GET", "ql:s:" + hash});
    if (r.nil) return std::nullopt;
    return session_of(r.text);
}

std::optional<std::string> RedisStore::session_of_nick(const std::string& folded) {
    auto r = command({"GET", "ql:nick:" + folded});
    if (r.nil) return std::nullopt;
    return r.text;
}

// NX makes the test and the write one step, so of two nodes claiming a nick at once only one
// succeeds. A session claiming a nick it already holds also gets false, because the key exists.
bool RedisStore::claim_nick(const std::string& folded, const std::string& hash) {
    return !command({"SET", "ql:nick:" + folded, hash, "NX"}).nil;
}

// The record and its score in ql:seen belong together: sessions(), silent_sessions() and online()
// start from ql:seen, not from the records.
void RedisStore::put_session(const LobbySession& s) {
    defer({"SET", "ql:s:" + s.hash, dump(session_json(s))});
    defer({"ZADD", "ql:seen", real(s.last_seen), s.hash});
}

void RedisStore::drop_session(const LobbySession& s) {
    defer({"DEL", "ql:s:" + s.hash});
    defer({"ZREM", "ql:seen", s.hash});
    std::string key = "ql:nick:" + TextRules::fold(s.nick);
    // The nick is freed only if it still leads to this session; the key must be folded the same
    // way as the one passed to claim_nick.
    defer({"EVAL", UNLOCK, "1", key, s.hash});
}

// XX updates members that exist and adds none, so a late touch cannot bring a dropped session back
// into the online count.
void RedisStore::touch(const std::string& hash, double now) { defer({"ZADD", "ql:seen", "XX", real(now), hash}); }

// Lists the sessions silent for longest first. ZRANGE includes its end index, so a limit of 50
// asks for 0 to 49. An id whose record is gone gives an empty text, which session_of turns down.
std::vector<LobbySession> RedisStore::sessions(std::size_t limit) {
    std::vector<LobbySession> out;
    auto ids = command({"ZRANGE", "ql:seen", "0", num(std::int64_t(limit) - 1)});
    for (auto& t : values_of("ql:s:", ids.items))
        if (auto s = session_of(t)) out.push_back(*s);
    return out;
}

std::vector<std::string> RedisStore::silent_sessions(double seen_before) {
    // The "(" leaves out a session seen exactly at the limit. One call returns at most 1000,
    // oldest first, so a larger backlog takes several calls.
    return command({"ZRANGEBYSCORE", "ql:seen", "-inf", "(" + real(seen_before), "LIMIT", "0", "1000"}).items;
}

std::int64_t RedisStore::online() { return command({"ZCARD", "ql:seen"}).integer; }

std::optional<LobbyRoom> RedisStore::room(std::int64_t id) {
    auto r = command({"GET", "ql:r:" + num(id)});
    if (r.nil) return std::nullopt;
    return room_of(r.text);
}

// INCR on a new counter starts at 1; 0 comes back when the command failed, and as a room number it
// stands for the lobby chat.
std::int64_t RedisStore::next_room_id() { return command({"INCR", "ql:room_seq"}).integer; }

void RedisStore::put_room(const LobbyRoom& r) {
    defer({"SET", "ql:r:" + num(r.id), dump(room_json(r))});
    defer({"SADD", "ql:rooms", num(r.id)});
}

// Lists each key kept for a room, including the ":b" counter that RELAY_APPEND creates by itself.
// A new per-room key has to be added here, or it outlives the room.
void RedisStore::drop_room(std::int64_t id) {
    std::string n = num(id);
    defer({"DEL", "ql:r:" + n, "ql:c:" + n, "ql:cseq:" + n, "ql:q:" + n, "ql:qseq:" + n, "ql:qseq:" + n + ":b",
           "ql:qb:" + n});
    defer({"SREM", "ql:rooms", n});
}

std::vector<LobbyRoom> RedisStore::rooms() {
    std::vector<LobbyRoom> out;
    auto ids = command({"SMEMBERS", "ql:rooms"});
    for (auto& t : values_of("ql:r:", ids.items))
        if (auto r = room_of(t)) out.push_back(*r);
    return out;
}

// Returns the new line's id, or 0 if the command failed. Sorted set members are unique, so the id
// in front of the JSON keeps two equal lines apart. With keep at 100 the script removes ranks 0 to
// -101, which leaves the newest 100.
std::int64_t RedisStore::append_chat(std::int64_t room, const ChatLine& line, std::size_t keep) {
    std::string n = num(room);
    json j{{"n", line.nick}, {"c", line.cc}, {"t", line.text}};
    return command({"EVAL", CHAT_APPEND, "2", "ql:cseq:" + n, "ql:c:" + n, dump(j), num(std::int64_t(keep))}).integer;
}

// Returns the room's counter as the reader's next position, even if trimming has removed some
// lines in between. A reader already at the end costs a single GET.
std::int64_t RedisStore::chat_since(std::int64_t room, std::int64_t since, std::vector<ChatLine>& out) {
    std::string n = num(room);
    auto last = command({"GET", "ql:cseq:" + n});
    std::int64_t end = last.nil ? 0 : std::atoll(last.text.c_str());
    if (since >= end) return end;
    for (auto& item : command({"ZRANGEBYSCORE", "ql:c:" + n, "(" + num(since), "+inf"}).items) {
        // An entry looks like 42|{...}. Only the first bar separates, so the chat text may contain
        // bars, and atoll stops at it when it reads the id.
        auto bar = item.find('|');
        if (bar == std::string::npos) continue;
        auto j = json::parse(item.substr(bar + 1), nullptr, false);
        if (!j.is_object()) continue;
        out.push_back(ChatLine{std::atoll(item.c_str()), j.value("n", ""), j.value("c", ""), j.value("t", "")});
    }
    return end;
}

// Returns true if the messages were added, false for a batch seen before or a failed command. If
// the host sends batch "7" twice, the second call finds "host:7" among the remembered ids and adds
// nothing. The script remembers the latest 64 batch ids of a room.
bool RedisStore::append_relay(std::int64_t room, const std::string& side, const std::string& batch,
                              const std::vector<RelayMessage>& msgs, std::size_t keep) {
    std::string n = num(room);
    std::vector<std::string> args{"EVAL",
                                  RELAY_APPEND,
                                  "3",
                                  "ql:qseq:" + n,
                                  "ql:q:" + n,
                                  "ql:qb:" + n,
                                  num(std::int64_t(keep)),
                                  batch.empty() ? "" : side + ":" + batch,
                                  side == "host" ? "h" : "g"};
    for (auto& m : msgs) args.push_back(dump(json{{"k", m.kind}, {"d", m.data}}));
    return command(args).integer == 1;
}

RelayRead RedisStore::relay_since(std::int64_t room, const std::string& reader_side, std::int64_t since) {
    RelayRead out;
    std::string n = num(room);
    auto read = command({"EVAL", RELAY_READ, "2", "ql:qseq:" + n, "ql:q:" + n, num(since)});
    // The script's answer holds at least the counter, so an empty list means the command failed.
    if (read.items.empty()) return out;
    out.last = std::atoll(read.items.front().c_str());
    // A reader gets only what the other side sent; its own messages are passed over, but they
    // still count in the shared ids.
    char want = reader_side == "host" ? 'g' : 'h';
    for (std::size_t i = 1; i < read.items.size(); ++i) {
        const std::string& item = read.items[i];
        auto bar = item.find('|');
        // In 17|h|{...} the bar is at 2, the side at 3 and the JSON starts at 5. This check keeps
        // both positions inside the text.
        if (bar == std::string::npos || bar + 2 >= item.size()) continue;
        std::int64_t id = std::atoll(item.c_str());
        if (item[bar + 1] != want) continue;
        auto j = json::parse(item.substr(bar + 3), nullptr, false);
        if (!j.is_object()) continue;
        out.msgs.push_back({j.value("k", ""), j.value("d", "")});
        if (out.msgs.size() == 300) {
            // When the reply is full, the position falls back to the last message handed over, so
            // the next read continues behind it and not at the end of the queue.
            out.last = id;
            break;
        }
    }
    return out;
}

void RedisStore::record_player(const std::string& nick, const std::string& cc, double now) {
    // The folded nick is the field, so another spelling of a nick replaces the entry and
    // known_players counts it once.
    defer({"HSET", "ql:players", TextRules::fold(nick), dump(json{{"n", nick}, {"c", cc}, {"t", now}})});
}

void RedisStore::record_game(const FinishedGame& g) {
    json j{{"room", g.room}, {"h", g.host},     {"hc", g.host_cc}, {"g", g.guest},       {"gc", g.guest_cc},
           {"w", g.winner},  {"why", g.reason}, {"s", g.seconds},  {"res", g.resources}, {"end", g.ended}};
    defer({"SET", "ql:g:" + num(g.room), dump(j)});
    defer({"ZADD", "ql:games", real(g.ended), num(g.room)});
    // Ranks 0 to -10001 are all but the newest 10000 games in the list.
    defer({"ZREMRANGEBYRANK", "ql:games", "0", "-10001"});
}

std::vector<FinishedGame> RedisStore::recent_games(std::size_t n) {
    std::vector<FinishedGame> out;
    auto ids = command({"ZREVRANGE", "ql:games", "0", num(std::int64_t(n) - 1)});
    for (auto& t : values_of("ql:g:", ids.items)) {
        auto j = json::parse(t, nullptr, false);
        if (!j.is_object()) continue;
        out.push_back(FinishedGame{j.value("room", std::int64_t(0)), j.value("h", ""), j.value("hc", ""),
                                   j.value("g", ""), j.value("gc", ""), j.value("w", ""), j.value("why", ""),
                                   j.value("s", std::int64_t(0)), j.value("res", std::int64_t(-1)),
                                   j.value("end", 0.0)});
    }
    return out;
}

std::int64_t RedisStore::known_players() { return command({"HLEN", "ql:players"}).integer; }

// Answers from the local copy, which is read again after more than a second or when the clock went
// backwards. A ban set on another node is therefore noticed with about a second's delay. An end of
// 0 means no end; otherwise a ban until 100 holds at 99.9 and no longer at 100.
bool RedisStore::has_ban(const std::string& kind, const std::string& value, double now) {
    if (now - _bans_at > 1.0 || now < _bans_at) {
        _bans.clear();
        for (auto& b : bans()) _bans[b.kind + ":" + b.value] = b.until;
        _bans_at = now;
    }
    auto it = _bans.find(kind + ":" + value);
    return it != _bans.end() && (it->second == 0 || it->second > now);
}

bool RedisStore::banned(const std::string& folded_nick, const std::string& addr, double now) {
    return has_ban("nick", folded_nick, now) || has_ban("addr", addr, now);
}

bool RedisStore::muted(const std::string& folded_nick, double now) { return has_ban("mute", folded_nick, now); }

// Queued behind the writes made before it, so a node that is woken finds them done. It leaves with
// the next command or flush.
void RedisStore::publish(const std::string& channel) { defer({"PUBLISH", CHANNEL, channel}); }

Status RedisStore::set_ban(const Ban& b) {
    // HSET answers 0 when it replaces an existing ban, so success is judged by ok and not by the
    // number.
    if (!command({"HSET", "ql:bans", b.kind + ":" + b.value, real(b.until)}).ok) return fail("Redis refused the ban");
    // A negative time makes the next has_ban read the list again instead of using the copy.
    _bans_at = -1;
    return {};
}

Status RedisStore::lift_ban(const std::string& kind, const std::string& value) {
    if (command({"HDEL", "ql:bans", kind + ":" + value}).integer == 0)
        return fail("no such " + kind + " ban: " + value);
    _bans_at = -1;
    return {};
}

std::vector<BanBook::Ban> RedisStore::bans() {
    std::vector<Ban> out;
    auto all = command({"HGETALL", "ql:bans"});
    // HGETALL returns field and value in turn. The field is split at its first colon, so a kind
    // must not contain one but a value may: "addr:::1" gives "addr" and "::1".
    for (std::size_t i = 0; i + 1 < all.items.size(); i += 2) {
        auto colon = all.items[i].find(':');
        if (colon == std::string::npos) continue;
        out.push_back(
            Ban{all.items[i].substr(0, colon), all.items[i].substr(colon + 1), std::atof(all.items[i + 1].c_str())});
    }
    return out;
}

Status RedisStore::post_notice(const std::string& text, double) {
    // Posted straight into the lobby chat: every node serves it from there.
    append_chat(0, ChatLine{0, "", "", text}, 100);
    publish("chat:0");
    // The wake-up is only queued by publish, and a command line run may send nothing after it.
    flush();
    return {};
}

}  // namespace quill
