#pragma once
#include <array>

#include "engine/vec2.h"

namespace quill {

class DisplaySettings;

// The rendering settings of game.cfg (render scale, frame cap) and their
// application to the display. Class-level only.
class Graphics {
public:
    static constexpr std::array<int, 3> SCALES = {100, 75, 50};       // percent
    static constexpr std::array<int, 4> FPS_CAPS = {30, 60, 120, 0};  // 0: no cap
    static constexpr int DEFAULT_SCALE = 100;
    static constexpr int DEFAULT_FPS = 60;

    static int load_scale();
    static int load_fps();
    // Both keys in one write; false when the file could not be written or
    // exists but cannot be read.
    static bool save(int scale, int fps);

    // Applies the saved cap and scale to DisplaySettings::current(); does
    // nothing when no app runs.
    static void apply();
    // The first application to a display follows its size changes, so a
    // scaled picture keeps the window's shape.
    static void apply(DisplaySettings& display);

    // The window's size times percent / 100, each side rounded, at least 1.
    static Vec2i scaled_size(Vec2i window, int percent);
};

}  // namespace quill
