#pragma once
#include <string>
#include <string_view>

#include "core/assets.h"

namespace quill {

class Sprite;

// The pictures the map's resources, fish, carcasses and relics are drawn
// with, as the graphics catalogue holds them (AssetsArt reads Assets). The
// map hands one to its resource registries; without one (or when a picture
// is missing) the objects draw coloured stand-ins, so a world builds and
// ticks with no data store, and tests give pictures of their own.
class ResourceArt {
public:
    // Animation records as the graphics catalogue gives them: frame k of
    // row r lies at (k * cw + pad, r * ch + pad) in the sheet.
    using Frame = Assets::Frame;
    using Anim = Assets::Anim;

    virtual ~ResourceArt() = default;

    // Pictures in a resource strip ("trees", "berries", "gold", "stone"); 0
    // when the catalogue has none.
    virtual int strip_count(std::string_view strip) const = 0;
    // The `kind` of a strip item ("oak", "pine"); empty when absent.
    virtual std::string item_kind(std::string_view strip, int index) const = 0;
    // Gives the sprite the item's region of the strip's sheet, uncentred,
    // with its anchor as a negative offset; false when there is no such item.
    virtual bool apply_resource(Sprite& sprite, std::string_view strip, int index) const = 0;
    // The animation record of a key, or null when the catalogue lacks it.
    virtual const Anim* anim(std::string_view key) const = 0;
};

}  // namespace quill
