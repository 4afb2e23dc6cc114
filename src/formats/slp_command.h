#pragma once
#include <cstddef>
#include <cstdint>

namespace quill {

// The command kinds of an SLP row, as the writer names them when it counts
// what it used. Counts that fit go in the command byte; most kinds have a
// second form whose count follows in the next byte.
enum class SlpCommand : uint8_t {
    ColourList,        // v & 3 == 0, up to 63 palette indices
    Skip,              // v & 3 == 1
    BigColourList,     // v & 15 == 2, up to 4095 indices
    BigSkip,           // v & 15 == 3
    PlayerColourList,  // v & 15 == 6
    Fill,              // v & 15 == 7
    PlayerColourFill,  // v & 15 == 10
    Shadow,            // v & 15 == 11
    Outline,           // 0x4E, 0x6E: one pixel of outline
    OutlineSpan,       // 0x5E, 0x7E: a run of outline
    ExtendedNoop,      // other 0x?E bytes (mirror and table switches): draw nothing
    EndOfRow,          // 0x0F
};

inline constexpr std::size_t SLP_COMMAND_KINDS = static_cast<std::size_t>(SlpCommand::EndOfRow) + 1;

}  // namespace quill
