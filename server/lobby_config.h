#pragma once
#include <cstddef>

namespace quill {

// The lobby's rules in numbers. Times in seconds.
struct LobbyConfig {
    int protocol = 1;               // the oldest client protocol served
    int poll_wait = 8;              // the long-poll wait handed to clients
    int max_wait = 15;              // the longest a poll is held
    double session_timeout = 40;    // silence that ends a session
    double challenge_timeout = 75;  // an unanswered challenge closes
    double claim_grace = 15;        // a victory claim nobody disputes counts after this
    double closed_keep = 120;       // a closed room stays readable this long
    std::size_t max_players = 10000;
    double session_rate = 20, session_burst = 40;
    double addr_rate = 200, addr_burst = 400;
    double register_rate = 0.2, register_burst = 10;
    std::size_t chat_keep = 100;
    std::size_t relay_keep = 4096;
    std::size_t games_shown = 10;
    std::size_t list_cap = 200;
};

}  // namespace quill
