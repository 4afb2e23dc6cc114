/*
 * Holds the state of one resource and drives its footprint diamond. Selection and flashing share
 * that one diamond: show_mark() makes or resets it, process() fades it, and whichever of the two
 * ends last hides it.
 */
#include "units/res_node.h"

#include <array>
#include <cmath>

#include "core/iso.h"
#include "core/resource_art.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "units/fallback_picture.h"

namespace quill {

namespace {
constexpr Color MARK_COLOUR{1.0f, 0.95f, 0.4f, 1.0f};
}  // namespace

// Leaves rname and variant alone; the caller sets them before apply_picture(), which reads both.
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
    // Built on first need, so resources that are never selected or flashed carry no extra node.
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
        // Deselecting in the middle of a flash leaves the diamond up; process() hides it when the
        // flash ends.
        show_mark();
    } else if (_mark && !flashing()) {
        _mark->hide();
    }
}

void ResNode::flash() {
    show_mark();
    // Must follow show_mark(), which sets the timer to -1 and would cancel the flash. Flashing
    // again restarts from the beginning.
    _flash_t = 0.0;
}

void ResNode::process(double real_dt) {
    if (!flashing() || !_mark) return;
    _flash_t += real_dt;
    // Two blinks of 0.25 s down and 0.25 s up end the flash after 1 s.
    if (_flash_t >= 2.0 * BLINK * BLINKS) {
        _flash_t = -1.0;
        _mark->set_modulate(Color{});
        if (!selected) _mark->hide();
        return;
    }
    // Down to DIM over one BLINK, back up over the next.
    const double phase = std::fmod(_flash_t, 2.0 * BLINK) / BLINK;
    // A triangle wave: at 0.125 s the phase is 0.5, k is 0.5 and the opacity 0.6; at 0.25 s k is 1
    // and the opacity 0.2; at 0.375 s the phase is 1.5 and the opacity is 0.6 again.
    const double k = phase < 1.0 ? phase : 2.0 - phase;
    _mark->set_modulate(Color{}.with_alpha(float(1.0 - (1.0 - DIM) * k)));
}

void ResNode::save_row(JsonValue& row) const {
    // Built in place: a large map writes thousands of these.
    row = JsonValue(JsonValue::value_t::array);
    auto& cells = row.get_ref<JsonValue::array_t&>();
    cells.reserve(5);
    cells.emplace_back(rname);
    cells.emplace_back(variant);
    cells.emplace_back(cell.x);
    cells.emplace_back(cell.y);
    cells.emplace_back(amount);
}

}  // namespace quill
