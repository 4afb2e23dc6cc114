/*
 * Maps a style number to the full recipe for drawing a building: six material functions, the roof
 * and tower shapes, the roof height factor and the trim ink. Each case fills the same ten fields
 * of a fresh struct, which is returned by value, so calls share nothing and a new style should set
 * the same ten. The window ink keeps the struct's default in every case.
 */
#include "sample_art/building_style.h"

namespace quill {

BuildingStyle BuildingStyle::of(int style) {
    using M = BuildingMaterial;
    BuildingStyle s;
    switch (style) {
        case 1:
            // The last argument of a material that takes a seed differs for each surface within a
            // style (11 to 16 here, 21 to 26 in the next case), so no two of them share one.
            s.wall = M::planks({Ramp::Wood, 5}, 3.0, 11);
            s.stone = M::blocks({Ramp::Stone, 5}, 5.0, 8.0, 12);
            s.roof = M::thatch({Ramp::Thatch, 5}, 13);
            s.roof_top = M::planks({Ramp::Wood, 4}, 3.0, 14);
            s.wood = M::planks({Ramp::Wood, 3}, 3.0, 15);
            s.dome = M::tiles({Ramp::Wood, 3}, 3.0, 3.0, 16);
            s.roof_shape = RoofShape::Gable;
            s.tower_top = TowerTop::Pyramid;
            s.pitch = 1.35;
            s.trim = {Ramp::Wood, 2};
            break;
        case 2:
            s.wall = M::smooth({Ramp::Plaster, 10}, 21);
            s.stone = M::blocks({Ramp::Sand, 6}, 5.0, 10.0, 22);
            s.roof = M::tiles({Ramp::Terracotta, 7}, 3.0, 3.0, 23);
            s.roof_top = M::smooth({Ramp::Sand, 8}, 24);
            s.wood = M::planks({Ramp::Wood, 4}, 3.0, 25);
            s.dome = M::tiles({Ramp::Terracotta, 7}, 3.0, 3.0, 26);
            s.roof_shape = RoofShape::Hip;
            s.tower_top = TowerTop::Pyramid;
            s.pitch = 0.6;
            s.trim = {Ramp::Wood, 4};
            break;
        case 3:
            s.wall = M::smooth({Ramp::Sand, 7}, 31);
            s.stone = M::blocks({Ramp::Sand, 5}, 5.0, 9.0, 32);
            // Same ink and material as the roof; only the seed differs.
            s.roof = M::smooth({Ramp::Sand, 8}, 33);
            s.roof_top = M::smooth({Ramp::Sand, 8}, 34);
            s.wood = M::planks({Ramp::Wood, 5}, 3.0, 35);
            s.dome = M::smooth({Ramp::Copper, 6}, 36);
            s.roof_shape = RoofShape::Flat;
            s.tower_top = TowerTop::Dome;
            s.pitch = 1.0;
            s.trim = {Ramp::Copper, 5};
            break;
        case 4:
            s.wall = M::timber({Ramp::Plaster, 10}, {Ramp::Wood, 2}, 11.0, 40.0);
            s.stone = M::blocks({Ramp::Stone, 5}, 6.0, 10.0, 42);
            s.roof = M::tiles({Ramp::Slate, 4}, 2.5, 3.0, 43);
            s.roof_top = M::tiles({Ramp::Slate, 4}, 2.5, 3.0, 44);
            s.wood = M::planks({Ramp::Wood, 2}, 3.0, 45);
            s.dome = M::tiles({Ramp::Slate, 4}, 2.5, 3.0, 46);
            s.roof_shape = RoofShape::Sweep;
            s.tower_top = TowerTop::Sweep;
            s.pitch = 0.9;
            s.trim = {Ramp::Red, 3};
            break;
        case 0:
        // Any number outside 1 to 4, negative ones included, ends here: of(7) and of(-1) give the
        // same style as of(0), so callers never get empty materials.
        default:
            s.wall = M::timber({Ramp::Plaster, 8}, {Ramp::Wood, 3});
            s.stone = M::blocks({Ramp::Stone, 6}, 5.0, 9.0, 2);
            s.roof = M::tiles({Ramp::Terracotta, 5}, 3.0, 4.0, 3);
            s.roof_top = M::smooth({Ramp::Stone, 7}, 4);
            s.wood = M::planks({Ramp::Wood, 4}, 3.0, 5);
            s.dome = M::tiles({Ramp::Slate, 6}, 3.0, 3.0, 6);
            s.roof_shape = RoofShape::Gable;
            s.tower_top = TowerTop::Cone;
            s.pitch = 1.0;
            s.trim = {Ramp::Wood, 3};
            break;
    }
    return s;
}

}  // namespace quill
