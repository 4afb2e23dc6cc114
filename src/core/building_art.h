#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rect2.h"

namespace quill {

class Texture;

// The pictures buildings are drawn with, as the graphics catalogue holds
// them: each building's picture by look, the wall sheet's pieces, the
// construction strips and foundations, and the farms' ground pictures. The
// map hands one to its buildings; without one, or where a picture is
// missing, a building draws a stand-in, so a world builds and ticks with no
// data store.
class BuildingArt {
public:
    // A picture in its sheet: the source rectangle and the hot spot (the
    // foot point), in the sheet's pixels.
    struct Picture {
        std::shared_ptr<Texture> tex;
        Rect2 region;
        int hx = 0;
        int hy = 0;
    };
    // A ground picture cut into tiles of tw by th, laid out on a grid of
    // step cw by ch from (pad, pad).
    struct Ground {
        std::shared_ptr<Texture> tex;
        int tw = 0;
        int th = 0;
        int cw = 0;
        int ch = 0;
        int pad = 0;
    };

    virtual ~BuildingArt() = default;

    // "bld_<style>_<uid>" when styled and known, else "bld_<uid>" when
    // known, else empty.
    virtual std::string look_key(int uid, int style) const = 0;
    // The building picture under a key (a look key or a base picture such
    // as "tc", "house", "rubble1", "tc_plaza1").
    virtual std::optional<Picture> building_picture(std::string_view key) const = 0;
    // Item `piece` of the wall sheet.
    virtual std::optional<Picture> wall_picture(int piece) const = 0;
    // The construction strip of a site: the building's own when the
    // catalogue maps one to `site_uid`, else (when `generic`) the generic
    // foundation for the size, sizes above 4 taking the size-4 one. Empty
    // when there is none.
    virtual std::vector<Picture> site_pictures(int site_uid, int size, bool generic) const = 0;
    // A ground picture of the catalogue's terrain table ("farm_full", ...).
    virtual std::optional<Ground> ground(std::string_view key) const = 0;
};

}  // namespace quill
