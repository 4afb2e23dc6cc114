/*
 * Arranges sprite frames on one sheet, writes it as a PNG and returns a JSON record from which the
 * frames can be found again. The layouts share one path: measure the frames, check the total size,
 * list a place for each frame, then draw and save. Two methods differ: picture saves a single
 * frame as it is, and compose writes no file but merges layers into a new frame. Places only point
 * at the callers' pictures, so the frames must stay alive until the sheet is written.
 */
#include "importer/sheets.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/files.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// Where one frame goes: the part of `pic` inside w by h lands at (x, y).
struct Place {
    const Image* pic = nullptr;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Negative sizes count as 0, so such a frame takes up padding only.
int stated(int v) { return std::max(v, 0); }

Status fits(int64_t w, int64_t h, const fs::path& path) {
    // The sides are tested first, so the product is formed only for sides within the limit. Values
    // equal to a limit pass.
    if (w <= Sheets::MAX_SIDE && h <= Sheets::MAX_SIDE && w * h <= Sheets::MAX_PIXELS) return {};
    return fail("sheet " + path.filename().string() + " would be " + std::to_string(w) + " by " + std::to_string(h) +
                " pixels, over the limit of " + std::to_string(Sheets::MAX_SIDE) + " a side and " +
                std::to_string(Sheets::MAX_PIXELS) + " pixels");
}

// Row copies only: the layout has already kept every place inside the sheet.
void put(Image& sheet, const Place& p) {
    // The smaller of place and picture is copied. A frame of stated width 0 with a 1 by 1 picture
    // therefore draws nothing, and a picture smaller than its place leaves the rest blank.
    const int w = std::min(p.w, p.pic->width());
    const int h = std::min(p.h, p.pic->height());
    if (w <= 0 || h <= 0) return;
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Source rows advance by the picture's stride, since a row may be longer than the part
        // copied.
        std::memcpy(sheet.data() + (static_cast<size_t>(p.y + y) * sheet.width() + p.x) * 4,
                    p.pic->data() + static_cast<size_t>(y) * p.pic->stride(), row);
    }
}

Status write_sheet(int64_t w, int64_t h, std::span<const Place> places, const fs::path& path) {
    // Besides bounding the allocation, this keeps the casts to int below within range.
    if (Status s = fits(w, h, path); !s) return s;
    Image sheet = Sheets::blank(static_cast<int>(w), static_cast<int>(h));
    for (const Place& p : places) put(sheet, p);
    if (!Sheets::save(sheet, path)) return fail("cannot write sheet " + path.string());
    return {};
}

// The animation grid of both entry points; `from_pictures` takes each
// frame's size from its picture instead of its stated size.
Result<JsonValue> grid(std::span<const SlpFrame> frames, int rows, int fpa, bool from_pictures, const fs::path& path) {
    auto width = [&](const SlpFrame& f) { return from_pictures ? f.picture.width() : stated(f.width); };
    auto height = [&](const SlpFrame& f) { return from_pictures ? f.picture.height() : stated(f.height); };
    int64_t cw = 0, ch = 0;
    // Every frame passed in counts towards the cell size, including those beyond rows * fpa that
    // are never placed.
    for (const SlpFrame& f : frames) {
        cw = std::max<int64_t>(cw, width(f));
        ch = std::max<int64_t>(ch, height(f));
    }
    cw += 2 * Sheets::PAD;
    ch += 2 * Sheets::PAD;
    // Checked before the table is built; the products are 64-bit because cw and ch are.
    if (Status s = fits(fpa * cw, rows * ch, path); !s) return s.failure();

    std::vector<Place> places;
    places.reserve(static_cast<size_t>(rows) * static_cast<size_t>(fpa));
    JsonValue table = JsonValue::array();
    for (int a = 0; a < rows; ++a) {
        JsonValue row = JsonValue::array();
        for (int k = 0; k < fpa; ++k) {
            // Frames lie row after row: with fpa 10, column 3 of row 2 is frame 23.
            const SlpFrame& f = frames[static_cast<size_t>(a) * fpa + k];
            const int w = width(f), h = height(f);
            const int x = static_cast<int>(k * cw + Sheets::PAD), y = static_cast<int>(a * ch + Sheets::PAD);
            places.push_back({&f.picture, x, y, w, h});
            // Only size and hotspot are stored. The position follows from the cell size and
            // padding in the record: column k starts at k * cw + pad.
            row.push_back(JsonValue::array({w, h, f.hotspot_x, f.hotspot_y}));
        }
        table.push_back(std::move(row));
    }
    if (Status s = write_sheet(fpa * cw, rows * ch, places, path); !s) return s.failure();
    JsonValue rec = JsonValue::object();
    rec["fpa"] = fpa;
    rec["angles"] = rows;
    rec["cw"] = cw;
    rec["ch"] = ch;
    rec["pad"] = Sheets::PAD;
    rec["frames"] = std::move(table);
    return rec;
}

}  // namespace

// Raised to at least 1 by 1, so a layout without frames, whose width may be 0, still gives a
// picture that can be saved.
Image Sheets::blank(int w, int h) { return Image(std::max(w, 1), std::max(h, 1)); }

void Sheets::paste(Image& dst, const Image& src, int x, int y) { dst.paste(src, x, y); }

void Sheets::over(Image& dst, const Image& src, int x, int y) { dst.blend(src, x, y); }

bool Sheets::save(const Image& picture, const fs::path& path) {
    const std::vector<uint8_t> png = picture.to_png_bytes();
    // No bytes means the encoding failed, and the target path is left untouched.
    if (png.empty()) return false;
    return Files::write_atomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), ".part");
}

Result<JsonValue> Sheets::animation(std::span<const SlpFrame> frames, int rows, const fs::path& path) {
    if (rows < 1) return fail("an animation needs at least one row");
    // Whole division: 23 frames in 4 rows give 5 per row, and the last 3 are not drawn. The test
    // above also prevents a division by zero.
    const int fpa = static_cast<int>(frames.size() / static_cast<size_t>(rows));
    return grid(frames, rows, fpa, false, path);
}

Result<JsonValue> Sheets::animation_images(std::span<const SlpFrame> frames, int rows, int fpa, const fs::path& path) {
    if (rows < 1 || fpa < 0) return fail("an animation needs at least one row and no negative frame count");
    // Multiplied in 64 bits, where two ints cannot overflow. The signs must be checked first, as a
    // negative value would turn huge in the cast. Surplus frames are accepted.
    if (static_cast<uint64_t>(rows) * static_cast<uint64_t>(fpa) > frames.size()) {
        return fail("an animation of " + std::to_string(rows) + " rows of " + std::to_string(fpa) +
                    " frames was given only " + std::to_string(frames.size()) + " frames");
    }
    return grid(frames, rows, fpa, true, path);
}

Result<JsonValue> Sheets::strip(std::span<const SlpFrame> frames, const fs::path& path) {
    int64_t width = 0, tallest = 0;
    for (const SlpFrame& f : frames) {
        width += static_cast<int64_t>(stated(f.width)) + 2 * PAD;
        tallest = std::max<int64_t>(tallest, stated(f.height));
        if (width > MAX_SIDE) break;  // refused below; stops the sum early
    }
    if (Status s = fits(width, tallest + 2 * PAD, path); !s) return s.failure();

    std::vector<Place> places;
    places.reserve(frames.size());
    JsonValue items = JsonValue::array();
    int x = PAD;
    for (const SlpFrame& f : frames) {
        const int w = stated(f.width), h = stated(f.height);
        places.push_back({&f.picture, x, PAD, w, h});
        JsonValue item = JsonValue::object();
        item["x"] = x;
        item["y"] = PAD;
        item["w"] = w;
        item["h"] = h;
        item["hx"] = f.hotspot_x;
        item["hy"] = f.hotspot_y;
        items.push_back(std::move(item));
        // Each frame has its own padding on both sides, so neighbours are 2 * PAD apart. With
        // widths 10 and 20 the second frame starts at 10 + 3 * PAD.
        x += w + 2 * PAD;
    }
    if (Status s = write_sheet(width, tallest + 2 * PAD, places, path); !s) return s.failure();
    return items;
}

Result<JsonValue> Sheets::tile_grid(std::span<const SlpFrame> frames, int cols, const fs::path& path, Vec2i tile,
                                    int rows) {
    if (cols < 1 || rows < 0) return fail("a tile grid needs at least one column and no negative row count");
    // A zero tile size means the first frame's size is used.
    if (tile == Vec2i{} && !frames.empty()) tile = {frames[0].width, frames[0].height};
    const int tw = stated(tile.x), th = stated(tile.y);
    const int64_t n = static_cast<int64_t>(frames.size());
    // A row count of 0 is worked out by rounding up: 10 frames in 4 columns give 13 / 4 = 3 rows.
    const int64_t row_count = rows > 0 ? rows : (n + cols - 1) / cols;
    const int64_t cw = tw + 2 * PAD, ch = th + 2 * PAD;
    if (Status s = fits(cols * cw, row_count * ch, path); !s) return s.failure();

    // A given row count may hold fewer than n frames; the rest are not drawn, while "frames" in
    // the record stays n.
    const int64_t placed = std::min(n, row_count * cols);
    std::vector<Place> places;
    places.reserve(static_cast<size_t>(placed));
    for (int64_t i = 0; i < placed; ++i) {
        const SlpFrame& f = frames[static_cast<size_t>(i)];
        // Index 6 with 4 columns lands in row 1, column 2. Clipping to the tile size keeps a
        // larger frame out of its neighbours' cells.
        places.push_back({&f.picture, static_cast<int>(i % cols * cw + PAD), static_cast<int>(i / cols * ch + PAD),
                          std::min(stated(f.width), tw), std::min(stated(f.height), th)});
    }
    if (Status s = write_sheet(cols * cw, row_count * ch, places, path); !s) return s.failure();
    JsonValue rec = JsonValue::object();
    rec["cols"] = cols;
    rec["frames"] = n;
    rec["tw"] = tw;
    rec["th"] = th;
    rec["cw"] = cw;
    rec["ch"] = ch;
    rec["pad"] = PAD;
    return rec;
}

Result<JsonValue> Sheets::picture(const SlpFrame& frame, const fs::path& path) {
    // Uses the picture's real size, not the stated one, and adds no padding.
    const Image& pic = frame.picture;
    if (pic.empty()) return fail("picture " + path.filename().string() + " is empty");
    if (Status s = fits(pic.width(), pic.height(), path); !s) return s.failure();
    if (!save(pic, path)) return fail("cannot write picture " + path.string());
    JsonValue rec = JsonValue::object();
    rec["w"] = pic.width();
    rec["h"] = pic.height();
    rec["hx"] = frame.hotspot_x;
    rec["hy"] = frame.hotspot_y;
    return rec;
}

Result<SlpFrame> Sheets::compose(std::span<const SheetPiece> pieces) {
    // BIG doubles as the mark for "no frame seen": x0 still holds it after the loop when all
    // pieces were null or there were none.
    constexpr int64_t BIG = std::numeric_limits<int64_t>::max();
    int64_t x0 = BIG, y0 = BIG, x1 = -BIG, y1 = -BIG;
    for (const SheetPiece& p : pieces) {
        if (!p.frame) continue;
        // Subtracted in 64 bits, since an offset minus a hotspot can leave the int range.
        const int64_t left = int64_t{p.offset.x} - p.frame->hotspot_x, top = int64_t{p.offset.y} - p.frame->hotspot_y;
        x0 = std::min(x0, left);
        y0 = std::min(y0, top);
        x1 = std::max(x1, left + stated(p.frame->width));
        y1 = std::max(y1, top + stated(p.frame->height));
    }
    if (x0 == BIG) return fail("nothing to compose");
    // Pieces that all have stated size 0 still give a 1 by 1 picture.
    const int64_t w = std::max<int64_t>(x1 - x0, 1), h = std::max<int64_t>(y1 - y0, 1);
    if (Status s = fits(w, h, "composed picture"); !s) return s.failure();
    // The origin's place in the box becomes the hotspot; it must stay an int.
    if (-x0 > std::numeric_limits<int>::max() || -x0 < std::numeric_limits<int>::min() ||
        -y0 > std::numeric_limits<int>::max() || -y0 < std::numeric_limits<int>::min()) {
        return fail("composed picture lies too far from its origin");
    }
    // Offsets 10 and 0 with hotspots 4 and 8 and widths 20 and 10 cover 6 to 26 and -8 to 2. The
    // box is then 34 wide with hotspot 8, and the pieces are drawn at 14 and 0.
    SlpFrame out{static_cast<int>(w), static_cast<int>(h), static_cast<int>(-x0), static_cast<int>(-y0),
                 blank(static_cast<int>(w), static_cast<int>(h))};
    // Drawn in the given order, so later pieces cover earlier ones.
    for (const SheetPiece& p : pieces) {
        if (!p.frame) continue;
        const SlpFrame& f = *p.frame;
        const int x = static_cast<int>(int64_t{p.offset.x} - f.hotspot_x - x0);
        const int y = static_cast<int>(int64_t{p.offset.y} - f.hotspot_y - y0);
        const int w_in = stated(f.width), h_in = stated(f.height);
        // The box was measured from stated sizes, so a larger picture is cut to match; otherwise
        // the 1 by 1 picture of a frame of size 0 would be drawn too.
        if (f.picture.width() > w_in || f.picture.height() > h_in) {
            over(out.picture, f.picture.crop({0, 0, w_in, h_in}), x, y);
        } else {
            over(out.picture, f.picture, x, y);
        }
    }
    return out;
}

JsonValue Sheets::with_file(std::string_view file, const JsonValue& record) {
    JsonValue out = JsonValue::object();
    out["file"] = std::string(file);
    if (record.is_object()) {
        for (const auto& [key, value] : record.items()) {
            // The argument takes precedence over a "file" already in the record. A record that is
            // no object adds nothing, leaving "file" alone.
            if (key != "file") out[key] = value;
        }
    }
    return out;
}

}  // namespace quill
