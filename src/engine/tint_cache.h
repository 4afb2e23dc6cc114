#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/texture.h"
#include "engine/tint_mode.h"

namespace quill {

// Recoloured copies of textures, made on the CPU once per (texture, mode)
// and shared: this stands in for the seat-tint shader, so a sheet drawn
// for four seats costs four uploads, not a per-frame effect. Entries whose
// source texture has gone are dropped by prune().
class TintCache {
public:
    // Null for a null or empty source.
    std::shared_ptr<Texture> get(const std::shared_ptr<Texture>& source, const TintMode& mode);
    static Image apply(const Image& source, const TintMode& mode);

    void prune();
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }

    static TintCache& current();

private:
    struct Entry {
        uint64_t serial;
        TintMode mode;
        std::weak_ptr<Texture> source;
        std::shared_ptr<Texture> tinted;
    };
    std::vector<Entry> _entries;
};

}  // namespace quill
