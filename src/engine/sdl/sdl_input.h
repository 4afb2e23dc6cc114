#pragma once
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input_event.h"
#include "engine/vec2.h"

namespace quill {

// Turns SDL events into the engine's one input stream. Touch fingers get
// small ids (the smallest free one); the left mouse button is finger 0.
// SDL's mouse events synthesised from touches are dropped, so a touch is
// never seen twice.
class SdlInput {
public:
    static constexpr int MAX_FINGERS = 10;

    // Window coordinates (SDL's points) to the engine's pixels.
    void set_sizes(Vec2i window_points, Vec2i pixels);

    // Appends the events `e` means; false when it is no input event.
    bool translate(const SDL_Event& e, std::vector<InputEvent>& out);
    // Ends every held touch, e.g. when the window loses focus, so no
    // handler keeps a capture for a finger that is gone.
    void release_all(std::vector<InputEvent>& out);

    static Key key_from_sdl(SDL_Keycode code);

private:
    struct Finger {
        bool active = false;
        SDL_TouchID touch = 0;
        SDL_FingerID id = 0;
        Vec2 pos;
    };

    int find_finger(SDL_TouchID touch, SDL_FingerID id) const;
    int free_finger() const;
    Vec2 from_window(float x, float y) const { return {x * _scale.x, y * _scale.y}; }
    Vec2 from_normalized(float x, float y) const { return {x * _pixels.x, y * _pixels.y}; }
    static InputEvent touch(InputEvent::Type type, int finger, Vec2 pos);

    std::array<Finger, MAX_FINGERS> _fingers{};
    bool _mouse_down = false;
    Vec2 _mouse_pos;
    Vec2 _scale{1.0f, 1.0f};
    Vec2 _pixels{1280.0f, 720.0f};
};

}  // namespace quill
