/*
 * Builds the binary inputs of the media stage tests in memory and writes them into a game folder.
 * The little-endian helpers assemble a WAV, while the palette and the tile painter share one
 * layout of four ramps with 64 colours each, so a pixel code is ramp times 64 plus shade. The
 * terrain rows feed both the rules record and the sprite archive, which keeps sprite ids in the
 * two in step as long as callers pass the same rows.
 */
#include "media_fixture.h"

#include <fstream>
#include <iterator>

#include "formats/blendomatic.h"
#include "formats/blendomatic_writer.h"
#include "formats/drs_writer.h"
#include "formats/pal_writer.h"

namespace quill::test {

namespace {

// Low byte first, as WAV requires: 8000 (0x1F40) becomes 40 1F.
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v));
    put16(b, static_cast<uint16_t>(v >> 16));
}
// Reads exactly four characters, so the tag must have at least that many; no terminator is
// written.
void put_tag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

Bytes wav_bytes(std::size_t samples, uint8_t level) {
    Bytes b;
    put_tag(b, "RIFF");
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. 40 samples give 76 in a file of 84 bytes.
    put32(b, static_cast<uint32_t>(36 + samples));
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, 8000);
    put32(b, 8000);
    put16(b, 1);
    put16(b, 8);
    put_tag(b, "data");
    put32(b, static_cast<uint32_t>(samples));
    // Samples are unsigned 8-bit values, so silence would be level 128, not 0.
    b.resize(b.size() + samples, level);
    return b;
}

Bytes ramp_palette() {
    const uint8_t ends[4][2][3] = {{{20, 70, 10}, {120, 200, 60}},
                                   {{10, 30, 90}, {80, 150, 230}},
                                   {{150, 130, 70}, {250, 230, 160}},
                                   {{60, 35, 15}, {170, 120, 70}}};
    Bytes p;
    // Dividing by 63 makes entry 0 and entry 63 hit the two end colours exactly. Between them the
    // division truncates: red of ramp 0 at entry 32 is 20 + 100 * 32 / 63 = 70.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 64; ++i)
            for (int c = 0; c < 3; ++c)
                p.push_back(static_cast<uint8_t>(ends[r][0][c] + (ends[r][1][c] - ends[r][0][c]) * i / 63));
    return p;
}

SlpWriter::Frame terrain_frame(int ramp, int frame) {
    const int tw = Blendomatic::TW, th = Blendomatic::TH;
    SlpWriter::Frame f{tw, th, tw / 2, th / 2, {}};
    // Pixels outside the diamond keep this code, because the loop below visits only each row's
    // span.
    f.codes.assign(std::size_t(tw * th), SlpWriter::TRANSPARENT);
    for (int y = 0; y < th; ++y) {
        const int x0 = Blendomatic::row_start(y);
        for (int x = x0; x < x0 + Blendomatic::row_width(y); ++x) {
            // Unsigned arithmetic wraps without undefined behaviour, so the grain is repeatable
            // and lies in 0 to 16.
            const unsigned grain = (unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(frame) * 83492791u) %
                                   17;
            // Each frame shifts the stripe 5 pixels left: in row 24 it covers x 10 to 12 in frame
            // 0 and x 5 to 7 in frame 1.
            const bool stripe = (x + 2 * y + frame * 5) % 29 < 3;
            // The largest shade is 24 + 16 + 7 = 47, below 64, so a pixel cannot spill into the
            // next ramp's colours.
            const int shade = stripe ? 8 : 24 + int(grain) + (x + y) % 8;
            f.codes[std::size_t(y * tw + x)] = static_cast<uint16_t>(ramp * 64 + shade);
        }
    }
    // Must follow the loop, which would otherwise paint over this pixel.
    f.codes[std::size_t(24 * tw + 48)] = Slp::SHADOW;
    return f;
}

std::vector<TerrainRow> terrain_rows() {
    return {{0, 15001, 70, 0, 16},   {1, 15002, 30, 2, 23},  {2, 15017, 30, 2, 194}, {3, 15007, 52, 0, 117},
            {4, 15014, 30, 2, 62},   {6, 15000, 50, 0, 114}, {9, 15008, 70, 0, 18},  {10, 15010, 90, 5, 52},
            {11, 15006, 51, 0, 116}, {12, 15009, 70, 0, 17}, {13, 15013, 91, 5, 54}, {22, 15015, 8, 7, 21},
            {23, 15016, 9, 7, 22}};
}

JsonValue terrain_rules(const std::vector<TerrainRow>& rows) {
    JsonValue list = JsonValue::array();
    for (const TerrainRow& r : rows) {
        // The id travels in the record because list positions differ from it: id 6 stands at index
        // 5.
        list.push_back({{"internal_name", "t" + std::to_string(r.id)},
                        {"slp_id", r.slp},
                        {"blend_priority", r.prio},
                        {"blend_mode", r.mode},
                        {"map_color_med", r.colour},
                        {"id", r.id}});
    }
    return {{"terrains", list}};
}

void write_terrain_inputs(const std::filesystem::path& root, const std::vector<TerrainRow>& rows, int frames) {
    DrsWriter terrain;
    for (const TerrainRow& r : rows) {
        const int ramp = r.id == 1 || r.id == 4 || r.id >= 22   ? 1
                         : r.id == 2                            ? 2
                         : r.id == 0 || r.id == 9 || r.id == 12 ? 0
                                                                : 3;
        std::vector<SlpWriter::Frame> list;
        for (int f = 0; f < (r.id == 0 ? 101 : frames); ++f) list.push_back(terrain_frame(ramp, f));
        terrain.add("slp", static_cast<uint32_t>(r.slp), *SlpWriter::write(list));
    }
    terrain.write(root / "Data/terrain.drs");

    DrsWriter interface;
    const std::string pal = PalWriter::text(ramp_palette());
    interface.add("bina", 50500, Bytes(pal.begin(), pal.end()));
    interface.add("wav", 50313, wav_bytes(40, 9));
    interface.write(root / "Data/interfac.drs");

    write_bytes(root / "Data/blendomatic_x1.dat", blend_bytes(9, 32));
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read back as
    // soon as the function returns. Existing content is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, not an error.
Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quill::test
