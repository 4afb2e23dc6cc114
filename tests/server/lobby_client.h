#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace quill::test {

// A player's side of the lobby protocol for the tests: one keep-alive
// connection (TLS verified against `ca_file` when given), POST of JSON
// bodies under /stcserver/, the token added once registered.
class LobbyClient {
public:
    explicit LobbyClient(unsigned short port, std::string ca_file = "");
    ~LobbyClient();

    nlohmann::json post(const std::string& script, nlohmann::json body);
    nlohmann::json lobby(const std::string& action, nlohmann::json body = nlohmann::json::object());
    // Registers and keeps the token; the reply.
    nlohmann::json join(const std::string& nick, const std::string& old_token = "");
    // Sends bytes as they are on a fresh connection and returns what came
    // back before the server closed it or `seconds` passed.
    std::string raw(const std::string& bytes, double seconds = 5);
    // The HTTP status of the last post.
    unsigned status() const { return _status; }

    std::string token;
    std::string path = "/stcserver/";

private:
    struct Link;
    unsigned short _port;
    std::string _ca;
    std::unique_ptr<Link> _link;
    unsigned _status = 0;
};

}  // namespace quill::test
