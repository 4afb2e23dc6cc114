#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The checked fields of one request body.
struct LobbyRequest {
    std::string action;
    std::string token;  // empty when none was sent
    nlohmann::json body;
};

// Turns a request body into a LobbyRequest: at most MAX_BODY bytes (relay
// batches carry snapshots; other requests stay under MAX_SMALL_BODY), one
// JSON object nested at most MAX_DEPTH deep, "action" and "token" texts of
// bounded length. Malformed input gives a code, never an exception.
class RequestDecoder {
public:
    static constexpr std::size_t MAX_BODY = 512 * 1024;
    static constexpr std::size_t MAX_SMALL_BODY = 16 * 1024;
    static constexpr int MAX_DEPTH = 6;
    static constexpr std::size_t MAX_ACTION = 32;

    struct Outcome {
        std::optional<LobbyRequest> request;
        std::string error;  // "too_large" or "bad_request" when there is no request
    };
    static Outcome decode(std::string_view body);

    // Typed access to a field: nullopt when missing; `bad` set when the
    // field is there with the wrong type or out of its bounds.
    static std::optional<std::int64_t> integer(const nlohmann::json& body, const char* key, bool& bad);
    static std::optional<std::string> text(const nlohmann::json& body, const char* key, std::size_t max_bytes,
                                           bool& bad);
};

}  // namespace quill
