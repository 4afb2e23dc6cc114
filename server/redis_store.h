#pragma once
#include <boost/asio/io_context.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ban_book.h"
#include "engine/result.h"
#include "lobby_store.h"
#include "redis_subscriber.h"

struct redisContext;

namespace quill {

// The store of a lobby shared by several nodes: every record in Redis, the
// node keeps none of its own. Changes run under a lock key with a time
// limit; chat and relay appends are single scripts, so they need none.
// Wake-ups go out on one channel that every node listens to.
class RedisStore : public LobbyStore, public BanBook {
public:
    // `with_events` false for the admin command line, which only writes.
    static Result<std::unique_ptr<RedisStore>> connect(boost::asio::io_context& io, const std::string& address,
                                                       bool with_events = true);
    ~RedisStore() override;

    bool lock() override;
    void unlock() override;

    std::optional<LobbySession> session(const std::string& hash) override;
    std::optional<std::string> session_of_nick(const std::string& folded) override;
    bool claim_nick(const std::string& folded, const std::string& hash) override;
    void put_session(const LobbySession& s) override;
    void drop_session(const LobbySession& s) override;
    void touch(const std::string& hash, double now) override;
    std::vector<LobbySession> sessions(std::size_t limit) override;
    std::vector<std::string> silent_sessions(double seen_before) override;
    std::int64_t online() override;

    std::optional<LobbyRoom> room(std::int64_t id) override;
    std::int64_t next_room_id() override;
    void put_room(const LobbyRoom& r) override;
    void drop_room(std::int64_t id) override;
    std::vector<LobbyRoom> rooms() override;

    std::int64_t append_chat(std::int64_t room, const ChatLine& line, std::size_t keep) override;
    std::int64_t chat_since(std::int64_t room, std::int64_t since, std::vector<ChatLine>& out) override;
    bool append_relay(std::int64_t room, const std::string& side, const std::string& batch,
                      const std::vector<RelayMessage>& msgs, std::size_t keep) override;
    RelayRead relay_since(std::int64_t room, const std::string& reader_side, std::int64_t since) override;

    void record_player(const std::string& nick, const std::string& cc, double now) override;
    void record_game(const FinishedGame& g) override;
    std::vector<FinishedGame> recent_games(std::size_t n) override;
    std::int64_t known_players() override;
    bool banned(const std::string& folded_nick, const std::string& addr, double now) override;
    bool muted(const std::string& folded_nick, double now) override;
    std::vector<std::string> take_notices() override { return {}; }
    void publish(const std::string& channel) override;
    void flush() override;

    Status set_ban(const Ban& b) override;
    Status lift_ban(const std::string& kind, const std::string& value) override;
    std::vector<Ban> bans() override;
    Status post_notice(const std::string& text, double now) override;

private:
    struct Reply;
    RedisStore() = default;
    Reply command(const std::vector<std::string>& args);
    // A write whose reply nobody reads: sent with the next command or flush.
    bool defer(const std::vector<std::string>& args);
    bool linked();
    // The values of the keys `prefix` + id, in the order of `ids`.
    std::vector<std::string> values_of(const std::string& prefix, const std::vector<std::string>& ids);
    bool has_ban(const std::string& kind, const std::string& value, double now);

    redisContext* _ctx = nullptr;
    std::string _lock_token;
    int _pending = 0;  // replies of deferred writes not read yet
    std::unique_ptr<RedisSubscriber> _subscriber;
    std::map<std::string, double> _bans;  // a copy refreshed every second, not state of its own
    double _bans_at = -1;
};

}  // namespace quill
