#pragma once
#include <memory>

#include "engine/control.h"
#include "engine/mesh.h"

namespace quill {

class Texture;

// The full-screen wall of dark wooden planks behind the title pages. The
// wood tile and the vignette are made once per run and shared; the planks
// are laid again only when the size changes.
class Backdrop : public Control {
public:
    static constexpr int TILE = 256;
    static constexpr int VIGNETTE = 128;
    static constexpr float MIN_PLANK = 120.0f;

    Backdrop();

    static const std::shared_ptr<Texture>& wood_texture();
    static const std::shared_ptr<Texture>& vignette_texture();
    // Plank width and count for a backdrop `width` pixels wide.
    static float plank_width(float width);
    static int plank_count(float width);
    // The tint factor of plank i.
    static float plank_tint(int i);

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void size_changed() override { _dirty = true; }

private:
    void rebuild() const;

    mutable Mesh _wood;
    mutable Mesh _seams;
    mutable Mesh _shade;
    mutable bool _dirty = true;
};

}  // namespace quill
