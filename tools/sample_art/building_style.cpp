#include "sample_art/building_style.h"

namespace quill {

BuildingStyle BuildingStyle::of(int style) {
    using M = BuildingMaterial;
    BuildingStyle s;
    switch (style) {
        case 1:
            s.wall = M::planks({Ramp::WOOD, 5}, 3.0, 11);
            s.stone = M::blocks({Ramp::STONE, 5}, 5.0, 8.0, 12);
            s.roof = M::thatch({Ramp::THATCH, 5}, 13);
            s.roof_top = M::planks({Ramp::WOOD, 4}, 3.0, 14);
            s.wood = M::planks({Ramp::WOOD, 3}, 3.0, 15);
            s.dome = M::tiles({Ramp::WOOD, 3}, 3.0, 3.0, 16);
            s.roof_shape = RoofShape::GABLE;
            s.tower_top = TowerTop::PYRAMID;
            s.pitch = 1.35;
            s.trim = {Ramp::WOOD, 2};
            break;
        case 2:
            s.wall = M::smooth({Ramp::PLASTER, 10}, 21);
            s.stone = M::blocks({Ramp::SAND, 6}, 5.0, 10.0, 22);
            s.roof = M::tiles({Ramp::TERRACOTTA, 7}, 3.0, 3.0, 23);
            s.roof_top = M::smooth({Ramp::SAND, 8}, 24);
            s.wood = M::planks({Ramp::WOOD, 4}, 3.0, 25);
            s.dome = M::tiles({Ramp::TERRACOTTA, 7}, 3.0, 3.0, 26);
            s.roof_shape = RoofShape::HIP;
            s.tower_top = TowerTop::PYRAMID;
            s.pitch = 0.6;
            s.trim = {Ramp::WOOD, 4};
            break;
        case 3:
            s.wall = M::smooth({Ramp::SAND, 7}, 31);
            s.stone = M::blocks({Ramp::SAND, 5}, 5.0, 9.0, 32);
            s.roof = M::smooth({Ramp::SAND, 8}, 33);
            s.roof_top = M::smooth({Ramp::SAND, 8}, 34);
            s.wood = M::planks({Ramp::WOOD, 5}, 3.0, 35);
            s.dome = M::smooth({Ramp::COPPER, 6}, 36);
            s.roof_shape = RoofShape::FLAT;
            s.tower_top = TowerTop::DOME;
            s.pitch = 1.0;
            s.trim = {Ramp::COPPER, 5};
            break;
        case 4:
            s.wall = M::timber({Ramp::PLASTER, 10}, {Ramp::WOOD, 2}, 11.0, 40.0);
            s.stone = M::blocks({Ramp::STONE, 5}, 6.0, 10.0, 42);
            s.roof = M::tiles({Ramp::SLATE, 4}, 2.5, 3.0, 43);
            s.roof_top = M::tiles({Ramp::SLATE, 4}, 2.5, 3.0, 44);
            s.wood = M::planks({Ramp::WOOD, 2}, 3.0, 45);
            s.dome = M::tiles({Ramp::SLATE, 4}, 2.5, 3.0, 46);
            s.roof_shape = RoofShape::SWEEP;
            s.tower_top = TowerTop::SWEEP;
            s.pitch = 0.9;
            s.trim = {Ramp::RED, 3};
            break;
        case 0:
        default:
            s.wall = M::timber({Ramp::PLASTER, 8}, {Ramp::WOOD, 3});
            s.stone = M::blocks({Ramp::STONE, 6}, 5.0, 9.0, 2);
            s.roof = M::tiles({Ramp::TERRACOTTA, 5}, 3.0, 4.0, 3);
            s.roof_top = M::smooth({Ramp::STONE, 7}, 4);
            s.wood = M::planks({Ramp::WOOD, 4}, 3.0, 5);
            s.dome = M::tiles({Ramp::SLATE, 6}, 3.0, 3.0, 6);
            s.roof_shape = RoofShape::GABLE;
            s.tower_top = TowerTop::CONE;
            s.pitch = 1.0;
            s.trim = {Ramp::WOOD, 3};
            break;
    }
    return s;
}

}  // namespace quill
