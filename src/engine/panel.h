#pragma once
#include "engine/control.h"
#include "engine/mesh.h"
#include "engine/style_box.h"

namespace quill {

// A box drawn from a style (fill, borders, corners, shadow) whose children
// fill the style's content rectangle. Takes the touches that land on it,
// so a bar or a card never lets a tap through to the map.
class Panel : public Control {
public:
    Panel();
    explicit Panel(std::string name);

    const StyleBox& style() const { return _style; }
    void set_style(const StyleBox& style);

    Vec2 content_minimum_size() const override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void layout_children() override;
    void size_changed() override { _dirty = true; }

private:
    StyleBox _style;
    mutable Mesh _mesh;
    mutable bool _dirty = true;
};

}  // namespace quill
