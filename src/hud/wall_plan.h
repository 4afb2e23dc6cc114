#pragma once
#include <vector>

#include "engine/vec2.h"

namespace quill {

// A wall line as the player draws it: a start point and corners, joined by
// legs that run straight along a cell axis when one axis of the leg is at
// least twice the other, diagonally otherwise. It lists the cells the line
// covers, each once, in drawing order. It knows the map only by its size.
class WallPlan {
public:
    static constexpr int MAX_LEG = 60;  // cells

    explicit WallPlan(int map_size = 0) : _size(map_size) {}

    void set_map_size(int size) { _size = size; }
    // A tap at a cell: the last point again removes it (undo), the first
    // tap sets the start, any other adds the end of the leg snapped towards it.
    void tap(Vec2i cell);
    // Empties the plan; with `keep_last`, the last point stays as the start
    // of the next leg.
    void clear(bool keep_last = false);

    // The end of a leg from a towards q: straight or diagonal, at most
    // MAX_LEG cells, shortened until it ends on the map.
    static Vec2i snap(Vec2i a, Vec2i q, int map_size);

    const std::vector<Vec2i>& points() const { return _points; }
    const std::vector<Vec2i>& cells() const { return _cells; }
    bool empty() const { return _points.empty(); }

private:
    void rebuild();
    bool on_map(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _size && c.y < _size; }

    int _size;
    std::vector<Vec2i> _points;
    std::vector<Vec2i> _cells;
};

}  // namespace quill
