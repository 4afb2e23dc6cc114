#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ui/menu_screen.h"

namespace quill {

class Button;
class Hud;

// The in-match page of cheats: a button per cheat, in the table's order,
// showing its phrase and what it does; the switches show their state.
class CheatsScreen : public MenuScreen {
public:
    CheatsScreen();

    Hud* hud = nullptr;

    // Carries out a cheat, as its button does.
    void choose(std::string_view id);
    Button* button_of(std::string_view id) const;

protected:
    void build() override;

private:
    void renew();

    std::vector<std::pair<std::string, Button*>> _buttons;
};

}  // namespace quill
