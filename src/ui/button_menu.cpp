/*
 * Lays out a menu page from public fields: title bar, optional paragraph, entry buttons and an
 * optional last button. The fields have to be set before build runs, since it reads them once.
 */
#include "ui/button_menu.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "ui/menu_kit.h"

namespace quill {

ButtonMenu::ButtonMenu() : MenuScreen("ButtonMenu") {}

// Has to follow what build adds: three entries and a last button but no paragraph need 330 + 354 +
// 150 = 834 units.
float ButtonMenu::sheet_height() const {
    float h = 330.0f + 118.0f * static_cast<float>(entries.size());
    if (!last_text.empty()) h += 150.0f;
    if (!info_text.empty()) h += 200.0f;
    return h;
}

// With can_close off this does nothing, and neither does a last button that has no callback of its
// own.
void ButtonMenu::back() {
    if (can_close) MenuScreen::back();
}

void ButtonMenu::build() {
    VBox* col = make_sheet(wide, sheet_height());
    auto bar = MenuKit::button(title_text, title_action, u, wide - 260.0f, 100.0f, 52.0f, MenuKit::TITLE_YELLOW);
    if (!title_action) {
        bar->set_disabled(true);
        // A disabled button would take the disabled caption colour; setting that to the title's
        // yellow keeps the heading looking like one.
        bar->set_caption_color(Button::Look::Disabled, MenuKit::TITLE_YELLOW);
    }
    bar->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(bar));
    if (!info_text.empty()) col->add_child(MenuKit::label(info_text, 40.0f * u, MenuKit::INK, HAlign::Center, true));
    col->add_child(MenuKit::spacer(6.0f * u));
    for (const Entry& e : entries) {
        auto b = MenuKit::button(e.text, e.cb, u, wide - 260.0f, 96.0f, 48.0f);
        b->set_disabled(e.disabled);
        b->set_h_size_flags(SizeShrinkCenter);
        col->add_child(std::move(b));
    }
    if (!last_text.empty()) {
        col->add_child(MenuKit::spacer(14.0f * u));
        // Works on a copy, so last_cb stays empty and the fallback is chosen anew at each build.
        std::function<void()> cb = last_cb;
        if (!cb) cb = [this] { back(); };
        auto b = MenuKit::button(last_text, std::move(cb), u, wide - 260.0f, 96.0f, 48.0f);
        b->set_h_size_flags(SizeShrinkCenter);
        col->add_child(std::move(b));
    }
}

}  // namespace quill
