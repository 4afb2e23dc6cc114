#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"

namespace quill {

class Building;
class ConfirmDialog;
class Controller;
class GameMap;
class Hud;
class MarketDialog;
class Node;

// The two dialogs of a match's display, the market and the confirmation
// question, made again at every build of the display, and the question
// that deconstructs the selected building.
class MatchDialogs {
public:
    MatchDialogs(GameMap& map, Controller& controller);

    // Makes both dialogs on the display's layer, each its own layout root
    // over the whole view, and registers them; the last build's go.
    void build(Hud& hud);

    void open_market();
    void ask(const std::string& question, const std::string& yes_label, std::function<void()> yes,
             std::string back = {});
    // Asks about the selected building, when it is alive and not a town centre.
    void ask_deconstruct();
    // The question's "Yes": nothing when the building died or vanished meanwhile.
    void deconstruct_target();
    static std::string deconstruct_question(const Building& building);

    MarketDialog* market() const { return _market; }
    ConfirmDialog* confirm() const { return _confirm; }

private:
    GameMap& _map;
    Controller& _controller;
    Hud* _hud = nullptr;
    MarketDialog* _market = nullptr;
    ConfirmDialog* _confirm = nullptr;
    Ref<Node> _old_market;
    Ref<Node> _old_confirm;
    Ref<Building> _target;
};

}  // namespace quill
