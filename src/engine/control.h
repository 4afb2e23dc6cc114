#pragma once
#include <cstdint>
#include <string>

#include "engine/canvas_item.h"
#include "engine/rect2.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace quill {

class ScrollArea;

// What a control does with a touch that lands on it: Stop takes it (nothing
// below reacts), Pass lets it on to whatever lies below when the control
// itself does not use it, Ignore never looks at it.
enum class InputFilter { Stop, Pass, Ignore };

// How a container sizes a child on one axis: Fill takes the whole cell,
// Expand asks for a share of the leftover room (by stretch ratio); without
// Fill the child keeps its minimum size, placed at the start, centre or end.
enum SizeFlags : uint8_t {
    SizeShrinkBegin = 0,
    SizeFill = 1,
    SizeExpand = 2,
    SizeShrinkCenter = 4,
    SizeShrinkEnd = 8,
    SizeExpandFill = SizeFill | SizeExpand,
};

// Base of the interface controls: a rectangle in its parent's space (the
// CanvasItem position is its top-left corner), a minimum size (the larger of
// the one set and what its content needs), sizing flags and a stretch ratio
// for containers, opacity, an input filter and a clip flag.
//
// Layout: a control whose parent is not a control is a layout root. Any
// change that can move things (text, minimum size, flags, a child added,
// removed, shown or hidden) marks the root, which lays its whole subtree
// out again in its next process() or at layout_now(). Containers place
// their control children in layout_children(); a plain control leaves them
// where they are. Sizes that depend on width (wrapping text) may need a
// second pass; the root repeats a few times until nothing moves.
//
// Input: the tree offers events topmost first. A touch counts as on a
// control when it lies inside its rectangle and inside every clipping
// ancestor, so a button scrolled out of view cannot be pressed.
class Control : public CanvasItem {
public:
    static constexpr int MAX_LAYOUT_PASSES = 4;
    static constexpr float DRAG_SLOP = 14.0f;

    Control();
    explicit Control(std::string name);
    ~Control() override;

    Vec2 size() const { return _size; }
    void set_size(Vec2 size);
    Rect2 rect() const { return {position().x, position().y, _size.x, _size.y}; }
    void set_rect(Rect2 r);
    // Screen pixels, through the canvas layer's transform.
    Rect2 screen_rect() const;
    // The part of screen_rect() inside every clipping ancestor (and the
    // viewport); zero-sized when scrolled or clipped out of sight.
    Rect2 visible_screen_rect() const;

    Vec2 custom_minimum_size() const { return _custom_min; }
    void set_custom_minimum_size(Vec2 s);
    // max(custom, content), cached until the next change.
    Vec2 minimum_size() const;
    // What the control's own content needs; containers combine children.
    virtual Vec2 content_minimum_size() const { return {}; }

    uint8_t h_size_flags() const { return _h_flags; }
    uint8_t v_size_flags() const { return _v_flags; }
    void set_h_size_flags(uint8_t f);
    void set_v_size_flags(uint8_t f);
    float stretch_ratio() const { return _stretch; }
    void set_stretch_ratio(float r);

    float opacity() const { return modulate().a; }
    void set_opacity(float a);

    InputFilter input_filter() const { return _filter; }
    void set_input_filter(InputFilter f) { _filter = f; }

    // Clips this control and everything under it to its rectangle.
    bool clip_contents() const { return _clip; }
    void set_clip_contents(bool clip);

    // A layout root that always covers the viewport (pages, modal layers).
    bool fills_viewport() const { return _fill_viewport; }
    void set_fills_viewport(bool v);

    // Marks this control's minimum size and its root's layout as stale.
    void queue_layout();
    // Lays out the whole tree of this control's root now.
    void layout_now();
    bool layout_pending() const;
    // The topmost control of the chain of control parents.
    Control* layout_root();
    const Control* layout_root() const;

    // Screen point on this control and inside all clipping ancestors.
    virtual bool has_screen_point(Vec2 screen) const;

    // Keyboard focus: one control at a time takes keys and text.
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    static Control* focused();

    // A touch on this control that moved past the slop while a scroll area
    // above it can scroll: that area takes the finger over and true comes
    // back, so the caller drops its own handling of the press.
    bool hand_drag_to_scroll_area(int finger, Vec2 start, Vec2 now);
    // Sum of the scroll offsets above this control: a change between a
    // press and its release means the content moved under the finger.
    Vec2 scroll_signature() const;
    // The nearest scroll area above this control, if any.
    ScrollArea* enclosing_scroll_area() const;

    // Touch, wheel, key and text events addressed to this control (already
    // filtered); true when used.
    virtual bool gui_input(const InputEvent& event) {
        (void)event;
        return false;
    }

    Signal<> resized;

    // A layout root lays its tree out here: subclasses that override
    // process call this one too.
    void process(double real_dt) override;
    bool input(const InputEvent& event) override;
    void enter_tree() override;
    void exit_tree() override;
    void visibility_changed() override;
    std::optional<Rect2> local_bounds() const override;

protected:
    // Containers override to place their control children.
    virtual void layout_children() {}
    // Called after a size change, before children are laid out.
    virtual void size_changed() {}
    virtual void focus_entered() {}
    virtual void focus_exited() {}
    // Whether a touch press at this screen point is for this control; the
    // base tests has_screen_point().
    virtual bool wants_touch(Vec2 screen) const { return has_screen_point(screen); }

    // Places a child in `cell` by its flags and minimum size.
    static void fit_child(Control& child, Rect2 cell);
    // Control children that take part in layout (visible ones).
    template <class F>
    void for_each_layout_child(F&& f) const {
        for (const auto& c : children()) {
            if (c->visible() && c->is_control()) f(*static_cast<Control*>(c.get()));
        }
    }

private:
    void run_layout();
    void apply_layout();
    void mark_min_dirty_upwards();

    Vec2 _size;
    Vec2 _custom_min;
    mutable Vec2 _min_cache;
    mutable bool _min_dirty = true;
    bool _layout_dirty = true;
    bool _in_layout = false;
    uint8_t _h_flags = SizeFill;
    uint8_t _v_flags = SizeFill;
    float _stretch = 1.0f;
    InputFilter _filter = InputFilter::Pass;
    bool _clip = false;
    bool _fill_viewport = false;
    // A press taken only because of the Stop filter: a drag from it still
    // scrolls the area around it.
    int _stop_finger = -1;
    Vec2 _stop_start;
};

}  // namespace quill
