/*
 * Turns the deck's command cards into buttons, one page at a time, and keeps their costs coloured
 * by the stock. refresh_commands is the full rebuild: it takes the cards from CardDeck, then
 * show_page makes buttons for one slice of them, and make_card records each cost label for
 * update_costs to recolour. sync chooses between that rebuild and the cheaper recolouring by
 * comparing signatures. _shown and _costs hold plain pointers into the strip, so they have to be
 * emptied whenever the strip is.
 */
#include "hud/command_area.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/style_box.h"
#include "hud/card_deck.h"
#include "hud/controller.h"
#include "lang/lang.h"
#include "units/game_map.h"

namespace quill {

namespace {

constexpr Color TAB_ON{0.42f, 0.31f, 0.15f, 1.0f};
constexpr Color TAB_OFF{0.18f, 0.14f, 0.1f, 1.0f};
constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
// Also the order in which costs stand on a card. A resource missing here gets no amount label, and
// so never counts as lacking in update_costs.
constexpr std::array<std::string_view, 4> RESOURCES = {"wood", "food", "gold", "stone"};

StyleBox card_box(Color fill, Color border, float width, float radius) {
    return StyleBox::flat(fill, border, width, radius, 4.0f, 4.0f);
}

}  // namespace

void CommandArea::style_all(Button& b, const StyleBox& box) {
    for (Button::Look look : {Button::Look::Normal, Button::Look::Hover, Button::Look::Pressed, Button::Look::Disabled})
        b.set_style(look, box);
}

// A scale of zero or less becomes 1, as every size here is multiplied by it and would otherwise
// vanish.
CommandArea::CommandArea(GameMap& map, Controller& controller, float s)
    : VBox("CommandArea"), _map(map), _controller(controller), _s(s > 0.0f ? s : 1.0f) {
    set_separation(px(6.0f));
    set_h_size_flags(SizeExpandFill);
    auto* top = emplace_child<HBox>("CommandTop");
    _tabs = top->emplace_child<HBox>("Tabs");
    _tabs->set_separation(px(8.0f));
    _tabs->set_h_size_flags(SizeExpandFill);
    _pager = top->emplace_child<HBox>("Pager");
    _prev = _pager->emplace_child<Button>("<");
    _prev->set_custom_minimum_size({px(96.0f), px(64.0f)});
    _prev->set_font_size(int(px(34.0f)));
    _page_label = _pager->emplace_child<Label>("1/1");
    _page_label->set_custom_minimum_size({px(90.0f), 0.0f});
    _page_label->set_font_size(int(px(28.0f)));
    _page_label->set_color(DIM);
    _page_label->set_align(HAlign::Center);
    _page_label->set_v_align(VAlign::Center);
    _page_label->set_translated(false);
    _next = _pager->emplace_child<Button>(">");
    _next->set_custom_minimum_size({px(96.0f), px(64.0f)});
    _next->set_font_size(int(px(34.0f)));
    _pager->hide();
    own(_prev->pressed.connect([this] { turn_page(-1); }));
    own(_next->pressed.connect([this] { turn_page(1); }));
    // A plain control around the row: it clips the cards and, unlike a
    // box, does not grow to hold them, so its width decides the page.
    _window = emplace_child<Control>("CardWindow");
    _window->set_clip_contents(true);
    _window->set_h_size_flags(SizeExpandFill);
    _window->set_v_size_flags(SizeExpandFill);
    _window->set_custom_minimum_size({0.0f, px(196.0f)});
    _strip = _window->emplace_child<HBox>("CardStrip");
    _strip->set_separation(px(CardDeck::CARD_GAP));
    own(_window->resized.connect([this] {
        // A change of height alone only stretches the strip. The cards are laid out again when the
        // width differs from the one show_page last used, since only the width decides how many
        // fit.
        _strip->set_size({_strip->size().x, _window->size().y});
        if (_window->size().x != _laid_width) show_page();
    }));
}

bool CommandArea::pager_shown() const { return _pager->visible(); }

// Only adds buttons, so the old tabs have to be cleared first, as refresh_commands does.
void CommandArea::make_tabs() {
    for (size_t i = 0; i < CardDeck::TAB_NAMES.size(); ++i) {
        auto* tab = _tabs->emplace_child<Button>(std::string(CardDeck::TAB_NAMES[i]));
        tab->set_custom_minimum_size({px(220.0f), px(64.0f)});
        tab->set_font_size(int(px(28.0f)));
        const bool on = int(i) == build_tab;
        style_all(*tab, card_box(on ? TAB_ON : TAB_OFF, on ? GOLD : EDGE, 2.0f, px(8.0f)));
        // Copied into the press handler by value, because the loop counter is gone by the time a
        // tab is pressed.
        const int index = int(i);
        tab->own(tab->pressed.connect([this, index] {
            build_tab = index;
            refresh_commands();
        }));
    }
}

void CommandArea::refresh_commands() {
    // A tab or card may be the one whose press runs this: it goes at the end
    // of the frame, hidden from now on.
    for (const auto& c : _tabs->children()) {
        c->hide();
        c->queue_free();
    }
    _cards.clear();
    _costs.clear();
    _cards = CardDeck::cards(_map, _controller, build_tab);
    for (CommandCard& card : _cards) {
        // The trade card gets its action here. open_market is looked up at the press, so it may be
        // set or changed after the card was built.
        if (card.id == "trade")
            card.action = [this] {
                if (open_market) open_market();
            };
    }
    _sig = CardDeck::signature(_map, _controller);
    if (_controller.placing.empty() && CardDeck::shows_build_tabs(_controller)) make_tabs();
    // The page goes back to the first only when the page key changes. A rebuild under the same key
    // keeps the player's page, and show_page pulls it back if there are now fewer pages.
    const std::string key = CardDeck::page_key(_controller, build_tab);
    if (key != _page_key) {
        _page_key = key;
        _page = 0;
    }
    show_page();
}

// The signature stored by the last refresh stands for everything the cards were built from. While
// it is unchanged, the buttons stay and only their cost colours follow the stock.
void CommandArea::sync() {
    if (CardDeck::signature(_map, _controller) != _sig) {
        refresh_commands();
        return;
    }
    update_costs();
}

void CommandArea::turn_page(int by) {
    _page = std::clamp(_page + by, 0, std::max(0, _pages - 1));
    show_page();
}

void CommandArea::show_page() {
    for (const auto& c : _strip->children()) {
        c->hide();
        c->queue_free();
    }
    // These point at the buttons and labels just queued for deletion, so they must not outlive
    // this call.
    _shown.clear();
    _costs.clear();
    _laid_width = _window->size().x;
    // The steps depend on each other: the width gives the cards per page, that gives the page
    // count, and the count limits the page. page_count has to give at least 1 even without cards,
    // or the clamp below would get an upper bound under its lower one.
    _per_page = CardDeck::per_page(_laid_width, _s);
    _pages = CardDeck::page_count(int(_cards.size()), _per_page);
    _page = std::clamp(_page, 0, _pages - 1);
    // With 10 cards, 4 per page and _page 2, from is 8 and to is 10, so the last page holds two
    // cards.
    const size_t from = size_t(_page * _per_page);
    const size_t to = std::min(_cards.size(), from + size_t(_per_page));
    for (size_t i = from; i < to; ++i) _shown.push_back(make_card(_cards[i]));
    _pager->set_visible(_pages > 1);
    _page_label->set_text(Format::of("%d/%d", int64_t(_page + 1), int64_t(_pages)));
    _prev->set_disabled(_page == 0);
    _next->set_disabled(_page >= _pages - 1);
    // The amount labels get their first colour here; make_card leaves it unset.
    update_costs();
}

Button* CommandArea::make_card(const CommandCard& card) {
    auto* b = _strip->emplace_child<Button>(card.title);
    // The caption names the card for scripts; the labels below show it.
    b->set_translated(false);
    for (Button::Look look : {Button::Look::Normal, Button::Look::Hover, Button::Look::Pressed, Button::Look::Disabled})
        b->set_caption_color(look, CLEAR);
    b->set_custom_minimum_size({px(200.0f), px(196.0f)});
    b->set_font_size(int(px(24.0f)));
    style_all(*b, card_box(card.fill, EDGE, 2.0f, px(10.0f)));
    b->set_opacity(card.opacity);
    auto* column = b->emplace_child<VBox>("Card");
    column->set_separation(px(2.0f));
    // Everything laid over the button ignores input, so a tap on the picture or a text still
    // presses the card.
    column->set_input_filter(InputFilter::Ignore);
    auto* icon = column->emplace_child<HBox>("Icon");
    icon->set_alignment(BoxContainer::Alignment::Center);
    icon->set_custom_minimum_size({0.0f, px(92.0f)});
    icon->set_input_filter(InputFilter::Ignore);
    if (make_icon) {
        // The maker may give no picture. The row keeps its minimum height then, so the titles of
        // neighbouring cards stay level.
        if (std::unique_ptr<Control> pic = make_icon(card.icon, card.icon_tint, px(80.0f))) {
            pic->set_input_filter(InputFilter::Ignore);
            icon->add_child(std::move(pic));
        }
    }
    // The font shrinks one pixel at a time until the text fits the card.
    const auto fit = [this](Label& l, float design) {
        int size = int(px(design));
        // Text still too wide at this size keeps it and overflows the 190 units of room.
        const int least = int(px(14.0f));
        const float room = px(190.0f);
        l.set_font_size(size);
        while (size > least && l.text_size().x > room) l.set_font_size(--size);
    };
    auto* title = column->emplace_child<Label>(card.title);
    title->set_translated(false);
    title->set_align(HAlign::Center);
    title->set_color(INK);
    title->set_input_filter(InputFilter::Ignore);
    fit(*title, 24.0f);
    if (!card.sub.empty()) {
        auto* sub = column->emplace_child<Label>(card.sub);
        sub->set_translated(false);
        sub->set_align(HAlign::Center);
        sub->set_color(DIM);
        sub->set_input_filter(InputFilter::Ignore);
        fit(*sub, 20.0f);
    }
    if (!card.cost.empty()) {
        auto* row = column->emplace_child<HBox>("Cost");
        row->set_separation(px(8.0f));
        row->set_alignment(BoxContainer::Alignment::Center);
        row->set_input_filter(InputFilter::Ignore);
        for (std::string_view res : RESOURCES) {
            auto it = card.cost.find(res);
            if (it == card.cost.end()) continue;
            if (make_icon) {
                if (std::unique_ptr<Control> g = make_icon("g:" + std::string(res), {1, 1, 1, 1}, px(32.0f))) {
                    g->set_input_filter(InputFilter::Ignore);
                    row->add_child(std::move(g));
                }
            }
            auto* amount = row->emplace_child<Label>(std::to_string(it->second));
            amount->set_translated(false);
            amount->set_font_size(int(px(24.0f)));
            amount->set_input_filter(InputFilter::Ignore);
            // The card's own opacity is kept with the cost, so that a locked card returns to its
            // locked look, not to full opacity, once the stock suffices.
            _costs.push_back({amount, std::string(res), it->second, b, card.opacity});
        }
    }
    // Copied out of the card, which is a reference into _cards: pressing may run refresh_commands,
    // and that empties _cards.
    const std::function<void()> action = card.action;
    b->own(b->pressed.connect([action] {
        if (action) action();
    }));
    return b;
}

// Works in two passes because a card can have several costs. With 10 wood and 100 gold, a card for
// 50 wood and 20 gold is noted as short by its wood; the second pass then dims it for both
// entries, where a single pass would let the payable gold restore the opacity.
void CommandArea::update_costs() {
    std::vector<Button*> short_cards;
    for (const CostEntry& e : _costs) {
        auto it = _map.stock.find(e.res);
        // A resource the stock has no entry for counts as 0.
        const int have = it == _map.stock.end() ? 0 : it->second;
        const bool lacking = have < e.amount;
        e.label->set_color(lacking ? LACKING : INK);
        if (lacking) short_cards.push_back(e.card);
    }
    for (const CostEntry& e : _costs) {
        const bool dim = std::find(short_cards.begin(), short_cards.end(), e.card) != short_cards.end();
        e.card->set_opacity(dim ? LACKING_OPACITY : e.base_opacity);
    }
}

}  // namespace quill
