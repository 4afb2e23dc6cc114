#pragma once
#include "engine/control.h"
#include "engine/signal.h"

namespace quill {

// A full-screen layer for dialogs: while it is shown it takes every touch
// and wheel turn its children do not use, wherever they land, so nothing
// beneath reacts. Put it above the rest (a higher canvas layer, or the last
// child of the interface). An optional veil colour dims what lies below.
class ModalLayer : public Control {
public:
    ModalLayer();
    explicit ModalLayer(std::string name);

    Color veil() const { return _veil; }
    void set_veil(Color c) { _veil = c; }

    // A press that no child took (outside the dialog's panel, say).
    Signal<Vec2> pressed_outside;

    bool has_screen_point(Vec2 screen) const override;
    bool gui_input(const InputEvent& event) override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    // Children cover the whole layer (a Center holding the dialog, say).
    void layout_children() override;

private:
    void init();

    Color _veil{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace quill
