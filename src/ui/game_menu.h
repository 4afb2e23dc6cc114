#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/connection.h"
#include "ui/save_screen.h"

namespace quill {

class ButtonMenu;
class Main;
class MenuStack;
class OptionsScreen;

// The pages behind a match's Menu button: the game menu, offline or online,
// and the save, load, options and about pages it opens. The display that
// owns the page stack hands in what only it can do (pausing, toasts, the
// ways out of the match, rebuilding itself); the match is paused while a
// page is up and resumes when the last one closes.
class GameMenu {
public:
    static constexpr std::string_view SAVED = "Game saved";
    static constexpr std::string_view NOT_SAVED = "Could not save the game";
    static constexpr std::string_view NOT_LOADED = "No saved game found";

    struct Host {
        std::function<void(bool)> set_paused;
        std::function<void(std::string_view)> toast;  // the text already translated
        std::function<void()> to_title;               // after the automatic save, offline
        std::function<void()> restart;                // the same map again
        std::function<void()> rebuild_ui;             // a new language or interface size
    };

    GameMenu(MenuStack& stack, Main& match, Host host, bool online = false);
    ~GameMenu();
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Pushes the game menu and pauses; nothing while a page is open.
    void open();
    // After the display was rebuilt: a fresh game menu with a fresh options
    // page on top, the match kept paused.
    void reopen_options();

    std::unique_ptr<ButtonMenu> menu_page();
    std::unique_ptr<SaveScreen> save_page(SaveScreen::Mode mode);
    std::unique_ptr<OptionsScreen> options_page();

private:
    void chosen(SaveScreen::Mode mode, const std::string& slot, const std::string& name);
    void say(std::string_view key) const;

    MenuStack& _stack;
    Main& _match;
    Host _host;
    bool _online;
    Connection _emptied;
};

}  // namespace quill
