#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Sprite;
class Texture;

// The pictures the map's resources, fish, carcasses and relics are drawn
// with, as the graphics catalogue holds them. The map hands one to its
// resource registry; without one (or when a picture is missing) the objects
// draw coloured stand-ins, so a world builds and ticks with no data store.
class ResourceArt {
public:
    // One frame of an animation sheet: size and hot spot (the foot point).
    struct Frame {
        int w = 0;
        int h = 0;
        int hx = 0;
        int hy = 0;
    };
    // An animation record: frame k of row r lies at
    // (k * cw + pad, r * ch + pad) in the sheet.
    struct Anim {
        std::shared_ptr<Texture> tex;
        int fpa = 1;
        double dur = 0.1;                        // game seconds a frame
        std::vector<std::vector<Frame>> frames;  // one list per stored row
        int cw = 0;
        int ch = 0;
        int pad = 0;
    };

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
    // Frames of a missile strip ("boulder", "bolt", "ball", "burst"); 0, and
    // nothing applied, when the catalogue has none. The frame is clamped to
    // the strip, and the sprite takes its hot spot as a negative offset.
    virtual int missile_frames(std::string_view name) const {
        (void)name;
        return 0;
    }
    virtual bool apply_missile(Sprite& sprite, std::string_view name, int frame) const {
        (void)sprite;
        (void)name;
        (void)frame;
        return false;
    }
};

}  // namespace quill
