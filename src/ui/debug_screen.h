#pragma once
#include <memory>
#include <string_view>

#include "engine/vec2.h"
#include "ui/menu_screen.h"

namespace quill {

class BoxContainer;
class Button;
class GameMap;
class Hud;

// The in-match page of tools for trying things out in an offline match:
// resources, a raid or the next age at once, the attack and performance
// switches, wild animals, the game speed, and the pages of cheats, the
// rivals' books and the session logs. Every page it opens gets its `hud`.
class DebugScreen : public MenuScreen {
public:
    static constexpr int GIFT = 500;
    static constexpr int PACK_SPREAD = 8;
    static constexpr int EDGE_CELLS = 3;
    static constexpr int FIRST_AGE_TECH = 101;
    static constexpr int LAST_AGE = 3;

    DebugScreen();

    Hud* hud = nullptr;

    // The buttons' actions.
    void give_resources();
    void raid_now();
    void next_age();
    void flip_attacks();
    void spawn_animals();
    void flip_performance();
    void set_speed(int segment);
    void ask_delete_data();

    // The game speed's segment: x1 below 1.5, x2 below 3, else x4.
    static int speed_segment(double speed);
    // A pack's cell: `c` moved by the offset, kept 3 cells inside the edges.
    static Vec2i pack_cell(Vec2i c, Vec2i offset, int size);
    static std::string_view attacks_caption(bool paused);
    static std::string_view performance_caption(bool on);

protected:
    void build() override;

private:
    GameMap* map() const;
    // Opens a page of the match on top, handing it the display.
    template <class Page>
    void push() {
        auto page = std::make_unique<Page>();
        page->hud = hud;
        open(std::move(page));
    }

    Button* _attacks = nullptr;
    Button* _performance = nullptr;
    BoxContainer* _speed = nullptr;
};

}  // namespace quill
