/*
 * Defines a float RGBA colour that starts opaque white, multiplies channel by channel and converts
 * to and from bytes.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace quill {

// Linear 0..1 channels; modulate colours may exceed 1 to brighten.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float na) const { return {r, g, b, na}; }

    static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Clamped before scaling, so 1.5 gives 255; the added half rounds, so 0.5 gives 128.
    static constexpr uint8_t to8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

}  // namespace quill
