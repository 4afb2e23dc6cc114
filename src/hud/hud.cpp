/*
 * Builds the match display and keeps it current: resource bar, bottom bar with the minimap,
 * toasts, connection banner and performance panel. `build` hooks the map's signals and the camera,
 * then `rebuild` throws the widget tree away and makes it again at the present scale. From then on
 * `process` refreshes texts and placement per frame, while `sync` does the slower counting on a
 * timer. Pages and dialogs share one state, `_open_modal`, which decides the pause, what blocks
 * the camera's touches and what the back key does. The cards and pages plug in through optional
 * callbacks, so they are tested before use.
 */
#include "hud/hud.h"

#include <algorithm>
#include <cmath>

#include "core/defs.h"
#include "core/fog.h"
#include "core/iso.h"
#include "core/rules.h"
#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/display_settings.h"
#include "engine/h_box.h"
#include "engine/json.h"
#include "engine/label.h"
#include "engine/log_sink.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box.h"
#include "engine/translation.h"
#include "engine/v_box.h"
#include "hud/glyph.h"
#include "hud/lasso_overlay.h"
#include "hud/minimap.h"
#include "hud/rts_camera.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/mob.h"
#include "units/soldier.h"
#include "units/victory_rules.h"

namespace quill {

namespace {

constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color BUTTON_FILL{0.34f, 0.25f, 0.14f, 1.0f};
constexpr Color MENU_FILL{0.4f, 0.3f, 0.16f, 1.0f};
constexpr Color PILL_FILL{0.2f, 0.15f, 0.1f, 1.0f};
constexpr Color TOAST_FILL{0.08f, 0.06f, 0.04f, 0.97f};
// The order fixes which `_stock` label belongs to which resource. The same names serve as glyph
// kinds and as keys into the map's stock.
constexpr std::string_view RESOURCES[4] = {"wood", "food", "gold", "stone"};

Color lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }
Color darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

struct KindLook {
    Color colour;
    const char* glyph;
};

// Danger and warn share a glyph and differ by colour. A kind not named here gets the gold info
// look.
KindLook look_of(std::string_view kind) {
    if (kind == "danger") return {Hud::DANGER, "warn"};
    if (kind == "warn") return {Hud::WARN, "warn"};
    if (kind == "good") return {Hud::GOOD, "check"};
    return {Hud::GOLD, "info"};
}

// Depth first, in the order the dialog lays them out.
Button* first_enabled_button(Node& node) {
    for (const auto& child : node.children()) {
        if (auto* b = dynamic_cast<Button*>(child.get()); b && !b->disabled() && b->visible()) return b;
        if (Button* b = first_enabled_button(*child)) return b;
    }
    return nullptr;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> pieces) {
    for (std::string_view p : pieces)
        if (text.find(p) != std::string_view::npos) return true;
    return false;
}

}  // namespace

Hud::Hud() : CanvasLayer(LAYER) { set_name("Hud"); }

Hud::~Hud() {
    // The hook given to the camera captures this display, so it is emptied here in case the camera
    // lives on. The Ref covers the other case, a camera that went first.
    if (RtsCamera* c = _hooked_cam.get()) c->set_ui_blocks({});
}

// The fixed size stands in while the layer is not in a scene tree, so that layout still has a real
// width and height to work with.
Vec2 Hud::viewport() const {
    if (tree()) return tree()->viewport_size();
    return {1280.0f, 720.0f};
}

// The colour swaps three times a second: a pulse of 0.4 s gives floor(1.2) = 1, which is odd, so
// INK. Everything that flashes reads the same pulse and stays in step.
Color Hud::flash() const { return int(std::floor(_pulse * 3.0)) % 2 == 0 ? DANGER : INK; }

// --- building -------------------------------------------------------------

Label* Hud::label(Control& parent, std::string text, int size, Color colour, bool outline) {
    auto* l = parent.emplace_child<Label>(std::move(text));
    // `s` is read at the moment of the call. While `fit_across` tries a smaller unit, labels and
    // buttons made by its callback come out at that unit. The floor of 1 keeps a tiny scale from
    // cutting the font size to 0.
    l->set_font_size(std::max(1, int(float(size) * s)));
    l->set_color(colour);
    if (outline) l->set_outline(std::max(1, int(6.0f * s)), {0.0f, 0.0f, 0.0f, 0.9f});
    l->set_input_filter(InputFilter::Ignore);
    // Every text here is translated, and filled in, before it is set.
    l->set_translated(false);
    return l;
}

Button* Hud::button(Control& parent, std::string text, Vec2 min, int size, Color fill, Color border) {
    auto* b = parent.emplace_child<Button>(std::move(text));
    b->set_custom_minimum_size(min * s);
    b->set_font_size(std::max(1, int(float(size) * s)));
    // Cutting to whole pixels would turn 2 * 0.4 into 0 and lose the border, hence the lower bound
    // of 1.
    const float w = std::max(1.0f, std::floor(2.0f * s)), r = std::floor(12.0f * s);
    b->set_style(Button::Look::Normal, StyleBox::flat(fill, border, w, r));
    b->set_style(Button::Look::Hover, StyleBox::flat(lighter(fill, 0.1f), lighter(border, 0.2f), w, r));
    b->set_style(Button::Look::Pressed,
                 StyleBox::flat(lighter(fill, 0.25f), lighter(border, 0.4f), std::floor(3.0f * s), r));
    b->set_style(Button::Look::Disabled, StyleBox::flat(darker(fill, 0.35f), darker(border, 0.4f), w, r));
    b->set_focus_style(StyleBox::flat({0, 0, 0, 0}, {1, 1, 1, 0.95f}, std::floor(4.0f * s), r));
    b->set_caption_color(Button::Look::Normal, INK);
    b->set_caption_color(Button::Look::Hover, WHITE);
    b->set_caption_color(Button::Look::Pressed, WHITE);
    b->set_caption_color(Button::Look::Disabled, {0.55f, 0.5f, 0.42f, 1.0f});
    return b;
}

// Pointers into the removed widgets are reset along with them, because other methods take null as
// "not there": `update_online` tests `_online_text` and `_banner`, and `place_pieces` tests
// `_root`. The dialog list is emptied too, so dialogs have to be registered again after a rebuild.
void Hud::clear_tree() {
    if (_root) {
        remove_child(_root);
        _root = nullptr;
    }
    if (lasso) {
        remove_child(lasso);
        lasso = nullptr;
    }
    _toasts.clear();
    _dialogs.clear();
    _top = _bottom = nullptr;
    _placement = nullptr;
    _bottom_at_times = nullptr;
    _card_slot = nullptr;
    _toast_column = nullptr;
    _perf = nullptr;
    _idle_badge = nullptr;
    _online_text = nullptr;
    _chat_btn = nullptr;
    _banner = nullptr;
    _banner_text = nullptr;
    minimap = nullptr;
}

void Hud::build(GameMap& m, RtsCamera& c) {
    map = &m;
    cam = &c;
    // Wiring happens on the first call, so calling `build` again does not add a second listener
    // that would log each message twice.
    if (!_connected) {
        _connected = true;
        _on_message = m.message.connect([this](const std::string& t, const Args& a, const std::string& k) {
            // Logged before the toast is tried, so a message still reaches the log when
            // `show_toast` merges it with one already on screen.
            log_info("[event] " + log_line(t, a));
            show_toast(t, a, k);
        });
        _on_attack = m.attacked.connect([this](Vec2 tile) { on_attacked(tile); });
        c.set_ui_blocks([this](Vec2 p) { return blocks(p); });
        _hooked_cam = Ref<RtsCamera>(&c);
    }
    rebuild();
}

void Hud::rebuild() {
    if (!map) return;
    ui_scale = Defs::load_ui_scale();
    // The clamp applies to the screen's share and the player's own scale comes after it, so the
    // result may leave the range: a ratio of 2 is cut to 1.6, and a `ui_scale` of 1.25 brings it
    // back to 2.
    s = std::clamp(viewport().y / DESIGN_HEIGHT, 0.55f, 1.6f) * float(ui_scale);
    clear_tree();
    _root = emplace_child<Control>("HudRoot");
    _root->set_input_filter(InputFilter::Pass);
    fit_top_bar(s);
    build_bottom_bar();
    lasso = emplace_child<LassoOverlay>();
    lasso->set_scale_ui(s);
    build_toasts();
    build_banner();
    build_perf();
    // Needs the panel from `build_perf`, since it sets that panel's visibility.
    set_fps_hud(Defs::load_fps_hud());
    minimap->setup(map, cam);
    _on_jump = minimap->jump_to.connect([this](Vec2 w) {
        if (cam) cam->look_at_world(w);
    });
    // Asked at touch time, not now, so the minimap ignores touches for as long as a dialog or page
    // is open.
    minimap->set_touch_ok([this] { return _open_modal.empty() && !(_pages.is_open && _pages.is_open()); });
    // The page stack lives apart from this tree: a page kept open over a
    // rebuild (the options page) still pauses the match.
    if (_pages.is_open && _pages.is_open()) _open_modal = "menu";
    else _open_modal.clear();
    // Raised before the cards are built, because `show_toast` and `sync` return at once while it
    // is false. The cards come before `place_pieces`, which measures the bar they fill.
    _built = true;
    if (_cards.build) _cards.build(*this, *_card_slot);
    place_pieces();
    sync();
}

// A bar made at the layout unit and, while it is wider than the screen,
// made again smaller: it shrinks by one factor rather than push its last
// buttons off the edge. Sizes are cut to whole pixels, so each try aims a
// little under the width. Returns the unit the bar stands at.
float Hud::fit_across(float from, const std::function<void()>& make, const std::function<float()>& need,
                      const std::function<void()>& drop) {
    // The callback builds with `s` lowered to the try's scale, and `s` is restored straight after,
    // so the rest of the display keeps the full unit. `drop` runs only when another try follows;
    // the last bar made is the one that stays.
    const float full = s;
    const float least = full * FIT_LEAST;
    const float width = viewport().x;
    float scale = std::max(least, std::min(from, full));
    for (int pass = 0; pass < FIT_TRIES; ++pass) {
        s = scale;
        make();
        s = full;
        const float wide = need();
        if (wide <= width + 0.5f || scale <= least || pass + 1 == FIT_TRIES) break;
        drop();
        // A bar 1250 wide on a screen of 1000 at scale 1 is tried next at 0.8. The cap of 0.99
        // forces a step of at least one percent when the overshoot is tiny and rounding might
        // otherwise yield the same width again.
        scale = std::max(least, scale * std::min(0.99f, width / wide));
    }
    return scale;
}

// The top bar never grows back before a rebuild, so a text that lengthens
// cannot make it flicker between sizes.
void Hud::fit_top_bar(float from) {
    // A bar already stands here when `process` asks for a refit. It goes first, or the callback
    // would add a second one beside it.
    if (_top) _root->remove_child(_top);
    _top_s = fit_across(
        from,
        [this] {
            // Building sets the label pointers that the updates below write to. On a refit the new
            // bar would land after its siblings, so it is moved back to be the root's first child.
            // The online update gets a step of 0 so that measuring does not advance the offline
            // counter.
            build_top_bar();
            _root->move_child(_top, 0);
            // Measured with what it shows now, not the texts it is built with.
            update_online(0.0);
            update_bars();
            update_raid();
        },
        [this] { return _top->minimum_size().x; },
        [this] {
            _root->remove_child(_top);
            _top = nullptr;
        });
}

void Hud::build_top_bar() {
    _top = _root->emplace_child<Panel>("TopBar");
    _top->set_style(
        StyleBox::flat(PANEL, EDGE, std::floor(3.0f * s), 0.0f, std::floor(40.0f * s), std::floor(8.0f * s)));
    auto* row = _top->emplace_child<HBox>();
    row->set_separation(std::floor(30.0f * s));
    for (int i = 0; i < 4; ++i) {
        auto* chip = row->emplace_child<HBox>();
        chip->set_separation(std::floor(8.0f * s));
        chip->add_child(Glyph::make(std::string(RESOURCES[size_t(i)]), 56.0f * s));
        _stock[i] = label(*chip, "0", 38, INK, true);
        // A fixed minimum width keeps the neighbours from shifting as the number gains or loses
        // digits.
        _stock[i]->set_custom_minimum_size({96.0f * s, 0.0f});
        _stock[i]->set_v_align(VAlign::Center);
    }
    auto* pop = row->emplace_child<HBox>();
    pop->set_separation(std::floor(8.0f * s));
    pop->add_child(Glyph::make("pop", 56.0f * s));
    _pop = label(*pop, "0/0", 38, INK, true);
    _pop->set_v_align(VAlign::Center);
    _age = label(*row, Translation::tr("Dark Age"), 30, GOLD, true);
    _age->set_v_align(VAlign::Center);
    _goal = label(*row, "", 30, GOLD, true);
    _goal->set_v_align(VAlign::Center);
    // Takes up the spare width, which pushes the clock and what follows it to the right end.
    auto* stretch = row->emplace_child<Control>("Stretch");
    stretch->set_h_size_flags(SizeExpandFill);
    stretch->set_input_filter(InputFilter::Ignore);
    auto* clock = row->emplace_child<HBox>();
    clock->set_separation(std::floor(6.0f * s));
    clock->add_child(Glyph::make("clock", 34.0f * s))->set_v_size_flags(SizeShrinkCenter);
    _clock = label(*clock, "0:00", 32, INK, true);
    _clock->set_v_align(VAlign::Center);

    // The pill is a button without a caption: a tap jumps to the attack.
    _raid = row->emplace_child<Button>("");
    _raid->set_name("Raid");
    const StyleBox pill = StyleBox::flat(PILL_FILL, EDGE, std::max(1.0f, std::floor(2.0f * s)), std::floor(20.0f * s),
                                         std::floor(14.0f * s), std::floor(4.0f * s));
    // The same look for all four states, so the pill reads as a status display and not as a
    // button.
    for (Button::Look look : {Button::Look::Normal, Button::Look::Hover, Button::Look::Pressed, Button::Look::Disabled})
        _raid->set_style(look, pill);
    _raid->set_v_size_flags(SizeShrinkCenter);
    _raid->pressed.connect([this] { focus_attack(); }).release();
    auto* raid_row = _raid->emplace_child<HBox>();
    raid_row->set_separation(std::floor(8.0f * s));
    // The row lies over the pill, so it has to let touches through for the button beneath to get
    // them.
    raid_row->set_input_filter(InputFilter::Ignore);
    _raid_glyph = raid_row->add_child(Glyph::make("warn", 34.0f * s, WARN));
    _raid_glyph->set_v_size_flags(SizeShrinkCenter);
    _raid_text = label(*raid_row, "", 30);
    _raid_text->set_v_align(VAlign::Center);

    _speed = label(*row, "", 30, GOLD, true);
    _speed->set_v_align(VAlign::Center);
    _debug_btn = nullptr;
    // An online match shows the link status and chat where a local one has the debug button. The
    // chat caption is translated here because `update_online` joins it with the unread count, so
    // the widget must not translate it again.
    if (map->online()) {
        _online_text = label(*row, status_text({}), 26, DIM, true);
        _online_text->set_v_align(VAlign::Center);
        _chat_btn = button(*row, Translation::tr("Chat"), {150, 72}, 30, BUTTON_FILL, EDGE);
        _chat_btn->set_translated(false);
        _chat_btn->set_v_size_flags(SizeShrinkCenter);
        _chat_btn->pressed.connect([this] { open_chat(); }).release();
    } else {
        _debug_btn = button(*row, "Debug", {140, 72}, 26, BUTTON_FILL, EDGE);
        _debug_btn->set_v_size_flags(SizeShrinkCenter);
        _debug_btn->pressed.connect([this] { open_debug(); }).release();
    }
    _menu_btn = button(*row, "Menu", {150, 72}, 30, MENU_FILL, GOLD);
    _menu_btn->set_v_size_flags(SizeShrinkCenter);
    _menu_btn->pressed.connect([this] { open_menu(); }).release();
}

void Hud::make_bottom_bar() {
    const Cards::Bar made = _cards.make_bar ? _cards.make_bar(*this, *_root) : Cards::Bar{};
    _bottom_at_times = nullptr;
    // The cards' own bar is used only when it also brings a frame for the minimap. In that case
    // the bar itself is the card slot; in the built-in bar the slot is a box that takes the width
    // left beside the minimap.
    if (made.bar && made.minimap_frame) {
        _bottom = made.bar;
        _placement = made.placement;
        _bottom_at_times = made.at_times;
        _card_slot = made.bar;
        minimap = made.minimap_frame->emplace_child<Minimap>();
        minimap->set_custom_minimum_size({MINIMAP_SIDE * s, MINIMAP_SIDE * s});
    } else {
        _bottom = _root->emplace_child<Panel>("BottomBar");
        _bottom->set_style(
            StyleBox::flat(PANEL, EDGE, std::floor(3.0f * s), 0.0f, std::floor(14.0f * s), std::floor(8.0f * s)));
        auto* row = _bottom->emplace_child<HBox>();
        row->set_separation(std::floor(14.0f * s));
        _card_slot = row->emplace_child<HBox>("CardSlot");
        _card_slot->set_h_size_flags(SizeExpandFill);
        minimap = row->emplace_child<Minimap>();
        minimap->set_custom_minimum_size({MINIMAP_SIDE * s, MINIMAP_SIDE * s});
        minimap->set_h_size_flags(SizeShrinkEnd);
        minimap->set_v_size_flags(SizeShrinkCenter);
    }
}

// Like the top bar, the bottom bar shrinks as a whole where its fixed parts
// (minimap, selection card, quick selects) would push the rest off screen.
void Hud::build_bottom_bar() {
    _bottom_s = fit_across(
        s, [this] { make_bottom_bar(); },
        [this] {
            // Measured with Deconstruct shown, so selecting a building later pushes nothing off.
            Control* extra = _bottom_at_times;
            // The previous state is remembered so that measuring leaves the extra control shown or
            // hidden as it was.
            const bool was_shown = extra && extra->visible();
            if (extra) extra->show();
            const float wide = _bottom->minimum_size().x;
            if (extra && !was_shown) extra->hide();
            return wide;
        },
        [this] {
            // The placement strip is removed separately because it hangs on the root, beside the
            // bar. The card slot and minimap pointers are left alone here: the next
            // `make_bottom_bar` sets both again.
            _root->remove_child(_bottom);
            if (_placement) _root->remove_child(_placement);
            _bottom = nullptr;
            _placement = nullptr;
        });

    // Hangs on the root and not in the bar, so it can overlap a button's corner without taking
    // part in the bar's layout. `place_pieces` moves it there.
    _idle_badge = _root->emplace_child<Panel>("IdleBadge");
    _idle_badge->set_style(StyleBox::flat(DANGER, {1, 1, 1, 0.9f}, std::max(1.0f, std::floor(2.0f * s)),
                                          std::floor(30.0f * s), std::floor(10.0f * s), std::floor(2.0f * s)));
    _idle_badge->set_input_filter(InputFilter::Ignore);
    _idle_text = label(*_idle_badge, "0", 26, WHITE);
    _idle_text->set_align(HAlign::Center);
    _idle_badge->hide();
}

void Hud::build_toasts() {
    _toast_column = _root->emplace_child<VBox>("Toasts");
    _toast_column->set_separation(std::floor(10.0f * s));
    _toast_column->set_input_filter(InputFilter::Ignore);
}

void Hud::build_perf() {
    _perf = _root->emplace_child<Panel>("Performance");
    _perf->set_style(StyleBox::flat({0, 0, 0, 0.62f}, EDGE, std::max(1.0f, std::floor(2.0f * s)), std::floor(10.0f * s),
                                    std::floor(10.0f * s), std::floor(6.0f * s)));
    _perf->set_input_filter(InputFilter::Ignore);
    _perf_text = label(*_perf, "", 26, INK, true);
}

void Hud::build_banner() {
    // In a local match `_banner` stays null, and the methods that use it test for that.
    if (!map->online()) return;
    _banner = _root->emplace_child<Panel>("Banner");
    _banner->set_style(StyleBox::flat({0.2f, 0.08f, 0.06f, 0.96f}, DANGER, std::floor(4.0f * s), std::floor(24.0f * s),
                                      std::floor(30.0f * s), std::floor(18.0f * s)));
    _banner->set_input_filter(InputFilter::Ignore);
    _banner_text = label(*_banner, "", 38);
    _banner_text->set_wrap(true);
    _banner_text->set_align(HAlign::Center);
    _banner_text->set_custom_minimum_size({std::min(1100.0f * s, 0.7f * viewport().x), 0.0f});
    _banner->hide();
}

// Sizes come from the minimum sizes, so texts have to be set before this runs. It is cheap to
// repeat and is called after a rebuild, after a new toast and at the end of each step.
void Hud::place_pieces() {
    if (!_root) return;
    const Vec2 v = viewport();
    _root->set_rect({0, 0, v.x, v.y});
    const float top_h = _top->minimum_size().y;
    _top->set_rect({0, 0, v.x, top_h});
    const float bottom_h = _bottom->minimum_size().y;
    _bottom->set_rect({0, v.y - bottom_h, v.x, bottom_h});
    const Vec2 col = _toast_column->minimum_size();
    _toast_column->set_rect({std::floor((v.x - col.x) / 2), std::floor(100.0f * s), col.x, col.y});
    const Vec2 perf = _perf->minimum_size();
    _perf->set_rect({std::floor(12.0f * s), std::floor(96.0f * s), perf.x, perf.y});
    if (_banner) {
        const Vec2 b = _banner->minimum_size();
        _banner->set_rect({std::floor((v.x - b.x) / 2), std::floor(330.0f * s), b.x, b.y});
    }
    // The badge is pinned to another widget's screen rectangle, which is current only after this
    // layout pass.
    _root->layout_now();
    if (_idle_badge->visible()) {
        const Vec2 b = _idle_badge->minimum_size();
        Control* idle = _cards.idle_button ? _cards.idle_button() : nullptr;
        Rect2 anchor = idle ? idle->screen_rect() : _card_slot->screen_rect();
        // With an anchor at (200, 600) that is 100 wide and a badge of 40 by 30, the badge lands
        // at (276, 588), sticking out past the top right corner.
        _idle_badge->set_rect({anchor.x + anchor.w - b.x * 0.6f, anchor.y - b.y * 0.4f, b.x, b.y});
    }
}

// --- per frame ------------------------------------------------------------

void Hud::process(double real_dt) {
    if (!_built || !map) return;
    // Written as a negation so that NaN is caught along with negative steps; a NaN would otherwise
    // stay in the pulse and the timers for good.
    if (!(real_dt >= 0.0)) real_dt = 0.0;
    _pulse += real_dt;
    update_perf(real_dt);
    update_online(real_dt);
    update_bars();
    // Runs after the texts are updated, since a longer one may have widened the bar. It starts
    // from the unit the bar stands at, not the full one. The second condition stops a bar that is
    // already at the smallest unit from being rebuilt on each frame.
    if (_top->minimum_size().x > viewport().x + 0.5f && _top_s > s * FIT_LEAST) fit_top_bar(_top_s);
    update_toasts(real_dt);
    // The timer is reset and not topped up, so a long frame leads to one sync and not to a burst
    // of them.
    _sync_t -= real_dt;
    if (_sync_t <= 0.0) {
        _sync_t = SYNC_EVERY;
        sync();
    }
    place_pieces();
}

void Hud::update_bars() {
    for (int i = 0; i < 4; ++i) {
        // A resource without an entry in the stock shows as 0.
        const auto it = map->stock.find(RESOURCES[size_t(i)]);
        _stock[i]->set_text(std::to_string(it == map->stock.end() ? 0 : it->second));
    }
    _pop->set_text(Format::of("%d/%d", map->pop, map->pop_cap));
    _pop->set_color(map->pop >= map->pop_cap ? flash() : INK);
    // The age indexes the name table, so it is held within the table's bounds.
    const int age = std::clamp(map->tech.age(), 0, int(Rules::AGE_NAMES.size()) - 1);
    _age->set_text(Format::of("%s · %s", Defs::civ_name(map->civ), Translation::tr(Rules::AGE_NAMES[size_t(age)])));
    // Game time is cut to whole seconds: 754.6 becomes 754 and shows as 12:34.
    const int secs = int(std::max(0.0, map->game_time));
    _clock->set_text(Format::of("%d:%02d", secs / 60, secs % 60));
    std::string speed;
    auto add = [&](const std::string& w) { speed += (speed.empty() ? "" : " ") + w; };
    // Normal speed shows nothing; the margin above 1 absorbs rounding in the stored value.
    if (map->speed > 1.01) add(Format::of("x%d", int(std::lround(map->speed))));
    if (map->aegis) add("AEGIS");
    if (map->fog && map->fog->see_all()) add("POLO");
    _speed->set_text(speed);
    std::string goal;
    if (map->victory_rules) {
        // A negative count means that no countdown is running, and the label stays empty.
        const int years = map->victory_rules->years_left();
        if (years >= 0)
            goal = Format::of("%s: %s", Translation::tr(map->victory_rules->which()),
                              Format::of(Translation::tr("%d years"), years));
    }
    _goal->set_text(goal);
    // `update_raid` chooses the text on the slower sync, so the blinking is carried on here from
    // the flag it left.
    if (_raid_flash) _raid_text->set_color(flash());
}

void Hud::update_toasts(double dt) {
    for (Toast& t : _toasts) {
        t.t -= dt;
        // Opacity is the remaining time cut to 0..1, so a toast stands solid until its last second
        // and then fades: 0.4 s left gives 0.4. This is real time, so toasts also run out while
        // the match is paused.
        t.panel->set_opacity(float(std::clamp(t.t, 0.0, 1.0)));
    }
    for (auto it = _toasts.begin(); it != _toasts.end();) {
        if (it->t <= 0.0) {
            // The panel leaves the column before its entry is erased, because the entry holds the
            // pointer needed to find it.
            _toast_column->remove_child(it->panel);
            it = _toasts.erase(it);
        } else {
            ++it;
        }
    }
}

void Hud::update_perf(double dt) {
    if (!fps_on) return;
    // Two spans run side by side. The frame rate is the average since the last text update, while
    // the worst frame is collected over its own window and shown from that window's end until the
    // next one ends. Thirty frames in half a second read as 60 fps and 16.7 ms.
    _perf_elapsed += dt;
    _perf_window += dt;
    ++_perf_frames;
    _perf_window_worst = std::max(_perf_window_worst, dt);
    if (_perf_window >= PERF_WINDOW) {
        _perf_worst = _perf_window_worst;
        _perf_window = 0.0;
        _perf_window_worst = 0.0;
    }
    if (_perf_elapsed >= PERF_EVERY) {
        const double fps = double(_perf_frames) / _perf_elapsed;
        const DisplaySettings* display = DisplaySettings::current();
        const int draws = display ? display->draw_calls() : 0;
        const double process_ms = tree() ? double(tree()->last_work_us()) / 1000.0 : 0.0;
        _perf_text->set_text(Format::of("%d fps   %.1f ms   worst %.0f ms\ndraw %d   process %.1f ms   units %d",
                                        int64_t(std::lround(fps)), 1000.0 / std::max(fps, 0.1), _perf_worst * 1000.0,
                                        draws, process_ms, int64_t(map->mobs.size())));
        _perf_text->set_color(fps >= 50.0   ? Color{0.75f, 1.0f, 0.75f, 1.0f}
                              : fps >= 30.0 ? Color{1.0f, 0.9f, 0.4f, 1.0f}
                                            : Color{1.0f, 0.5f, 0.4f, 1.0f});
        _perf_elapsed = 0.0;
        _perf_frames = 0;
    }
}

std::string Hud::status_text(const OnlineStatus& st) {
    // A negative round trip means not measured yet. The rates are taken as bytes a second, so 2048
    // shows as 2.0 KB/s.
    const std::string ping = st.rtt_ms < 0.0 ? std::string("-- ms") : Format::of("%d ms", int64_t(st.rtt_ms));
    return Format::of("%s   \u2191%.1f \u2193%.1f KB/s   %.1f MB", ping, st.up_bps / 1024.0, st.down_bps / 1024.0,
                      st.total_bytes / 1048576.0);
}

Color Hud::status_colour(const OnlineStatus& st) {
    // The worst state is tested first. An unmeasured ping of -1 passes both ping limits, so the
    // colour then depends on the silence alone.
    if (!st.online || st.silence > SILENCE_LOST || st.rtt_ms > RTT_LOST) return DANGER;
    if (st.rtt_ms > RTT_SLOW || st.silence > SILENCE_SLOW) return WARN;
    return GOOD;
}

void Hud::update_online(double dt) {
    if (!_online_text) return;
    // Without a reader the defaults of `OnlineStatus` are shown.
    OnlineStatus st = _online_read ? _online_read() : OnlineStatus{};
    // The link's numbers only ever fill templates; odd ones show as none.
    const auto bound = [](double& v, double none) { v = std::isfinite(v) ? std::clamp(v, none, 1e12) : none; };
    bound(st.rtt_ms, -1.0);
    bound(st.up_bps, 0.0);
    bound(st.down_bps, 0.0);
    bound(st.total_bytes, 0.0);
    bound(st.silence, 0.0);
    _online_text->set_text(status_text(st));
    _online_text->set_color(status_colour(st));
    const std::string chat = Translation::tr("Chat");
    const std::string caption = st.unread > 0 ? chat + Format::of(" (%d)", int64_t(st.unread)) : chat;
    // The caption is touched only when it differs, since this runs on every frame.
    if (_chat_btn->caption() != caption) _chat_btn->set_caption(caption);
    std::string banner;
    if (!st.online) {
        // Counts real seconds since the link went down and starts again from 0 once it is back.
        // Being offline takes precedence over the other player's silence, which is reported only
        // while the match is not over.
        _offline_t += dt;
        banner = Format::of(Translation::tr("Connection lost. Trying to reconnect... %d s"), int64_t(_offline_t));
    } else {
        _offline_t = 0.0;
        if (st.silence > SILENCE_LOST && !st.over)
            banner = Format::of(Translation::tr("The other player seems to have lost the connection (%d s). If they "
                                                "do not come back you win."),
                                int64_t(st.silence));
    }
    if (!_banner) return;  // a top bar measured before the banner is built
    _banner->set_visible(!banner.empty());
    if (!banner.empty()) _banner_text->set_text(banner);
}

void Hud::chat_toast(std::string_view nick, std::string_view text) {
    show_toast("%s: %s", {std::string(nick), std::string(text)}, "info");
}

void Hud::set_fps_hud(bool on) {
    fps_on = on;
    if (_perf) _perf->set_visible(on);
    // Stored on every call; the file is rewritten only when the value changes.
    Defs::save_fps_hud(on);
}

// --- sync -----------------------------------------------------------------

void Hud::sync() {
    if (!_built || !map) return;
    if (_cards.sync) _cards.sync(*this);
    update_raid();
    update_idle();
}

// Counts the hostile units worth warning about. Team 0 is the player; wild units and villagers are
// left out.
int Hud::attackers() const {
    int n = 0;
    for (const auto& ref : map->mobs) {
        const Mob* m = ref.get();
        if (!m || !m->alive || m->team == GameMap::WILD || !map->hostile(0, m->team)) continue;
        // Another seat's villagers work; they do not raid.
        if (m->kind == "villager") continue;
        const MapActor* rival = map->rival_of(m->team);
        // Nor do a rival's soldiers standing guard at their posts.
        const auto* soldier = dynamic_cast<const Soldier*>(m);
        if (rival && soldier && soldier->foe_mode == "guard") continue;
        // A rival's unit is skipped only when it is far from the player's base and the rival's
        // target is far as well. Once that target lies within half of FAR_THREAT, its soldiers
        // count wherever they stand. Hostile units without a rival behind them skip this test and
        // count at any distance.
        if (rival) {
            const Vec2 base{float(map->player_base.x), float(map->player_base.y)};
            const auto far = [&](Vec2 p) { return (p - base).length() > FAR_THREAT; };
            const Vec2 target = rival->target_base;
            const bool target_far = (target - base).length() > FAR_THREAT * 0.5;
            if (far(m->tp) && target_far) continue;
        }
        ++n;
    }
    return n;
}

int Hud::idle_villagers() const {
    int n = 0;
    for (const auto& ref : map->mobs) {
        const Mob* m = ref.get();
        if (m && m->alive && m->team == 0 && m->kind == "villager" && m->idle()) ++n;
    }
    return n;
}

// Chooses one message by urgency: paused attacks, then attackers present, then the rivals, and
// last the countdown to the next raid. `_raid_flash` passes the blinking on to `update_bars`.
void Hud::update_raid() {
    if (map->online()) {
        _raid->hide();
        return;
    }
    _raid->show();
    const int n = attackers();
    int rivals = 0;
    for (const auto& r : map->rivals)
        if (r.valid()) ++rivals;
    Color colour = INK;
    bool flashing = false, glyph = true;
    Color glyph_colour = WARN;
    std::string text;
    if (map->attacks_paused) {
        text = Translation::tr("Attacks paused");
        colour = DIM;
        glyph = false;
    } else if (n > 0) {
        // The wording depends on whether the match has rivals; without them the enemies are called
        // raiders.
        text = Format::of(Translation::tr(rivals > 0 ? "%d attackers!" : "%d raiders!"), n);
        flashing = true;
        glyph_colour = DANGER;
    } else if (rivals > 1) {
        text = Format::of(Translation::tr("Rivals: %d"), rivals);
    } else if (rivals == 1) {
        const MapActor* r = nullptr;
        for (const auto& ref : map->rivals)
            if (ref.valid()) r = ref.get();
        // The cast is there because `tech_state` cannot be called on a const actor; the result is
        // only read. Without a tech state the first age is shown.
        const TechState* tech = r ? const_cast<MapActor*>(r)->tech_state() : nullptr;
        const int age = std::clamp(tech ? tech->age() : 0, 0, int(Rules::AGE_NAMES.size()) - 1);
        text = Format::of(Translation::tr("Rival: %s"), Translation::tr(Rules::AGE_NAMES[size_t(age)]));
        glyph = false;
    } else {
        int wave = 0;
        double next = 0.0;
        // The wave and its time are read from the director's snapshot. With no director both stay
        // 0, which reads as raid 1 in 0:00.
        if (const MapActor* d = map->director.get()) {
            const JsonValue rec = d->snapshot();
            wave = int(Json::get_int(rec, "wave", 0));
            next = Json::get_double(rec, "next_raid", 0.0);
        }
        // Rounded up, so the clock reaches 0:00 only when the time has run out: 74.2 becomes 75
        // and shows as 1:15. The text turns to the warning colour at 60 seconds and flashes from
        // 15.
        const int m = std::max(0, int(std::ceil(next)));
        text = Format::of(Translation::tr("Raid %d in %d:%02d"), wave + 1, m / 60, m % 60);
        flashing = m <= 15;
        colour = m <= 60 ? WARN : INK;
        glyph_colour = m <= 15 ? DANGER : WARN;
    }
    _raid_flash = flashing;
    _raid_text->set_text(text);
    _raid_text->set_color(flashing ? flash() : colour);
    _raid_glyph->set_visible(glyph);
    _raid_glyph->set_tint(glyph_colour);
}

void Hud::update_idle() {
    const int n = idle_villagers();
    _idle_badge->set_visible(n > 0);
    _idle_text->set_text(std::to_string(n));
}

// --- toasts ---------------------------------------------------------------

std::string Hud::classify(std::string_view tmpl) {
    // Works on the untranslated template, so the result does not depend on the language. The order
    // matters where a text matches several lists: one with both "no villager" and "ready" is a
    // warning, because that list is tried before the good news.
    const std::string t = Ascii::lower(tmpl);
    if (contains_any(t, {"raid!", "destroyed", "under attack"})) return "danger";
    if (contains_any(t, {"not enough", "limit", "can't", "needs ", "need a ", "no villager", "could not", "no saved",
                         "no drop", "full"}))
        return "warn";
    if (contains_any(t, {"ready", "done", "deconstructed", "saved", "found", "finished", "second villager", "upgrad"}))
        return "good";
    return "info";
}

std::string Hud::log_line(std::string_view tmpl, const Args& args) {
    // Without arguments the template is kept as it stands, so a percent sign in it is not read as
    // a placeholder. Escaping comes after the filling and so covers the arguments too.
    const std::string filled = args.empty() ? std::string(tmpl) : Format::fill(tmpl, args);
    return "message: " + LogSink::escape_control(filled);
}

void Hud::show_toast(std::string_view tmpl, const Args& args, std::string_view kind) {
    if (!_built) return;
    // The kind is worked out from the original template, before translation, because `classify`
    // looks for English words.
    const std::string k = kind.empty() ? classify(tmpl) : std::string(kind);
    const std::string tr = Translation::tr(tmpl);
    const std::string text = args.empty() ? tr : Format::fill(tr, args);
    for (Toast& t : _toasts) {
        // Compared after filling, so the same template with other values makes a toast of its own.
        // A repeat only renews the time of the one on screen.
        if (t.text == text) {
            t.t = TOAST_LIFE;
            return;
        }
    }
    const KindLook look = look_of(k);
    auto* panel = _toast_column->emplace_child<Panel>("Toast");
    panel->set_style(StyleBox::flat(TOAST_FILL, look.colour, std::floor(5.0f * s), std::floor(30.0f * s),
                                    std::floor(30.0f * s), std::floor(18.0f * s)));
    panel->set_input_filter(InputFilter::Ignore);
    panel->set_h_size_flags(SizeShrinkCenter);
    auto* row = panel->emplace_child<HBox>();
    row->set_separation(std::floor(16.0f * s));
    row->set_input_filter(InputFilter::Ignore);
    row->add_child(Glyph::make(look.glyph, 50.0f * s, look.colour))->set_v_size_flags(SizeShrinkCenter);
    Label* l = label(*row, text, 38);
    l->set_wrap(true);
    l->set_v_align(VAlign::Center);
    l->set_custom_minimum_size({std::min(900.0f * s, 0.6f * viewport().x), 0.0f});
    _toasts.push_back({panel, k == "danger" ? DANGER_LIFE : TOAST_LIFE, text, k});
    // New toasts are added at the back, so the front one is the oldest and gives way first.
    while (_toasts.size() > MAX_TOASTS) {
        _toast_column->remove_child(_toasts.front().panel);
        _toasts.erase(_toasts.begin());
    }
    // Placed now: a toast shown after this frame's step is drawn where it stays.
    place_pieces();
}

// --- attacks --------------------------------------------------------------

void Hud::on_attacked(Vec2 tile) {
    // The place and time are kept for `focus_attack`. The minimap pings on each attack, while the
    // toast is held back until ATTACK_TOAST_GAP of game time has passed since the last one.
    _last_attack_tile = tile;
    _last_attack_t = map->game_time;
    if (minimap) minimap->ping(tile);
    if (map->game_time - _last_attack_toast > ATTACK_TOAST_GAP) {
        show_toast("You are under attack!", {}, "danger");
        _last_attack_toast = map->game_time;
    }
}

void Hud::focus_attack() {
    if (!map || !cam) return;
    // A negative x stands for "nothing found yet". A recent attack wins; failing that, the hostile
    // unit nearest the player's base is taken. With neither, the camera stays where it is.
    Vec2 tile{-1.0f, -1.0f};
    if (map->game_time - _last_attack_t < ATTACK_MEMORY && _last_attack_tile.x >= 0.0f) {
        tile = _last_attack_tile;
    } else {
        const Vec2 base{float(map->player_base.x), float(map->player_base.y)};
        float best = 0.0f;
        for (const auto& ref : map->mobs) {
            const Mob* m = ref.get();
            if (!m || !m->alive || m->team == GameMap::WILD || !map->hostile(0, m->team) || m->kind == "villager")
                continue;
            const float d = (m->tp - base).length();
            if (tile.x < 0.0f || d < best) {
                best = d;
                tile = m->tp;
            }
        }
    }
    if (tile.x < 0.0f) return;
    cam->look_at_world(Iso::to_world(tile));
    if (minimap) minimap->ping(tile);
}

// --- pages, dialogs, pause ------------------------------------------------

bool Hud::blocks(Vec2 screen) const {
    // An open dialog or page blocks the whole screen. Otherwise only points on a visible bar, or
    // on whatever the cards claim for themselves, are kept from the camera.
    if (!_open_modal.empty()) return true;
    if (_pages.is_open && _pages.is_open()) return true;
    const auto on = [&](const Control* c) { return c && c->visible() && c->screen_rect().has_point(screen); };
    if (on(_top) || on(_bottom)) return true;
    return _cards.blocks && _cards.blocks(screen);
}

bool Hud::log_unavailable(std::string_view page) {
    log_info(std::string("hud: the ") + std::string(page) + " page is not available yet");
    return false;
}

void Hud::open_menu() {
    if (_pages.is_open && _pages.is_open()) return;
    show_menu_page("menu", "menu");
}

void Hud::open_debug() { show_menu_page("debug", "menu"); }

void Hud::open_chat() {
    if (!map || !map->online() || (_pages.is_open && _pages.is_open())) return;
    show_menu_page("chat", "menu");
}

void Hud::add_dialog(const std::string& name, Control* dialog) {
    // The list holds plain pointers to widgets owned elsewhere. A null dialog is ignored, and a
    // registered one starts hidden until `open_dialog` names it.
    if (!dialog) return;
    _dialogs.emplace_back(name, dialog);
    dialog->hide();
}

void Hud::open_dialog(std::string_view name) {
    // Opening a dialog closes the pages. This comes before the state and the pause are written
    // below, so whatever clearing the pages does to them is overwritten.
    if (!name.empty() && _pages.is_open && _pages.is_open() && _pages.clear) _pages.clear();
    Control* shown = nullptr;
    for (auto& [n, d] : _dialogs) {
        d->set_visible(!name.empty() && n == name);
        if (d->visible()) shown = d;
    }
    _open_modal = std::string(name);
    // An empty name hides the dialogs and lets the match run on; another name pauses it.
    if (map) map->paused = !name.empty();
    if (shown)
        if (Button* b = first_enabled_button(*shown)) b->grab_focus();
}

void Hud::show_menu_page(std::string_view page, std::string_view state) {
    if (!_pages.open) {
        log_unavailable(page);
        return;
    }
    // Closes dialogs first, which also empties the state and lifts the pause. Both are set again
    // only after the page has opened, so a page that fails to open leaves the match running and
    // not frozen behind nothing.
    open_dialog("");
    if (_pages.clear) _pages.clear();
    if (!_pages.open(page)) {
        log_unavailable(page);
        return;
    }
    _open_modal = std::string(state);
    if (map) map->paused = true;
}

void Hud::menus_closed() {
    // Pages and dialogs share the pause. It is lifted only when the state belongs to a page, so a
    // dialog such as "confirm" keeps the match paused when the pages close.
    if (_open_modal == "menu" || _open_modal == "end") {
        _open_modal.clear();
        if (map) map->paused = false;
    }
}

void Hud::close_menus() {
    if (_pages.clear) _pages.clear();
    menus_closed();
}

void Hud::back_pressed() {
    // One press undoes one layer, topmost first: a page, the confirm dialog, another dialog, a
    // placement in progress. Only when none of these is open does it bring up the menu.
    if (_pages.is_open && _pages.is_open()) {
        if (_pages.back) _pages.back();
        return;
    }
    if (_open_modal == "confirm") {
        // Goes back to the dialog that asked for the confirmation, or to the match if that name is
        // empty.
        open_dialog(_confirm_return);
        return;
    }
    if (!_open_modal.empty() && _open_modal != "menu" && _open_modal != "end") {
        open_dialog("");
        return;
    }
    if (_cards.placing && _cards.placing()) {
        if (_cards.cancel) _cards.cancel();
        return;
    }
    open_menu();
}

bool Hud::input(const InputEvent& event) {
    // Repeats are left out, because a held key would otherwise step back through several layers at
    // once.
    if (event.type == InputEvent::Type::KeyDown && !event.repeat &&
        (event.key == Key::Escape || event.key == Key::Back)) {
        back_pressed();
        return true;
    }
    return CanvasLayer::input(event);
}

}  // namespace quill
