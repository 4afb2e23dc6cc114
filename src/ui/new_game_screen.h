#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_setup.h"
#include "engine/signal.h"
#include "ui/menu_screen.h"

namespace quill {

class Button;
class Control;
class Label;
class VBox;

// The page where the player sets up an offline match: their civilization,
// the choice rows, and zero to four computer players with civilizations and
// teams. It starts from the stored choices and keeps changes in memory
// until "Start Game" writes them all to the game settings; "Cancel" and the
// back key forget them.
class NewGameScreen : public MenuScreen {
public:
    static constexpr std::string_view NO_ENEMIES = "No enemies: the game can only be won by a Wonder or the relics.";

    struct Choice {
        std::string_view heading;
        std::string_view key;
        std::vector<std::string> values;
        std::vector<std::string> captions;
    };

    NewGameScreen();

    // The six choice rows, in the order shown.
    static const std::vector<Choice>& choices();
    // The hint for these computer players and this player team.
    static std::string_view hint(const std::vector<GameSetup::AiEntry>& ai, int player_team);
    // A civilization's description, lines trimmed and blank runs shortened.
    static std::string description(std::string_view raw);

    int civ() const { return _civ; }
    const std::vector<GameSetup::AiEntry>& ai() const { return _ai; }
    int player_team() const { return _team; }
    const std::string& choice(std::string_view key) const;
    const Label* hint_label() const { return _hint; }

    void pick_civ(int k);
    void set_opponents(int n);
    void set_player_team(int t);
    void set_choice(size_t row, int index);
    void start();

    Signal<> start_requested;

protected:
    void build() override;

private:
    void load();
    void rebuild_ai_rows();
    void update_hint();

    int _civ = 1;
    std::vector<GameSetup::AiEntry> _ai;
    int _team = 0;
    std::vector<std::string> _values;  // one per choice row
    std::vector<Button*> _civ_buttons;
    Label* _description = nullptr;
    VBox* _ai_rows = nullptr;
    Label* _hint = nullptr;
};

}  // namespace quill
