#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/slp_writer.h"

namespace quill::test {

// Hand-made archives for the sprite stages: per archive the sprites by
// identifier, plus loose files (trees, their palettes). Tests start from
// base() or an empty set, change what their case needs and write it over a
// game folder whose other required files are empty.
struct SpriteArt {
    std::map<uint32_t, std::vector<uint8_t>> graphics;
    std::map<uint32_t, std::vector<uint8_t>> terrain;
    std::map<uint32_t, std::vector<uint8_t>> interfac;
    std::string palette_text;  // resource 50500 of interfac.drs; empty leaves it out
    std::map<std::string, std::vector<uint8_t>> files;

    // Every sprite and file the base stage cuts.
    static SpriteArt base();
    // Only the interface palette.
    static SpriteArt palette_only();

    void write(const std::filesystem::path& root) const;
};

// A w by h frame of palette index `index` with a player-colour band across
// its middle row, its hotspot at (hx, hy).
SlpWriter::Frame box(int w, int h, int hx, int hy, int index);
// `count` boxes of w by h, frame i drawn in index + i.
std::vector<uint8_t> boxes(int count, int w, int h, int hx = 0, int hy = 0, int index = 10);
std::vector<uint8_t> sprite(const std::vector<SlpWriter::Frame>& frames);
// A walking figure, `facings` rows of `steps` frames: the legs swing with
// the step and the arm points along the facing, so a sheet shows its layout.
std::vector<uint8_t> walker(int facings, int steps);

}  // namespace quill::test
