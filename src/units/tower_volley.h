#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "engine/ref.h"

namespace quill {

class MapObject;
class Mob;

// The arrows of a shooting building between its volley and their release.
// A volley aims its arrows round the nearest targets in turn, one after
// another SPACING game seconds apart; each arrow holds its target through
// a Ref, so a target freed or killed before its arrow leaves is passed
// over, never shot at.
class TowerVolley {
public:
    static constexpr double SPACING = 0.14;  // game seconds between a volley's arrows

    struct Arrow {
        Ref<Mob> target;
        double delay = 0.0;  // game seconds before release
    };

    // The arrows of one volley of `shots` over the candidates, nearest
    // first: arrow i at candidate i mod n, SPACING × i seconds on. None
    // without a candidate or an arrow.
    static std::vector<Arrow> plan(std::span<Mob* const> nearest_first, int shots);

    void add(std::vector<Arrow> arrows);
    // Counts the arrows down, from the last to the first; each one due
    // leaves the list, and `release` is called for it when its target is
    // still there and alive.
    void tick(double dt, const std::function<void(Mob&)>& release);
    // Drops every arrow aimed at the unit.
    void forget(const MapObject& unit);
    void clear() { _arrows.clear(); }

    const std::vector<Arrow>& arrows() const { return _arrows; }
    size_t pending() const { return _arrows.size(); }

private:
    std::vector<Arrow> _arrows;
};

}  // namespace quill
