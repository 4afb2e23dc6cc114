#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/result.h"

namespace quill {

// The resume file of a running online match: enough to take it up again
// after the app stopped. The file holds no token: the token goes to the
// protected credential store bound to the server address, and reading the
// record for that address puts it back. Written under a temporary name and
// renamed, so a crash mid-write leaves the previous one.
class MpResume {
public:
    static constexpr std::string_view FILE = "mp_resume.json";
    static constexpr std::string_view TOKEN_NAME = "mp_resume_token";
    static constexpr int VERSION = 1;
    static constexpr double MAX_AGE = 900.0;  // seconds since it was written
    static constexpr std::size_t MAX_BYTES = 64u << 20;

    static std::filesystem::path path();
    // Writes the record (its "token" left out) for server `base`.
    static Status write(JsonValue record, std::string_view base, std::string_view token);
    // The valid record for server `base` with its token, at Unix time `now`;
    // an unreadable, foreign-version or expired file is deleted, and a
    // record of another server is not offered.
    static std::optional<JsonValue> read(std::string_view base, double now);
    static std::optional<JsonValue> read(std::string_view base);
    static void clear();
    static double unix_now();
};

}  // namespace quill
