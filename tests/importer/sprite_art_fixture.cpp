/*
 * Builds small synthetic sprite archives and writes them out as a game folder that importer tests
 * can read. Frames are drawn as rows of pixel codes, encoded into sprite bytes, and collected by
 * identifier in the maps of SpriteArt. Nothing reaches the disk until write turns those maps into
 * archives, so a test can add, replace or remove entries after calling base or palette_only.
 */
#include "sprite_art_fixture.h"

#include <cstdlib>

#include "formats/drs_writer.h"
#include "formats/pal_writer.h"
#include "game_folder_fixture.h"
#include "importer/base_sprites.h"
#include "support/sprite_fixtures.h"

namespace quill::test {

namespace fs = std::filesystem;

SlpWriter::Frame box(int w, int h, int hx, int hy, int index) {
    SlpWriter::Frame f{w, h, hx, hy, {}};
    // Negative sizes count as zero here, so a frame without pixels, like the last marker, gets an
    // empty code list.
    f.codes.assign(static_cast<std::size_t>(std::max(w, 0) * std::max(h, 0)), static_cast<uint16_t>(index));
    // Frames of one or two rows stay plain. In a 5 by 5 box the band is row 2, codes 10 to 14,
    // holding P(0), P(1), P(2), P(3), P(0).
    if (w > 0 && h > 2)
        for (int x = 0; x < w; ++x) f.codes[static_cast<std::size_t>(h / 2 * w + x)] = P(x % 4);
    return f;
}

std::vector<uint8_t> sprite(const std::vector<SlpWriter::Frame>& frames) { return *SlpWriter::write(frames); }

std::vector<uint8_t> boxes(int count, int w, int h, int hx, int hy, int index) {
    std::vector<SlpWriter::Frame> frames;
    // The index wraps below 250: four frames from 248 are drawn in 248, 249, 0 and 1.
    for (int i = 0; i < count; ++i) frames.push_back(box(w, h, hx, hy, (index + i) % 250));
    return sprite(frames);
}

std::vector<uint8_t> walker(int facings, int steps) {
    constexpr int W = 17, H = 26;
    std::vector<SlpWriter::Frame> frames;
    for (int a = 0; a < facings; ++a) {
        // Steps vary fastest, so a frame's number is a * steps + k; with six steps, facing 2 at
        // step 1 is frame 13.
        for (int k = 0; k < steps; ++k) {
            SlpWriter::Frame f{W, H, W / 2, H - 1, std::vector<uint16_t>(W * H, T)};
            auto put = [&](int x, int y, uint16_t code) {
                if (x >= 0 && y >= 0 && x < W && y < H) f.codes[static_cast<std::size_t>(y * W + x)] = code;
            };
            for (int y = 1; y < 6; ++y)
                for (int x = 6; x < 11; ++x) put(x, y, 60);  // head
            for (int y = 6; y < 16; ++y)
                for (int x = 5; x < 12; ++x) put(x, y, P(2));  // tunic in the player's colour
            // Swing runs -1, 0, 1 and repeats every three steps, so steps 0 and 3 look alike. In
            // the bottom row, y = 25, swing 1 spreads the legs to x = 3 and 13, while swing -1
            // crosses them to 9 and 7.
            const int swing = (k % 3) - 1;
            for (int y = 16; y < H; ++y) {
                put(6 - swing * (y - 16) / 3, y, 120);  // legs
                put(10 + swing * (y - 16) / 3, y, 120);
            }
            // The arm points one way per facing: down, down-left, left, up-left, up.
            const int dx[] = {0, -1, -1, -1, 0}, dy[] = {1, 1, 0, -1, -1};
            for (int s = 1; s < 6; ++s) put(8 + dx[a % 5] * s, 10 + dy[a % 5] * s, 200);
            frames.push_back(std::move(f));
        }
    }
    return sprite(frames);
}

SpriteArt SpriteArt::palette_only() {
    SpriteArt art;
    art.palette_text = PalWriter::text(test_palette());
    return art;
}

SpriteArt SpriteArt::base() {
    SpriteArt art = palette_only();
    for (const BaseSprites::TileSet& t : BaseSprites::TILE_SETS) art.terrain[t.sprite] = boxes(12, 8, 4, 0, 0, 40);
    int colour = 70;
    for (const BaseSprites::Building& b : BaseSprites::BUILDINGS) {
        for (int i = 0; i < b.count; ++i) {
            // Sizes and hotspots differ per part, so composing shows the common origin.
            art.graphics[b.sprites[i]] = sprite({box(12 + 2 * i, 9 + i, 6 + 2 * i, 8 - i, colour)});
            // Gives neighbouring parts different colours and stays within 7 to 246: 238 leads to
            // 245, then 245 % 240 + 7 = 12.
            colour = colour % 240 + 7;
        }
    }
    art.graphics[BaseSprites::WALL_SPRITE] = boxes(3, 6, 7, 3, 6, 90);
    // Frame 1 is a one-pixel-wide dot, left out of both marker strips.
    art.graphics[BaseSprites::MARKER_SPRITE] = sprite(
        {box(5, 5, 2, 2, 150), box(1, 5, 0, 2, 151), box(7, 5, 3, 2, 152), box(0, 0, 0, 0, 0)});
    std::vector<SlpWriter::Frame> cursor;
    // The frame the importer wants is 9 wide and the others 3, so picking a wrong one shows in the
    // width.
    for (int i = 0; i < 18; ++i) cursor.push_back(box(i == BaseSprites::CURSOR_FRAME ? 9 : 3, 9, 1, 1, 160 + i));
    art.interfac[BaseSprites::CURSOR_SPRITE] = sprite(cursor);
    for (const BaseSprites::Strip& f : BaseSprites::FIRES) art.graphics[f.sprite] = boxes(4, 5, 8, 2, 7, 180);
    for (const BaseSprites::Strip& f : BaseSprites::FOUNDATIONS) art.graphics[f.sprite] = boxes(1, 8, 4, 4, 2, 190);
    for (const BaseSprites::Strip& m : BaseSprites::MINES) art.graphics[m.sprite] = boxes(2, 6, 5, 3, 4, 100);
    for (const BaseSprites::Strip& m : BaseSprites::MISSILES) art.graphics[m.sprite] = boxes(2, 4, 2, 2, 1, 110);
    for (const BaseSprites::VillagerAction& a : BaseSprites::VILLAGER_ANIMS) {
        art.graphics[a.male] = std::string_view(a.action) == "walk" ? walker(5, 6) : boxes(10, 6, 9, 3, 8, 20);
        art.graphics[a.female] = boxes(10, 6, 9, 3, 8, 30);
    }
    for (const BaseSprites::Fighter& f : BaseSprites::FIGHTERS)
        for (const BaseSprites::Action& a : f.actions) art.graphics[a.sprite] = boxes(10, 7, 9, 3, 8, 50);
    for (const BaseSprites::Animal& an : BaseSprites::ANIMALS)
        for (const BaseSprites::Action& a : an.actions) art.graphics[a.sprite] = boxes(5, 9, 6, 4, 5, 130);
    art.files["Data/Slp/foak_nn.slp"] = boxes(14, 10, 16, 5, 15, 1);
    art.files["Data/Slp/fpin_nn.slp"] = boxes(8, 8, 18, 4, 17, 1);
    for (const char* pal : {"Data/pal_2.pal", "Data/pal_4.pal"}) {
        const std::string text = PalWriter::text(test_palette());
        art.files[pal].assign(text.begin(), text.end());
    }
    return art;
}

void SpriteArt::write(const fs::path& root) const {
    // Comes first, so that the archives and loose files written below are what stays in the
    // folder.
    make_game_folder(root);
    // Returns the writer unsaved, because interfac may still need its palette before it is
    // written. The map hands over sprites in ascending identifier order, and an empty map still
    // produces an archive.
    auto archive = [](const std::map<uint32_t, std::vector<uint8_t>>& sprites) {
        DrsWriter w;
        for (const auto& [id, bytes] : sprites) w.add("slp", id, bytes);
        return w;
    };
    DrsWriter ifc = archive(interfac);
    if (!palette_text.empty()) ifc.add("bina", 50500, std::vector<uint8_t>(palette_text.begin(), palette_text.end()));
    archive(graphics).write(root / "Data/graphics.drs");
    archive(terrain).write(root / "Data/terrain.drs");
    ifc.write(root / "Data/interfac.drs");
    for (const auto& [rel, bytes] : files) write_file(root / rel, std::string(bytes.begin(), bytes.end()));
}

}  // namespace quill::test
