#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "country_db.h"
#include "lobby_config.h"
#include "lobby_store.h"
#include "rate_limiter.h"
#include "request_decoder.h"

namespace quill {

// One request as the lobby sees it.
struct LobbyCall {
    std::string script;  // "lobby", "chat" or "relay"
    LobbyRequest req;
    std::string addr;
    double now = 0;
    double hold_until = 0;  // a held poll asked again
    bool again = false;
};

// The reply, or, for a poll with nothing new, the channel to wait on until
// hold_until before asking again.
struct LobbyOutcome {
    LobbyOutcome(nlohmann::json r = {}) : reply(std::move(r)) {}
    LobbyOutcome(nlohmann::json r, std::string ch, double until)
        : reply(std::move(r)), channel(std::move(ch)), hold_until(until) {}

    nlohmann::json reply;
    std::string channel;
    double hold_until = 0;
};

// The lobby's rules: sessions, challenges, rooms, results, chat and relay,
// over whichever store the node has. Every change happens between the
// store's lock and unlock, so it reads as one step on every node.
class Lobby {
public:
    Lobby(LobbyStore& store, LobbyConfig config, const CountryDb* countries);

    // `call` may be rewritten for the next ask of a held poll.
    LobbyOutcome handle(LobbyCall& call);
    // Ends silent sessions and stale challenges, settles undisputed claims,
    // forgets old rooms and posts the admin's notices. Run about once a second.
    void sweep(double now);
    const LobbyConfig& config() const { return _config; }

    static std::string chat_channel(std::int64_t room) { return "chat:" + std::to_string(room); }
    static std::string relay_channel(std::int64_t room) { return "relay:" + std::to_string(room); }

private:
    using json = nlohmann::json;

    LobbyOutcome dispatch(LobbyCall& call);
    json do_register(const LobbyCall& call);
    json ping(const LobbySession& s);
    json list(const LobbySession& s);
    json stats(double now);
    json challenge(LobbySession& s, const LobbyCall& call);
    json accept(LobbySession& s, const LobbyCall& call);
    json decline(LobbySession& s, const LobbyCall& call);
    json leave(LobbySession& s, double now);
    json finish(LobbySession& s, const LobbyCall& call);
    json chat_send(const LobbySession& s, const LobbyCall& call);
    LobbyOutcome chat_poll(const LobbySession& s, LobbyCall& call);
    json relay_send(const LobbySession& s, const LobbyCall& call);
    LobbyOutcome relay_poll(const LobbySession& s, LobbyCall& call);

    json room_record(const LobbyRoom& r, const std::string& me) const;
    bool active(std::int64_t room_id);
    std::optional<LobbyRoom> member_room(const LobbySession& s, std::int64_t id);
    void end_session(const LobbySession& s, double now);
    void close_room(LobbyRoom& r, const std::string& winner, const std::string& reason, double now);
    void post_notice(const std::string& text);
    int wait_of(const LobbyCall& call, bool& bad) const;
    // Whether a poll with nothing new waits on (setting when it stops).
    bool hold(LobbyCall& call, int wait, bool nothing_new) const;

    LobbyStore& _store;
    LobbyConfig _config;
    const CountryDb* _countries;
    RateLimiter _by_session;
    RateLimiter _by_addr;
    RateLimiter _registers;
};

}  // namespace quill
