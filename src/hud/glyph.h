#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/control.h"
#include "engine/mesh.h"
#include "engine/rect2.h"

namespace quill {

// A small icon drawn by code: one of 17 named shapes in flat colours with a
// dark outline, designed on a 100 by 100 grid and scaled to the widget's
// current size (the smaller side). Kinds drawn round the centre stay centred
// when the widget is stretched; the others start at its top-left corner.
// It takes no touches. Unknown kinds draw nothing.
class Glyph : public Control {
public:
    static constexpr Color OUTLINE{0.06f, 0.04f, 0.02f, 0.95f};
    static constexpr std::array<std::string_view, 17> KINDS = {"wood",  "food",   "gold",     "stone",  "pop",
                                                               "up",    "repair", "cross",    "shield", "villagers",
                                                               "clear", "swords", "villager", "clock",  "warn",
                                                               "check", "info"};

    Glyph();

    // A glyph of px by px (its minimum size too).
    static std::unique_ptr<Glyph> make(std::string kind, float px, Color tint = {});
    static bool known(std::string_view kind);
    // Appends the shapes of `kind` scaled into `rect` (local pixels) to the
    // mesh: what the widget draws, for callers that paint icons themselves.
    static void build(Mesh& mesh, std::string_view kind, Color tint, Rect2 rect);

    const std::string& kind() const { return _kind; }
    void set_kind(std::string kind);
    Color tint() const { return _tint; }
    void set_tint(Color tint);

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void size_changed() override { _dirty = true; }

private:
    std::string _kind = "wood";
    Color _tint;
    mutable Mesh _mesh;
    mutable bool _dirty = true;
};

}  // namespace quill
