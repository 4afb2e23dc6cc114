#pragma once
#include <string>
#include <string_view>

namespace quill {

// Session tokens: 32 random bytes from the system's generator, handed to
// the player once; the lobby keeps only their SHA-256, so a copy of its
// state cannot be replayed as a session.
class SessionToken {
public:
    static constexpr std::size_t MAX_LENGTH = 128;

    static std::string make();
    static std::string hash(std::string_view token);
};

}  // namespace quill
