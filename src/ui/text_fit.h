#pragma once
#include <optional>

#include "engine/node.h"
#include "engine/ref.h"

namespace quill {

class Control;

// Shrinks the font of one label or button whose text does not fit its width,
// never below a floor, and grows it back when room returns. It lives as a
// child of the control it fits, so it goes with it; it fits on every resize
// and whenever the shown text changes.
class TextFit : public Node {
public:
    static constexpr float DEFAULT_FLOOR = 0.5f;
    static constexpr float BUTTON_SLACK = 6.0f;  // pixels kept free beside a caption
    static constexpr float MIN_ROOM = 8.0f;

    // A fitter owned by `control` (a Label or a Button), its base the
    // control's current font size. Null for another kind of control.
    static TextFit* attach(Control& control, float min_scale = DEFAULT_FLOOR);

    // The size for text whose widest piece is `widest` pixels at `base` in
    // `room` pixels.
    static int wanted_size(int base, float min_scale, float room, float widest);

    int base() const { return _base; }
    float min_scale() const { return _min_scale; }
    std::optional<int> applied() const { return _applied; }

    void fit();
    void process(double real_dt) override;

private:
    TextFit(Control& control, float min_scale);

    Ref<Control> _control;
    int _base = 0;
    float _min_scale = DEFAULT_FLOOR;
    std::optional<int> _applied;
    bool _guard = false;
    std::string _fitted_text;
    float _fitted_width = -1.0f;
};

}  // namespace quill
