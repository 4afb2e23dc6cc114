#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_layer.h"
#include "engine/color.h"
#include "engine/connection.h"
#include "engine/format.h"
#include "engine/rect2.h"
#include "engine/ref.h"
#include "engine/vec2.h"
#include "hud/online_status.h"

namespace quill {

class Button;
class Control;
class GameMap;
class Glyph;
class HBox;
class Label;
class LassoOverlay;
class Minimap;
class Panel;
class RtsCamera;
class VBox;

// The heads-up display of a match, drawn on a screen-space layer above the
// map and built at run time: the top bar (stock, population, age, goal,
// clock, raid indicator, speed, the Debug or the online status and Chat,
// and the Menu buttons), the online banner, the bottom
// bar's frame with the minimap and a slot for the cards, toasts of the
// map's messages, the attack warning, the idle-villager badge and the
// performance panel. It owns the pause rule: every dialog and page over
// the match pauses it, and the back key closes them in a fixed order.
//
// The cards inside the bottom bar and the selection they show belong to
// the match's controller, which reaches the display through `Cards`; the
// menu pages belong to the page service, reached through `Pages`. Either
// may be missing: the display then shows an empty slot, or says in the log
// that a page cannot open yet. Every clock here runs on real frame time
// (toasts fade while paused); the attack thresholds use game time.
class Hud : public CanvasLayer {
public:
    using Args = std::vector<FormatArg>;

    static constexpr int LAYER = 10;
    static constexpr Color INK{0.96f, 0.91f, 0.76f, 1.0f};
    static constexpr Color DIM{0.72f, 0.66f, 0.5f, 1.0f};
    static constexpr Color PANEL{0.09f, 0.07f, 0.05f, 0.95f};
    static constexpr Color PANEL_IN{0.15f, 0.115f, 0.08f, 1.0f};
    static constexpr Color GOLD{0.95f, 0.8f, 0.4f, 1.0f};
    static constexpr Color EDGE{0.62f, 0.48f, 0.24f, 1.0f};
    static constexpr Color GOOD{0.4f, 0.85f, 0.4f, 1.0f};
    static constexpr Color WARN{1.0f, 0.65f, 0.2f, 1.0f};
    static constexpr Color DANGER{0.95f, 0.3f, 0.25f, 1.0f};

    static constexpr double SYNC_EVERY = 0.3;
    static constexpr double TOAST_LIFE = 4.0;
    static constexpr double DANGER_LIFE = 5.5;
    static constexpr size_t MAX_TOASTS = 3;
    static constexpr double ATTACK_TOAST_GAP = 15.0;  // game seconds
    static constexpr double ATTACK_MEMORY = 20.0;     // game seconds
    static constexpr double FAR_THREAT = 45.0;        // tiles
    static constexpr double PERF_WINDOW = 2.0;
    static constexpr double PERF_EVERY = 0.5;
    static constexpr float DESIGN_HEIGHT = 1840.0f;
    static constexpr float MINIMAP_SIDE = 260.0f;
    // How far a bar may shrink below the layout unit to fit across.
    static constexpr float FIT_LEAST = 0.4f;
    static constexpr int FIT_TRIES = 8;
    // The link counts as failing past these; as slow past the second pair.
    static constexpr double SILENCE_LOST = 6.0;
    static constexpr double RTT_LOST = 1500.0;
    static constexpr double SILENCE_SLOW = 2.5;
    static constexpr double RTT_SLOW = 600.0;

    // What the controller adds to the display; every hook may be empty.
    struct Cards {
        // Fills the bottom bar's card slot, at every build.
        std::function<void(Hud&, Control& slot)> build;
        // The sync's card steps: prune the selection, rebuild the cards when
        // their signature changed, recolour costs, update the selection
        // card and the placement bar. A selection change calls Hud::sync.
        std::function<void(Hud&)> sync;
        // Whether a building, wall or gate is being placed, and cancelling it.
        std::function<bool()> placing;
        std::function<void()> cancel;
        // The Idle quick-select button the idle badge sits on.
        std::function<Control*()> idle_button;
        // Whether a screen point lies on a bar the cards show (the placement bar).
        std::function<bool(Vec2)> blocks;
        // The whole bottom bar, when the controller draws it: made under the
        // display's root at every build, with the frame the minimap fills.
        // Without it the display draws a plain bar around the card slot.
        struct Bar {
            Panel* bar = nullptr;
            Control* minimap_frame = nullptr;
            Control* placement = nullptr;  // made with it, dropped with it
            Control* at_times = nullptr;   // a part shown only at times, measured as shown
        };
        std::function<Bar(Hud&, Control& root)> make_bar;
    };

    // The page service: opens a page by name ("menu", "debug", "chat"),
    // answering false when it has no such page; tells whether any page is
    // open; runs the top page's back; and drops every page at once.
    struct Pages {
        std::function<bool(std::string_view)> open;
        std::function<bool()> is_open;
        std::function<void()> back;
        std::function<void()> clear;
    };

    struct Toast {
        Panel* panel = nullptr;
        double t = 0.0;
        std::string text;
        std::string kind;
    };

    Hud();
    ~Hud() override;

    GameMap* map = nullptr;
    RtsCamera* cam = nullptr;
    float s = 1.0f;
    double ui_scale = 1.0;
    Minimap* minimap = nullptr;
    LassoOverlay* lasso = nullptr;
    bool fps_on = false;

    void set_cards(Cards cards) { _cards = std::move(cards); }
    void set_pages(Pages pages) { _pages = std::move(pages); }
    // An online match's link, read every frame; without one the defaults show.
    void set_online(std::function<OnlineStatus()> read) { _online_read = std::move(read); }
    const Pages& pages() const { return _pages; }

    // Once per match, after the map and camera exist: builds every piece,
    // connects the map's messages and attacks, and hands `blocks` to the
    // camera. A later call rebuilds (a new language or interface size).
    void build(GameMap& map, RtsCamera& cam);
    void rebuild();

    // Whether the camera must leave a touch at this screen point alone.
    bool blocks(Vec2 screen) const;

    // A message for the player: the template is translated and then filled
    // with the arguments once (what they hold is never read as a template).
    void show_toast(std::string_view tmpl, const Args& args = {}, std::string_view kind = {});
    // The kind of a message sent without one, from its English template.
    static std::string classify(std::string_view tmpl);
    // The session-log line of a map message; outside text in it is escaped.
    static std::string log_line(std::string_view tmpl, const Args& args);

    // A chat line of the other player, as a toast; both texts stay arguments.
    void chat_toast(std::string_view nick, std::string_view text);
    // The online status line's text and colour for a reading of the link.
    static std::string status_text(const OnlineStatus& st);
    static Color status_colour(const OnlineStatus& st);

    // Shows or hides the performance panel and stores the choice.
    void set_fps_hud(bool on);

    // Pages and dialogs over the match, and the pause rule.
    void open_menu();
    void open_debug();
    void open_chat();
    // A dialog of the display (registered by name), or none for the empty
    // name; any open page is dropped first.
    void add_dialog(const std::string& name, Control* dialog);
    void open_dialog(std::string_view name);
    // A page over the match in state "menu" or "end".
    void show_menu_page(std::string_view page, std::string_view state);
    // The page service's last page closed itself, or every page is dropped.
    void menus_closed();
    void close_menus();
    const std::string& open_modal() const { return _open_modal; }
    // What the confirmation dialog returns to when it is backed out of.
    void set_confirm_return(std::string name) { _confirm_return = std::move(name); }

    void back_pressed();

    // Every SYNC_EVERY real seconds, after a selection change, at a build.
    void sync();
    // The map's attack on the player at a tile position.
    void on_attacked(Vec2 tile);
    // Centres the camera on the last attack, or the attacker nearest the
    // base; nothing without either.
    void focus_attack();
    // Units counted as attacking the player now.
    int attackers() const;
    int idle_villagers() const;

    // Pieces, for the cards and for checks.
    Control* card_slot() const { return _card_slot; }
    Panel* top_bar() const { return _top; }
    // The unit the top bar is built at: `s`, or less where it must shrink to fit.
    float top_scale() const { return _top_s; }
    float bottom_scale() const { return _bottom_s; }
    Panel* bottom_bar() const { return _bottom; }
    const std::vector<Toast>& toasts() const { return _toasts; }
    Label* stock_label(int i) const { return _stock[size_t(i)]; }
    Label* pop_label() const { return _pop; }
    Label* age_label() const { return _age; }
    Label* goal_label() const { return _goal; }
    Label* clock_label() const { return _clock; }
    Label* speed_label() const { return _speed; }
    Label* raid_label() const { return _raid_text; }
    Glyph* raid_glyph() const { return _raid_glyph; }
    Button* raid_pill() const { return _raid; }
    Panel* idle_badge() const { return _idle_badge; }
    Label* idle_count() const { return _idle_text; }
    Panel* perf_panel() const { return _perf; }
    Label* perf_label() const { return _perf_text; }
    Button* menu_button() const { return _menu_btn; }
    Button* debug_button() const { return _debug_btn; }
    Label* online_label() const { return _online_text; }
    Button* chat_button() const { return _chat_btn; }
    Panel* banner() const { return _banner; }
    Label* banner_label() const { return _banner_text; }
    double pulse() const { return _pulse; }
    // The colour a flashing part shows now.
    Color flash() const;

    void process(double real_dt) override;
    bool input(const InputEvent& event) override;

private:
    void clear_tree();
    void build_top_bar();
    void fit_top_bar(float from);
    float fit_across(float from, const std::function<void()>& make, const std::function<float()>& need,
                     const std::function<void()>& drop);
    void build_bottom_bar();
    void make_bottom_bar();
    void build_toasts();
    void build_perf();
    void place_pieces();
    void update_bars();
    void update_toasts(double dt);
    void update_perf(double dt);
    void update_raid();
    void update_idle();
    void build_banner();
    void update_online(double dt);
    bool log_unavailable(std::string_view page);
    Vec2 viewport() const;
    Label* label(Control& parent, std::string text, int size, Color colour = INK, bool outline = false);
    Button* button(Control& parent, std::string text, Vec2 min, int size, Color fill, Color border);

    Cards _cards;
    Pages _pages;
    std::vector<std::pair<std::string, Control*>> _dialogs;
    std::string _open_modal;
    std::string _confirm_return;
    bool _built = false;
    bool _connected = false;

    Control* _root = nullptr;
    Panel* _top = nullptr;
    float _top_s = 1.0f;
    Panel* _bottom = nullptr;
    Control* _placement = nullptr;
    Control* _bottom_at_times = nullptr;
    float _bottom_s = 1.0f;
    Control* _card_slot = nullptr;
    VBox* _toast_column = nullptr;
    Panel* _perf = nullptr;
    Label* _perf_text = nullptr;
    Label* _stock[4] = {};
    Label* _pop = nullptr;
    Label* _age = nullptr;
    Label* _goal = nullptr;
    Label* _clock = nullptr;
    Button* _raid = nullptr;
    Glyph* _raid_glyph = nullptr;
    Label* _raid_text = nullptr;
    bool _raid_flash = false;
    Label* _speed = nullptr;
    Button* _debug_btn = nullptr;
    Button* _menu_btn = nullptr;
    Label* _online_text = nullptr;
    Button* _chat_btn = nullptr;
    Panel* _banner = nullptr;
    Label* _banner_text = nullptr;
    std::function<OnlineStatus()> _online_read;
    double _offline_t = 0.0;
    Panel* _idle_badge = nullptr;
    Label* _idle_text = nullptr;

    std::vector<Toast> _toasts;
    double _last_attack_toast = -100.0;
    Vec2 _last_attack_tile{-1.0f, -1.0f};
    double _last_attack_t = -100.0;
    double _pulse = 0.0;
    double _sync_t = 0.0;
    double _perf_elapsed = 0.0;
    int _perf_frames = 0;
    double _perf_window = 0.0;
    double _perf_window_worst = 0.0;
    double _perf_worst = 0.0;
    // The camera asks `blocks` through a hook that must not outlive this.
    Ref<RtsCamera> _hooked_cam;
    Connection _on_message;
    Connection _on_attack;
    Connection _on_jump;
};

}  // namespace quill
