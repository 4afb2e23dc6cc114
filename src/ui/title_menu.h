#pragma once
#include <memory>
#include <string_view>

#include "engine/node.h"

namespace quill {

class ButtonMenu;
class Label;
class MenuStack;
class SceneRegistry;

// The root of the title scene: the wooden backdrop, a page stack whose
// bottom page is the main page (Continue, New Game, Load Game, Multiplayer,
// Options, About, Quit) and the version line above every page. The stack
// is refilled with a fresh main page whenever it empties, so the back key
// never leaves the title; Quit does. Every way into a match changes to the
// match scene.
class TitleMenu : public Node {
public:
    static constexpr double TOAST_SECONDS = 3.0;
    static constexpr std::string_view LOAD_FAILED = "The saved game could not be loaded";

    static void register_scene(SceneRegistry& registry);

    TitleMenu();
    ~TitleMenu() override;

    MenuStack* stack() const { return _stack; }
    // A short message over the pages; empty when none shows.
    const Label* toast() const { return _toast; }
    void show_toast(std::string_view text);

    // A fresh main page, Continue evaluated now.
    std::unique_ptr<ButtonMenu> main_page();
    // Loads a slot into the match; a refused one changes nothing and says so.
    void load(const std::string& slot);

    void enter_tree() override;
    void process(double real_dt) override;

private:
    void build();
    void rebuild_for_options();
    void open_options();

    bool _built = false;
    MenuStack* _stack = nullptr;
    Label* _toast = nullptr;
    double _toast_left = 0.0;
};

}  // namespace quill
