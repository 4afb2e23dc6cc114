#pragma once
#include <span>
#include <vector>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

// The screen region a drawn loop selects: the loop itself, closed from its
// last point to its first and filled by the even-odd rule, or, for a stroke
// so flat that it encloses almost nothing, the rectangle spanned by its
// first and last points (a drag across a group selects like a rubber band).
class LassoRegion {
public:
    // Below this share of its bounding box's area a loop counts as flat.
    static constexpr float FLAT_SHARE = 0.18f;

    // Fewer than three points make an empty region.
    explicit LassoRegion(std::span<const Vec2> points);

    bool empty() const { return _points.size() < 3; }
    bool flat() const { return _flat; }
    // The enclosed area (shoelace, absolute) and the bounding box's (at least 1).
    float area() const { return _area; }
    float box_area() const { return _box_area; }
    bool contains(Vec2 p) const;

private:
    std::vector<Vec2> _points;
    bool _flat = false;
    float _area = 0.0f;
    float _box_area = 1.0f;
    Rect2 _rect;
};

}  // namespace quill
