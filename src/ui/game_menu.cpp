/*
 * Runs the in-match menu: opening it pauses the match, and the match resumes when the page stack
 * empties. The menu page leads to the save, load, options, about and confirmation pages, each
 * opened on top of it. Whatever touches the match from outside goes through the host's callbacks,
 * each tested before its call, so a host may leave some unset. The pages' closures point back to
 * this object, which must therefore outlive them.
 */
#include "ui/game_menu.h"

#include <utility>

#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "lang/lang.h"
#include "ui/about_screen.h"
#include "ui/button_menu.h"
#include "ui/confirm_screen.h"
#include "ui/main.h"
#include "ui/menu_stack.h"
#include "ui/options_screen.h"
#include "ui/save_game.h"

namespace quill {

GameMenu::GameMenu(MenuStack& stack, Main& match, Host host, bool online)
    : _stack(stack), _match(match), _host(std::move(host)), _online(online) {
    // Resuming hangs on the stack rather than on a button, so it happens whichever way the last
    // page is closed.
    _emptied = _stack.emptied.connect([this] {
        if (_host.set_paused) _host.set_paused(false);
    });
}

GameMenu::~GameMenu() = default;

void GameMenu::open() {
    // With a page already up, a second request is ignored, so menus do not pile up.
    if (_stack.is_open()) return;
    if (_host.set_paused) _host.set_paused(true);
    _stack.push(menu_page());
}

void GameMenu::reopen_options() {
    if (_host.set_paused) _host.set_paused(true);
    _stack.clear();
    // The menu page goes in beneath the options, so closing them leads back to the menu, as if
    // they had been opened from it.
    _stack.push(menu_page());
    _stack.push(options_page());
}

void GameMenu::say(std::string_view key) const {
    if (_host.toast) _host.toast(Lang::instance().t(std::string(key)));
}

std::unique_ptr<ButtonMenu> GameMenu::menu_page() {
    auto page = std::make_unique<ButtonMenu>();
    page->title_text = "Quit Current Game";
    const std::string question = _online ? "Leave the match? Leaving counts as a defeat."
                                         : "Leave this game and return to the main menu?\nIt is autosaved first.";
    // The entries live inside the page they point to, so the plain pointer stays good for as long
    // as they can be pressed.
    ButtonMenu* raw = page.get();
    // The title itself is a button here: pressing it asks before leaving. The question is copied
    // into the closure because it is local to this method.
    page->title_action = [this, raw, question] {
        raw->open(ConfirmScreen::make(question, _online ? "Leave" : "Quit", [this] {
            if (_host.to_title) _host.to_title();
        }));
    };
    // An online match has no saving, loading or restarting, so its menu goes straight on to
    // Options.
    if (!_online) {
        page->entries.push_back({"Save", [this, raw] { raw->open(save_page(SaveScreen::Mode::Save)); }});
        page->entries.push_back({"Load", [this, raw] { raw->open(save_page(SaveScreen::Mode::Load)); }});
        page->entries.push_back(
            {"Restart", [this, raw] {
                 raw->open(ConfirmScreen::make("Restart this game on the same map?\nUnsaved progress is lost.",
                                               "Restart", [this] {
                                                   if (_host.restart) _host.restart();
                                               }));
             }});
    }
    page->entries.push_back({"Options", [this, raw] { raw->open(options_page()); }});
    page->entries.push_back({"About", [raw] { raw->open(std::make_unique<AboutScreen>()); }});
    page->last_text = "Cancel";
    return page;
}

std::unique_ptr<SaveScreen> GameMenu::save_page(SaveScreen::Mode mode) {
    auto page = std::make_unique<SaveScreen>();
    page->mode = mode;
    // One handler serves both kinds of page, so the mode is captured here and passed along with
    // the picked slot.
    page->own(page->chosen.connect(
        [this, mode](const std::string& slot, const std::string& name) { chosen(mode, slot, name); }));
    return page;
}

std::unique_ptr<OptionsScreen> GameMenu::options_page() {
    auto page = std::make_unique<OptionsScreen>();
    // A new language and a new scale both need the whole interface built again, so the two signals
    // share this callback.
    const auto rebuild = [this] {
        if (_host.rebuild_ui) _host.rebuild_ui();
    };
    page->own(page->language_changed.connect(rebuild));
    page->own(page->scale_changed.connect(rebuild));
    return page;
}

void GameMenu::chosen(SaveScreen::Mode mode, const std::string& slot, const std::string& name) {
    if (mode == SaveScreen::Mode::Save) {
        // Written before the pages are closed, so that a failure leaves them as they were.
        if (Status written = SaveGame::write(slot, _match, name); !written) {
            // The page stays open, so the player can try another name or slot.
            log_warning("[save] " + written.error());
            say(NOT_SAVED);
            return;
        }
        _stack.clear();
        if (_host.set_paused) _host.set_paused(false);
        say(SAVED);
        return;
    }
    // Loading needs the scene tree, taken from the stack; while the stack is in none, nothing
    // happens.
    SceneTree* tree = _stack.tree();
    if (!tree) return;
    if (Status loaded = Main::load_save(*tree, slot); !loaded) {
        // The log gets the slot and the cause, while the player sees only a short message and the
        // page stays open.
        log_warning("[save] " + slot + " could not be loaded: " + loaded.error());
        say(NOT_LOADED);
    }
}

}  // namespace quill
