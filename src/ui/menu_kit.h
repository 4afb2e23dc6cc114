#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/style_box.h"
#include "engine/text_item.h"
#include "engine/vec2.h"

namespace quill {

class BoxContainer;
class Button;
class Control;
class Label;
class LineEdit;
class Panel;

// The menus' style kit: the size unit, the colours and the makers of every
// piece a page is built from. Sizes handed to the makers are in units
// unless a name ends in _px; the makers multiply by u and cut fonts to
// whole pixels. Captions and label texts are English keys, shown through
// the translations and following a language change at once.
class MenuKit {
public:
    static constexpr Color INK{0.16f, 0.09f, 0.03f, 1.0f};
    static constexpr Color INK_SOFT{0.34f, 0.22f, 0.1f, 1.0f};
    static constexpr Color SLATE{0.4f, 0.34f, 0.25f, 1.0f};
    static constexpr Color SLATE_DARK{0.3f, 0.25f, 0.18f, 1.0f};
    static constexpr Color RIM{0.66f, 0.55f, 0.38f, 1.0f};
    static constexpr Color LIGHT{0.96f, 0.92f, 0.8f, 1.0f};
    static constexpr Color TITLE_YELLOW{1.0f, 0.93f, 0.28f, 1.0f};
    static constexpr Color DANGER{0.62f, 0.2f, 0.12f, 1.0f};
    static constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color DISABLED_CAPTION{0.62f, 0.57f, 0.46f, 1.0f};
    static constexpr Color CAPTION_OUTLINE{0.1f, 0.07f, 0.03f, 0.9f};
    static constexpr Color SELECTED_FILL{0.62f, 0.45f, 0.16f, 1.0f};
    static constexpr Color SELECTED_HOVER{0.66f, 0.49f, 0.2f, 1.0f};
    static constexpr Color WELL_FILL{0.42f, 0.35f, 0.25f, 1.0f};
    static constexpr Color WELL_BORDER{0.7f, 0.55f, 0.32f, 1.0f};
    static constexpr Color PLACEHOLDER{0.7f, 0.64f, 0.5f, 1.0f};

    static constexpr float DESIGN_HEIGHT = 1840.0f;
    static constexpr double UNIT_MIN = 0.55;
    static constexpr double UNIT_MAX = 1.6;
    static constexpr float LABEL_FLOOR = 0.5f;

    using Action = std::function<void()>;
    using IndexAction = std::function<void(int)>;

    // The size unit of a drawing area at an interface scale; the second
    // form reads the stored scale afresh.
    static float unit(Vec2 area, double ui_scale);
    static float unit(Vec2 area);

    static Color lightened(Color c, float a);
    static Color darkened(Color c, float a);
    // Border width of kit buttons: max(3u, 2) pixels, whole.
    static float border_width(float u);

    static StyleBox box(Color fill, Color border, float width, float radius = 0.0f, float mx = 0.0f, float my = 0.0f);
    static std::unique_ptr<Label> label(std::string text, float size_px, Color color = INK, HAlign align = HAlign::Left,
                                        bool bold = false);
    static std::unique_ptr<Button> button(std::string text, Action action, float u, float w = 700.0f, float h = 92.0f,
                                          float size = 44.0f, Color caption = LIGHT);
    static std::unique_ptr<Panel> well(float u);
    static std::unique_ptr<Control> spacer(float h_px);
    static std::unique_ptr<BoxContainer> segmented(const std::vector<std::string>& options, int selected,
                                                   IndexAction action, float u, float size = 38.0f, float h = 80.0f);
    // The selected look on the button at `selected`, the normal look on the
    // others; an index outside the row leaves every button unmarked.
    static void mark_segment(Control& row, int selected, float u);
    // The selected look as a button's normal and hover looks.
    static void set_selected_look(Button& b, float u, float border_scale = 1.5f);
    static void set_normal_look(Button& b, float u);
    static std::unique_ptr<LineEdit> line_edit(float u, std::string placeholder = {}, size_t max_len = 0);
};

}  // namespace quill
