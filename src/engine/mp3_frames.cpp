/*
 * Walks the frame headers of an MP3 to find where its audio begins and ends, without decoding
 * sound. The scan skips a leading ID3v2 tag, looks for a first frame confirmed by its successor,
 * then hops from header to header by each computed length. Later frames must share the first one's
 * version and sample rate, or the walk ends there.
 */
#include "engine/mp3_frames.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace quill {

namespace {

struct Header {
    int version = 0;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int rate = 0;
    int channels = 0;
    std::size_t length = 0;
    bool crc = false;
};

// Succeeds only when four bytes fit and the sync, version, layer, bitrate and rate fields are
// usable. Both rate and length are then above zero, so the walk in scan moves forward with each
// frame.
std::optional<Header> header_at(std::span<const uint8_t> b, std::size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    const uint8_t b1 = b[at + 1], b2 = b[at + 2], b3 = b[at + 3];
    if (b[at] != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
    const int version_bits = (b1 >> 3) & 3;
    if (version_bits == 1 || ((b1 >> 1) & 3) != 1) return std::nullopt;  // reserved version, or not layer III
    static constexpr int KBPS[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static constexpr int RATES[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    Header h;
    h.version = version_bits == 3 ? 0 : version_bits == 2 ? 1 : 2;
    const int kbps = KBPS[h.version == 0 ? 0 : 1][b2 >> 4];
    const int rate_index = (b2 >> 2) & 3;
    if (kbps == 0 || rate_index == 3) return std::nullopt;  // free format is not supported
    h.rate = RATES[h.version][rate_index];
    h.channels = (b3 >> 6) == 3 ? 1 : 2;
    h.crc = (b1 & 1) == 0;
    const int per = h.version == 0 ? 144 : 72;
    // MPEG-1 at 128 kbps and 44100 Hz: 144 * 128 * 1000 / 44100 rounds down to 417 bytes, or 418
    // with the padding bit set.
    h.length = static_cast<std::size_t>(per * kbps * 1000 / h.rate + ((b2 >> 1) & 1));
    return h;
}

bool same_stream(const Header& a, const Header& b) { return a.version == b.version && a.rate == b.rate; }

std::size_t id3v2_size(std::span<const uint8_t> b) {
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    for (int i = 6; i < 10; ++i) {
        if (b[i] & 0x80) return 0;
    }
    // Each size byte carries 7 bits, so 0, 0, 2, 1 means 2 * 128 + 1 = 257; the 10-byte tag header
    // makes it 267. A byte with its high bit set was rejected above as no tag.
    std::size_t n = (std::size_t(b[6]) << 21) | (std::size_t(b[7]) << 14) | (std::size_t(b[8]) << 7) | b[9];
    n += 10;
    if (b[5] & 0x10) n += 10;  // footer
    return n;
}

bool info_tag(std::span<const uint8_t> b, std::size_t at, const Header& h) {
    // The tag sits after the side information, whose size depends on version and channel count.
    const std::size_t side = h.version == 0 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    const std::size_t off = at + 4 + (h.crc ? 2 : 0) + side;
    if (off + 4 > at + h.length || off + 4 > b.size()) return false;
    const std::string_view tag(reinterpret_cast<const char*>(b.data() + off), 4);
    return tag == "Xing" || tag == "Info";
}

}  // namespace

Result<Mp3Frames> Mp3Frames::scan(std::span<const uint8_t> b) {
    if (b.size() > MAX_BYTES) return fail("MP3: the file is too large");
    std::size_t at = id3v2_size(b);
    if (at >= b.size()) return fail("MP3: no audio frames");

    // The first frame is one whose successor (or the end of the file) is
    // where its length says, so a stray 0xFF in junk is not taken for it.
    std::optional<Header> first;
    const std::size_t lead_end = std::min(b.size(), at + MAX_LEAD);
    for (; at < lead_end; ++at) {
        std::optional<Header> h = header_at(b, at);
        if (!h) continue;
        const std::size_t next = at + h->length;
        // A lone frame ending exactly at the end of the file has no successor to check, so it is
        // accepted as it is.
        if (next == b.size()) {
            first = h;
            break;
        }
        // If next lies past the end, header_at returns nullopt and the search moves on by one
        // byte.
        std::optional<Header> h2 = header_at(b, next);
        if (h2 && same_stream(*h, *h2)) {
            first = h;
            break;
        }
    }
    if (!first) return fail("MP3: no audio frames");

    Mp3Frames f;
    f.rate = first->rate;
    f.channels = first->channels;
    f.samples_per_frame = first->version == 0 ? 1152 : 576;
    f.begin = at;
    f.info_frame = info_tag(b, at, *first);
    std::size_t whole = 0;
    while (at < b.size()) {
        std::optional<Header> h = header_at(b, at);
        if (!h || !same_stream(*h, *first)) {
            const bool id3v1 = b.size() - at == 128 && b[at] == 'T' && b[at + 1] == 'A' && b[at + 2] == 'G';
            // Fewer bytes than a header: the cut fell inside one.
            if (b.size() - at < 4) f.cut = true;
            else if (!id3v1) f.damaged = true;
            break;
        }
        // Leaves at on the start of the cut frame, so end covers whole frames only.
        if (h->length > b.size() - at) {
            f.cut = true;
            break;
        }
        at += h->length;
        ++whole;
    }
    f.end = at;
    // The info frame holds no audio. A file with that frame alone therefore counts 0 and fails
    // below.
    f.frames = whole - (f.info_frame && whole > 0 ? 1 : 0);
    if (f.frames == 0) return fail("MP3: no whole audio frame");
    return f;
}

}  // namespace quill
