/*
 * Reads the palette text from the interface archive and derives the three lookup tables from it,
 * refusing an empty palette.
 */
#include "importer/colour_tables.h"

#include <string_view>

#include "formats/classic_ids.h"

namespace quill {

Result<ColourTables> ColourTables::from_interface(const Drs& interfac) {
    const std::vector<uint8_t> text = interfac.get_file("bina", ClassicIds::INTERFACE_PALETTE);
    std::vector<uint8_t> palette = Slp::read_pal(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (palette.empty()) {
        return fail("The interface palette (resource " + std::to_string(ClassicIds::INTERFACE_PALETTE) + " of " +
                    INTERFACE_ARCHIVE + ") is missing or damaged");
    }
    return from_palette(std::move(palette));
}

// Does not check the palette; from_interface rejects an empty one first, and other callers must do
// so themselves. The tables are built from the stored copy because the argument has been moved
// from.
ColourTables ColourTables::from_palette(std::vector<uint8_t> palette) {
    ColourTables t;
    t._palette = std::move(palette);
    t._plain = Slp::lut(t._palette);
    t._hostile = Slp::lut(t._palette, Slp::RED);
    t._building = Slp::lut(t._palette, 0, Slp::BUILDING_SHADOW);
    return t;
}

}  // namespace quill
