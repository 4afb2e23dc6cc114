/*
 * Keeps the live state of a single-process lobby in ordinary containers and passes lasting records
 * on to a SqliteStore. A session is found by its hash, and a separate ordered set holds the
 * last-seen times for the expiry sweep, so a change to a session has to leave these in agreement.
 * Bans, mutes, notices and room numbers are asked of the database on each call, and a wake-up is a
 * direct call into the callback.
 */
#pragma once
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "lobby_store.h"
#include "sqlite_store.h"

namespace quill {

// The store of a lobby that runs as one node: sessions, rooms, chat and
// relay queues in this process, the durable records in SQLite.
class MemoryStore : public LobbyStore {
public:
    // Only a reference is kept, so the database object must outlive this store.
    explicit MemoryStore(SqliteStore& db) : _db(db) {}

    std::optional<LobbySession> session(const std::string& hash) override;
    std::optional<std::string> session_of_nick(const std::string& folded) override;
    bool claim_nick(const std::string& folded, const std::string& hash) override;
    void put_session(const LobbySession& s) override;
    void drop_session(const LobbySession& s) override;
    void touch(const std::string& hash, double now) override;
    std::vector<LobbySession> sessions(std::size_t limit) override;
    std::vector<std::string> silent_sessions(double seen_before) override;
    std::int64_t online() override { return std::int64_t(_sessions.size()); }

    std::optional<LobbyRoom> room(std::int64_t id) override;
    // Numbers come from the database although the rooms themselves live in the map below.
    std::int64_t next_room_id() override { return _db.next_room_id(); }
    void put_room(const LobbyRoom& r) override { _rooms[r.id] = r; }
    void drop_room(std::int64_t id) override;
    std::vector<LobbyRoom> rooms() override;

    std::int64_t append_chat(std::int64_t room, const ChatLine& line, std::size_t keep) override;
    std::int64_t chat_since(std::int64_t room, std::int64_t since, std::vector<ChatLine>& out) override;
    bool append_relay(std::int64_t room, const std::string& side, const std::string& batch,
                      const std::vector<RelayMessage>& msgs, std::size_t keep) override;
    RelayRead relay_since(std::int64_t room, const std::string& reader_side, std::int64_t since) override;

    void record_player(const std::string& nick, const std::string& cc, double now) override {
        _db.record_player(nick, cc, now);
    }
    void record_game(const FinishedGame& g) override { _db.record_game(g); }
    std::vector<FinishedGame> recent_games(std::size_t n) override { return _db.recent_games(n); }
    std::int64_t known_players() override { return _db.players(); }
    bool banned(const std::string& folded_nick, const std::string& addr, double now) override {
        return _db.has_ban("nick", folded_nick, now) || _db.has_ban("addr", addr, now);
    }
    bool muted(const std::string& folded_nick, double now) override { return _db.has_ban("mute", folded_nick, now); }
    std::vector<std::string> take_notices() override { return _db.take_notices(); }
    // The callback runs on the caller's stack, before publish returns; with no callback set, the
    // wake-up is dropped.
    void publish(const std::string& channel) override {
        if (_wake) _wake(channel);
    }

private:
    struct Chat {
        std::int64_t last = 0;
        std::deque<ChatLine> lines;
    };
    struct Relay {
        std::int64_t last = 0;
        struct Entry {
            std::int64_t id;
            bool from_host;
            RelayMessage msg;
        };
        std::deque<Entry> entries;
        std::deque<std::string> batches;  // the latest batch ids, oldest first
    };

    SqliteStore& _db;
    std::unordered_map<std::string, LobbySession> _sessions;
    std::unordered_map<std::string, std::string> _nicks;
    // Pairs sort by time first, then hash, so (5.0, "a") and (5.0, "b") both fit. An entry can be
    // found again only with its exact old time, which must be removed before a new one goes in.
    std::set<std::pair<double, std::string>> _seen;  // (last seen, hash), for the expiry sweep
    std::map<std::int64_t, LobbyRoom> _rooms;
    std::unordered_map<std::int64_t, Chat> _chats;
    std::unordered_map<std::int64_t, Relay> _relays;
};

}  // namespace quill
