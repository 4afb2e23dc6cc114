#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "formats/drs.h"
#include "formats/slp.h"

namespace quill {

// The three lookup tables the sprite stages draw with, made once from the
// interface palette: plain ("blue"), hostile ("red") and building (palette
// colours 0 and 206 as translucent shadow).
class ColourTables {
public:
    static constexpr const char* INTERFACE_ARCHIVE = "Data/interfac.drs";

    // Fails when the palette resource is absent or unreadable.
    static Result<ColourTables> from_interface(const Drs& interfac);
    static ColourTables from_palette(std::vector<uint8_t> palette);

    const std::vector<uint8_t>& palette() const { return _palette; }
    const Slp::Lut& plain() const { return _plain; }
    const Slp::Lut& hostile() const { return _hostile; }
    const Slp::Lut& building() const { return _building; }

private:
    std::vector<uint8_t> _palette;
    Slp::Lut _plain{};
    Slp::Lut _hostile{};
    Slp::Lut _building{};
};

}  // namespace quill
