/*
 * Lays out trees of rectangles and routes input and keyboard focus to them. A change marks cached
 * minimum sizes stale up the chain of control parents and flags the topmost control, which
 * process() or layout_now() later turns into layout passes. A pass sizes that root first and then
 * walks down, since a child's size depends on its parent. Presses and wheel events finish pending
 * layout before hit testing, and a drag can pass from a control to a scroll area around it. The
 * focused control and the layout depth are shared by all controls.
 */
#include "engine/control.h"

#include <algorithm>

#include "engine/canvas_layer.h"
#include "engine/ref.h"
#include "engine/scene_tree.h"
#include "engine/scroll_area.h"

namespace quill {

namespace {
Ref<Control> g_focus;
// Above zero while a pass runs. set_size() then leaves the root's dirty flag alone, so the pass's
// own resizing does not ask for yet another pass.
int g_layout_depth = 0;

Control* parent_control(const Node* n) {
    Node* p = n->get_parent();
    return p && p->is_control() ? static_cast<Control*>(p) : nullptr;
}

// The viewport in the units of the canvas layer a control draws in.
Vec2 viewport_in_layer(const Node& n) {
    // Only the nearest canvas layer counts. With a viewport 1920 wide and a layer scale of 2 the
    // result is 960 wide; a scale of zero or less leaves the viewport undivided.
    Vec2 v = n.tree() ? n.tree()->viewport_size() : Vec2{};
    for (const Node* p = n.get_parent(); p; p = p->get_parent()) {
        if (!p->is_canvas_layer()) continue;
        float s = static_cast<const CanvasLayer*>(p)->scale();
        if (s > 0.0f) v = v / s;
        break;
    }
    return v;
}

bool local_has(const Control& c, Vec2 screen) {
    Vec2 p = c.screen_to_local(screen);
    Vec2 s = c.size();
    // The right and bottom edges are outside, so two controls that touch do not both claim the
    // shared edge, and a zero-sized control contains no point.
    return p.x >= 0.0f && p.y >= 0.0f && p.x < s.x && p.y < s.y;
}
}  // namespace

Control::Control() { _role |= ROLE_CONTROL; }

Control::Control(std::string name) : CanvasItem(std::move(name)) { _role |= ROLE_CONTROL; }

Control::~Control() {
    if (g_focus.get() == this) g_focus.reset();
}

void Control::set_size(Vec2 size) {
    size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    // Setting the same size again stops here, so neither the hook nor the signal fires and no
    // layout is queued.
    if (size == _size) return;
    _size = size;
    // The clip rectangle is a copy of the size, so it has to be renewed whenever the size changes.
    if (_clip) set_clip_rect(Rect2{0.0f, 0.0f, _size.x, _size.y});
    // A size set from outside a layout pass reflows what is inside.
    if (g_layout_depth == 0) layout_root()->_layout_dirty = true;
    size_changed();
    resized.emit();
}

void Control::set_rect(Rect2 r) {
    set_position({r.x, r.y});
    set_size({r.w, r.h});
}

Rect2 Control::screen_rect() const { return screen_transform().xform_rect({0.0f, 0.0f, _size.x, _size.y}); }

Rect2 Control::visible_screen_rect() const {
    Rect2 r = screen_rect();
    for (const Control* c = parent_control(this); c; c = parent_control(c)) {
        if (c->_clip) r = r.intersection(c->screen_rect());
    }
    if (tree()) {
        Vec2 v = tree()->viewport_size();
        r = r.intersection({0.0f, 0.0f, v.x, v.y});
    }
    return r;
}

void Control::set_custom_minimum_size(Vec2 s) {
    s = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
    if (s == _custom_min) return;
    _custom_min = s;
    queue_layout();
}

Vec2 Control::minimum_size() const {
    if (_min_dirty) {
        Vec2 c = content_minimum_size();
        // Taken per axis: content of 60 by 30 with a custom minimum of 100 by 20 gives 100 by 30.
        _min_cache = {std::max(c.x, _custom_min.x), std::max(c.y, _custom_min.y)};
        _min_dirty = false;
    }
    return _min_cache;
}

void Control::set_h_size_flags(uint8_t f) {
    if (f == _h_flags) return;
    _h_flags = f;
    queue_layout();
}

void Control::set_v_size_flags(uint8_t f) {
    if (f == _v_flags) return;
    _v_flags = f;
    queue_layout();
}

void Control::set_stretch_ratio(float r) {
    r = std::max(0.0f, r);
    if (r == _stretch) return;
    _stretch = r;
    queue_layout();
}

void Control::set_opacity(float a) {
    Color m = modulate();
    m.a = std::clamp(a, 0.0f, 1.0f);
    set_modulate(m);
}

void Control::set_clip_contents(bool clip) {
    _clip = clip;
    set_clip_rect(clip ? std::optional<Rect2>(Rect2{0.0f, 0.0f, _size.x, _size.y}) : std::nullopt);
}

void Control::set_fills_viewport(bool v) {
    _fill_viewport = v;
    queue_layout();
}

void Control::mark_min_dirty_upwards() {
    // A dirty control always has dirty ancestors, so the walk stops early.
    for (Control* c = this; c; c = parent_control(c)) {
        // The starting control never ends the walk, even when already dirty: it is created dirty,
        // and its new parents may still hold clean caches that must be invalidated.
        if (c->_min_dirty && c != this) break;
        c->_min_dirty = true;
    }
}

void Control::queue_layout() {
    mark_min_dirty_upwards();
    layout_root()->_layout_dirty = true;
}

Control* Control::layout_root() {
    Control* c = this;
    while (Control* p = parent_control(c)) c = p;
    return c;
}

const Control* Control::layout_root() const {
    const Control* c = this;
    while (const Control* p = parent_control(c)) c = p;
    return c;
}

bool Control::layout_pending() const {
    const Control* root = layout_root();
    if (root->_layout_dirty) return true;
    // Comparing sizes here picks up a changed viewport or layer scale without anyone having to
    // queue a layout.
    if (root->_fill_viewport && root->tree()) return root->_size != viewport_in_layer(*root);
    return false;
}

void Control::layout_now() {
    Control* root = layout_root();
    if (root->layout_pending()) root->run_layout();
}

void Control::run_layout() {
    // A hook or signal handler that calls layout_now() during a pass returns here instead of
    // starting a nested one.
    if (_in_layout) return;
    _in_layout = true;
    for (int pass = 0; pass < MAX_LAYOUT_PASSES; ++pass) {
        // Cleared before the work, so a queue_layout() made during the pass is still seen by the
        // check at its end. If the last allowed pass sets it again, it stays set and the next
        // process() continues.
        _layout_dirty = false;
        ++g_layout_depth;
        Rect2 r = rect();
        if (_fill_viewport && tree()) {
            Vec2 v = viewport_in_layer(*this);
            r = {0.0f, 0.0f, v.x, v.y};
        }
        Vec2 m = minimum_size();
        // A root is grown to its minimum size but not shrunk to it, so one that does not fill the
        // viewport keeps any larger size it was given.
        r.w = std::max(r.w, m.x);
        r.h = std::max(r.h, m.y);
        set_rect(r);
        apply_layout();
        --g_layout_depth;
        if (!_layout_dirty) break;
    }
    _in_layout = false;
}

void Control::apply_layout() {
    // Own children are placed before the walk goes deeper, because each child needs its final size
    // to place its own. Hidden children are walked too, although for_each_layout_child() passes
    // them over.
    layout_children();
    for (const auto& c : children()) {
        if (!c->is_control()) continue;
        auto* child = static_cast<Control*>(c.get());
        // Children nobody places still get at least their minimum size.
        Vec2 m = child->minimum_size();
        Vec2 s = child->size();
        if (s.x < m.x || s.y < m.y) child->set_size({std::max(s.x, m.x), std::max(s.y, m.y)});
        child->apply_layout();
    }
}

void Control::fit_child(Control& child, Rect2 cell) {
    Vec2 m = child.minimum_size();
    // Works out one axis. With room 100 and minimum 40, fill gives length 100 at the start, centre
    // gives 40 at offset 30, and end gives 40 at offset 60. When the room is below the minimum,
    // the child keeps its minimum and extends past the cell.
    auto place = [](uint8_t flags, float start, float room, float min, float& pos, float& len) {
        if (flags & SizeFill) {
            pos = start;
            len = std::max(room, min);
            return;
        }
        len = min;
        float spare = room - min;
        pos = start;
        // Rounding down keeps the centring offset whole. If both the centre and end flags are set,
        // end wins because it is tested last.
        if (flags & SizeShrinkCenter) pos = start + std::floor(spare * 0.5f);
        if (flags & SizeShrinkEnd) pos = start + spare;
    };
    Rect2 r;
    place(child._h_flags, cell.x, cell.w, m.x, r.x, r.w);
    place(child._v_flags, cell.y, cell.h, m.y, r.y, r.h);
    child.set_rect(r);
}

void Control::process(double real_dt) {
    (void)real_dt;
    // Only the topmost control starts a pass; the ones below are reached through apply_layout().
    if (!parent_control(this) && layout_pending()) run_layout();
}

bool Control::has_screen_point(Vec2 screen) const {
    if (!local_has(*this, screen)) return false;
    for (const Control* c = parent_control(this); c; c = parent_control(c)) {
        if (c->_clip && !local_has(*c, screen)) return false;
    }
    return true;
}

bool Control::input(const InputEvent& event) {
    using Type = InputEvent::Type;
    if (_filter == InputFilter::Ignore) return false;
    // Input may come before the first process() of a page built this frame:
    // hit tests need the rectangles laid out.
    if (event.type == Type::TouchDown || event.type == Type::Wheel) layout_now();
    switch (event.type) {
        case Type::TouchDown: {
            if (!wants_touch(event.pos)) return false;
            // The control's own handling comes first. Only a press it leaves unused is swallowed
            // by the Stop filter, and that finger is remembered so its moves and release are
            // swallowed as well.
            if (gui_input(event)) return true;
            if (_filter != InputFilter::Stop) return false;
            _stop_finger = event.finger;
            _stop_start = event.pos;
            return true;
        }
        case Type::TouchMove:
            if (event.finger == _stop_finger) {
                // Once a scroll area has taken the finger over, this control forgets it and no
                // longer treats it as its own press.
                if (hand_drag_to_scroll_area(event.finger, _stop_start, event.pos)) _stop_finger = -1;
                return true;
            }
            return gui_input(event);
        case Type::TouchUp:
            if (event.finger == _stop_finger) {
                _stop_finger = -1;
                return true;
            }
            return gui_input(event);
        case Type::Wheel:
            if (!has_screen_point(event.pos)) return false;
            return gui_input(event);
        case Type::KeyDown:
        case Type::KeyUp:
        case Type::Text: return has_focus() && gui_input(event);
    }
    return false;
}

bool Control::has_focus() const { return g_focus.get() == this; }

Control* Control::focused() { return g_focus.get(); }

void Control::grab_focus() {
    if (has_focus()) return;
    Control* old = g_focus.get();
    // Focus moves before the old control is told, so has_focus() is already false inside its
    // focus_exited(). That hook may itself move focus, hence the second check before
    // focus_entered().
    g_focus = Ref<Control>(this);
    if (old) old->focus_exited();
    if (has_focus()) focus_entered();
}

void Control::release_focus() {
    if (!has_focus()) return;
    g_focus.reset();
    focus_exited();
}

ScrollArea* Control::enclosing_scroll_area() const {
    for (Node* p = get_parent(); p && p->is_control(); p = p->get_parent()) {
        if (auto* s = dynamic_cast<ScrollArea*>(p)) return s;
    }
    return nullptr;
}

Vec2 Control::scroll_signature() const {
    Vec2 sum;
    for (ScrollArea* s = enclosing_scroll_area(); s; s = s->enclosing_scroll_area()) sum += s->scroll();
    return sum;
}

bool Control::hand_drag_to_scroll_area(int finger, Vec2 start, Vec2 now) {
    // Movement must exceed the slop: a drag of exactly 14 units is still a press.
    if ((now - start).length() <= DRAG_SLOP || !tree()) return false;
    for (ScrollArea* s = enclosing_scroll_area(); s; s = s->enclosing_scroll_area()) {
        // An area that cannot scroll in the drag's direction is skipped, so a vertical drag inside
        // a sideways list can reach a vertical area further out.
        if (!s->can_scroll_along(now - start)) continue;
        if (!tree()->transfer_capture(finger, s)) return false;
        s->begin_drag(finger, now);
        return true;
    }
    return false;
}

void Control::enter_tree() { queue_layout(); }

void Control::exit_tree() {
    if (has_focus()) release_focus();
    if (Control* p = parent_control(this)) p->queue_layout();
}

void Control::visibility_changed() {
    if (!visible() && has_focus()) release_focus();
    if (Control* p = parent_control(this)) p->queue_layout();
    queue_layout();
}

std::optional<Rect2> Control::local_bounds() const { return Rect2{0.0f, 0.0f, _size.x, _size.y}; }

}  // namespace quill
