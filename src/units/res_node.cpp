#include "units/res_node.h"

#include <array>
#include <cmath>

#include "core/iso.h"
#include "core/resource_art.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "units/fallback_picture.h"
#include "units/fish_node.h"
#include "units/game_map.h"

namespace quill {

namespace {
constexpr Color MARK_COLOUR{1.0f, 0.95f, 0.4f, 1.0f};
}  // namespace

void ResNode::setup(std::string kind_, Vec2i cell_, int amount_) {
    kind = std::move(kind_);
    cell = cell_;
    tp = {float(cell_.x), float(cell_.y)};
    amount = amount_;
}

std::string ResNode::label() const {
    if (kind == "food") return "Berry bush";
    if (kind == "gold") return "Gold mine";
    if (kind == "stone") return "Stone mine";
    return "Tree";
}

void ResNode::apply_picture(const ResourceArt* art) {
    if (art && art->apply_resource(body(), rname, variant)) return;
    FallbackPicture::apply(body(), rname);
}

Shape& ResNode::show_mark() {
    if (!_mark) {
        auto mark = std::make_unique<Shape>("mark");
        const float hw = float(DIAMOND_SCALE) * Iso::HW, hh = float(DIAMOND_SCALE) * Iso::HH;
        const std::array<Vec2, 4> pts{Vec2{0, -hh}, Vec2{hw, 0}, Vec2{0, hh}, Vec2{-hw, 0}};
        mark->add_convex(pts, MARK_COLOUR.with_alpha(0.16f));
        mark->add_polyline(pts, 4.0f, MARK_COLOUR, true);
        mark->set_show_behind_parent(true);
        _mark = add_child(std::move(mark));
    }
    _flash_t = -1.0;
    _mark->set_modulate(Color{});
    _mark->show();
    return *_mark;
}

void ResNode::set_selected(bool v) {
    selected = v;
    if (v) {
        show_mark();
    } else if (_mark && !flashing()) {
        _mark->hide();
    }
}

void ResNode::flash() {
    show_mark();
    _flash_t = 0.0;
}

void ResNode::process(double real_dt) {
    if (!flashing() || !_mark) return;
    _flash_t += real_dt;
    if (_flash_t >= 2.0 * BLINK * BLINKS) {
        _flash_t = -1.0;
        _mark->set_modulate(Color{});
        if (!selected) _mark->hide();
        return;
    }
    // Down to DIM over one BLINK, back up over the next.
    const double phase = std::fmod(_flash_t, 2.0 * BLINK) / BLINK;
    const double k = phase < 1.0 ? phase : 2.0 - phase;
    _mark->set_modulate(Color{}.with_alpha(float(1.0 - (1.0 - DIM) * k)));
}

void ResNode::save_row(JsonValue& row) const { row = JsonValue::array({rname, variant, cell.x, cell.y, amount}); }

ResNode* ResNode::restore(GameMap& map, const JsonValue& row) {
    if (!row.is_array() || row.size() != 5 || !row[0].is_string()) return nullptr;
    const std::string set = row[0].get<std::string>();
    for (size_t i = 1; i < 5; ++i) {
        if (!row[i].is_number()) return nullptr;
    }
    const int64_t variant = Json::as_int(row[1], -1);
    const Vec2i c{int(std::clamp<int64_t>(Json::as_int(row[2], -1), -1, map.size)),
                  int(std::clamp<int64_t>(Json::as_int(row[3], -1), -1, map.size))};
    const int64_t amount = Json::as_int(row[4], -1);
    if (variant < 0 || variant > MAX_VARIANT || amount < 0 || !map.in_bounds(c)) return nullptr;
    const bool known = set == "fish" || set == "trees" || set == "berries" || set == "gold" || set == "stone";
    if (!known) return nullptr;
    const int left = int(std::min<int64_t>(amount, MAX_AMOUNT));
    if (set == "fish") return map.spawn_fish(int(variant), c, left);
    ResNode* node = map.spawn_res_node(set, int(variant), c);
    if (node) node->amount = left;
    return node;
}

}  // namespace quill
