/*
 * Serves sprites from two maps, one of raw bytes and one of decoded frames. A request for frames
 * fetches the bytes, adds up the areas the frame headers state, and decodes only when the sum is
 * within MAX_PIXELS; a decode that falls short is thrown away whole. Empty results are stored too,
 * so a refused sprite is neither decoded nor logged again under the same key until clear().
 */
#include "importer/sprite_cache.h"

#include <algorithm>
#include <utility>

#include "engine/byte_reader.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

constexpr std::size_t HEADER_SIZE = 32;
constexpr std::size_t FRAME_HEADER_SIZE = 32;

// The frame count a sprite's header states; 0 when it has no header.
int64_t stated_frames(std::span<const uint8_t> bytes) {
    if (bytes.size() < HEADER_SIZE) return 0;
    ByteReader r(bytes);
    r.seek(4);
    // A negative count reads as 0.
    return std::max<int32_t>(r.i32(), 0);
}

}  // namespace

SpriteCache::SpriteCache(const Drs& drs, std::string archive_name) : _drs(drs), _archive(std::move(archive_name)) {}

const std::vector<uint8_t>& SpriteCache::bytes(int64_t id) {
    // The entry is made even when the archive gives nothing, so an absent sprite is looked up
    // once. Nodes of std::map do not move, which keeps the returned reference valid as others are
    // added.
    auto [it, fresh] = _bytes.try_emplace(id);
    if (fresh) it->second = _drs.get_file("slp", id);
    return it->second;
}

int64_t SpriteCache::stated_pixels(std::span<const uint8_t> bytes, int limit) {
    int64_t frames = stated_frames(bytes);
    if (limit >= 0) frames = std::min<int64_t>(frames, limit);
    // Headers past the data are never decoded; they cost nothing.
    frames = std::min<int64_t>(frames, static_cast<int64_t>((bytes.size() - std::min(bytes.size(), HEADER_SIZE)) /
                                                            FRAME_HEADER_SIZE));
    int64_t sum = 0;
    for (int64_t f = 0; f < frames; ++f) {
        ByteReader h(bytes.subspan(HEADER_SIZE + FRAME_HEADER_SIZE * static_cast<std::size_t>(f), FRAME_HEADER_SIZE));
        h.skip(16);
        const int64_t w = h.i32(), ht = h.i32();
        // The sides are 64-bit here, so their product cannot overflow, and the cap limits what one
        // header can add. A frame stated as 0 by 40 adds 1.
        sum += w > 0 && ht > 0 ? std::min(w * ht, Slp::MAX_FRAME_PIXELS + 1) : 1;
    }
    return sum;
}

int64_t SpriteCache::stated_pixels(int64_t id, int limit) { return stated_pixels(bytes(id), limit); }

const std::vector<SlpFrame>& SpriteCache::frames(int64_t id, const Slp::Lut& lut, int limit) {
    // All negative limits share the key -1. The lut is told apart by address, not by content.
    const Key key{id, &lut, limit < 0 ? -1 : limit};
    auto [it, fresh] = _frames.try_emplace(key);
    if (!fresh) return it->second;
    const std::vector<uint8_t>& data = bytes(id);
    if (data.empty()) return it->second;
    it->second = decode_whole(data, lut, limit, "sprite " + std::to_string(id) + " of " + _archive);
    return it->second;
}

std::vector<SlpFrame> SpriteCache::decode_whole(std::span<const uint8_t> bytes, const Slp::Lut& lut, int limit,
                                                const std::string& what) {
    const int64_t pixels = stated_pixels(bytes, limit);
    if (pixels > MAX_PIXELS) {
        log_warning(what + " states " + std::to_string(pixels) + " pixels, over the limit of " +
                    std::to_string(MAX_PIXELS) + "; skipped");
        return {};
    }
    std::vector<SlpFrame> decoded = Slp::decode(bytes, lut, limit);
    const int64_t stated = stated_frames(bytes);
    // With 10 frames stated and a limit of 4, 4 are wanted, and 3 decoded ones are discarded.
    // Without a header 0 are wanted, so no damage is logged.
    const int64_t want = limit < 0 ? stated : std::min<int64_t>(stated, limit);
    if (static_cast<int64_t>(decoded.size()) >= want) return decoded;
    log_warning(what + " is damaged (" + std::to_string(decoded.size()) + " of " + std::to_string(want) +
                " frames readable); skipped");
    return {};
}

void SpriteCache::clear() {
    _bytes.clear();
    _frames.clear();
}

}  // namespace quill
