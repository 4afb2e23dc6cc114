#pragma once
#include <map>
#include <tuple>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

// Which cells beside a building were lately promised to a unit, so that a
// crowd sent to one building spreads over its sides instead of queueing for
// the nearest cell. Keyed by the building's rectangle; a claim is a game time
// until which the cell costs more. Claims that ran out cost nothing and are
// dropped all together once more than MAX_RECTS rectangles hold some.
class SpotClaims {
public:
    static constexpr size_t MAX_RECTS = 64;

    bool claimed(const Recti& rect, Vec2i cell, double now) const;
    // Claims `cell` until `until`; forgets every other rectangle's claims
    // first when more than MAX_RECTS are held.
    void claim(const Recti& rect, Vec2i cell, double until);

    size_t rect_count() const { return _rects.size(); }
    void clear() { _rects.clear(); }

private:
    using RectKey = std::tuple<int, int, int, int>;
    using CellKey = std::pair<int, int>;
    static RectKey key(const Recti& r) { return {r.x, r.y, r.w, r.h}; }

    std::map<RectKey, std::map<CellKey, double>> _rects;
};

}  // namespace quill
