#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/menu_screen.h"

namespace quill {

// A page of big buttons under a title bar, with an optional paragraph and a
// last button set apart below.
class ButtonMenu : public MenuScreen {
public:
    struct Entry {
        std::string text;
        std::function<void()> cb;
        bool disabled = false;  // read once, when the page builds
    };

    ButtonMenu();

    std::string title_text;
    std::function<void()> title_action;  // none: an inert heading
    std::string info_text;
    bool can_close = true;
    std::vector<Entry> entries;
    std::string last_text;
    std::function<void()> last_cb;  // none: the last button closes the page
    float wide = 900.0f;

    // Sheet height in units for the fields as set.
    float sheet_height() const;

    void back() override;

protected:
    void build() override;
};

}  // namespace quill
