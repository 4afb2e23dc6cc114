#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "engine/image.h"
#include "sample_art/art_frame.h"
#include "sample_art/art_vec.h"
#include "sample_art/sample_palette.h"

namespace quill {

// Hard-edged drawing on an RGBA canvas: the pictures end up as palette
// sprites, so nothing is anti-aliased and every pixel is opaque, the exact
// shadow colour, or transparent. Shapes take a shader (colour per pixel),
// which is how shading, texture and dithering are done.
class Painter {
public:
    using Shader = std::function<Pixel(int x, int y)>;

    explicit Painter(Image& image) : _image(image) {}
    Image& image() { return _image; }

    void put(int x, int y, Pixel p) { _image.set_pixel(x, y, p); }
    // Shadow only where nothing is drawn yet.
    void shadow(int x, int y);

    void fill_rect(int x, int y, int w, int h, const Shader& shader);
    // Even-odd scanline fill of pixel centres.
    void fill_polygon(std::span<const Vec2d> points, const Shader& shader);
    void fill_ellipse(Vec2d centre, double rx, double ry, const Shader& shader);
    // A thick line with round ends whose radius runs from ra to rb.
    void fill_capsule(Vec2d a, Vec2d b, double ra, double rb, const Shader& shader);
    void line(Vec2d a, Vec2d b, const Shader& shader);
    void shadow_ellipse(Vec2d centre, double rx, double ry);
    void shadow_polygon(std::span<const Vec2d> points);

    // A one-pixel rim around everything opaque, over transparent or shadow
    // pixels, so small sprites read on any ground.
    void outline(Pixel rim);
    // Darkens opaque pixels that touch transparency to the given colour.
    void edge(Pixel rim);

    // The smallest box holding every drawn pixel (1 by 1 when none), with
    // the hotspot moved along.
    ArtFrame crop(int hotspot_x, int hotspot_y) const;

    static Shader solid(Pixel p);
    static Shader solid(Ink ink);
    // Lit from the upper left: lighter toward that side of `centre`, over
    // `radius` pixels, by up to `strength` shades each way.
    static Shader lit(Ink ink, Vec2d centre, double radius, double strength = 1.5);
    // Lit across the axis from a to b, like a cylinder.
    static Shader cylinder(Ink ink, Vec2d a, Vec2d b, double radius, double strength = 1.5);
    // Speckled: each pixel moves up to `amount` shades by a seeded hash.
    static Shader speckled(Ink ink, uint64_t seed, int amount = 1);
    // A deterministic hash of a position and seed, 0..65535.
    static uint32_t hash(int x, int y, uint64_t seed);

private:
    Image& _image;
};

}  // namespace quill
