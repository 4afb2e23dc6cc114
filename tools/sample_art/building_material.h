#pragma once
#include <cstdint>
#include <functional>

#include "engine/image.h"
#include "sample_art/sample_palette.h"

namespace quill {

// Surface patterns for building faces. A material gives the colour at a
// point of a face: s along the face's horizontal edge and t up it, both in
// pixels, and the face's light offset in shades.
class BuildingMaterial {
public:
    using Fn = std::function<Pixel(double s, double t, int light)>;

    static Fn flat(Ink ink);
    static Fn speckled(Ink ink, uint64_t seed);
    // Courses of blocks with darker joints.
    static Fn blocks(Ink ink, double course = 5.0, double length = 9.0, uint64_t seed = 0);
    // Upright boards.
    static Fn planks(Ink ink, double width = 3.0, uint64_t seed = 0);
    // Logs laid along the face.
    static Fn logs(Ink ink);
    // Plaster between dark beams: posts, rails and braces.
    static Fn timber(Ink plaster, Ink beam, double bay = 12.0, double storey = 14.0);
    // Rows of tiles or shingles running along the eaves (t up the slope).
    static Fn tiles(Ink ink, double row = 3.0, double tile = 4.0, uint64_t seed = 0);
    static Fn thatch(Ink ink, uint64_t seed = 0);
    // Horizontal bands for smooth plaster or adobe with a little grain.
    static Fn smooth(Ink ink, uint64_t seed = 0);
    // A band of a second material below height t0 (a stone plinth).
    static Fn plinth(Fn above, Fn below, double t0);
};

}  // namespace quill
