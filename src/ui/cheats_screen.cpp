/*
 * Shows the match's cheats as a scrolling list of buttons and runs the one pressed. Building makes
 * the buttons with empty captions, and a renewal then fills them from the running match. A choice
 * goes to the cheat table, its answer becomes a toast, and the captions are read again. So `hud`
 * must be set before the page is built, or the captions stay blank.
 */
#include "ui/cheats_screen.h"

#include "engine/button.h"
#include "engine/v_box.h"
#include "hud/hud.h"
#include "ui/cheats.h"
#include "ui/menu_kit.h"
#include "units/game_map.h"

namespace quill {

CheatsScreen::CheatsScreen() : MenuScreen("CheatsScreen") {}

void CheatsScreen::build() {
    VBox* col = make_sheet(1500.0f, 1250.0f, "Cheats");
    VBox* rows = scroll_column(*col, "cheats", 12.0f);
    for (const Cheats::Entry& e : Cheats::LIST) {
        const std::string id(e.id);
        auto b = MenuKit::button(
            {}, [this, id] { choose(id); }, u, 1200.0f, 130.0f, 38.0f);
        // The caption arrives already translated, so the button must not translate it again.
        b->set_translated(false);
        b->set_h_size_flags(SizeExpandFill);
        b->set_disabled(!e.missing.empty());
        _buttons.emplace_back(id, rows->add_child(std::move(b)));
    }
    col->add_child(MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f));
    renew();
}

Button* CheatsScreen::button_of(std::string_view id) const {
    for (const auto& [i, b] : _buttons)
        if (i == id) return b;
    return nullptr;
}

void CheatsScreen::renew() {
    if (!hud || !hud->map) return;
    for (const auto& [id, b] : _buttons) b->set_caption(Cheats::caption(*hud->map, Cheats::entry(id)));
}

void CheatsScreen::choose(std::string_view id) {
    if (!hud || !hud->map) return;
    const Cheats::Said said = Cheats::apply(*hud->map, id);
    hud->show_toast(said.text, said.args);
    // Renewed after the cheat has run, so that a switch shows its new state.
    renew();
    // The end page shows on its own when the match ends; a page still up
    // over a finished match (no end page joined) is closed here.
    if (hud->map->finished && opened) hud->close_menus();
}

}  // namespace quill
