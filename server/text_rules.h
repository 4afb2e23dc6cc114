#pragma once
#include <string>
#include <string_view>

namespace quill {

// What the lobby accepts as a nickname and how it cleans the text players
// send before anyone else sees it.
class TextRules {
public:
    static constexpr std::size_t NICK_MIN = 3;
    static constexpr std::size_t NICK_MAX = 16;

    // 3 to 16 ASCII letters, digits, "_" or "-".
    static bool valid_nick(std::string_view nick);
    // Names no player may take, compared without regard to case.
    static bool reserved_nick(std::string_view nick);
    static std::string fold(std::string_view nick);
    // Valid UTF-8 with control, zero-width, direction and private-use
    // characters removed, trimmed, cut to max_code_points.
    static std::string clean(std::string_view text, std::size_t max_code_points);
};

}  // namespace quill
