#pragma once
#include <cstdint>
#include <optional>

#include "engine/signal.h"
#include "engine/vec2.h"

namespace quill {

// What the game may change of the display: the frame cap and the size the
// content is drawn at before it is stretched to the window. The app's
// backend implements it; game code reaches it through current(), which is
// null when no app runs (unit tests).
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;

    // Frames per second at most; 0: no cap.
    virtual void set_frame_cap(int fps) = 0;
    virtual int frame_cap() const = 0;
    // Draw the content at `size` and stretch it to the window; nullopt
    // draws at the window's own resolution.
    virtual void set_render_size(std::optional<Vec2i> size) = 0;
    virtual std::optional<Vec2i> render_size() const = 0;
    // The window's drawable size in pixels.
    virtual Vec2i window_size() const = 0;
    // False when the app runs without a display (headless).
    virtual bool has_display() const = 0;
    // Draw calls of the last finished frame.
    virtual int draw_calls() const { return 0; }
    // Bytes of the textures the renderer holds now.
    virtual int64_t video_bytes() const { return 0; }

    // Sent after the window's size changed.
    Signal<> resized;

    static DisplaySettings* current();
    static void set_current(DisplaySettings* display);
};

}  // namespace quill
