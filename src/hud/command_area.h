#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/v_box.h"
#include "hud/command_card.h"

namespace quill {

class Button;
class Control;
class Controller;
class GameMap;
class HBox;
class Label;
class StyleBox;

// The command area of the bottom bar: the build tabs and the pager on top,
// the strip of command cards below, one page at a time. Cards are built
// only on refresh_commands (selection or placement changes, a tab, a
// changed signature at a sync), never per frame; between builds a sync only
// recolours the costs the stock cannot pay. Every size is a design size
// times the layout unit `s`.
class CommandArea : public VBox {
public:
    // Makes the picture of an icon key (see CommandCard) at a size in
    // pixels; the display fills it with glyphs and catalogue pictures.
    using IconMaker = std::function<std::unique_ptr<Control>(const std::string& key, Color tint, float px)>;

    static constexpr Color LACKING{1.0f, 0.4f, 0.35f, 1.0f};
    static constexpr Color INK{0.96f, 0.91f, 0.76f, 1.0f};
    static constexpr Color DIM{0.72f, 0.66f, 0.5f, 1.0f};
    static constexpr Color GOLD{0.95f, 0.8f, 0.4f, 1.0f};
    static constexpr Color EDGE{0.62f, 0.48f, 0.24f, 1.0f};
    static constexpr float LACKING_OPACITY = 0.62f;

    CommandArea(GameMap& map, Controller& controller, float s = 1.0f);

    // One box for every look of a button: the bars' cards and buttons keep their fill.
    static void style_all(Button& b, const StyleBox& box);

    IconMaker make_icon;
    // The market dialog, opened by "Trade"; none opens nothing.
    std::function<void()> open_market;
    // Kept across selections and rebuilds.
    int build_tab = 0;

    void refresh_commands();
    // At every sync: rebuilds when the signature changed, else recolours.
    void sync();
    void update_costs();
    void turn_page(int by);

    const std::vector<CommandCard>& cards() const { return _cards; }
    int page() const { return _page; }
    int pages() const { return _pages; }
    int per_page() const { return _per_page; }
    // The card buttons of the page shown, in order.
    const std::vector<Button*>& shown() const { return _shown; }
    bool pager_shown() const;

private:
    struct CostEntry {
        Label* label = nullptr;
        std::string res;
        int amount = 0;
        Button* card = nullptr;
        float base_opacity = 1.0f;
    };

    void show_page();
    Button* make_card(const CommandCard& card);
    void make_tabs();
    float px(float design) const { return design * _s; }

    GameMap& _map;
    Controller& _controller;
    float _s;
    HBox* _tabs = nullptr;
    HBox* _pager = nullptr;
    Button* _prev = nullptr;
    Button* _next = nullptr;
    Label* _page_label = nullptr;
    Control* _window = nullptr;
    HBox* _strip = nullptr;
    std::vector<CommandCard> _cards;
    std::vector<Button*> _shown;
    std::vector<CostEntry> _costs;
    std::string _sig;
    std::string _page_key;
    int _page = 0;
    int _pages = 1;
    int _per_page = 4;
    float _laid_width = -1.0f;
};

}  // namespace quill
