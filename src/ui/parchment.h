#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/control.h"
#include "engine/mesh.h"

namespace quill {

class Texture;

// The sheet of torn, burnt-edged paper with brass corner studs that every
// menu page stands on. The paper tile is made from noise once per run and
// shared; the torn outline is made again only when the sheet's size
// changes, from a seed of that size, so a sheet of a given size always
// looks the same. Its children fill it inside the margins its page sets.
class Parchment : public Control {
public:
    static constexpr int TILE = 192;
    static constexpr float MIN_SIDE = 40.0f;
    static constexpr int ATTEMPTS = 6;

    struct Outline {
        std::vector<Vec2> points;  // clockwise on screen from the top-left
        float margin = 0.0f;       // inset of the corners, kept for the ornaments
        bool torn = false;         // false: the plain margin rectangle stands in
    };

    Parchment();

    // The shared paper tile, made on the first call.
    static const std::shared_ptr<Texture>& paper_texture();
    // One outline of tear amplitude `a` for a sheet of w by h pixels.
    static Outline make_outline(float w, float h, float a);
    // The outline a sheet of this size gets: empty below MIN_SIDE; the tear
    // shrinks until the outline is simple, and one that never is gives way
    // to the margin rectangle.
    static Outline outline_for(float w, float h);
    static Outline outline_for(float w, float h, const std::function<bool(std::span<const Vec2>)>& simple);

    const Outline& outline() const { return _outline; }
    void set_margins(float left, float top, float right, float bottom);

    Vec2 content_minimum_size() const override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void layout_children() override;
    void size_changed() override;

private:
    void rebuild() const;

    float _ml = 0.0f, _mt = 0.0f, _mr = 0.0f, _mb = 0.0f;
    mutable Outline _outline;
    mutable Mesh _under;  // shadow
    mutable Mesh _paper;  // textured, cut along the tile's repeats
    mutable Mesh _over;   // rim, edge and ornaments
    mutable bool _dirty = true;
};

}  // namespace quill
