#pragma once
#include "engine/signal.h"
#include "ui/menu_screen.h"

namespace quill {

// The page on which one computer player's civilization is picked: Random
// (0) or a civilization of the rules (1 onward).
class CivPickScreen : public MenuScreen {
public:
    CivPickScreen();

    int current = 0;
    Signal<int> chosen;

    // A pick: `chosen`, then the page closes.
    void pick(int civ);

protected:
    void build() override;
};

}  // namespace quill
