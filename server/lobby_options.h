#pragma once
#include <string>
#include <vector>

#include "engine/result.h"
#include "lobby_config.h"

namespace quill {

// The command line of quill-lobby.
struct LobbyOptions {
    unsigned short port = 8080;
    std::string bind = "0.0.0.0";
    std::string prefix = "/stcserver/";
    std::string db = "quill-lobby.sqlite";
    std::string redis;  // HOST:PORT, empty for a single node
    std::string cert, key;
    std::string countries;
    int idle_timeout = 60, read_timeout = 10;
    LobbyConfig config;
    std::vector<std::string> admin;  // "admin" and what follows it

    static Result<LobbyOptions> parse(int argc, char** argv);
    static const char* usage();
};

}  // namespace quill
