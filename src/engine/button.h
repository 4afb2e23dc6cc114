#pragma once
#include <array>
#include <string>

#include "engine/connection.h"
#include "engine/control.h"
#include "engine/mesh.h"
#include "engine/signal.h"
#include "engine/style_box.h"
#include "engine/text_item.h"

namespace quill {

// A pressable box with a caption (an English key, translated when shown and
// again on a language change) and optional control children laid out in
// its content rectangle (an icon above a caption, a card's column).
//
// A press counts on release inside the button. It is cancelled when the
// finger leaves the button, when the finger drags past the slop and a
// scroll area above takes the drag over, or when that area scrolled between
// press and release. A disabled button still takes the touch, so nothing
// below reacts, and does nothing with it. A toggle button flips its state
// on each press.
class Button : public Control {
public:
    enum class Look { Normal, Hover, Pressed, Disabled };
    static constexpr int LOOKS = 4;

    Button();
    explicit Button(std::string caption);

    const std::string& caption() const { return _caption; }
    void set_caption(std::string caption);
    const std::string& shown_caption() const { return _item.text(); }
    bool translated() const { return _translate; }
    void set_translated(bool on);

    bool disabled() const { return _disabled; }
    void set_disabled(bool on);
    bool toggle_mode() const { return _toggle_mode; }
    void set_toggle_mode(bool on);
    bool toggled_on() const { return _toggled; }
    // Sets the toggle state without sending anything.
    void set_toggled_on(bool on);
    // A pointer resting over it (a desktop mouse).
    void set_hovered(bool on);
    bool held() const { return _finger >= 0; }
    Look look() const;

    const StyleBox& style(Look look) const { return _styles[static_cast<size_t>(look)]; }
    void set_style(Look look, const StyleBox& style);
    // Drawn over the look while the button has the keyboard focus.
    void set_focus_style(const StyleBox& style);
    Color caption_color(Look look) const { return _colors[static_cast<size_t>(look)]; }
    void set_caption_color(Look look, Color c);
    void set_font_size(int px);
    int font_size() const { return _item.size_px(); }
    // Size of the laid-out caption.
    Vec2 caption_size() const { return _item.size(); }
    void set_bold(bool on);
    void set_outline(int px, Color c);
    // The caption never widens the button and is cut at its edges.
    void set_clip_caption(bool on);

    // What a release inside does: flips a toggle, then sends the signals.
    void activate();

    Signal<> pressed;
    Signal<bool> toggled;

    Vec2 content_minimum_size() const override;
    bool gui_input(const InputEvent& event) override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void layout_children() override;
    void size_changed() override { _mesh_dirty = true; }
    void focus_entered() override { _mesh_dirty = true; }
    void focus_exited() override { _mesh_dirty = true; }

private:
    void init();
    void refresh();
    void cancel();
    void restyle();

    std::string _caption;
    bool _translate = true;
    bool _disabled = false;
    bool _toggle_mode = false;
    bool _toggled = false;
    bool _hovered = false;
    bool _clip_caption = false;
    int _finger = -1;        // held down by this finger
    int _track_finger = -1;  // still ours (a drag may yet scroll), held or not
    Vec2 _press_at;
    Vec2 _press_scroll;
    std::array<StyleBox, LOOKS> _styles;
    std::array<Color, LOOKS> _colors;
    StyleBox _focus_style;
    TextItem _item;
    Connection _language;
    mutable Mesh _mesh;
    mutable bool _mesh_dirty = true;
    mutable Look _mesh_look = Look::Normal;
};

}  // namespace quill
