/*
 * Puts a match together, keeps its timers running and leads out of it again. enter_tree() calls
 * assemble() once, which settles whether the match is online, loaded, restarted or new, generates
 * the map, and then adds camera, controller, network link and display, each relying on those
 * before it. A request for the next match waits in pending, mp_params, restart_seed and
 * restart_setup until assemble() takes and clears it. From then on process() writes the status
 * line and the automatic save, while callbacks given to the display open pages, restart or return
 * to the title.
 */
#include "ui/main.h"

#include <algorithm>
#include <vector>

#include "core/defs.h"
#include "core/game_setup.h"
#include "core/graphics.h"
#include "core/iso.h"
#include "core/sfx.h"
#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/clock.h"
#include "engine/console_out.h"
#include "engine/display_settings.h"
#include "engine/format.h"
#include "engine/launch_options.h"
#include "engine/log_sink.h"
#include "engine/memory_use.h"
#include "engine/rng.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/texture.h"
#include "hud/bottom_bar.h"
#include "hud/card_picture.h"
#include "hud/controller.h"
#include "hud/glyph.h"
#include "hud/hud.h"
#include "hud/lasso_overlay.h"
#include "hud/match_dialogs.h"
#include "hud/placement_bar.h"
#include "hud/rts_camera.h"
#include "net/mp_api.h"
#include "net/mp_match.h"
#include "ui/button_menu.h"
#include "ui/debug_screen.h"
#include "ui/end_pages.h"
#include "ui/game_menu.h"
#include "ui/menu_stack.h"
#include "ui/mp_game_chat_screen.h"
#include "ui/mp_launch.h"
#include "ui/save_game.h"
#include "units/building.h"
#include "units/chatter.h"
#include "units/director.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/tombstone.h"

namespace quill {

namespace {

constexpr double MIB = 1048576.0;

// Anything that is not an object, or is an object without members, counts as no request; pending
// and mp_params are both tested this way.
bool has_members(const JsonValue& v) { return v.is_object() && !v.empty(); }

}  // namespace

void Main::register_scene(SceneRegistry& registry) {
    // Kept for pick_seed(), which uses it for offline games that are neither loaded nor restarted.
    if (std::optional<uint32_t> seed = LaunchOptions::seed()) fixed_seed = *seed;
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<Main>(); });
}

Status Main::load_save(SceneTree& tree, const std::filesystem::path& slot) {
    // The file is read and checked before anything changes, so on failure pending and the running
    // scene stay as they were.
    Result<SaveGame::Checked> checked = SaveGame::load(slot);
    if (!checked) return checked.failure();
    pending = std::move(checked->doc);
    // If the scene cannot be changed by name, a Main made here takes its place.
    if (!tree.change_scene(SCENE)) tree.change_scene(std::make_unique<Main>());
    return {};
}

Main::Main() : Node("Main") {}

Main::~Main() = default;

void Main::enter_tree() {
    // Entering the tree a second time must not build another map or connect the signals again.
    if (_assembled) return;
    _assembled = true;
    // The system may end an app in the background without further notice, so progress is written
    // now. autosave() itself refuses when the match is online or finished.
    if (SceneTree* t = tree()) own(t->went_to_background.connect([this] { autosave(); }));
    assemble();
}

std::optional<JsonValue> Main::take_pending() {
    if (!has_members(pending)) return std::nullopt;
    Result<SaveGame::Checked> checked = SaveGame::check(pending);
    // Cleared before the verdict is looked at, so a refused save is not tried again by the next
    // match.
    pending = JsonValue();
    if (!checked) {
        log_warning("[save] the saved game was refused (" + checked.error() + "); a new game starts instead");
        return std::nullopt;
    }
    return std::move(checked->doc);
}

void Main::assemble() {
    // Settings that each match reads afresh.
    Graphics::apply();
    Tombstone::enabled = Defs::load_tombs();
    // A loaded game's speakers talk as a new game's do.
    Chatter::install();

    // Which kind of match this is. An online match leaves a pending save for later.
    JsonValue mp = std::move(mp_params);
    // Emptied at once, so the same request cannot start a second online match.
    mp_params = JsonValue();
    const bool online = has_members(mp);
    const std::optional<JsonValue> saved = online ? std::nullopt : take_pending();
    const bool loading = saved.has_value();

    // The map, with what its director and generation read first.
    const std::optional<Replay> replay = !online && !loading && restart_seed >= 0 ? restart_setup : std::nullopt;
    // Dropped whether or not it was used, so it cannot affect a later match. restart_seed has to
    // wait until pick_seed() has read it.
    restart_setup.reset();
    auto made = std::make_unique<GameMap>();
    made->difficulty = replay ? replay->difficulty : Defs::load_difficulty();
    const int civ_setting = replay ? replay->civ : Defs::load_civ();
    made->civ = loading ? static_cast<int>(Json::get_int(*saved, "civ", civ_setting)) : civ_setting;
    made->make_rival = make_rival;
    map = add_child(std::move(made));

    // Size and seed; a checked save always has both.
    int size = GameSetup::load_map_tiles();
    if (online) {
        // Both players must generate the same map, so the player's own size setting is ignored;
        // the seed likewise comes from the match parameters.
        size = ONLINE_SIZE;
    } else if (loading) {
        size = static_cast<int>(Json::get_int(*saved, "size", size));
    } else if (replay) {
        size = replay->size;
    }
    const int64_t seed = loading ? Json::get_int(*saved, "seed", 0) : pick_seed(online, mp);
    // -1 means that no restart is asked for; clearing it earlier would lose the seed pick_seed()
    // needs.
    restart_seed = -1;

    // The world, and the start of a new game in its middle.
    map->generate(size, seed);
    map->director = Ref<MapActor>(map->add_child(std::make_unique<Director>(*map)));
    Vec2i centre = MatchStart::centre_of(*map);
    if (!online && !loading) new_game(centre);
    // Online: both start places on the shared map; a resumed match rebuilds
    // from the resume record's snapshot instead of starting anew.
    const int slot = Json::get_int(mp, "slot", 0) == 1 ? 1 : 0;
    const JsonValue* resume = online ? Json::get_object(mp, "resume") : nullptr;
    std::optional<JsonValue> resumed_doc;
    if (resume) {
        if (const JsonValue* game = Json::get_object(*resume, "game")) {
            // The snapshot in a resume record passes the same check as a loaded save before
            // restore() gets it.
            if (Result<SaveGame::Checked> checked = SaveGame::check(*game); checked) {
                resumed_doc = std::move(checked->doc);
            } else {
                log_warning("[mp] the resumed match's snapshot was refused: " + checked.error());
            }
        }
    }
    std::pair<Building*, Building*> town_centers{nullptr, nullptr};
    if (online) {
        const std::array<Vec2i, 2> st = MpMatch::starts(*map);
        // slot was reduced to 0 or 1 above (a 7 becomes 0), so the index stays within the two
        // starts.
        centre = st[slot];
        // On a resume both pointers stay null, and make_link() begins the link without town
        // centres.
        if (!resume) town_centers = MatchStart::online(*map, st, slot, MpMatch::GHOST_TEAM);
    }

    // The view, over the start cell or where the saved game left it.
    make_camera(centre);
    if (loading || resumed_doc) {
        const JsonValue& doc = loading ? *saved : *resumed_doc;
        if (Status restored = SaveGame::restore(*map, doc); !restored) {
            log_warning("[save] the saved game could not be restored: " + restored.error());
        }
        const JsonValue* at = Json::get_array(doc, "cam");
        // Without exactly two numbers the camera stays over the start cell. The zoom likewise
        // keeps its present value when the document has none.
        if (at && at->size() == 2) {
            cam->set_position({static_cast<float>(Json::as_double((*at)[0], 0.0)),
                               static_cast<float>(Json::as_double((*at)[1], 0.0))});
        }
        cam->set_zoom(static_cast<float>(Json::get_double(doc, "zoom", cam->zoom())));
    }

    // Positional sounds are weighed by this view.
    Sfx::instance().cam = Ref<Camera2D>(cam);

    // The order matters from here on. The controller takes the map and camera, the link fills
    // mp_view for the display and chat page, the display takes a reference to the controller, and
    // the gestures join all of them.
    make_controller();
    if (online) make_link(mp, slot, resume, town_centers);
    make_display();
    wire_gestures();
}

void Main::make_link(const JsonValue& mp, int slot, const JsonValue* resume, std::pair<Building*, Building*> tcs) {
    MpApi* session = nullptr;
    if (SceneTree* t = tree()) {
        // The session is looked up by name from the tree's root, as it is not part of the match.
        // The result is null when there is no such node or it is of another type.
        session = dynamic_cast<MpApi*>(t->root().find_child(Json::get_string(mp, "api", MpLaunch::SESSION_NAME)));
    }
    auto made = std::make_unique<MpMatch>(*map, session, slot, resume != nullptr);
    made->game_snapshot = [this] { return SaveGame::snapshot(*this); };
    this->mp = add_child(std::move(made));
    if (resume) {
        // Bounded while still 64 bits wide, so the cast to int gets a value from 2 to MAX_NEXT. A
        // stored 0, or none at all, begins at 2 + RESUME_GAP.
        const int64_t next = std::clamp<int64_t>(Json::get_int(*resume, "next", 2), 2, MpMatch::MAX_NEXT);
        this->mp->begin(nullptr, nullptr, int(next) + MpMatch::RESUME_GAP);
    } else {
        this->mp->begin(tcs.first, tcs.second);
    }
    // What the display and the chat page read of the link.
    mp_view.api = this->mp->api;
    // The callbacks below look at the member link on each call and give a zero, an empty value or
    // nothing when it is gone. They need this->mp because the parameter mp hides the member here.
    mp_view.room_id = [this] { return this->mp ? this->mp->room_id : int64_t(0); };
    mp_view.chat_log = [this] {
        JsonValue out = JsonValue::array();
        if (!this->mp) return out;
        // The raw nickname, so the panel tells the server's notices apart.
        for (const MpChatLog::Line& l : this->mp->chat_log.lines()) {
            out.push_back({{"id", l.id}, {"nick", l.raw_nick}, {"cc", l.cc}, {"text", l.text}});
        }
        return out;
    };
    mp_view.mark_read = [this] {
        if (this->mp) this->mp->unread = 0;
    };
    mp_view.status = [this] {
        if (!this->mp) return OnlineStatus{};
        return OnlineStatus{this->mp->rtt_ms,   this->mp->up_bps,  this->mp->down_bps, double(this->mp->total_bytes),
                            this->mp->online(), this->mp->silence, this->mp->over,     this->mp->unread};
    };
    mp_view.leave = [this] {
        if (this->mp) this->mp->leave();
    };
    own(this->mp->chat_line.connect([this](const std::string& nick, const std::string&, const std::string& text) {
        // The link is made before the display, so hud can still be null when a line arrives.
        if (hud) hud->chat_toast(nick, text);
    }));
}

void Main::make_controller() {
    auto made = std::make_unique<Controller>();
    made->map = map;
    made->cam = cam;
    ctl = add_child(std::move(made));
    own(cam->tapped.connect([this](Vec2 w) { ctl->on_tap(w); }));
}

void Main::make_display() {
    auto made = std::make_unique<Hud>();
    // Taken before the owner is moved into the tree; made is empty afterwards.
    hud = made.get();
    add_child(std::move(made));
    // The card callbacks use _dialogs and ctl without testing them, so both must exist before the
    // display is built.
    _dialogs = std::make_unique<MatchDialogs>(*map, *ctl);
    Hud::Cards cards;
    // Last on the display's layer, so the dialogs cover the bars.
    cards.build = [this](Hud& h, Control&) { _dialogs->build(h); };
    cards.make_bar = [this](Hud& h, Control& root) {
        // The bars are kept in members, and sync, idle_button and blocks read those members on
        // each call. If the bar is made again, they follow to the new one.
        bottom_bar = root.add_child(std::make_unique<BottomBar>(*map, *ctl, h.s));
        // The display's vector icons ("g:") and the catalogue's pictures.
        bottom_bar->set_icon_maker([this](const std::string& key, Color tint, float px) -> std::unique_ptr<Control> {
            // A key "g:flag" gives the glyph "flag" in the asked tint; a key without the prefix
            // goes whole to CardPicture, which gets no tint.
            if (key.starts_with("g:")) return Glyph::make(key.substr(2), px, tint);
            return CardPicture::make(*map, key, px);
        });
        placement_bar = root.add_child(std::make_unique<PlacementBar>(*ctl, h.s));
        bottom_bar->open_market = [this] { _dialogs->open_market(); };
        bottom_bar->ask_deconstruct = [this] { _dialogs->ask_deconstruct(); };
        bottom_bar->refresh_commands();
        return Hud::Cards::Bar{bottom_bar, &bottom_bar->minimap_frame(), placement_bar,
                               &bottom_bar->deconstruct_button()};
    };
    cards.sync = [this](Hud&) {
        if (bottom_bar) bottom_bar->sync();
    };
    cards.placing = [this] { return !ctl->placing.empty(); };
    cards.cancel = [this] { ctl->cancel_place(); };
    cards.idle_button = [this]() -> Control* { return bottom_bar ? &bottom_bar->idle_button() : nullptr; };
    cards.blocks = [this](Vec2 p) {
        // A hidden placement bar blocks nothing, even though it still has a rectangle.
        return placement_bar && placement_bar->visible() && placement_bar->screen_rect().has_point(p);
    };
    hud->set_cards(std::move(cards));
    // Offline, make_link() never ran and mp_view.status is empty; calling it would throw, so a
    // default status is given instead.
    hud->set_online([this] { return mp_view.status ? mp_view.status() : OnlineStatus{}; });
    make_pages();
    // Cards, online status and pages are all handed over before this call, so the display has them
    // while it builds.
    hud->build(*map, *cam);
    own(ctl->selection_changed.connect([this] { hud->sync(); }));
    own(ctl->placing_changed.connect([this] { hud->sync(); }));
}

void Main::make_pages() {
    auto* layer = emplace_child<CanvasLayer>(PAGES_LAYER);
    pages = layer->emplace_child<MenuStack>();
    GameMenu::Host host;
    // The two directions differ on purpose of control: pausing sets the flag on the map, while
    // resuming is left to the display through menus_closed(), and the flag is not cleared here.
    host.set_paused = [this](bool paused) {
        if (paused) {
            map->paused = true;
        } else {
            hud->menus_closed();
        }
    };
    host.toast = [this](std::string_view text) { hud->show_toast(text); };
    host.to_title = [this] { to_title(); };
    host.restart = [this] { restart(); };
    host.rebuild_ui = [this] {
        // Rebuilding comes first, so the reopened pages are made after the display has taken on
        // the new language or size.
        hud->rebuild();
        _game_menu->reopen_options();
    };
    _game_menu = std::make_unique<GameMenu>(*pages, *this, std::move(host), map->online());
    Hud::Pages service;
    // The result tells the display whether a page was opened: false for an unknown name, for chat
    // without an online match and valid session, and for the debug page online.
    service.open = [this](std::string_view name) {
        if (name == "menu") {
            _game_menu->open();
            return true;
        }
        if (name == "debug") return open_debug();
        if (name == "chat") {
            if (!map->online() || !mp_view.api.valid()) return false;
            pages->push(std::make_unique<MpGameChatScreen>(mp_view));
            return true;
        }
        if (name != "victory" && name != "defeat") return false;
        EndPages::Ways ways;
        // The load page is pushed on top of the end page, so the end page remains beneath it in
        // the stack.
        ways.load = [this] { pages->push(_game_menu->save_page(SaveScreen::Mode::Load)); };
        ways.restart = [this] { restart(); };
        ways.main_menu = [this] { to_title(); };
        pages->push(name == "victory" ? EndPages::victory(*map, map->online(), ways)
                                      : EndPages::defeat(*map, map->online(), ways));
        return true;
    };
    service.is_open = [this] { return pages->is_open(); };
    service.back = [this] { pages->back(); };
    service.clear = [this] { pages->clear(); };
    hud->set_pages(std::move(service));
    // The offline victory page may be closed to play on; the others stay.
    own(map->victory.connect([this] { hud->show_menu_page("victory", map->online() ? "end" : "menu"); }));
    own(map->game_over.connect([this] { hud->show_menu_page("defeat", "end"); }));
}

bool Main::open_debug() {
    // Offline only: online both players must stay on equal terms.
    if (map->online()) return false;
    auto page = std::make_unique<DebugScreen>();
    page->hud = hud;
    pages->push(std::move(page));
    return true;
}

void Main::restart() {
    // The same map again: a loaded game keeps its own size, civilization
    // and difficulty rather than the settings'.
    restart_seed = map->world_seed;
    // Written before the scene changes, because the new match reads both in assemble(). The setup
    // counts only together with a seed of 0 or more.
    restart_setup = Replay{map->size, map->civ, map->difficulty};
    if (SceneTree* t = tree()) t->change_scene(SCENE);
}

void Main::to_title() {
    // Online there is no save: leaving is a defeat unless the match is over.
    if (map && map->online() && mp_view.leave) mp_view.leave();
    autosave();
    if (SceneTree* t = tree()) t->change_scene(TITLE);
}

void Main::wire_gestures() {
    // While a building is being placed, no loop can be started.
    cam->set_lasso_ok([this] { return ctl->placing.empty(); });
    own(cam->lasso_started.connect([this] { ctl->cancel_pending_move(); }));
    own(cam->lasso_drawing.connect([this] { ctl->toast("Draw a loop round the units"); }));
    own(cam->lasso_changed.connect([this](const RtsCamera::Points& p) {
        if (hud->lasso) hud->lasso->set_points(p);
    }));
    own(cam->lasso_ended.connect([this](const RtsCamera::Points& p) { ctl->select_in_lasso(p); }));
}

int64_t Main::pick_seed(bool online, const JsonValue& mp) const {
    // The 32-bit number is widened to 64 bits, so a fresh seed is never negative and cannot be
    // mistaken for the -1 that means none.
    const auto fresh = [] { return static_cast<int64_t>(Rng::global().next_u32()); };
    // The order is the rule: the online seed wins, then a restart, then the seed from launch, then
    // a random one. A loaded game does not come here at all.
    if (online) return Json::get_int(mp, "seed", 0);
    if (restart_seed >= 0) return restart_seed;
    if (fixed_seed >= 0) return fixed_seed;
    return fresh();
}

void Main::new_game(Vec2i centre) { MatchStart::offline(*map, centre, {opponent, reveal}); }

void Main::make_camera(Vec2i start) {
    auto made = std::make_unique<RtsCamera>();
    made->set_bounds(map->world_rect());
    // Stands in for the view's height while there is no tree to ask.
    float height = 720.0f;
    if (tree()) height = tree()->viewport_size().y;
    // The zoom grows with the view's height, so screens of different heights begin with about the
    // same stretch of map from top to bottom. A view twice START_ZOOM_HEIGHT gives twice
    // START_ZOOM, unless the limits cut it.
    double zoom = std::clamp(START_ZOOM * height / START_ZOOM_HEIGHT, START_ZOOM_MIN, START_ZOOM_MAX);
    made->set_zoom(static_cast<float>(zoom));
    // Aims 1.5 cells past the start on both axes: (40, 40) becomes (41.5, 41.5) before the change
    // to world coordinates.
    made->set_position(Iso::to_world(Vec2{start.x + 1.5f, start.y + 1.5f}));
    cam = add_child(std::move(made));
    cam->make_current();
}

void Main::process(double real_dt) {
    _fps_t += real_dt;
    ++_fps_frames;
    // The figure is the number of frames in a span of at least one second; what runs over is
    // dropped, not carried into the next span.
    if (_fps_t >= 1.0) {
        _fps = _fps_frames;
        _fps_frames = 0;
        _fps_t = 0.0;
    }
    _status_t -= real_dt;
    if (_status_t <= 0.0) {
        _status_t = STATUS_EVERY;
        ConsoleOut::line(status_line());
    }
    // Real seconds, also while a page pauses the match; never once it is
    // over or online.
    if (!map || map->finished || map->online()) return;
    _autosave_t -= real_dt;
    // Within the clock's microsecond: fixed steps that add up to the period
    // reach it even when their sum in doubles falls a hair short.
    if (_autosave_t <= TIMER_SLACK) {
        // Reset before the attempt, whatever its outcome, so a failed save is tried again after a
        // full period and not on every frame.
        _autosave_t = AUTOSAVE_EVERY;
        autosave();
    }
}

bool Main::autosave() {
    // A finished match is not written, so the automatic slot keeps the last state that can still
    // be played. The camera is needed too, because a save also holds the view that assemble()
    // reads back.
    if (!map || !cam || map->finished || map->online()) return false;
    if (Status written = SaveGame::write(SaveGame::path_of(SaveGame::AUTO), *this); !written) {
        log_warning("[save] the automatic save failed: " + written.error());
        return false;
    }
    return true;
}

int Main::count_nodes(const Node& node) const {
    int n = 0;
    // A stack of its own takes the place of recursion, so a deep tree does not use up the call
    // stack. The starting node counts as well: a node with two leaves gives 3.
    std::vector<const Node*> stack{&node};
    while (!stack.empty()) {
        const Node* at = stack.back();
        stack.pop_back();
        ++n;
        for (const auto& c : at->children()) stack.push_back(c.get());
    }
    return n;
}

std::string Main::status_line() const {
    const DisplaySettings* display = DisplaySettings::current();
    // Inside a tree this counts everything under the root, not just the match; outside one it
    // counts this node and what is below it.
    const int64_t nodes = tree() ? count_nodes(tree()->root()) : count_nodes(*this);
    const double speed = map && !map->online() ? map->speed : 1.0;
    // The arguments must keep the order of the placeholders. Map, display, tree and camera each
    // have a fallback, so the line can be written before they exist.
    return Format::of(
        "[status] up %d s, game %d s x%.0f, fps %d, mobs %d, buildings %d+%d, nodes %d, objects %d, script mem %d MB, "
        "video mem %d MB, textures %d MB, draw calls %d, script %.1f ms, zoom %.2f",
        static_cast<int64_t>(Clock::current().now_seconds()), static_cast<int64_t>(map ? map->game_time : 0.0), speed,
        _fps, map ? map->mobs.size() : 0u, map ? map->buildings.size() : 0u, map ? map->foes.size() : 0u, nodes,
        Tracked::live_count(), static_cast<int64_t>(MemoryUse::heap_bytes() / MIB),
        static_cast<int64_t>((display ? display->video_bytes() : 0) / int64_t(MIB)),
        static_cast<int64_t>(Texture::live_bytes() / MIB), display ? display->draw_calls() : 0,
        tree() ? static_cast<double>(tree()->last_work_us()) / 1000.0 : 0.0, cam ? cam->zoom() : 1.0f);
}

}  // namespace quill
