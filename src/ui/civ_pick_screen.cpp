/*
 * Offers Random and the civilizations of the rules in a three-column grid and reports the picked
 * number through a signal. The entry matching `current` is highlighted while the page is built, so
 * the opener has to set that field beforehand.
 */
#include "ui/civ_pick_screen.h"

#include <string>

#include "core/rules.h"
#include "engine/button.h"
#include "engine/grid.h"
#include "engine/v_box.h"
#include "ui/menu_kit.h"
#include "ui/touch_scroll.h"

namespace quill {

CivPickScreen::CivPickScreen() : MenuScreen("CivPickScreen") {}

void CivPickScreen::pick(int civ) {
    // Emitted before closing, so listeners run while the page is still in place.
    chosen.emit(civ);
    back();
}

void CivPickScreen::build() {
    VBox* col = make_sheet(1500.0f, 1100.0f, "Civilization");
    auto* scroll = col->emplace_child<TouchScroll>("civilizations");
    scroll->set_v_size_flags(SizeExpandFill);
    auto* grid = scroll->emplace_child<Grid>("grid");
    grid->set_columns(3);
    grid->set_separation(10.0f * u, 10.0f * u);
    const auto& civs = Rules::instance().civ_info();
    // The bound is inclusive because 0 is Random: button n stands for civs[n - 1], so button 1 is
    // the first civilization and the last button is civs.size().
    for (int n = 0; n <= static_cast<int>(civs.size()); ++n) {
        std::string name = n == 0 ? std::string("Random") : civs[static_cast<size_t>(n - 1)].name;
        auto b = MenuKit::button(
            std::move(name), [this, n] { pick(n); }, u, 300.0f, 88.0f, 38.0f);
        b->set_h_size_flags(SizeExpandFill);
        if (n > 0) b->set_translated(false);
        if (n == current) {
            MenuKit::set_selected_look(*b, u, 1.0f);
            // The border scales with the page but never drops under 3 pixels: at u = 1 it is 4, at
            // u = 0.5 it is 3.
            const float bw = std::floor(std::max(4.5f * u, 3.0f));
            StyleBox s = b->style(Button::Look::Normal);
            s.set_border_width(bw);
            b->set_style(Button::Look::Normal, s);
            b->set_caption_color(Button::Look::Normal, MenuKit::TITLE_YELLOW);
        }
        grid->add_child(std::move(b));
    }
    auto cancel = MenuKit::button(
        "Cancel", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    cancel->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(cancel));
}

}  // namespace quill
