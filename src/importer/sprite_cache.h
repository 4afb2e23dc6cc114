#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "importer/drs.h"
#include "importer/slp.h"
#include "importer/slp_frame.h"

namespace quill {

// Decoded sprites of one archive, kept for the span of one piece of work (a
// unit task, one base sheet) so that a sprite several sets or layers share
// is read and decoded once. References it hands out stay valid until
// clear(): entries are never dropped in between.
//
// Sprites come from the player's files. One that decodes to fewer frames
// than it states (a fault stopped the decoder) counts as damaged and reads
// as no frames, so no stage builds a sheet from half a sprite. The pixels
// held are capped; past the cap further sprites read as none until clear(),
// so a hostile archive cannot make one task hold gigabytes.
class SpriteCache {
public:
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 25;

    SpriteCache(const Drs& drs, std::string archive_name);

    // Frames of sprite `id` decoded with `lut` (which must outlive the
    // cache), at most `limit` of them when limit >= 0. Empty when the archive
    // lacks the sprite, when it is damaged, or when the cap is spent.
    const std::vector<SlpFrame>& frames(int64_t id, const Slp::Lut& lut, int limit = -1);
    bool has(int64_t id) const { return _drs.has("slp", id); }
    // The same rule for a sprite that is not in an archive (the tree files):
    // empty when the bytes hold no frames or decode to fewer than they state.
    static std::vector<SlpFrame> decode_whole(std::span<const uint8_t> bytes, const Slp::Lut& lut, int limit,
                                              const std::string& what);
    void clear();

    const std::string& archive_name() const { return _archive; }
    int64_t pixels() const { return _pixels; }

private:
    using Key = std::tuple<int64_t, const Slp::Lut*, int>;

    const std::vector<SlpFrame>& over_cap(const std::vector<SlpFrame>& none);

    const Drs& _drs;
    std::string _archive;
    std::map<Key, std::vector<SlpFrame>> _frames;
    int64_t _pixels = 0;
    bool _cap_logged = false;
};

}  // namespace quill
