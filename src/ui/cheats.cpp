/*
 * Holds the table of cheats and carries them out. apply looks the id up, refuses unknown or
 * unavailable ones and then tests the ids one after another; resources, fog and aegis still work
 * after the match has ended, while the cheats that decide it do not. Replies are a text with
 * separate arguments, not a finished sentence. caption describes an entry and asks is_on for the
 * state of a toggle.
 */
#include "ui/cheats.h"

#include "core/alliances.h"
#include "core/fog.h"
#include "engine/ref.h"
#include "lang/lang.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

namespace {

constexpr std::string_view NO_FOG = "There is no fog in this game";
constexpr std::string_view OVER = "The game is already over";

// Also guards the pointer: map.fog may be null, so this is asked before the fog is used.
bool has_fog(const GameMap& map) { return map.fog && map.fog->enabled(); }

// A seat whose things the black death takes: every seat against the player
// but the wild animals, which are nobody's enemy in particular.
bool enemy_seat(const GameMap& map, int seat) {
    return seat != 0 && seat != Alliances::WILD && map.alliances.hostile(seat, 0);
}

}  // namespace

// Fields are id, code, description, toggle and the reason it is missing. An entry with a reason is
// listed but refused. The last branch of apply tests no id, so a new working entry needs its own
// branch above it, or it would destroy the enemy.
const std::array<Cheats::Entry, 13> Cheats::LIST{{
    {"food", "cheese steak jimmy's", "+1000 food", false, ""},
    {"wood", "lumberjack", "+1000 wood", false, ""},
    {"gold", "robin hood", "+1000 gold", false, ""},
    {"stone", "rock on", "+1000 stone", false, ""},
    {"marco", "marco", "Explore the whole map", false, ""},
    {"polo", "polo", "See everything (no fog)", true, ""},
    {"aegis", "aegis", "Build, train and research at once", true, ""},
    {"winner", "i r winner", "Win the game", false, ""},
    {"wimpy", "wimpywimpywimpy", "Resign", false, ""},
    {"blackdeath", "black death", "Destroy the enemy", false, ""},
    {"cobra", "how do you turn this on", "A Cobra Car", false, "not in the game's data"},
    {"smithereens", "to smithereens", "A Saboteur", false, "no sprites in this data"},
    {"nature", "natural wonders", "Command the wild animals", false, "not in the game yet"},
}};

Cheats::Entry Cheats::entry(std::string_view id) {
    for (const Entry& e : LIST)
        if (e.id == id) return e;
    // An unknown id gives an entry with an empty id, which apply checks for.
    return {};
}

bool Cheats::is_on(const GameMap& map, std::string_view id) {
    if (id == "polo") return has_fog(map) && map.fog->see_all();
    if (id == "aegis") return map.aegis;
    return false;
}

Cheats::Said Cheats::apply(GameMap& map, std::string_view id) {
    const Entry e = entry(id);
    if (e.id.empty() || !e.missing.empty()) return {"That cheat is not available", {}};
    if (id == "food" || id == "wood" || id == "gold" || id == "stone") {
        map.add_resource(id, GRANT);
        // The amount is written out here and in LIST, not taken from GRANT, so all of them have to
        // change together.
        return {"+1000 %s", {std::string(id)}};
    }
    if (id == "marco") {
        if (!has_fog(map)) return {std::string(NO_FOG), {}};
        map.fog->explore_all();
        return {"The whole map is explored", {}};
    }
    if (id == "polo") {
        if (!has_fog(map)) return {std::string(NO_FOG), {}};
        // The new state is worked out once, so the switch and the reply agree.
        const bool on = !map.fog->see_all();
        map.fog->set_see_all(on);
        map.fog->refresh();
        return {on ? "Everything is in sight" : "The fog is back", {}};
    }
    if (id == "aegis") {
        map.aegis = !map.aegis;
        return {map.aegis ? "Aegis: everything at once" : "Aegis off", {}};
    }
    // What follows would decide a match that already has its result.
    if (map.finished) return {std::string(OVER), {}};
    if (id == "winner") {
        map.win("cheat");
        return {"You win", {}};
    }
    if (id == "wimpy") {
        map.lose();
        return {"You resigned", {}};
    }
    // "blackdeath": the lists are copied first, since destruction changes them.
    std::vector<Ref<MapBuilding>> buildings;
    // The list is filtered by seat, so buildings of allied or wild seats in it are spared. The
    // copied refs also keep the objects alive while the map's own lists shrink.
    for (const Ref<MapBuilding>& b : map.foes)
        if (b && b->alive && enemy_seat(map, b->team)) buildings.push_back(b);
    std::vector<Ref<Mob>> units;
    for (const Ref<Mob>& m : map.mobs)
        if (m && m->alive && enemy_seat(map, m->team)) units.push_back(m);
    // Checked again because an earlier blow in this loop may already have brought this one down.
    for (const Ref<MapBuilding>& b : buildings)
        if (b && b->alive) b->take_damage(DEATH, nullptr);
    for (const Ref<Mob>& m : units)
        if (m && m->alive) m->take_damage(DEATH, nullptr);
    return {"The enemy is gone", {}};
}

std::string Cheats::caption(const GameMap& map, const Entry& e) {
    const Lang& lang = Lang::instance();
    // The code is shown as it is typed and only the description is translated. For "polo" switched
    // off the result is "polo", a line break, then "See everything (no fog)  [OFF]", each part in
    // the current language.
    std::string out = std::string(e.code) + "\n" + lang.t(e.what);
    if (!e.missing.empty()) out += Format::of(" (%s)", lang.t(e.missing));
    if (e.toggle) out += Format::of("  [%s]", lang.t(is_on(map, e.id) ? "ON" : "OFF"));
    return out;
}

}  // namespace quill
