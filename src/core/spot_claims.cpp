#include "core/spot_claims.h"

namespace quill {

bool SpotClaims::claimed(const Recti& rect, Vec2i cell, double now) const {
    const auto r = _rects.find(key(rect));
    if (r == _rects.end()) return false;
    const auto c = r->second.find({cell.x, cell.y});
    return c != r->second.end() && c->second > now;
}

void SpotClaims::claim(const Recti& rect, Vec2i cell, double until) {
    auto table = _rects.extract(key(rect));
    std::map<CellKey, double> cells;
    if (!table.empty()) cells = std::move(table.mapped());
    cells[{cell.x, cell.y}] = until;
    // The rectangle's own table survives the purge, as it was just in use.
    if (_rects.size() + (table.empty() ? 0 : 1) > MAX_RECTS) _rects.clear();
    _rects[key(rect)] = std::move(cells);
}

}  // namespace quill
