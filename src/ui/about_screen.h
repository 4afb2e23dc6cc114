/*
 * Declares a menu page whose text is compiled in; build makes one label from each paragraph, in
 * array order.
 */
#pragma once
#include <array>
#include <string_view>

#include "ui/menu_screen.h"

namespace quill {

// The about page: the app's name, its version and four fixed paragraphs.
class AboutScreen : public MenuScreen {
public:
    // The count is part of the type: a fifth text needs a 5 here, and one text fewer without a
    // smaller count would leave an empty paragraph on the page. The views point at literals, which
    // live as long as the program.
    static constexpr std::array<std::string_view, 4> PARAGRAPHS = {
        "Quillmarsh is an unofficial fan project. It plays with the graphics, sounds and rules of your own copy of "
        "Stonecrown; none of the game's data is inside this app.",
        "Quillmarsh is copyright its contributors and is free software under the GNU General Public License, "
        "version 3 or later. It comes without any warranty.",
        "Quillmarsh is not affiliated with or endorsed by the publishers or makers of Stonecrown.",
        "Built on SDL2 (zlib licence). Lettering in EB Garamond (SIL Open Font License). The computer opponents "
        "run the classic game's own AI scripts from your copy.",
    };

    AboutScreen();

protected:
    void build() override;
};

}  // namespace quill
