#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/widget_fixture.h"
#include "support/temp_dir.h"
#include "ui/menu_kit.h"

namespace quill::test {

// The widget fixture with a private storage of its own (settings, slots)
// and a screen of 1280 by 720, for building menu pages.
class MenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Files::set_private_root(home.path());
        tree.set_viewport_size({1280, 720});
    }
    void TearDown() override {
        WidgetTest::TearDown();
        Files::set_private_root({});
    }
    // Runs a frame: layout, then what was freed during the last events goes.
    void frame() { tree.frame(0.016); }

    // The first button under `root` showing `caption`, shown or not.
    static Button* button(const Node& root, const std::string& caption) {
        for (const auto& c : root.children()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown_caption() == caption) return b;
            if (Button* b = button(*c, caption)) return b;
        }
        return nullptr;
    }
    static std::vector<std::string> labels(const Node& root) {
        std::vector<std::string> out;
        collect_labels(root, out);
        return out;
    }
    static void collect_labels(const Node& n, std::vector<std::string>& out) {
        for (const auto& c : n.children()) {
            if (auto* l = dynamic_cast<Label*>(c.get()); l && l->is_visible_in_tree()) out.push_back(l->shown_text());
            collect_labels(*c, out);
        }
    }
    // A tap in the middle of a control.
    void tap_on(const Control& c) {
        const_cast<Control&>(c).layout_now();
        Rect2 r = c.visible_screen_rect();
        tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }

    TempDir home;
};

}  // namespace quill::test
