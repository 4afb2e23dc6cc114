#include "importer/sprite_cache.h"

#include <algorithm>
#include <utility>

#include "engine/byte_reader.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

// The frame count a sprite's header states; 0 when it has no header.
int64_t stated_frames(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.seek(4);
    const int32_t n = r.i32();
    return r.ok() && bytes.size() >= 32 ? std::max<int32_t>(n, 0) : 0;
}

int64_t area(const std::vector<SlpFrame>& frames) {
    int64_t sum = 0;
    for (const SlpFrame& f : frames) sum += int64_t{f.picture.width()} * f.picture.height();
    return sum;
}

}  // namespace

SpriteCache::SpriteCache(const Drs& drs, std::string archive_name) : _drs(drs), _archive(std::move(archive_name)) {}

const std::vector<SlpFrame>& SpriteCache::frames(int64_t id, const Slp::Lut& lut, int limit) {
    const Key key{id, &lut, limit < 0 ? -1 : limit};
    auto [it, fresh] = _frames.try_emplace(key);
    if (!fresh) return it->second;
    if (_pixels >= MAX_PIXELS) return over_cap(it->second);
    const std::vector<uint8_t> bytes = _drs.get_file("slp", id);
    if (bytes.empty()) return it->second;
    std::vector<SlpFrame> decoded = decode_whole(bytes, lut, limit, "sprite " + std::to_string(id) + " of " + _archive);
    const int64_t size = area(decoded);
    if (_pixels + size > MAX_PIXELS) return over_cap(it->second);
    _pixels += size;
    it->second = std::move(decoded);
    return it->second;
}

std::vector<SlpFrame> SpriteCache::decode_whole(std::span<const uint8_t> bytes, const Slp::Lut& lut, int limit,
                                              const std::string& what) {
    std::vector<SlpFrame> decoded = Slp::decode(bytes, lut, limit);
    const int64_t stated = stated_frames(bytes);
    const int64_t want = limit < 0 ? stated : std::min<int64_t>(stated, limit);
    if (static_cast<int64_t>(decoded.size()) >= want) return decoded;
    log_warning(what + " is damaged (" + std::to_string(decoded.size()) + " of " + std::to_string(want) +
                " frames readable); skipped");
    return {};
}

const std::vector<SlpFrame>& SpriteCache::over_cap(const std::vector<SlpFrame>& none) {
    if (!_cap_logged) log_warning("sprites of " + _archive + " past the memory cap are skipped");
    _cap_logged = true;
    return none;
}

void SpriteCache::clear() {
    _frames.clear();
    _pixels = 0;
    _cap_logged = false;
}

}  // namespace quill
