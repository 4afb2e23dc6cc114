#pragma once
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/modal_layer.h"
#include "engine/vec2.h"

namespace quill {

class Button;
class Label;
class VBox;

// A dialog the display draws over the match: a shade that takes every
// touch, with a centred panel holding a titled column. The display
// registers it by name and shows it under its pause rule; what the column
// holds is the dialog's own.
class HudDialog : public ModalLayer {
public:
    static constexpr Color SHADE{0.0f, 0.0f, 0.0f, 0.62f};
    static constexpr Color FILL{0.1f, 0.08f, 0.055f, 0.99f};

    HudDialog(std::string name, std::string title, Color title_colour, float column_width, float s);

    VBox& column() const { return *_column; }

    float s() const { return _s; }

    Label* label(Control& parent, const std::string& text, int size, Color colour);
    // A button of the display's look; the caption is shown as given.
    Button* button(Control& parent, const std::string& caption, Vec2 size, int font, Color fill,
                   std::function<void()> action);

protected:
    // A fresh, empty body under the title. The old one is hidden and freed
    // at the end of the frame, so a button of it may refill the dialog.
    VBox& new_body();

private:
    float _s;
    float _width;
    VBox* _column = nullptr;
};

}  // namespace quill
