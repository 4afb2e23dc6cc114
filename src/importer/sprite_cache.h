#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "formats/drs.h"
#include "formats/slp.h"
#include "formats/slp_frame.h"

namespace quill {

// Decoded sprites of one archive, kept for the span of one piece of work (a
// unit task, one base sheet) so that a sprite several sets or layers share
// is read and decoded once. References it hands out stay valid until
// clear(): entries are never dropped in between.
//
// Sprites come from the player's files. One that decodes to fewer frames
// than it states (a fault stopped the decoder) counts as damaged and reads
// as no frames, so no stage builds a sheet from half a sprite. One whose
// frame headers state more than MAX_PIXELS is refused before decoding. Both
// rules look at the sprite alone, never at what else was decoded, so the
// same sprite reads the same in every task and every run.
class SpriteCache {
public:
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 23;

    SpriteCache(const Drs& drs, std::string archive_name);

    // Frames of sprite `id` decoded with `lut` (which must outlive the
    // cache), at most `limit` of them when limit >= 0. Empty when the archive
    // lacks the sprite, it is damaged or it is too large.
    const std::vector<SlpFrame>& frames(int64_t id, const Slp::Lut& lut, int limit = -1);
    bool has(int64_t id) const { return _drs.has("slp", id); }
    // The most pixels decoding the sprite can give (its frames' stated
    // areas, each at least 1), without decoding it; 0 when absent.
    int64_t stated_pixels(int64_t id, int limit = -1);
    void clear();

    const std::string& archive_name() const { return _archive; }

    // The same rules for a sprite that is not in an archive (the tree files).
    // `what` names it in the log.
    static std::vector<SlpFrame> decode_whole(std::span<const uint8_t> bytes, const Slp::Lut& lut, int limit,
                                              const std::string& what);
    static int64_t stated_pixels(std::span<const uint8_t> bytes, int limit);

private:
    using Key = std::tuple<int64_t, const Slp::Lut*, int>;

    const std::vector<uint8_t>& bytes(int64_t id);

    const Drs& _drs;
    std::string _archive;
    std::map<int64_t, std::vector<uint8_t>> _bytes;
    std::map<Key, std::vector<SlpFrame>> _frames;
};

}  // namespace quill
