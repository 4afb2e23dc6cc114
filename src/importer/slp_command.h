#pragma once
#include <cstddef>
#include <cstdint>

namespace quill {

// The command kinds of an SLP row, as the writer names them when it counts
// what it used. Counts that fit go in the command byte; most kinds have a
// second form whose count follows in the next byte.
enum class SlpCommand : uint8_t {
    COLOUR_LIST,         // v & 3 == 0, up to 63 palette indices
    SKIP,                // v & 3 == 1
    BIG_COLOUR_LIST,     // v & 15 == 2, up to 4095 indices
    BIG_SKIP,            // v & 15 == 3
    PLAYER_COLOUR_LIST,  // v & 15 == 6
    FILL,                // v & 15 == 7
    PLAYER_COLOUR_FILL,  // v & 15 == 10
    SHADOW,              // v & 15 == 11
    OUTLINE,             // 0x4E, 0x6E: one pixel of outline
    OUTLINE_SPAN,        // 0x5E, 0x7E: a run of outline
    EXTENDED_NOOP,       // other 0x?E bytes (mirror and table switches): draw nothing
    END_OF_ROW,          // 0x0F
};

inline constexpr std::size_t SLP_COMMAND_KINDS = static_cast<std::size_t>(SlpCommand::END_OF_ROW) + 1;

}  // namespace quill
