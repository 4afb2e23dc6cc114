#pragma once
#include "sample_art/building_material.h"

namespace quill {

enum class RoofShape : uint8_t { Gable, Hip, Flat, Sweep };
enum class TowerTop : uint8_t { Cone, Pyramid, Dome, Sweep };

// The materials and shapes that make one architecture style: walls, the
// stone for plinths and fortifications, roofs and how towers are capped.
struct BuildingStyle {
    BuildingMaterial::Fn wall;
    BuildingMaterial::Fn stone;
    BuildingMaterial::Fn roof;
    BuildingMaterial::Fn roof_top;  // flat roofs and parapet tops
    BuildingMaterial::Fn wood;
    BuildingMaterial::Fn dome;
    RoofShape roof_shape = RoofShape::Gable;
    TowerTop tower_top = TowerTop::Cone;
    double pitch = 1.0;  // roof height factor
    Ink trim{Ramp::Wood, 3};
    Ink window{Ramp::Grey, 1};

    // Styles 0..4: western timber and tile, northern wood and thatch,
    // southern whitewash and low tiles, eastern adobe and domes, far
    // eastern plaster under swept dark roofs.
    static BuildingStyle of(int style);
};

}  // namespace quill
