/*
 * Turns palette text into colour bytes, colour bytes into a lookup table, and SLP bytes into
 * pictures drawn through that table. Slp::decode checks each frame's header, size and row tables
 * before it allocates the picture, then gives every row that is not marked empty to a RowPainter.
 * Bad structure or an unknown command ends the sprite and keeps the earlier frames, while a row
 * that merely runs out of data is cut and decoding goes on.
 */
#include "formats/slp.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/byte_reader.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

constexpr std::size_t HEADER_SIZE = 32;
constexpr std::size_t FRAME_HEADER_SIZE = 32;
constexpr uint16_t EMPTY_ROW = 0x8000;
constexpr uint8_t END_OF_ROW = 0x0F;
// Commands that draw nothing (mirror switches, empty colour lists) a row may
// hold beyond one per pixel; a hostile row of nothing but those stops here
// instead of spinning through the whole file for every row.
constexpr int NOOP_ALLOWANCE = 64;
// Outside 0..255, so it cannot be mistaken for a command byte.
constexpr int NO_FAULT = -1;

bool is_blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Next blank-separated piece of `text` from `pos`; empty at the end.
std::string_view next_piece(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !is_blank(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// A whole number with an optional sign, saturated far beyond any byte.
bool whole_number(std::string_view piece, int64_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    // Rejects a lone sign as well as the empty piece that next_piece gives at the end of the text.
    if (i == piece.size()) return false;
    int64_t v = 0;
    for (; i < piece.size(); ++i) {
        if (piece[i] < '0' || piece[i] > '9') return false;
        // The cap keeps v * 10 from overflowing, however many digits follow.
        v = std::min<int64_t>(v * 10 + (piece[i] - '0'), int64_t{1} << 40);
    }
    value = negative ? -v : v;
    return true;
}

// Subtracting after the first test avoids offset + length, which could wrap around and pass.
bool inside(std::span<const uint8_t> bytes, uint64_t offset, uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// Draws one row of a frame. The pen may run past the right edge (hostile
// counts); such pixels are dropped. Returns the unknown command byte that
// stopped the row, or NO_FAULT.
class RowPainter {
public:
    RowPainter(uint8_t* row, int width, const Slp::Lut& lut) : _row(row), _width(width), _lut(lut) {}

    // Reads commands from `at`, an offset into the whole sprite, with the pen starting at `left`.
    // An offset that cannot be reached leaves the row undrawn and is not a fault.
    int paint(std::span<const uint8_t> bytes, uint32_t at, int left) {
        ByteReader r(bytes);
        if (!r.seek(at)) return NO_FAULT;
        _pen = left;
        // Each command costs one unit, whatever it draws: a row 10 pixels wide may hold 74
        // commands. When the budget runs out the row just ends, without a fault.
        for (int budget = _width + NOOP_ALLOWANCE; budget > 0; --budget) {
            const uint8_t v = r.u8();
            if (!r.ok() || v == END_OF_ROW) return NO_FAULT;
            const int nibble = v >> 4;
            int count = 0;
            switch (v & 15) {
                case 0:
                case 4:
                case 8:
                case 12:
                    // The low two bits are 0 and the upper six are the count: 0x0C announces 3
                    // indices.
                    if (!list(r, v >> 2, 0)) return NO_FAULT;
                    continue;
                case 1:
                case 5:
                case 9:
                case 13:
                    count = v >> 2;
                    // A count of 0 in the command byte means that the real count follows.
                    if (count == 0) count = r.u8();
                    break;
                case 2:
                    // 0x12 followed by 0x2C gives 1 * 256 + 44 = 300 indices.
                    if (!list(r, (nibble << 8) + r.u8(), 0)) return NO_FAULT;
                    continue;
                case 3: count = (nibble << 8) + r.u8(); break;
                case 6:
                    if (!list(r, nibble != 0 ? nibble : r.u8(), Slp::PLAYER)) return NO_FAULT;
                    continue;
                case 7:
                case 10: {
                    count = nibble != 0 ? nibble : r.u8();
                    // The count byte, if there is one, comes before the index, so the two reads
                    // must stay in this order. The index is at most 511, which is inside the
                    // table.
                    const int index = r.u8() + ((v & 15) == 10 ? Slp::PLAYER : 0);
                    if (!r.ok()) return NO_FAULT;
                    run(_lut[index], count);
                    continue;
                }
                case 11:
                    count = nibble != 0 ? nibble : r.u8();
                    if (!r.ok()) return NO_FAULT;
                    run(_lut[Slp::SHADOW], count);
                    continue;
                case 14:
                    // Outlines are not drawn; they hold their pixels open.
                    if (nibble == 4 || nibble == 6) count = 1;
                    else if (nibble == 5 || nibble == 7) count = r.u8();
                    // Other high nibbles leave the count at 0, so the pen stays where it is.
                    break;
                // Only a low nibble of 15 gets here, and 0x0F itself has already ended the row.
                default: return v;
            }
            if (!r.ok()) return NO_FAULT;
            _pen += count;
        }
        return NO_FAULT;
    }

private:
    // Pixels from _pen up to the right edge, at most `count` of them.
    int64_t visible(int64_t count) const {
        // With width 10 and the pen at 8, a run of 5 shows 2 pixels. Once the pen is past the edge
        // the difference is negative and the clamp gives 0.
        return std::clamp<int64_t>(std::min<int64_t>(count, _width - _pen), 0, count);
    }

    void run(Pixel p, int count) {
        const int64_t n = visible(count);
        for (int64_t i = 0; i < n; ++i) std::memcpy(_row + 4 * (_pen + i), &p, 4);
        // Moves by the full count even when pixels were dropped, so later commands stay past the
        // edge too.
        _pen += count;
    }

    bool list(ByteReader& r, int count, int base) {
        // Takes all the indices, including those that will not be visible, because the next
        // command starts after them. If too few bytes are left, nothing of the list is drawn.
        const auto indices = r.bytes(static_cast<std::size_t>(count));
        if (!r.ok()) return false;
        const int64_t n = visible(count);
        for (int64_t i = 0; i < n; ++i) std::memcpy(_row + 4 * (_pen + i), &_lut[base + indices[i]], 4);
        _pen += count;
        return true;
    }

    uint8_t* _row;
    int64_t _width;
    const Slp::Lut& _lut;
    // Starts at a row's unsigned left value and only moves right, so only the right edge needs a
    // check.
    int64_t _pen = 0;
};

}  // namespace

std::vector<uint8_t> Slp::read_pal(std::string_view text) {
    std::size_t pos = 0;
    next_piece(text, pos);  // the mark and the version are not checked
    next_piece(text, pos);
    int64_t count = 0;
    if (!whole_number(next_piece(text, pos), count) || count <= 0) return {};
    // Capped before it is used as a size; colours beyond 256 are ignored.
    count = std::min<int64_t>(count, 256);
    std::vector<uint8_t> colours;
    colours.reserve(static_cast<std::size_t>(count) * 3);
    for (int64_t i = 0; i < count * 3; ++i) {
        int64_t value = 0;
        if (!whole_number(next_piece(text, pos), value)) return {};
        colours.push_back(static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)));
    }
    return colours;
}

Slp::Lut Slp::lut(std::span<const uint8_t> palette, int player_offset, std::span<const int> shadow_indices) {
    auto colour = [&](int i) {
        if (static_cast<std::size_t>(i) * 3 + 2 >= palette.size()) return Pixel{0, 0, 0, 255};
        return Pixel{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], 255};
    };
    Lut table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = colour(i);
        // The shifted index saturates: with an offset of 32, entry 250 takes colour 255.
        table[PLAYER + i] = colour(std::clamp(i + player_offset, 0, 255));
    }
    table[SHADOW] = SHADOW_RGBA;
    // Must follow the loop above, which would overwrite these entries. Only the palette part
    // changes; the player colours keep theirs.
    for (int i : shadow_indices)
        if (i >= 0 && i < 256) table[i] = SHADOW_RGBA;
    return table;
}

std::vector<SlpFrame> Slp::decode(std::span<const uint8_t> bytes, const Lut& lut, int limit) {
    std::vector<SlpFrame> frames;
    if (bytes.size() < HEADER_SIZE) return frames;
    ByteReader head(bytes);
    head.seek(4);
    int64_t count = head.i32();
    // A negative count in the file gets through here and simply yields no frames.
    if (limit >= 0) count = std::min<int64_t>(count, limit);
    auto stop = [](int64_t f, const std::string& why) { log_error("SLP frame " + std::to_string(f) + " " + why); };
    int64_t pixels = 0;
    for (int64_t f = 0; f < count; ++f) {
        const uint64_t at = HEADER_SIZE + FRAME_HEADER_SIZE * static_cast<uint64_t>(f);
        if (!inside(bytes, at, FRAME_HEADER_SIZE)) {
            stop(f, "lies outside its data");
            break;
        }
        ByteReader h(bytes.subspan(at, FRAME_HEADER_SIZE));
        const uint32_t commands = h.u32();
        const uint32_t outline = h.u32();
        h.skip(8);  // palette offset and properties
        SlpFrame frame;
        frame.width = h.i32();
        frame.height = h.i32();
        frame.hotspot_x = h.i32();
        frame.hotspot_y = h.i32();
        const int w = frame.width, ht = frame.height;
        // The frame is still added, so that later frames keep their index.
        if (w <= 0 || ht <= 0) {
            frame.picture = Image(1, 1);
            frames.push_back(std::move(frame));
            continue;
        }
        const int64_t area = int64_t{w} * ht;
        // The sides are at most 32-bit values, so the 64-bit area cannot overflow, and it is known
        // to be within the frame limit before it is added to the running total.
        if (w > MAX_SIDE || ht > MAX_SIDE || area > MAX_FRAME_PIXELS || pixels + area > MAX_SPRITE_PIXELS) {
            stop(f, "is too large (" + std::to_string(w) + "x" + std::to_string(ht) + ")");
            break;
        }
        const uint64_t table = uint64_t{4} * static_cast<uint64_t>(ht);
        // Both tables use 4 bytes per row: two 16-bit margins in one, a 32-bit offset in the
        // other. Checked here, they cannot run out in the row loop.
        if (!inside(bytes, outline, table) || !inside(bytes, commands, table)) {
            stop(f, "has row tables outside its data");
            break;
        }
        ByteReader outlines(bytes.subspan(outline, table));
        ByteReader offsets(bytes.subspan(commands, table));
        frame.picture = Image(w, ht);
        int fault = NO_FAULT;
        for (int y = 0; y < ht && fault == NO_FAULT; ++y) {
            const uint16_t left = outlines.u16();
            const uint16_t right = outlines.u16();
            const uint32_t start = offsets.u32();
            // The offset has to be read before this skip, or the following rows would get the
            // wrong one. `right` serves only as an empty mark; the commands decide where a row
            // ends.
            if (left == EMPTY_ROW || right == EMPTY_ROW) continue;
            RowPainter row(frame.picture.data() + static_cast<std::size_t>(y) * frame.picture.stride(), w, lut);
            fault = row.paint(bytes, start, left);
        }
        // The frame being drawn is dropped, not returned half finished.
        if (fault != NO_FAULT) {
            log_error("unknown SLP command " + std::to_string(fault));
            break;
        }
        pixels += area;
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace quill
