#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quill {
namespace {

using Type = InputEvent::Type;

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.set_sizes({400, 300}, {800, 600}); }
    std::vector<InputEvent> feed(const SDL_Event& e) {
        std::vector<InputEvent> out;
        input.translate(e, out);
        return out;
    }
    SdlInput input;
};

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelPositions) {
    auto a = feed(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    auto b = feed(finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].type, Type::TouchDown);
    EXPECT_EQ(a[0].finger, 0);
    EXPECT_EQ(a[0].pos, (Vec2{400, 150}));
    EXPECT_EQ(b[0].finger, 1);

    auto m = feed(finger(SDL_FINGERMOTION, 42, 0.2f, 0.5f));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, Type::TouchMove);
    EXPECT_EQ(m[0].finger, 1);
    EXPECT_EQ(m[0].pos, (Vec2{160, 300}));

    // The first finger lifts; the next touch reuses its id.
    EXPECT_EQ(feed(finger(SDL_FINGERUP, 9001, 0.5f, 0.25f))[0].type, Type::TouchUp);
    EXPECT_EQ(feed(finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f))[0].finger, 0);
    // Moves of fingers never seen are dropped.
    EXPECT_TRUE(feed(finger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f)).empty());
}

TEST_F(SdlInputTest, LeftMouseIsFingerZeroAndTouchMiceAreIgnored) {
    EXPECT_TRUE(feed(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(feed(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)).empty());

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 20;
    move.motion.y = 30;
    EXPECT_TRUE(feed(move).empty());  // no button held: nothing to drag

    auto down = feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::TouchDown);
    EXPECT_EQ(down[0].finger, 0);
    EXPECT_EQ(down[0].pos, (Vec2{200, 100}));  // window points to pixels

    auto moved = feed(move);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].type, Type::TouchMove);
    EXPECT_EQ(moved[0].pos, (Vec2{40, 60}));

    // A touch meanwhile takes another id.
    EXPECT_EQ(feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f))[0].finger, 1);

    auto up = feed(mouse_button(SDL_MOUSEBUTTONUP, 100, 50));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, Type::TouchUp);
    EXPECT_EQ(up[0].finger, 0);
}

TEST_F(SdlInputTest, WheelKeysAndText) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1.5f;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    w.wheel.mouseX = 5;
    w.wheel.mouseY = 6;
    auto wheel = feed(w);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].type, Type::Wheel);
    EXPECT_FLOAT_EQ(wheel[0].wheel, -1.5f);
    EXPECT_EQ(wheel[0].pos, (Vec2{10, 12}));

    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case keys[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Back},
                         {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
                         {SDLK_q, Key::Q},           {SDLK_7, Key::Num7},
                         {SDLK_F11, Key::F11},       {SDLK_KP_PLUS, Key::Plus},
                         {SDLK_RSHIFT, Key::Shift},  {SDLK_BACKSPACE, Key::Backspace}};
    for (const auto& c : keys) {
        auto down = feed(key(SDL_KEYDOWN, c.code, true));
        ASSERT_EQ(down.size(), 1u) << c.code;
        EXPECT_EQ(down[0].type, Type::KeyDown);
        EXPECT_EQ(down[0].key, c.key) << c.code;
        EXPECT_TRUE(down[0].repeat);
        EXPECT_EQ(feed(key(SDL_KEYUP, c.code))[0].type, Type::KeyUp);
    }
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strcpy(t.text.text, "é!");
    auto text = feed(t);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].type, Type::Text);
    EXPECT_EQ(text[0].text, "é!");

    std::vector<InputEvent> out;
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.translate(other, out));
}

TEST_F(SdlInputTest, ReleaseAllEndsHeldTouches) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1));
    feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    std::vector<InputEvent> out;
    input.release_all(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchUp);
    EXPECT_EQ(out[1].type, Type::TouchUp);
    EXPECT_NE(out[0].finger, out[1].finger);
    out.clear();
    input.release_all(out);
    EXPECT_TRUE(out.empty());
    // After a release the finger's later events are unknown and dropped.
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 1, 0.5f, 0.5f)).empty());
}

}  // namespace
}  // namespace quill
