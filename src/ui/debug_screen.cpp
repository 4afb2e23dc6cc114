/*
 * Lays out the match's debugging tools and carries them out on the map reached through `hud`. Most
 * buttons call a method that fetches the map afresh and does nothing without one; the others open
 * a further page on top. The buttons whose captions show a state, and the speed selector, are
 * remembered while building so that their actions can redraw them after a change.
 */
#include "ui/debug_screen.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/iso.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid.h"
#include "engine/label.h"
#include "engine/rng.h"
#include "engine/scene_tree.h"
#include "engine/v_box.h"
#include "hud/hud.h"
#include "hud/rts_camera.h"
#include "importer/importer.h"
#include "ui/boot.h"
#include "ui/cheats_screen.h"
#include "ui/confirm_screen.h"
#include "ui/logs_screen.h"
#include "ui/menu_kit.h"
#include "ui/rivals_screen.h"
#include "units/director.h"
#include "units/game_map.h"

namespace quill {

namespace {

constexpr float BUTTON_W = 640.0f;
constexpr float BUTTON_H = 110.0f;
constexpr float CAPTION = 36.0f;

Grid* two_columns(VBox& parent, float u) {
    auto* grid = parent.emplace_child<Grid>("buttons");
    grid->set_columns(2);
    grid->set_separation(20.0f * u, 16.0f * u);
    grid->set_h_size_flags(SizeExpandFill);
    return grid;
}

Button* add_button(Grid& grid, std::string text, MenuKit::Action action, float u) {
    auto b = MenuKit::button(std::move(text), std::move(action), u, BUTTON_W, BUTTON_H, CAPTION);
    b->set_h_size_flags(SizeExpandFill);
    return grid.add_child(std::move(b));
}

}  // namespace

DebugScreen::DebugScreen() : MenuScreen("DebugScreen") {}

// Null without a display or without a match. A non-null result also proves that `hud` is set,
// which is why the actions use `hud` unchecked once they have a map.
GameMap* DebugScreen::map() const { return hud ? hud->map : nullptr; }

// The limits lie between the offered speeds, so 1.0, 2.0 and 4.0 give 0, 1 and 2, and any value in
// between still marks one segment.
int DebugScreen::speed_segment(double speed) { return speed < 1.5 ? 0 : (speed < 3.0 ? 1 : 2); }

Vec2i DebugScreen::pack_cell(Vec2i c, Vec2i offset, int size) {
    // On a map of 100 cells the highest cell is 96, so 98 moved by 5 ends at 96. The max keeps the
    // upper bound from falling below the lower one on tiny maps, where std::clamp would be
    // undefined: size 5 gives 3, not 1.
    const int hi = std::max(EDGE_CELLS, size - 1 - EDGE_CELLS);
    return {std::clamp(c.x + offset.x, EDGE_CELLS, hi), std::clamp(c.y + offset.y, EDGE_CELLS, hi)};
}

std::string_view DebugScreen::attacks_caption(bool paused) {
    return paused ? "Attacks: paused (tap to resume)" : "Attacks: on (tap to pause)";
}

std::string_view DebugScreen::performance_caption(bool on) {
    return on ? "Performance HUD: on (tap to hide)" : "Performance HUD: off (tap to show)";
}

void DebugScreen::build() {
    VBox* col = make_sheet(1500.0f, 1250.0f, "Debug");
    VBox* rows = scroll_column(*col, "debug", 20.0f);
    GameMap* m = map();

    Grid* first = two_columns(*rows, u);
    add_button(
        *first, "+500 of every resource", [this] { give_resources(); }, u);
    add_button(
        *first, "Raid now", [this] { raid_now(); }, u);
    add_button(
        *first, "Next age (instant)", [this] { next_age(); }, u);
    // Kept so that the switch can rewrite its caption; without a map the caption starts as "on".
    _attacks = add_button(
        *first, std::string(attacks_caption(m && m->attacks_paused)), [this] { flip_attacks(); }, u);
    add_button(
        *first, "Spawn wild animals here", [this] { spawn_animals(); }, u);
    _performance = add_button(
        *first, std::string(performance_caption(hud && hud->fps_on)), [this] { flip_performance(); }, u);
    add_button(
        *first, "Cheats", [this] { push<CheatsScreen>(); }, u);
    add_button(
        *first, "Rivals' economy", [this] { push<RivalsScreen>(); }, u);

    rows->add_child(MenuKit::label("Game speed", 40.0f * u, MenuKit::INK, HAlign::Left, true));
    // Without a map the selector starts at x1.
    _speed = rows->add_child(MenuKit::segmented(
        {"x1", "x2", "x4"}, speed_segment(m ? m->speed : 1.0), [this](int i) { set_speed(i); }, u));

    Grid* second = two_columns(*rows, u);
    add_button(
        *second, "Debug logs", [this] { push<LogsScreen>(); }, u);
    // The packaged store cannot be deleted from here; an imported one can.
    if (GameData::ready() && !GameData::bundled())
        add_button(
            *second, "Delete imported data", [this] { ask_delete_data(); }, u);

    col->add_child(MenuKit::button(
        "Close", [this] { back(); }, u, 500.0f, 92.0f, 46.0f));
}

void DebugScreen::give_resources() {
    GameMap* m = map();
    if (!m) return;
    // The toast below spells out the amount, so its text has to change together with GIFT.
    for (const char* r : {"wood", "food", "gold", "stone"}) m->add_resource(r, GIFT);
    hud->show_toast("+500 of every resource");
}

void DebugScreen::raid_now() {
    GameMap* m = map();
    if (!m) return;
    // The menus close first, so the player is back at the match when the attack starts.
    hud->close_menus();
    // With rivals in the match they attack, and the director is left alone; its raid is for
    // matches without any.
    if (!m->rivals.empty()) {
        for (const Ref<MapActor>& r : m->rivals)
            if (r) r->attack_now(100);
        return;
    }
    if (auto* d = dynamic_cast<Director*>(m->director.get())) d->raid();
}

void DebugScreen::next_age() {
    GameMap* m = map();
    if (!m) return;
    // Ages count from 0, and the technology leading out of an age is FIRST_AGE_TECH plus that age:
    // from age 0 it is 101, from age 2 it is 103. At age 3 there is nothing left to research, so
    // the method stops before asking for 104.
    const int age = m->tech.age();
    if (age >= LAST_AGE) {
        hud->show_toast("Already in the Imperial Age");
        return;
    }
    m->finish_research(FIRST_AGE_TECH + age);
}

void DebugScreen::flip_attacks() {
    GameMap* m = map();
    if (!m) return;
    m->attacks_paused = !m->attacks_paused;
    // The button is null until the page is built, so the switch also works without it.
    if (_attacks) _attacks->set_caption(std::string(attacks_caption(m->attacks_paused)));
}

void DebugScreen::spawn_animals() {
    GameMap* m = map();
    if (!m || !hud->cam) return;
    auto* d = dynamic_cast<Director*>(m->director.get());
    // The camera's position is converted to map tiles, and the fractions are cut off to give the
    // cell the packs gather around.
    const Vec2 t = Iso::to_tile(hud->cam->position());
    const Vec2i centre{static_cast<int>(t.x), static_cast<int>(t.y)};
    // The offsets are the page's own draw: the world's stream stays the world's.
    Rng& rng = Rng::global();
    for (int i = 0; i < 2 && d; ++i) {
        // Each pack gets its own offset of -8 to 8 cells on both axes, then is held inside the
        // map's edges.
        const Vec2i offset{static_cast<int>(rng.randi_range(-PACK_SPREAD, PACK_SPREAD)),
                           static_cast<int>(rng.randi_range(-PACK_SPREAD, PACK_SPREAD))};
        d->spawn_wild_pack(pack_cell(centre, offset, m->size));
    }
    hud->close_menus();
    hud->show_toast("Wild animals appeared nearby");
}

void DebugScreen::flip_performance() {
    // This switch belongs to the display, so it needs no map.
    if (!hud) return;
    hud->set_fps_hud(!hud->fps_on);
    if (_performance) _performance->set_caption(std::string(performance_caption(hud->fps_on)));
}

void DebugScreen::set_speed(int segment) {
    GameMap* m = map();
    if (!m) return;
    // Out-of-range segments fall to the nearest end: below 0 gives x1, above 2 gives x4.
    m->speed = segment <= 0 ? 1.0 : (segment == 1 ? 2.0 : 4.0);
    // The mark is worked out from the speed just stored, so the selector shows what the match
    // really uses.
    if (_speed) MenuKit::mark_segment(*_speed, speed_segment(m->speed), u);
}

void DebugScreen::ask_delete_data() {
    // The question closes itself before running the action, so this page is on top again by then.
    open(ConfirmScreen::make(
        "Delete the imported game data?\nSaved games stay. You will be asked for the game folder again.", "Delete",
        [this] {
            // If erasing fails, the match carries on with a toast; only a successful erase leaves
            // it for the boot scene.
            if (!Importer::erase()) {
                if (hud) hud->show_toast("Could not delete the imported game data");
                return;
            }
            if (SceneTree* t = tree()) t->change_scene(std::string(Boot::SCENE));
        }));
}

}  // namespace quill
