/*
 * Checks that the options page marks the stored values and that a changed option takes effect and
 * is saved. A fixture pushes the page on a menu stack and counts its language and scale signals.
 * Tests store settings first when they need them, open the page, press buttons found by their
 * visible caption or drag a slider, and then read both the live state and the stored value.
 * Language and interface size rebuild the page, so its buttons have to be looked up again after a
 * frame.
 */
#include "ui/options_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/defs.h"
#include "core/graphics.h"
#include "core/sfx.h"
#include "engine/settings_file.h"
#include "lang/lang.h"
#include "menu_fixture.h"
#include "ui/menu_stack.h"
#include "ui/touch_scroll.h"
#include "ui/touch_slider.h"
#include "units/chatter.h"
#include "units/tombstone.h"

namespace quill {
namespace {

class OptionsScreenTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        stack = ui->emplace_child<MenuStack>();
    }
    // The language and the two static switches belong to the whole process and would carry over
    // into later tests, so they go back to their defaults here.
    void TearDown() override {
        Lang::instance().set_language("en", false);
        Tombstone::enabled = true;
        Chatter::enabled = true;
        MenuTest::TearDown();
    }
    OptionsScreen* open() {
        auto page = std::make_unique<OptionsScreen>();
        OptionsScreen* raw = page.get();
        // The page is given the connections through own, while the counters they raise live in the
        // fixture.
        raw->own(raw->language_changed.connect([this] { ++languages; }));
        raw->own(raw->scale_changed.connect([this] { ++scales; }));
        stack->push(std::move(page));
        frame();
        return raw;
    }
    bool marked(const std::string& caption) {
        Button* b = shown(caption);
        return b && b->style(Button::Look::Normal).fill == MenuKit::SELECTED_FILL;
    }
    // Visible buttons only: a rebuilt page keeps its old rows until the frame ends.
    Button* shown(const std::string& caption) {
        // Depth first in child order, so when several rows share a caption, such as "On", the
        // first visible one is returned.
        std::function<Button*(const Node&)> find = [&](const Node& n) -> Button* {
            for (const auto& c : n.children()) {
                if (auto* b = dynamic_cast<Button*>(c.get());
                    b && b->shown_caption() == caption && b->is_visible_in_tree())
                    return b;
                if (Button* b = find(*c)) return b;
            }
            return nullptr;
        };
        return find(*stack->top());
    }
    MenuStack* stack = nullptr;
    int languages = 0, scales = 0;
};

TEST(OptionsMarks, InterfaceSizeAndPercent) {
    // The bounds lie at 0.9 and 1.1 and belong to the upper step: 0.89 is still index 0, 0.9 is
    // already 1, and 1.1 is 2.
    EXPECT_EQ(OptionsScreen::ui_scale_index(0.85), 0);
    EXPECT_EQ(OptionsScreen::ui_scale_index(0.89), 0);
    EXPECT_EQ(OptionsScreen::ui_scale_index(0.9), 1);
    EXPECT_EQ(OptionsScreen::ui_scale_index(1.09), 1);
    EXPECT_EQ(OptionsScreen::ui_scale_index(1.1), 2);
    EXPECT_EQ(OptionsScreen::percent(0.355), "36%");
    // Halves round up: 0.345 is 34.5 per cent and reads 35%, and 0.005 is half a per cent and
    // reads 1%.
    EXPECT_EQ(OptionsScreen::percent(0.345), "35%");
    EXPECT_EQ(OptionsScreen::percent(0.005), "1%");
    EXPECT_EQ(OptionsScreen::percent(1.0), "100%");
}

TEST_F(OptionsScreenTest, StoredValuesAreMarkedUnlistedOnesAsTheirDefaults) {
    // Neither 33 nor 77 is on offer, so the page falls back to marking 60 and 100%.
    Graphics::save(33, 77);
    Defs::save_ui_scale(0.9);
    Defs::save_tombs(false);
    open();
    EXPECT_TRUE(marked("English"));
    EXPECT_TRUE(marked("Normal"));
    EXPECT_TRUE(marked("100%"));
    EXPECT_TRUE(marked("60"));
    // Tombstones are stored as off, but marked() looks at the first "On" in the tree, which
    // belongs to the comments row.
    EXPECT_TRUE(marked("On"));  // snarky comments, unset
    EXPECT_FALSE(marked("Unlimited"));
}

TEST_F(OptionsScreenTest, ALanguageIsAppliedStoredAndThePageRebuilt) {
    open();
    // The bytes \xc3\xb1 are the UTF-8 form of the accented n in the caption.
    shown("Espa\xc3\xb1ol")->activate();
    EXPECT_EQ(Lang::instance().code(), "es");
    EXPECT_EQ(languages, 1);
    SettingsFile file;
    file.load(Lang::settings_path());
    EXPECT_EQ(file.get_string("game", "language", ""), "es");
    // The rebuilt rows have to be the visible ones before the caption is looked up again.
    frame();
    EXPECT_TRUE(marked("Espa\xc3\xb1ol"));
}

TEST_F(OptionsScreenTest, InterfaceSizeRebuildsAtTheNewSize) {
    OptionsScreen* page = open();
    const float before = page->u;
    shown("Large")->activate();
    EXPECT_EQ(scales, 1);
    frame();
    // The page object outlives the rebuild, so the same pointer can be asked for its new unit, 1.2
    // times the one at the default size.
    EXPECT_FLOAT_EQ(page->u, before * 1.2f);
    EXPECT_DOUBLE_EQ(Defs::load_ui_scale(), 1.2);
    EXPECT_TRUE(marked("Large"));
    shown("30")->activate();  // the frame cap: no signal
    EXPECT_EQ(scales, 1);
    EXPECT_EQ(Graphics::load_fps(), 30);
}

TEST_F(OptionsScreenTest, SwitchesTakeEffectAtOnce) {
    open();
    // The tombstone row is the second "Off".
    std::vector<Button*> offs;
    std::function<void(const Node&)> find = [&](const Node& n) {
        for (const auto& c : n.children()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown_caption() == "Off") offs.push_back(b);
            find(*c);
        }
    };
    find(*stack->top());
    // Exactly two switches have an "Off" button; a third would shift the indices used below.
    ASSERT_EQ(offs.size(), 2u);
    offs[1]->activate();
    EXPECT_FALSE(Tombstone::enabled);
    EXPECT_FALSE(Defs::load_tombs());
    // Both pointers were gathered before the first press, so this relies on a switch leaving the
    // page's buttons in place, unlike a language or size change.
    offs[0]->activate();
    EXPECT_FALSE(Chatter::enabled);
    EXPECT_FALSE(Defs::load_chatter());
}

TEST_F(OptionsScreenTest, AVolumeFollowsTheDragAndIsStoredWhenItEnds) {
    open();
    std::vector<TouchSlider*> sliders;
    std::function<void(const Node&)> find = [&](const Node& n) {
        for (const auto& c : n.children()) {
            if (auto* s = dynamic_cast<TouchSlider*>(c.get())) sliders.push_back(s);
            find(*c);
        }
    };
    find(*stack->top());
    // The second of the five sliders in tree order is the music volume.
    ASSERT_EQ(sliders.size(), 5u);
    TouchSlider* music = sliders[1];
    const std::filesystem::path cfg = Sfx::instance().config_path();
    // Removed first, so that the file's existence later can only mean that the drag wrote it.
    std::filesystem::remove(cfg);
    // The sound rows lie at the foot of the list.
    static_cast<TouchScroll*>(stack->top()->find_child("settings", true))->scroll_to_end();
    // The slider's screen position is read after this frame, once the scroll has been applied.
    frame();
    const Rect2 r = music->screen_rect();
    const float y = r.y + r.h / 2;
    // The knob's centre travels from one radius inside the left edge, so a press there means 0;
    // the middle of the slider means one half.
    down({r.x + music->knob_radius(), y});
    EXPECT_NEAR(Sfx::instance().get_volume("Music"), 0.0, 1e-9);
    move({r.x + r.w / 2, y});
    EXPECT_NEAR(Sfx::instance().get_volume("Music"), 0.5, 0.01);
    EXPECT_FALSE(std::filesystem::exists(cfg)) << "not written during the drag";
    up({r.x + r.w / 2, y});
    SettingsFile file;
    ASSERT_EQ(file.load(cfg), SettingsFile::Status::Ok);
    // The fallback of -1 lies outside the range of a volume, so a missing key cannot pass for a
    // stored one.
    EXPECT_NEAR(file.get_real("volume", "Music", -1.0), 0.5, 0.01);
    std::vector<std::string> texts = labels(*stack->top());
    EXPECT_NE(std::find(texts.begin(), texts.end(), OptionsScreen::percent(music->value())), texts.end());
}

}  // namespace
}  // namespace quill
