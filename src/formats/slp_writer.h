#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/image.h"
#include "formats/slp.h"
#include "formats/slp_command.h"

namespace quill {

// Encodes frames into SLP sprites for the project's own sample copy and
// test fixtures. Commands are chosen by run shape: transparent runs become
// the row's outline spaces or skips, runs of one index fills, other runs
// colour lists; player-colour, shadow and outline pixels get their own
// commands. Options force one kind wherever it can carry a run, so tests
// can exercise every command the decoder knows.
class SlpWriter {
public:
    // A frame's pixels are lookup-table codes: a palette index 0..255,
    // Slp::PLAYER + i for player colour i, Slp::SHADOW, one of the outline
    // codes (drawn as nothing, as the decoder holds outline pixels open),
    // or TRANSPARENT.
    static constexpr uint16_t OUTLINE_PLAYER = 513;  // written as 0x4E / 0x5E
    static constexpr uint16_t OUTLINE_BLACK = 514;   // written as 0x6E / 0x7E
    static constexpr uint16_t TRANSPARENT = 0xFFFF;

    struct Frame {
        int width = 0;
        int height = 0;
        int hotspot_x = 0;
        int hotspot_y = 0;
        std::vector<uint16_t> codes;  // row by row, width * height of them
    };

    struct Options {
        // Use this kind wherever it can carry a run; unset chooses by shape.
        // ExtendedNoop adds mirror and table switches to every drawn row.
        std::optional<SlpCommand> force;
        // Put counts in the byte after the command wherever the kind has
        // that form.
        bool count_in_next_byte = false;
    };

    struct Usage {
        std::array<int, SLP_COMMAND_KINDS> commands{};
        int next_byte_counts = 0;
        int count(SlpCommand kind) const { return commands[static_cast<std::size_t>(kind)]; }
    };

    // Nothing when a frame is malformed (sides outside 0..Slp::MAX_SIDE,
    // too many pixels, a code count other than width * height, an unknown
    // code) or the sprite would pass 4 GiB.
    static std::optional<std::vector<uint8_t>> write(std::span<const Frame> frames, const Options& options,
                                                     Usage* usage = nullptr);
    static std::optional<std::vector<uint8_t>> write(std::span<const Frame> frames) { return write(frames, Options{}); }

    // Quantises a picture to the palette: alpha 0 is transparent,
    // Slp::SHADOW_RGBA is shadow, anything else the nearest colour (the
    // lowest index on a tie); a nearest index within [player_first,
    // player_last] becomes that player colour.
    static Frame from_image(const Image& picture, std::span<const uint8_t> palette, int hotspot_x = 0,
                            int hotspot_y = 0, int player_first = -1, int player_last = -1);

    // The picture that decoding the written frame with `lut` gives.
    static Image render(const Frame& frame, const Slp::Lut& lut);
};

}  // namespace quill
