#pragma once
#include <array>
#include <string_view>

#include "engine/signal.h"
#include "ui/menu_screen.h"

namespace quill {

class Label;

// The page of player settings. Each choice takes effect and is stored the
// moment it is pressed, once per change; a volume follows the slider on
// every move and is stored when the drag ends. The owner hears of a new
// language or interface size to rebuild what is already on screen.
class OptionsScreen : public MenuScreen {
public:
    static constexpr std::array<double, 3> UI_SCALES = {0.85, 1.0, 1.2};
    static constexpr std::array<std::string_view, 3> UI_SCALE_NAMES = {"Small", "Normal", "Large"};
    static constexpr std::array<std::string_view, 5> DRAG_SAMPLES = {"sword", "", "sword", "chop", "done"};

    OptionsScreen();

    // The "Interface size" entry a stored scale marks.
    static int ui_scale_index(double scale);
    // "%d%%" of a volume, rounded half away from zero.
    static std::string percent(double volume);

    // Removes everything and builds the page again from the current settings.
    void rebuild();

    Signal<> language_changed;
    Signal<> scale_changed;

protected:
    void build() override;

private:
    void pick_language(int i);
    void pick_ui_scale(int i);
    void pick_resolution(int i);
    void pick_fps(int i);
    void add_volume_row(Control& column, size_t key);
};

}  // namespace quill
