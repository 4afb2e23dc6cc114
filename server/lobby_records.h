#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// The lobby's records as its stores keep them. Times are seconds of the
// wall clock, which every node of a shared lobby agrees on.

struct LobbySession {
    std::string hash;  // SHA-256 of the token; the token itself is never kept
    std::string nick;
    std::string cc;
    std::string addr;
    std::int64_t room = 0;       // the room the player is in (open, playing, or closed and not yet left)
    std::int64_t challenge = 0;  // the open room that challenges this player
    double last_seen = 0;
};

struct LobbyRoom {
    std::int64_t id = 0;
    std::string status;  // "open", "playing", "closed"
    std::int64_t seed = 0;
    std::string host_hash, host_nick, host_cc;
    std::string guest_hash, guest_nick, guest_cc;
    double created = 0, started = 0, closed_at = 0;
    std::string winner;  // "host", "guest" or empty
    std::string reason;
    std::int64_t stock = -1;  // the winner's resources left, from its own report
    std::string claim;        // the side that claimed victory while the room was playing
    double claim_at = 0;
    bool admitted = false;  // the result came from the loser's own report
};

struct ChatLine {
    std::int64_t id = 0;
    std::string nick;  // empty for a notice of the server
    std::string cc;
    std::string text;
};

struct RelayMessage {
    std::string kind;
    std::string data;
};

struct RelayRead {
    std::int64_t last = 0;
    std::vector<RelayMessage> msgs;
};

struct FinishedGame {
    std::int64_t room = 0;
    std::string host, host_cc, guest, guest_cc, winner, reason;
    std::int64_t seconds = 0;
    std::int64_t resources = -1;
    double ended = 0;
};

}  // namespace quill
