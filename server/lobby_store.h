#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lobby_records.h"

namespace quill {

// Where a lobby node keeps its state: MemoryStore (rooms, queues and
// presence in this process, the durable records in SQLite) or RedisStore
// (everything shared by all nodes). The lobby's rules run between lock()
// and unlock(), so two nodes never interleave one change.
class LobbyStore {
public:
    virtual ~LobbyStore() = default;

    virtual bool lock() { return true; }
    virtual void unlock() {}

    // Sessions and presence.
    virtual std::optional<LobbySession> session(const std::string& hash) = 0;
    virtual std::optional<std::string> session_of_nick(const std::string& folded) = 0;
    // Takes the nickname for the session unless another holds it.
    virtual bool claim_nick(const std::string& folded, const std::string& hash) = 0;
    virtual void put_session(const LobbySession& s) = 0;
    virtual void drop_session(const LobbySession& s) = 0;
    virtual void touch(const std::string& hash, double now) = 0;
    virtual std::vector<LobbySession> sessions(std::size_t limit) = 0;
    virtual std::vector<std::string> silent_sessions(double seen_before) = 0;
    virtual std::int64_t online() = 0;

    // Rooms.
    virtual std::optional<LobbyRoom> room(std::int64_t id) = 0;
    virtual std::int64_t next_room_id() = 0;
    virtual void put_room(const LobbyRoom& r) = 0;
    virtual void drop_room(std::int64_t id) = 0;
    virtual std::vector<LobbyRoom> rooms() = 0;

    // Chat lines per room (0 is the lobby), the newest `keep` kept.
    virtual std::int64_t append_chat(std::int64_t room, const ChatLine& line, std::size_t keep) = 0;
    virtual std::int64_t chat_since(std::int64_t room, std::int64_t since, std::vector<ChatLine>& out) = 0;

    // Relay messages per room and sender side; false when the batch id was
    // already delivered.
    virtual bool append_relay(std::int64_t room, const std::string& side, const std::string& batch,
                              const std::vector<RelayMessage>& msgs, std::size_t keep) = 0;
    virtual RelayRead relay_since(std::int64_t room, const std::string& reader_side, std::int64_t since) = 0;

    // Durable records.
    virtual void record_player(const std::string& nick, const std::string& cc, double now) = 0;
    virtual void record_game(const FinishedGame& g) = 0;
    virtual std::vector<FinishedGame> recent_games(std::size_t n) = 0;
    virtual std::int64_t known_players() = 0;
    virtual bool banned(const std::string& folded_nick, const std::string& addr, double now) = 0;
    virtual bool muted(const std::string& folded_nick, double now) = 0;
    // Notices posted from the admin command line since the last call.
    virtual std::vector<std::string> take_notices() = 0;

    // Wakes the held polls of a channel, on every node.
    virtual void publish(const std::string& channel) = 0;
    // Sends the writes the store held back to send together; after each request.
    virtual void flush() {}
    void on_publish(std::function<void(const std::string&)> f) { _wake = std::move(f); }

protected:
    std::function<void(const std::string&)> _wake;
};

}  // namespace quill
