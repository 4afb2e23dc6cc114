/*
 * Gives widget tests a ready scene, and helpers that build input events and push them into the
 * tree. SetUp makes the fixture's cache and clock the current ones and creates the layer ui, and
 * TearDown undoes this. The bool helpers return what push_input reports.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/canvas_layer.h"
#include "engine/clock.h"
#include "engine/input_event.h"
#include "engine/manual_clock.h"
#include "engine/scene_tree.h"
#include "engine/text_cache.h"
#include "engine/translation.h"
#include "fake_font_source.h"

namespace quill::test {

// A scene tree with an interface layer, a fake font (6 px a byte, lines as
// high as the size) and a clock that moves only when told.
class WidgetTest : public ::testing::Test {
protected:
    // The cache and clock go in first, so that widgets created from here on find them.
    void SetUp() override {
        TextCache::set_current(&cache);
        Clock::set_current(&clock);
        tree.set_viewport_size({400, 300});
        ui = tree.root().emplace_child<CanvasLayer>(1);
    }
    // The layer goes while the cache and clock are still installed. The translation hook is global
    // too and would otherwise carry over into the next test.
    void TearDown() override {
        tree.root().remove_child(ui);
        TextCache::set_current(nullptr);
        Clock::set_current(nullptr);
        Translation::set_hook({});
    }

    static InputEvent touch(InputEvent::Type type, Vec2 pos, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.pos = pos;
        e.finger = finger;
        return e;
    }
    bool down(Vec2 p, int finger = 0) { return tree.push_input(touch(InputEvent::Type::TouchDown, p, finger)); }
    bool move(Vec2 p, int finger = 0) { return tree.push_input(touch(InputEvent::Type::TouchMove, p, finger)); }
    bool up(Vec2 p, int finger = 0) { return tree.push_input(touch(InputEvent::Type::TouchUp, p, finger)); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // Negative notches scroll towards the end of the content.
    bool wheel(Vec2 p, float notches) {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.pos = p;
        e.wheel = notches;
        return tree.push_input(e);
    }
    bool text(const std::string& t) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = t;
        return tree.push_input(e);
    }
    bool key(Key k) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        return tree.push_input(e);
    }

    // Declaration order matters: cache takes the address of font, and members are destroyed from
    // the last up, so tree goes before the clock, cache and font.
    FakeFontSource font;
    TextCache cache{&font};
    ManualClock clock{1'000'000'000};
    SceneTree tree;
    // Owned by the tree; not to be used once TearDown has removed it.
    CanvasLayer* ui = nullptr;
};

}  // namespace quill::test
