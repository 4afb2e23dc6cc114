#pragma once
#include <cstdint>

#include "engine/color.h"

namespace quill {

// How a TintCache recolours a picture; plain data so it can key a cache.
enum class TintKind : uint8_t {
    Multiply,   // rgb *= color, alpha *= color.a
    Replace,    // pixels whose hue lies within `tolerance` of key's hue take
                // color's hue and saturation, keeping their brightness
    Grayscale,  // luminance times color
    Flat,       // every pixel becomes color, alpha kept (times color.a)
};

struct TintMode {
    TintKind kind = TintKind::Multiply;
    Color color;
    Color key;                     // Replace only
    float tolerance = 0.08f;       // Replace only: hue distance, 0..0.5 of a turn
    float min_saturation = 0.25f;  // Replace only: greys are left alone

    constexpr bool operator==(const TintMode&) const = default;

    static constexpr TintMode multiply(Color c) { return {TintKind::Multiply, c, {}, 0.08f, 0.25f}; }
    static constexpr TintMode replace(Color key, Color to, float tolerance = 0.08f, float min_saturation = 0.25f) {
        return {TintKind::Replace, to, key, tolerance, min_saturation};
    }
    static constexpr TintMode grayscale(Color c = {}) { return {TintKind::Grayscale, c, {}, 0.08f, 0.25f}; }
    static constexpr TintMode flat(Color c) { return {TintKind::Flat, c, {}, 0.08f, 0.25f}; }
};

}  // namespace quill
