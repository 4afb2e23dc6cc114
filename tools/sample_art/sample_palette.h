#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/image.h"
#include "formats/slp_writer.h"
#include "sample_art/art_frame.h"

namespace quill {

// Colour families of the sample palette, each a ramp from dark to light.
enum class Ramp : uint8_t {
    Player,  // the team colour: palette 0..7, recoloured by the player tables
    Grey,
    Skin,
    Hair,
    Red,  // palette 32..39: what the hostile table shows for PLAYER
    Grass,
    Foliage,
    Olive,
    Dirt,
    Wood,
    Sand,
    Gold,
    Stone,
    Slate,
    Water,
    Shallow,
    Terracotta,
    Berry,
    Plaster,
    Copper,
    Fire,
    Thatch,
    Count,
};

// A ramp and a shade on it (0 darkest); shades past the ends are clamped.
struct Ink {
    Ramp ramp = Ramp::Grey;
    int shade = 0;
    constexpr Ink lighter(int n = 1) const { return {ramp, shade + n}; }
    constexpr Ink darker(int n = 1) const { return {ramp, shade - n}; }
    constexpr bool operator==(const Ink&) const = default;
};

// The one 256-colour palette of the sample copy (the interface palette and
// the tree palettes alike). Team colour sits at 0..7 so the plain table
// shows it blue and the hostile table (offset 32) red; index 206, which
// the building table turns into shadow, holds a colour nothing is drawn in.
class SamplePalette {
public:
    static constexpr int PLAYER_FIRST = 0;
    static constexpr int PLAYER_LAST = 7;
    static constexpr int RESERVED = 206;

    // 768 bytes: red, green, blue per colour.
    static const std::vector<uint8_t>& colours();
    static int shades(Ramp ramp);
    static int index(Ink ink);
    static Pixel pixel(Ink ink);
    static Pixel pixel(Ramp ramp, int shade) { return pixel(Ink{ramp, shade}); }

    // Palette codes for the SLP writer: team-colour pixels (exactly a
    // PLAYER shade) become player codes, the shadow colour the shadow code,
    // transparent pixels transparent, everything else the nearest ordinary
    // colour. `dither` spreads smooth gradients (terrain) over neighbouring
    // shades with an ordered pattern instead of banding.
    static SlpWriter::Frame to_slp(const ArtFrame& frame, bool dither = false);
};

}  // namespace quill
