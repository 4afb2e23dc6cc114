/*
 * Collects modes of tiles in memory and lays them out as one blend-mask file. tile produces values
 * in diamond order, add_mode takes in a mode of such tiles, and bytes serialises what was added
 * for write to store. The size checks in add_mode let bytes index each tile up to PIXELS without
 * testing again.
 */
#include "formats/blendomatic_writer.h"

#include <string_view>

#include "engine/files.h"
#include "formats/blendomatic.h"

namespace quill {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the host's order: 0x0102 comes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool BlendomaticWriter::add_mode(std::vector<Values> tiles) {
    // The file has a single tile count for its modes, so the first mode added fixes it for the
    // rest.
    if (!_modes.empty() && tiles.size() != _modes.front().size()) return false;
    for (const Values& t : tiles)
        if (t.size() != Blendomatic::PIXELS) return false;
    _modes.push_back(std::move(tiles));
    return true;
}

std::vector<uint8_t> BlendomaticWriter::bytes() const {
    const std::size_t tiles = _modes.empty() ? 0 : _modes.front().size();
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(_modes.size()));
    put32(out, static_cast<uint32_t>(tiles));
    for (const std::vector<Values>& mode : _modes) {
        put32(out, Blendomatic::PIXELS);
        out.insert(out.end(), tiles, uint8_t{1});
        for (std::size_t p = 0; p < Blendomatic::PIXELS; ++p) {
            uint32_t bits = 0;
            // The word has 32 bits, so tiles from index 32 on get no flag; shifting by 32 or more
            // would be undefined.
            for (std::size_t k = 0; k < tiles && k < 32; ++k)
                if (mode[k][p] < Blendomatic::CLEAR) bits |= uint32_t{1} << k;
            put32(out, bits);
        }
        for (const Values& t : mode) out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

bool BlendomaticWriter::write(const std::filesystem::path& path) const {
    const std::vector<uint8_t> b = bytes();
    return Files::write_atomic(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

BlendomaticWriter::Values BlendomaticWriter::tile(const std::function<uint8_t(int x, int y)>& value) {
    Values out;
    out.reserve(Blendomatic::PIXELS);
    for (int y = 0; y < Blendomatic::TH; ++y) {
        const int x0 = Blendomatic::row_start(y);
        for (int i = 0; i < Blendomatic::row_width(y); ++i) out.push_back(value(x0 + i, y));
    }
    return out;
}

}  // namespace quill
