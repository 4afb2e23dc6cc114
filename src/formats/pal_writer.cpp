/*
 * Builds the palette as text in memory: two fixed header lines, the colour count, then three
 * decimal numbers per colour.
 */
#include "formats/pal_writer.h"

#include <algorithm>

namespace quill {

std::string PalWriter::text(std::span<const uint8_t> colours) {
    // Header and loop share this count: 770 bytes give 256.
    const std::size_t count = std::min<std::size_t>(colours.size() / 3, 256);
    std::string out = "JASC-PAL\r\n0100\r\n" + std::to_string(count) + "\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        out += std::to_string(colours[3 * i]) + ' ' + std::to_string(colours[3 * i + 1]) + ' ' +
               std::to_string(colours[3 * i + 2]) + "\r\n";
    }
    return out;
}

}  // namespace quill
