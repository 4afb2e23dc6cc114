#pragma once
#include <set>
#include <string>

#include "core/building_art.h"
#include "engine/image.h"
#include "engine/texture.h"

namespace quill::test {

// A catalogue of buildings as the import writes it: every building picture
// 80 by 100 pixels with its foot at (40, 90), a three-picture construction
// strip for every unit (but gates, which have none unless listed), wall
// pieces of 40 by 30 and the farm's ground pictures.
class FakeBuildingArt : public BuildingArt {
public:
    std::shared_ptr<Texture> sheet = Texture::make(Image(512, 256));
    std::set<int> gate_sites;  // gate site ids with a strip of their own

    std::string look_key(int, int) const override { return {}; }
    std::optional<Picture> building_picture(std::string_view) const override {
        return Picture{sheet, Rect2{0.0f, 0.0f, 80.0f, 100.0f}, 40, 90};
    }
    std::optional<Picture> wall_picture(int piece) const override {
        return Picture{sheet, Rect2{float(piece) * 40.0f, 100.0f, 40.0f, 30.0f}, 20, 25};
    }
    std::vector<Picture> site_pictures(int site_uid, int, bool generic) const override {
        if (!generic && !gate_sites.contains(site_uid)) return {};
        std::vector<Picture> out;
        for (int i = 0; i < 3; ++i) out.push_back({sheet, Rect2{float(i) * 90.0f, 130.0f, 90.0f, 50.0f}, 45, 25});
        return out;
    }
    std::optional<Ground> ground(std::string_view) const override { return Ground{sheet, 96, 48, 98, 50, 1}; }
};

}  // namespace quill::test
