#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/image.h"
#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"
#include "formats/slp_frame.h"
#include "importer/sheet_piece.h"

namespace quill {

// Packs sprite frames into the data store's PNG sheets and returns the
// records that say where each frame lies. Every cell keeps a transparent
// ring of PAD pixels, so filtering at a frame's edge never reads its
// neighbour. Sheets are left transparent (no bleed): readers that filter a
// sheet bleed it themselves when they load it.
//
// Frames are the decoder's: a stated size (which decides the cell; a frame
// of size 0 carries a 1 by 1 transparent picture), a hotspot and a picture.
// Stated sizes below 0 count as 0, and a picture larger than its stated
// size is cut to it, so no frame can reach into a neighbour's cell. Output
// depends only on the frames: the same frames give the same bytes.
//
// Nothing here throws. A layout over MAX_SIDE a side or MAX_PIXELS, a bad
// argument or a write that fails gives no record but a failure saying why.
// A sheet is written under its name + ".part" and then renamed, so a failed
// write never leaves half a sheet under its name.
class Sheets {
public:
    static constexpr int PAD = 1;
    static constexpr int MAX_SIDE = Image::MAX_SIDE;
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 26;  // 256 MiB of RGBA

    // A transparent picture of at least 1 by 1; empty past MAX_SIDE.
    static Image blank(int w, int h);
    // Copies src over dst at (x, y), transparency included; clipped to dst.
    static void paste(Image& dst, const Image& src, int x, int y);
    // Draws src onto dst at (x, y), source over destination; clipped to dst.
    static void over(Image& dst, const Image& src, int x, int y);
    // PNG to path + ".part", then renamed over path (parent folders made).
    static bool save(const Image& picture, const std::filesystem::path& path);

    // Animation grid: one row per stored facing, fpa = frames / rows
    // columns; leftover frames are not placed but count for the cell size.
    // Record: "fpa", "angles", "cw", "ch", "pad", "frames" (per row, per
    // column [w, h, hx, hy]); the caller adds "file" and "dur".
    static Result<JsonValue> animation(std::span<const SlpFrame> frames, int rows, const std::filesystem::path& path);
    // The same grid for composed frames: sizes come from the pictures and
    // the caller gives fpa; it needs rows × fpa frames, later ones are left out.
    static Result<JsonValue> animation_images(std::span<const SlpFrame> frames, int rows, int fpa,
                                              const std::filesystem::path& path);
    // One row, left to right. Returns the items: "x", "y", "w", "h", "hx", "hy".
    static Result<JsonValue> strip(std::span<const SlpFrame> frames, const std::filesystem::path& path);
    // Tile grid: frame i in column i mod cols, row i div cols, cells of
    // tile + 2. `tile` {0, 0} takes the first frame's size; `rows` 0 makes as
    // many rows as the frames need, otherwise the sheet has that many rows
    // and frames past rows × cols are not placed. Record: "cols", "frames"
    // (the number of frames given), "tw", "th", "cw", "ch", "pad".
    static Result<JsonValue> tile_grid(std::span<const SlpFrame> frames, int cols, const std::filesystem::path& path,
                                       Vec2i tile = {}, int rows = 0);
    // A single picture saved whole. Record: "w", "h" (its size), "hx", "hy".
    static Result<JsonValue> picture(const SlpFrame& frame, const std::filesystem::path& path);

    // Layers frames on one origin: each frame's hotspot at its piece's
    // offset, in the smallest box that holds them all (at least 1 by 1),
    // drawn in order with alpha blending, the first at the bottom. The
    // result's hotspot is the origin's place in the box. Pieces without a
    // frame are skipped; none left fails.
    static Result<SlpFrame> compose(std::span<const SheetPiece> pieces);

    // The record with "file" put first, as the catalogues list it.
    static JsonValue with_file(std::string_view file, const JsonValue& record);
};

}  // namespace quill
