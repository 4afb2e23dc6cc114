#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/rect2.h"

namespace quill {

// One RGBA8 pixel, as stored in an Image.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

// RGBA8 picture on the CPU, rows of width * 4 bytes, no padding. Pictures
// come from players' files, so every entry point bounds its sizes and
// reports failure instead of trusting them.
class Image {
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 27;  // 512 MiB of RGBA

    Image() = default;
    // Sides outside 0..MAX_SIDE give an empty image.
    Image(int width, int height, Pixel fill = {});

    int width() const { return _width; }
    int height() const { return _height; }
    Vec2i size() const { return {_width, _height}; }
    bool empty() const { return _width == 0 || _height == 0; }
    uint8_t* data() { return _data.data(); }
    const uint8_t* data() const { return _data.data(); }
    size_t byte_size() const { return _data.size(); }
    int stride() const { return _width * 4; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Out of range reads give a transparent pixel; writes are ignored.
    Pixel pixel(int x, int y) const;
    void set_pixel(int x, int y, Pixel p);
    void fill(Pixel p);

    static std::optional<Image> load_png(const std::string& path);
    static std::optional<Image> from_png_bytes(std::span<const uint8_t> bytes);
    // Written under a temporary name and renamed, so no reader sees half a file.
    bool save_png(const std::string& path) const;
    std::vector<uint8_t> to_png_bytes() const;

    // The part of `rect` inside the image; empty when they do not overlap.
    Image crop(Recti rect) const;
    // Copies `src` with its top-left at (x, y), clipped to this image; no blending.
    void paste(const Image& src, int x, int y);
    // Draws `src` over this image at (x, y) with straight-alpha "over".
    void blend(const Image& src, int x, int y);
    // Multiplies this image's alpha by the mask's alpha; the sizes must
    // match, else nothing changes and false is returned.
    bool mask(const Image& mask);
    // Gives fully transparent pixels the colour of an opaque neighbour
    // (spreading up to `passes` pixels) so filtering does not pull in black.
    void bleed(int passes = 4);

    bool operator==(const Image& o) const { return _width == o._width && _height == o._height && _data == o._data; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _data;
};

}  // namespace quill
