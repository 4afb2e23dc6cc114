#pragma once
#include "engine/panel.h"

namespace quill {

class Button;
class Controller;
class Label;

// The bar that takes the bottom bar's place while a building, a gate or a
// wall is being placed: the controller's instruction text with "Turn"
// (gates only), "Cancel" and "Place". It follows the controller's
// `placing_changed` itself and refreshes its text at each sync, so it
// follows the outline's moves and the wall's length. It sits centred at the
// bottom of the viewport.
class PlacementBar : public Panel {
public:
    static constexpr double SYNC_EVERY = 0.3;  // real seconds

    PlacementBar(Controller& controller, float s = 1.0f);
    ~PlacementBar() override;

    const Label& text() const { return *_text; }
    const Button& turn_button() const { return *_turn; }
    void placing_step();

    void process(double real_dt) override;

private:
    float px(float design) const { return design * _s; }
    void fit_viewport();

    Controller& _controller;
    float _s;
    Label* _text = nullptr;
    Button* _turn = nullptr;
    double _sync_in = 0.0;
};

}  // namespace quill
