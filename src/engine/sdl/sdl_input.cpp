/*
 * Turns SDL events into InputEvents through translate, which appends to the caller's list and
 * returns true even for input it drops. Touches and the left mouse button share one set of ids: a
 * held button takes id 0 through _mouse_down, a touch takes the id of its slot in _fingers, and
 * the two never hold id 0 together. set_sizes supplies the factors that bring both kinds of
 * position to pixels. release_all ends whatever is still held, using the last stored positions.
 */
#include "engine/sdl/sdl_input.h"

#include <utility>

namespace quill {

// Mouse positions arrive in window points and touches as fractions of the window, so both factors
// are kept. With 1280 points over 2560 pixels _scale.x is 2: a mouse at x = 100 becomes 200 and a
// touch at x = 0.5 becomes 1280. A zero window side gives a scale of 1 instead of a division by
// zero.
void SdlInput::set_sizes(Vec2i window_points, Vec2i pixels) {
    _pixels = {static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
    _scale = {window_points.x > 0 ? _pixels.x / static_cast<float>(window_points.x) : 1.0f,
              window_points.y > 0 ? _pixels.y / static_cast<float>(window_points.y) : 1.0f};
}

InputEvent SdlInput::touch(InputEvent::Type type, int finger, Vec2 pos) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.pos = pos;
    return e;
}

int SdlInput::find_finger(SDL_TouchID touch, SDL_FingerID id) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        const Finger& f = _fingers[static_cast<size_t>(i)];
        if (f.active && f.touch == touch && f.id == id) return i;
    }
    return -1;
}

int SdlInput::free_finger() const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        // The held mouse button owns id 0, so a touch landing meanwhile gets 1 or higher.
        if (i == 0 && _mouse_down) continue;
        if (!_fingers[static_cast<size_t>(i)].active) return i;
    }
    return -1;
}

bool SdlInput::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case SDL_FINGERDOWN: {
            int i = find_finger(e.tfinger.touchId, e.tfinger.fingerId);
            // A finger already known keeps its id. A new one takes the lowest free slot: with 0
            // and 2 held, it becomes 1.
            if (i < 0) i = free_finger();
            if (i < 0) return true;  // more fingers than we track
            Finger& f = _fingers[static_cast<size_t>(i)];
            f = {true, e.tfinger.touchId, e.tfinger.fingerId, from_normalized(e.tfinger.x, e.tfinger.y)};
            out.push_back(touch(Type::TouchDown, i, f.pos));
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int i = find_finger(e.tfinger.touchId, e.tfinger.fingerId);
            if (i < 0) return true;
            Finger& f = _fingers[static_cast<size_t>(i)];
            f.pos = from_normalized(e.tfinger.x, e.tfinger.y);
            bool up = e.type == SDL_FINGERUP;
            out.push_back(touch(up ? Type::TouchUp : Type::TouchMove, i, f.pos));
            // The slot is freed only after the release is queued under the id its TouchDown had;
            // the next touch may reuse it.
            if (up) f.active = false;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            _mouse_pos = from_window(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops repeats, and also the release of a press refused below: _mouse_down stayed
            // false for it, so no stray TouchUp hits the touch holding id 0.
            if (down == _mouse_down) return true;
            // A touch may hold finger 0 already; the mouse then waits.
            if (down && _fingers[0].active) return true;
            _mouse_down = down;
            out.push_back(touch(down ? Type::TouchDown : Type::TouchUp, 0, _mouse_pos));
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            _mouse_pos = from_window(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Hovering gives no event, but the position is stored all the same.
            if (_mouse_down) out.push_back(touch(Type::TouchMove, 0, _mouse_pos));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            InputEvent w;
            w.type = Type::Wheel;
            // A flipped wheel reports the opposite sign; negating it gives handlers one direction
            // convention.
            w.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            w.pos = from_window(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
            out.push_back(std::move(w));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent k;
            k.type = e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            k.key = key_from_sdl(e.key.keysym.sym);
            k.repeat = e.key.repeat != 0;
            // A key without a mapping is still consumed, just not reported.
            if (k.key != Key::Unknown) out.push_back(std::move(k));
            return true;
        }
        case SDL_TEXTINPUT: {
            InputEvent t;
            t.type = Type::Text;
            t.text = e.text.text;
            if (!t.text.empty()) out.push_back(std::move(t));
            return true;
        }
        default: return false;
    }
}

void SdlInput::release_all(std::vector<InputEvent>& out) {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        Finger& f = _fingers[static_cast<size_t>(i)];
        if (!f.active) continue;
        out.push_back(touch(InputEvent::Type::TouchUp, i, f.pos));
        f.active = false;
    }
    // Slot 0 is inactive while the mouse is down, so id 0 gets one TouchUp, not two.
    if (_mouse_down) {
        _mouse_down = false;
        out.push_back(touch(InputEvent::Type::TouchUp, 0, _mouse_pos));
    }
}

Key SdlInput::key_from_sdl(SDL_Keycode code) {
    // These ranges rely on Key listing its letters, digits and function keys consecutively in
    // SDL's order: SDLK_c lands on Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Key::Minus;
        default: return Key::Unknown;
    }
}

}  // namespace quill
