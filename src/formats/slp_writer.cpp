/*
 * Encodes frames of 16-bit pixel codes as SLP bytes. SlpWriter::from_image makes such a frame from
 * a picture and a palette, SlpWriter::write checks the frames and lays out headers, row tables and
 * commands, and SlpWriter::render draws the codes directly, without going through the bytes.
 * RowEncoder appends to the same buffer that write patches, so positions are kept as offsets,
 * which stay valid when the buffer grows. The options can force one command kind or move counts
 * into the next byte, and the usage record tells which kinds were written.
 */
#include "formats/slp_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace quill {

namespace {

// Fills bytes 0 to 3 exactly; the frame count follows at 4.
constexpr std::string_view VERSION = "2.0N";
// Copied to offset 8 of a 32-byte header, so it must not be longer than 24 bytes.
constexpr std::string_view COMMENT = "Quillmarsh SLP writer";
constexpr uint16_t EMPTY_ROW = 0x8000;
constexpr int LIST_MAX = 63;    // count in the command byte's upper six bits
constexpr int NIBBLE_MAX = 15;  // count in the high nibble
constexpr int BYTE_MAX = 255;   // count in the next byte
constexpr int BIG_MAX = 4095;   // high nibble * 256 + next byte
// Extended commands that draw nothing: mirror forward and back, table
// switches, and the unused high nibbles.
constexpr uint8_t NOOPS[] = {0x0E, 0x1E, 0x2E, 0x3E, 0x8E, 0x9E, 0xAE, 0xBE, 0xCE, 0xDE, 0xEE, 0xFE};

enum class Kind { Clear, Palette, Player, Shadow, OutlinePlayer, OutlineBlack };

// The tests build on each other: each range check relies on the smaller codes having been handled
// above it. Code 300 is a player colour, for example, because it is not below 256 but is below
// 512.
Kind kind_of(uint16_t code) {
    if (code == SlpWriter::TRANSPARENT) return Kind::Clear;
    if (code < Slp::PLAYER) return Kind::Palette;
    if (code < Slp::SHADOW) return Kind::Player;
    if (code == Slp::SHADOW) return Kind::Shadow;
    return code == SlpWriter::OUTLINE_PLAYER ? Kind::OutlinePlayer : Kind::OutlineBlack;
}

// The four bytes must already exist. Higher bits of v are lost, which is why write refuses output
// larger than 32-bit offsets can reach.
void put_u32(std::vector<uint8_t>& out, std::size_t at, uint64_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends the commands of one row.
class RowEncoder {
public:
    RowEncoder(std::vector<uint8_t>& out, const SlpWriter::Options& options, SlpWriter::Usage& usage)
        : _out(out), _force(options.force), _next_byte(options.count_in_next_byte), _usage(usage) {}

    // Encodes the pixels from..to-1 as runs of one kind, each as long as possible, then ends the
    // row. The caller has already taken off the transparent margins.
    void row(const uint16_t* codes, int from, int to, int y) {
        const bool noops = _force == SlpCommand::ExtendedNoop;
        // Each row uses two of the 12 bytes, one before its pixels and one after: row 0 takes 0x0E
        // and 0x1E, row 1 takes 0x2E and 0x3E, and row 6 starts over.
        if (noops) command(SlpCommand::ExtendedNoop, NOOPS[(2 * y) % std::size(NOOPS)]);
        for (int i = from; i < to;) {
            const Kind kind = kind_of(codes[i]);
            int j = i + 1;
            while (j < to && kind_of(codes[j]) == kind) ++j;
            run(kind, codes + i, j - i);
            i = j;
        }
        if (noops) command(SlpCommand::ExtendedNoop, NOOPS[(2 * y + 1) % std::size(NOOPS)]);
        command(SlpCommand::EndOfRow, 0x0F);
    }

private:
    // With no kind forced the optional is empty and equals no kind, so this is false throughout.
    bool forced(SlpCommand kind) const { return _force == kind; }

    void command(SlpCommand kind, uint8_t byte) {
        _out.push_back(byte);
        // Counts command bytes only; the count and index bytes that follow go through byte() and
        // are not tallied here.
        ++_usage.commands[static_cast<std::size_t>(kind)];
    }

    void byte(uint8_t b) { _out.push_back(b); }

    // A kind whose count sits in the high nibble, or in the next byte when
    // the nibble is 0.
    void counted(SlpCommand kind, uint8_t low, int n) {
        // n must be 1 to 255. With low 0x0B, 9 pixels become 0x9B, and 20 become 0x0B 0x14.
        if (n <= NIBBLE_MAX && !_next_byte) {
            command(kind, static_cast<uint8_t>(n << 4 | low));
        } else {
            command(kind, low);
            byte(static_cast<uint8_t>(n));
            ++_usage.next_byte_counts;
        }
    }

    static int chunk(int left, int most) { return std::min(left, most); }

    void run(Kind kind, const uint16_t* codes, int n) {
        switch (kind) {
            case Kind::Clear: skip(n); break;
            case Kind::Palette: colours(codes, n, 0); break;
            case Kind::Player: colours(codes, n, Slp::PLAYER); break;
            case Kind::Shadow:
                for (int left = n; left > 0;) {
                    const int c = chunk(left, BYTE_MAX);
                    counted(SlpCommand::Shadow, 0x0B, c);
                    left -= c;
                }
                break;
            case Kind::OutlinePlayer:
            case Kind::OutlineBlack: outline(kind == Kind::OutlineBlack, n); break;
        }
    }

    void skip(int n) {
        for (int left = n; left > 0;) {
            // A forced BigSkip wins even when counts are wanted in the next byte. Without any
            // option, the big form is used only for more than 63 pixels.
            const bool big = forced(SlpCommand::BigSkip) ||
                             (!forced(SlpCommand::Skip) && !_next_byte && left > LIST_MAX);
            if (big) {
                const int c = chunk(left, BIG_MAX);
                // A skip of 300 becomes 0x13 0x2C: 1 in the high nibble, 44 in the next byte.
                command(SlpCommand::BigSkip, static_cast<uint8_t>((c >> 8) << 4 | 3));
                byte(static_cast<uint8_t>(c));
                left -= c;
            } else if (_next_byte) {
                const int c = chunk(left, BYTE_MAX);
                // The upper six bits are 0, which tells the reader to take the count from the next
                // byte.
                command(SlpCommand::Skip, 0x01);
                byte(static_cast<uint8_t>(c));
                ++_usage.next_byte_counts;
                left -= c;
            } else {
                const int c = chunk(left, LIST_MAX);
                // A skip of 5 becomes 0x15.
                command(SlpCommand::Skip, static_cast<uint8_t>(c << 2 | 1));
                left -= c;
            }
        }
    }

    // Palette or player-colour pixels: runs of one index as fills, the rest
    // as lists.
    void colours(const uint16_t* codes, int n, int base) {
        const bool player = base == Slp::PLAYER;
        const SlpCommand fill_kind = player ? SlpCommand::PlayerColourFill : SlpCommand::Fill;
        const bool lists_only = player ? forced(SlpCommand::PlayerColourList)
                                       : forced(SlpCommand::ColourList) || forced(SlpCommand::BigColourList);
        // Start of the pixels seen but not yet written. Short runs collect here until a fill or
        // the end of the span.
        int pending = 0;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && codes[j] == codes[i]) ++j;
            // With its count in the nibble a fill takes two bytes, as much as two indices in a
            // list, so it starts to pay at three equal pixels. Forcing the fill kind turns even
            // single pixels into fills.
            if (!lists_only && (forced(fill_kind) || j - i >= 3)) {
                // The waiting pixels lie to the left of the fill and must go first: 7 8 5 5 5 9
                // becomes a list of two, a fill of three and a list of one. An empty list writes
                // nothing.
                list(codes + pending, i - pending, base);
                fill(fill_kind, static_cast<uint8_t>(codes[i] - base), j - i);
                pending = j;
            }
            i = j;
        }
        list(codes + pending, n - pending, base);
    }

    void fill(SlpCommand kind, uint8_t index, int n) {
        const uint8_t low = kind == SlpCommand::Fill ? 0x07 : 0x0A;
        // 600 pixels become fills of 255, 255 and 90, each with its own index byte.
        for (int left = n; left > 0;) {
            const int c = chunk(left, BYTE_MAX);
            counted(kind, low, c);
            byte(index);
            left -= c;
        }
    }

    void list(const uint16_t* codes, int n, int base) {
        for (int left = n; left > 0;) {
            int c = 0;
            // Player colours have a single list form, so they are split at 255 and not at 63 or
            // 4095.
            if (base == Slp::PLAYER) {
                c = chunk(left, BYTE_MAX);
                counted(SlpCommand::PlayerColourList, 0x06, c);
            } else if (forced(SlpCommand::BigColourList) || (!forced(SlpCommand::ColourList) && left > LIST_MAX)) {
                c = chunk(left, BIG_MAX);
                command(SlpCommand::BigColourList, static_cast<uint8_t>((c >> 8) << 4 | 2));
                byte(static_cast<uint8_t>(c));
            } else {
                c = chunk(left, LIST_MAX);
                command(SlpCommand::ColourList, static_cast<uint8_t>(c << 2));
            }
            // The base is taken off because an index is one byte; the command kind tells the
            // reader to add it back.
            for (int k = 0; k < c; ++k) byte(static_cast<uint8_t>(codes[k] - base));
            codes += c;
            left -= c;
        }
    }

    void outline(bool black, int n) {
        // The single form has no count, so a forced Outline repeats the command for each pixel.
        if (forced(SlpCommand::Outline) || (n == 1 && !forced(SlpCommand::OutlineSpan))) {
            for (int k = 0; k < n; ++k) command(SlpCommand::Outline, black ? 0x6E : 0x4E);
            return;
        }
        for (int left = n; left > 0;) {
            const int c = chunk(left, BYTE_MAX);
            // The count of this form has no place in the command byte, so it is not added to
            // next_byte_counts.
            command(SlpCommand::OutlineSpan, black ? 0x7E : 0x5E);
            byte(static_cast<uint8_t>(c));
            left -= c;
        }
    }

    std::vector<uint8_t>& _out;
    std::optional<SlpCommand> _force;
    bool _next_byte;
    SlpWriter::Usage& _usage;
};

bool valid(const SlpWriter::Frame& f) {
    if (f.width < 0 || f.height < 0 || f.width > Slp::MAX_SIDE || f.height > Slp::MAX_SIDE) return false;
    if (int64_t{f.width} * f.height > Slp::MAX_FRAME_PIXELS) return false;
    // The encoder indexes the codes by row and column without further checks and relies on this
    // exact size.
    if (f.codes.size() != static_cast<std::size_t>(f.width) * f.height) return false;
    return std::all_of(f.codes.begin(), f.codes.end(),
                       [](uint16_t c) { return c <= SlpWriter::OUTLINE_BLACK || c == SlpWriter::TRANSPARENT; });
}

}  // namespace

std::optional<std::vector<uint8_t>> SlpWriter::write(std::span<const Frame> frames, const Options& options,
                                                     Usage* usage) {
    if (!std::all_of(frames.begin(), frames.end(), valid)) return std::nullopt;
    // Keeps the frame count and the 32 bytes of header per frame within a signed 32-bit value: at
    // most 67108863 frames.
    if (frames.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 32)) return std::nullopt;
    Usage counts;
    std::vector<uint8_t> out(32 + 32 * frames.size(), 0);
    std::memcpy(out.data(), VERSION.data(), VERSION.size());
    put_u32(out, 4, frames.size());
    std::memcpy(out.data() + 8, COMMENT.data(), COMMENT.size());
    RowEncoder encoder(out, options, counts);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const Frame& frame = frames[f];
        const int w = frame.width, h = frame.height;
        // Both row tables are reserved before the first command, margins first and offsets after
        // them, because the commands have no known length yet.
        const std::size_t outline_at = out.size();
        const std::size_t commands_at = outline_at + 4 * static_cast<std::size_t>(h);
        out.resize(commands_at + 4 * static_cast<std::size_t>(h), 0);
        // A frame of width 0 keeps its zeroed tables and gets no commands.
        for (int y = 0; y < h && w > 0; ++y) {
            const uint16_t* row = frame.codes.data() + static_cast<std::size_t>(y) * w;
            int left = 0, right = 0;
            while (left < w && row[left] == TRANSPARENT) ++left;
            while (right < w - left && row[w - 1 - right] == TRANSPARENT) ++right;
            // Has to come before the row is appended, while out.size() is still the position of
            // its first command.
            put_u32(out, commands_at + 4 * y, out.size());
            // Both margins get the empty mark. The row still has an end command of its own, so its
            // offset leads to a valid byte.
            if (left == w) {
                left = right = EMPTY_ROW;
                out.push_back(0x0F);
                ++counts.commands[static_cast<std::size_t>(SlpCommand::EndOfRow)];
            } else {
                encoder.row(row, left, w - right, y);
            }
            // Margins of 3 and 2 are stored as 0x00020003. Widths stop at Slp::MAX_SIDE, so a real
            // margin cannot equal EMPTY_ROW.
            put_u32(out, outline_at + 4 * y, static_cast<uint32_t>(left) | static_cast<uint32_t>(right) << 16);
        }
        const std::size_t header = 32 + 32 * f;
        put_u32(out, header, commands_at);
        put_u32(out, header + 4, outline_at);
        put_u32(out, header + 16, static_cast<uint32_t>(w));
        put_u32(out, header + 20, static_cast<uint32_t>(h));
        put_u32(out, header + 24, static_cast<uint32_t>(frame.hotspot_x));
        put_u32(out, header + 28, static_cast<uint32_t>(frame.hotspot_y));
        // Offsets that no longer fit may already have been cut by put_u32, but then the whole
        // result is given up. The caller's usage is untouched on this path.
        if (out.size() > UINT32_MAX) return std::nullopt;
    }
    if (usage) *usage = counts;
    return out;
}

SlpWriter::Frame SlpWriter::from_image(const Image& picture, std::span<const uint8_t> palette, int hotspot_x,
                                       int hotspot_y, int player_first, int player_last) {
    Frame frame{picture.width(), picture.height(), hotspot_x, hotspot_y, {}};
    frame.codes.reserve(static_cast<std::size_t>(picture.width()) * picture.height());
    // An incomplete colour at the end of the palette is ignored.
    const int colours = static_cast<int>(std::min<std::size_t>(palette.size() / 3, 256));
    // Remembers the result per colour, so the search through the palette runs once for each
    // distinct colour of the picture. Alpha is not part of the key.
    std::unordered_map<uint32_t, uint16_t> nearest;
    auto lookup = [&](Pixel p) -> uint16_t {
        const uint32_t key = p.r | p.g << 8 | p.b << 16;
        if (auto it = nearest.find(key); it != nearest.end()) return it->second;
        int best = 0;
        int64_t best_d = std::numeric_limits<int64_t>::max();
        for (int i = 0; i < colours; ++i) {
            const int dr = p.r - palette[3 * i], dg = p.g - palette[3 * i + 1], db = p.b - palette[3 * i + 2];
            const int64_t d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near colours. With an
            // empty palette the index stays 0.
            if (d < best_d) best_d = d, best = i;
        }
        // Applies to the index that was found, not to the pixel: with a player range of 16 to 31,
        // index 20 becomes code 276.
        const bool player = best >= player_first && best <= player_last;
        const auto code = static_cast<uint16_t>(player ? Slp::PLAYER + best : best);
        nearest.emplace(key, code);
        return code;
    };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Pixel p = picture.pixel(x, y);
            // Alpha counts only in these first two tests. A partly transparent pixel that is not
            // exactly the shadow colour is matched by its red, green and blue alone.
            if (p.a == 0) frame.codes.push_back(TRANSPARENT);
            else if (p == Slp::SHADOW_RGBA) frame.codes.push_back(Slp::SHADOW);
            else frame.codes.push_back(lookup(p));
        }
    return frame;
}

Image SlpWriter::render(const Frame& frame, const Slp::Lut& lut) {
    if (frame.width <= 0 || frame.height <= 0) return Image(1, 1);
    Image out(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint16_t code = frame.codes[static_cast<std::size_t>(y) * frame.width + x];
            // Codes above Slp::SHADOW have no table entry and leave their pixel as the new image
            // holds it, just as decode does not draw outlines.
            if (code <= Slp::SHADOW) out.set_pixel(x, y, lut[code]);
        }
    return out;
}

}  // namespace quill
