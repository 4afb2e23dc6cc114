/*
 * Builds the settings page as rows of segmented buttons and volume sliders, each starting from the
 * stored value. A press in the first four rows goes to a pick method, which saves the choice and
 * rebuilds the page, so the marked entry is read back from the settings. All of these but the
 * frame rate emit a signal before the rebuild, and a listener may discard the page at that point.
 * The On/Off rows only set and save a flag, and a volume row updates its own label in place.
 */
#include "ui/options_screen.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/defs.h"
#include "core/graphics.h"
#include "core/sfx.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/menu_kit.h"
#include "ui/touch_scroll.h"
#include "ui/touch_slider.h"
#include "units/chatter.h"
#include "units/tombstone.h"

namespace quill {

namespace {

// Compares with ==, so a value that is not exactly in the list marks `fallback`: an unlisted frame
// cap marks entry 1, captioned 60.
template <class A, class T>
int index_of(const A& list, const T& value, int fallback) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) return static_cast<int>(i);
    }
    return fallback;
}

std::vector<std::string> names(std::initializer_list<std::string_view> list) { return {list.begin(), list.end()}; }

}  // namespace

OptionsScreen::OptionsScreen() : MenuScreen("OptionsScreen") {}

// The cuts lie between the values of UI_SCALES (0.85, 1.0, 1.2), so a stored scale that is not one
// of them still marks a near entry: 0.95 gives 1.
int OptionsScreen::ui_scale_index(double scale) {
    if (scale < 0.9) return 0;
    if (scale < 1.1) return 1;
    return 2;
}

// Rounding matters because products can land just below a whole number: 0.29 * 100.0 is
// 28.999999999999996, which a plain cast would show as 28%.
std::string OptionsScreen::percent(double volume) {
    return Format::of("%d%%", static_cast<int64_t>(std::llround(volume * 100.0)));
}

// build() only adds children, so the old sheet has to go first or a second one would join it.
void OptionsScreen::rebuild() {
    clear_page();
    build();
}

void OptionsScreen::build() {
    VBox* col = make_sheet(1500.0f, 1250.0f, "Options");
    auto* scroll = col->emplace_child<TouchScroll>("settings");
    scroll->set_v_size_flags(SizeExpandFill);
    auto* rows = scroll->emplace_child<VBox>("rows");
    rows->set_separation(14.0f * u);
    const auto heading = [&](std::string text) {
        rows->add_child(MenuKit::label(std::move(text), 44.0f * u, MenuKit::INK_SOFT, HAlign::Left, true));
    };

    // Both lists are filled in one pass over Lang::LANGUAGES, so a button's index is also the
    // index pick_language looks up.
    std::vector<std::string> languages;
    std::vector<std::string_view> codes;
    for (const Lang::Language& l : Lang::LANGUAGES) {
        languages.emplace_back(l.name);
        codes.push_back(l.code);
    }
    heading("Language");
    rows->add_child(MenuKit::segmented(
        languages, index_of(codes, std::string_view(Lang::instance().code()), 0), [this](int i) { pick_language(i); },
        u));

    heading("Interface size");
    rows->add_child(MenuKit::segmented(
        names({"Small", "Normal", "Large"}), ui_scale_index(Defs::load_ui_scale()), [this](int i) { pick_ui_scale(i); },
        u));

    heading("Resolution (lower is faster)");
    // The captions must keep the order of Graphics::SCALES, since only the index reaches
    // pick_resolution. The frame rate row depends on Graphics::FPS_CAPS in the same way.
    rows->add_child(MenuKit::segmented(
        names({"100%", "75%", "50%"}), index_of(Graphics::SCALES, Graphics::load_scale(), 0),
        [this](int i) { pick_resolution(i); }, u));

    heading("Frame rate (steadier at 60)");
    rows->add_child(MenuKit::segmented(
        names({"30", "60", "120", "Unlimited"}), index_of(Graphics::FPS_CAPS, Graphics::load_fps(), 1),
        [this](int i) { pick_fps(i); }, u));

    heading("Snarky comments");
    // "On" is entry 0, so the flag is inverted into an index here and compared with 0 in the
    // handler.
    rows->add_child(MenuKit::segmented(
        names({"On", "Off"}), Defs::load_chatter() ? 0 : 1,
        [](int i) {
            Chatter::enabled = i == 0;
            Defs::save_chatter(i == 0);
        },
        u));

    heading("Tombstones");
    rows->add_child(MenuKit::segmented(
        names({"On", "Off"}), Defs::load_tombs() ? 0 : 1,
        [](int i) {
            Tombstone::enabled = i == 0;
            Defs::save_tombs(i == 0);
        },
        u));

    heading("Sound");
    for (size_t k = 0; k < Sfx::KEYS.size(); ++k) add_volume_row(*rows, k);

    auto back_button = MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    back_button->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(back_button));
}

// `k` indexes Sfx::KEYS, Sfx::LABELS and DRAG_SAMPLES alike, so a new volume needs an entry at the
// same place in all three.
void OptionsScreen::add_volume_row(Control& column, size_t k) {
    const std::string key(Sfx::KEYS[k]);
    Sfx& sfx = Sfx::instance();
    auto* row = column.emplace_child<HBox>("volume " + key);
    row->set_separation(20.0f * u);
    auto name = MenuKit::label(std::string(Sfx::LABELS[k].second), 40.0f * u);
    name->set_wrap(false);
    name->set_custom_minimum_size({430.0f * u, 0.0f});
    name->set_v_size_flags(SizeShrinkCenter);
    name->set_v_align(VAlign::Center);
    row->add_child(std::move(name));
    auto* slider = row->emplace_child<TouchSlider>();
    // The starting value is set before value_changed is connected below, so it does not reach the
    // handler as if the player had moved the slider.
    slider->setup(sfx.get_volume(key), 32.0f * u);
    slider->set_h_size_flags(SizeExpandFill);
    slider->set_v_size_flags(SizeShrinkCenter);
    auto pct = MenuKit::label(percent(sfx.get_volume(key)), 40.0f * u, MenuKit::INK, HAlign::Right);
    pct->set_translated(false);
    pct->set_wrap(false);
    pct->set_custom_minimum_size({120.0f * u, 0.0f});
    pct->set_v_size_flags(SizeShrinkCenter);
    // The move leaves `pct` null; the handler needs the pointer that add_child returns.
    Label* shown = row->add_child(std::move(pct));
    // The key and the label pointer are captured by value, because the handler runs long after
    // these locals are gone.
    slider->own(slider->value_changed.connect([key, shown](double v) {
        // The sound follows every move; the file is written once, at the end.
        Sfx::instance().set_volume(key, v, false);
        shown->set_text(percent(v));
    }));
    const std::string sample(DRAG_SAMPLES[k]);
    slider->own(slider->drag_ended.connect([sample] {
        Sfx::instance().store_volumes();
        if (!sample.empty()) Sfx::instance().play(sample, 0.0);
    }));
}

void OptionsScreen::pick_language(int i) {
    if (i < 0 || i >= static_cast<int>(Lang::LANGUAGES.size())) return;
    Lang::instance().set_language(Lang::LANGUAGES[static_cast<size_t>(i)].code);
    // Emitted after the language is set, so listeners that rebuild their text read the new one.
    language_changed.emit();
    if (!is_queued_for_deletion()) rebuild();
}

void OptionsScreen::pick_ui_scale(int i) {
    if (i < 0 || i >= static_cast<int>(UI_SCALES.size())) return;
    Defs::save_ui_scale(UI_SCALES[static_cast<size_t>(i)]);
    scale_changed.emit();
    // The owner may have replaced this page with a fresh one.
    if (!is_queued_for_deletion()) rebuild();
}

void OptionsScreen::pick_resolution(int i) {
    if (i < 0 || i >= static_cast<int>(Graphics::SCALES.size())) return;
    // Graphics::save takes both settings, so the frame cap is loaded and passed back unchanged.
    // pick_fps does the same with the scale.
    Graphics::save(Graphics::SCALES[static_cast<size_t>(i)], Graphics::load_fps());
    Graphics::apply();
    scale_changed.emit();
    if (!is_queued_for_deletion()) rebuild();
}

void OptionsScreen::pick_fps(int i) {
    if (i < 0 || i >= static_cast<int>(Graphics::FPS_CAPS.size())) return;
    Graphics::save(Graphics::load_scale(), Graphics::FPS_CAPS[static_cast<size_t>(i)]);
    Graphics::apply();
    if (!is_queued_for_deletion()) rebuild();
}

}  // namespace quill
