#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/json.h"

namespace quill {

// data/graphics.json as the sprite stages read it: per graphic its sprite,
// drawing layer, frames per facing, facings, seconds per frame and the
// graphics drawn with it (deltas). Values are clamped to the ranges the
// rules file can hold, so offsets added along a chain of deltas cannot
// overflow; entries of the wrong shape are left out.
class GraphicTable {
public:
    struct Delta {
        int64_t graphic = -1;
        int offset_x = 0;
        int offset_y = 0;
    };
    struct Graphic {
        int64_t id = -1;
        int64_t slp = -1;
        int layer = 0;
        int frames = 0;
        int angles = 0;
        double speed = 0.0;
        std::vector<Delta> deltas;
    };

    static constexpr std::size_t MAX_DELTAS = 256;

    GraphicTable() = default;
    explicit GraphicTable(const JsonValue& graphics);

    // nullptr when the table has no such graphic.
    const Graphic* find(int64_t id) const;
    std::size_t size() const { return _graphics.size(); }

private:
    std::unordered_map<int64_t, Graphic> _graphics;
};

}  // namespace quill
