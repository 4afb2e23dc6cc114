#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/panel.h"
#include "hud/command_area.h"

namespace quill {

class Button;
class Controller;
class GameMap;
class SelectionPanel;

// The bottom bar of the match display: a frame for the minimap, the
// selection card, the command area, the four quick selects and the
// "Deconstruct" button. It is self-contained: it follows the controller's
// signals itself (a selection change rebuilds the cards, a placement hides
// the bar) and runs its own 0.3-second sync, so a display only hosts it on
// an interface layer and hands it the icons, the minimap, the market dialog
// and the deconstruction question. It spans the viewport's width at its
// bottom edge.
class BottomBar : public Panel {
public:
    using IconMaker = CommandArea::IconMaker;

    static constexpr double SYNC_EVERY = 0.3;  // real seconds
    static constexpr Color PANEL{0.09f, 0.07f, 0.05f, 0.95f};

    BottomBar(GameMap& map, Controller& controller, float s = 1.0f);
    ~BottomBar() override;

    // Set before the first sync; cards already shown keep their pictures.
    void set_icon_maker(IconMaker maker);
    std::function<void()> open_market;
    // The question before a building is taken down; none logs that there is none.
    std::function<void()> ask_deconstruct;

    // The minimap's frame: the display puts the minimap into it.
    Control& minimap_frame() { return *_minimap; }
    Button& idle_button() { return *_idle; }
    CommandArea& commands() { return *_commands; }
    SelectionPanel& selection_card() { return *_card; }
    const Button& deconstruct_button() const { return *_deconstruct; }
    Button& deconstruct_button() { return *_deconstruct; }

    void refresh_commands();
    // The card signature, the cost colours and the selection card.
    void sync();

    void process(double real_dt) override;

private:
    Button* quick_select(Control& parent, const std::string& label, const std::string& glyph, Color tint,
                         std::function<void()> action);
    void glyph_above(Button& b, const std::string& glyph, Color tint, float glyph_px, int font);
    void placing_step();
    void fit_viewport();
    float px(float design) const { return design * _s; }

    struct Glyph {
        Control* slot = nullptr;
        std::string key;
        Color tint;
        float px = 0.0f;
    };

    Controller& _controller;
    float _s;
    std::vector<Glyph> _glyphs;
    Control* _minimap = nullptr;
    SelectionPanel* _card = nullptr;
    CommandArea* _commands = nullptr;
    Button* _idle = nullptr;
    Button* _deconstruct = nullptr;
    double _sync_in = 0.0;
};

}  // namespace quill
