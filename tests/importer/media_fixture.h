#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json.h"
#include "formats/slp_writer.h"
#include "support/blend_fixture.h"

namespace quill::test {

// A mono 8-bit PCM WAV of `samples` samples of one level.
Bytes wav_bytes(std::size_t samples, uint8_t level);

// Four ramps of 64 colours: greens, blues, sands, browns.
Bytes ramp_palette();

// A 97 by 49 diamond tile of ramp `ramp` with a grain and a stripe that
// moves with the frame; the pixel at (48, 24) is shadow, so a tile pixel
// with partial alpha exists.
SlpWriter::Frame terrain_frame(int ramp, int frame);

struct TerrainRow {
    int id;
    int slp;
    int prio;
    int mode;
    int colour;
};
// The 13 terrains the stage extracts. Grasses share one priority, and the
// shore terrains one lower priority and mode, so the overlays form exactly
// [0, 2], [12, 2], [9, 2].
std::vector<TerrainRow> terrain_rows();
JsonValue terrain_rules(const std::vector<TerrainRow>& rows);

// Writes what the terrain stage reads into a game folder: terrain.drs
// with each row's sprite (`frames` frames; terrain 0 always 101),
// interfac.drs with the palette and the conversion horn, the mask file.
void write_terrain_inputs(const std::filesystem::path& root, const std::vector<TerrainRow>& rows, int frames = 67);

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes read_bytes(const std::filesystem::path& path);

}  // namespace quill::test
