/*
 * Keeps sessions, nicknames, rooms, chat and relay queues in this process. A session lives in
 * _sessions, while _nicks maps its folded name to its hash and _seen orders (last_seen, hash)
 * pairs by time, so the session methods must keep them in step. Readers get copies, and an edited
 * session counts only after put_session(). Chat and relay entries are numbered per room by
 * counters that keep rising as old entries are dropped.
 */
#include "memory_store.h"

#include <algorithm>

#include "text_rules.h"

namespace quill {

namespace {
constexpr std::size_t BATCHES_KEPT = 64;
constexpr std::size_t RELAY_REPLY_MAX = 300;
}  // namespace

std::optional<LobbySession> MemoryStore::session(const std::string& hash) {
    auto it = _sessions.find(hash);
    if (it == _sessions.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> MemoryStore::session_of_nick(const std::string& folded) {
    auto it = _nicks.find(folded);
    if (it == _nicks.end()) return std::nullopt;
    return it->second;
}

// The first hash to insert a name keeps it; a later call changes nothing and returns false.
bool MemoryStore::claim_nick(const std::string& folded, const std::string& hash) {
    return _nicks.try_emplace(folded, hash).second;
}

void MemoryStore::put_session(const LobbySession& s) {
    auto it = _sessions.find(s.hash);
    // The old pair is found by the stored time, so it must go before the record is overwritten. A
    // leftover pair would later report this session as silent.
    if (it != _sessions.end()) _seen.erase({it->second.last_seen, s.hash});
    _sessions[s.hash] = s;
    _seen.insert({s.last_seen, s.hash});
}

void MemoryStore::drop_session(const LobbySession& s) {
    auto it = _sessions.find(s.hash);
    if (it == _sessions.end()) return;
    _seen.erase({it->second.last_seen, s.hash});
    auto n = _nicks.find(TextRules::fold(it->second.nick));
    // The name is freed only while it still points to this session, so another session's claim
    // survives.
    if (n != _nicks.end() && n->second == s.hash) _nicks.erase(n);
    _sessions.erase(it);
}

void MemoryStore::touch(const std::string& hash, double now) {
    auto it = _sessions.find(hash);
    if (it == _sessions.end()) return;
    _seen.erase({it->second.last_seen, hash});
    it->second.last_seen = now;
    _seen.insert({now, hash});
}

std::vector<LobbySession> MemoryStore::sessions(std::size_t limit) {
    std::vector<LobbySession> out;
    for (auto& [h, s] : _sessions) {
        if (out.size() >= limit) break;
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> MemoryStore::silent_sessions(double seen_before) {
    std::vector<std::string> out;
    for (auto& [t, h] : _seen) {
        // Pairs come oldest first, so the first recent one ends the scan. With a cutoff of 60, a
        // session seen at 59.9 is silent and one seen at 60 is not.
        if (t >= seen_before) break;
        out.push_back(h);
    }
    return out;
}

std::optional<LobbyRoom> MemoryStore::room(std::int64_t id) {
    auto it = _rooms.find(id);
    if (it == _rooms.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::drop_room(std::int64_t id) {
    _rooms.erase(id);
    _chats.erase(id);
    _relays.erase(id);
}

std::vector<LobbyRoom> MemoryStore::rooms() {
    std::vector<LobbyRoom> out;
    out.reserve(_rooms.size());
    for (auto& [id, r] : _rooms) out.push_back(r);
    return out;
}

std::int64_t MemoryStore::append_chat(std::int64_t room, const ChatLine& line, std::size_t keep) {
    Chat& c = _chats[room];
    ChatLine l = line;
    l.id = ++c.last;
    c.lines.push_back(std::move(l));
    while (c.lines.size() > keep) c.lines.pop_front();
    return c.last;
}

std::int64_t MemoryStore::chat_since(std::int64_t room, std::int64_t since, std::vector<ChatLine>& out) {
    auto it = _chats.find(room);
    if (it == _chats.end()) return 0;
    for (auto& l : it->second.lines)
        if (l.id > since) out.push_back(l);
    return it->second.last;
}

bool MemoryStore::append_relay(std::int64_t room, const std::string& side, const std::string& batch,
                               const std::vector<RelayMessage>& msgs, std::size_t keep) {
    Relay& r = _relays[room];
    if (!batch.empty()) {
        // The side is part of the key, so both players may use the same batch id. A repeat returns
        // before its messages are queued, so a resend is not delivered twice while its key is
        // among the 64 kept for the room.
        std::string key = side + ":" + batch;
        if (std::find(r.batches.begin(), r.batches.end(), key) != r.batches.end()) return false;
        r.batches.push_back(std::move(key));
        if (r.batches.size() > BATCHES_KEPT) r.batches.pop_front();
    }
    for (auto& m : msgs) r.entries.push_back({++r.last, side == "host", m});
    while (r.entries.size() > keep) r.entries.pop_front();
    return true;
}

RelayRead MemoryStore::relay_since(std::int64_t room, const std::string& reader_side, std::int64_t since) {
    RelayRead out;
    auto it = _relays.find(room);
    if (it == _relays.end()) return out;
    out.last = it->second.last;
    bool want_host = reader_side != "host";
    // Positions are dense, so the first wanted entry is found by its offset.
    auto& e = it->second.entries;
    std::size_t start = 0;
    // With entries 11 to 20 and since at 13, start is 3, which is entry 14. If since lies before
    // the front, reading begins at the oldest entry left.
    if (!e.empty() && since >= e.front().id) start = std::size_t(since - e.front().id + 1);
    for (std::size_t i = start; i < e.size(); ++i) {
        if (e[i].from_host != want_host) continue;
        out.msgs.push_back(e[i].msg);
        // A long backlog goes out in parts; "last" then names the part's end.
        if (out.msgs.size() == RELAY_REPLY_MAX) {
            // Leaving the queue's newest id here would make the reader skip the rest of its
            // backlog.
            out.last = e[i].id;
            break;
        }
    }
    return out;
}

}  // namespace quill
