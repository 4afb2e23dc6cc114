#include "units/tower_volley.h"

#include <algorithm>

#include "units/mob.h"

namespace quill {

std::vector<TowerVolley::Arrow> TowerVolley::plan(std::span<Mob* const> nearest_first, int shots) {
    std::vector<Arrow> out;
    if (nearest_first.empty() || shots <= 0) return out;
    out.reserve(size_t(shots));
    for (int i = 0; i < shots; ++i) {
        Mob* m = nearest_first[size_t(i) % nearest_first.size()];
        out.push_back({Ref<Mob>(m), SPACING * double(i)});
    }
    return out;
}

void TowerVolley::add(std::vector<Arrow> arrows) {
    for (Arrow& a : arrows) _arrows.push_back(std::move(a));
}

void TowerVolley::tick(double dt, const std::function<void(Mob&)>& release) {
    // Released arrows leave first, so a release that reaches back here (a
    // target that changes sides as it is hit) finds the list settled.
    std::vector<Ref<Mob>> due;
    for (size_t i = _arrows.size(); i-- > 0;) {
        _arrows[i].delay -= dt;
        if (_arrows[i].delay > 0.0) continue;
        due.push_back(std::move(_arrows[i].target));
        _arrows.erase(_arrows.begin() + std::ptrdiff_t(i));
    }
    for (const Ref<Mob>& t : due) {
        Mob* m = t.get();
        if (m && m->alive && release) release(*m);
    }
}

void TowerVolley::forget(const MapObject& unit) {
    std::erase_if(_arrows, [&](const Arrow& a) {
        const Mob* m = a.target.get();
        return m && static_cast<const MapObject*>(m) == &unit;
    });
}

}  // namespace quill
