#include "units/match_start.h"

#include "core/defs.h"
#include "engine/log_sink.h"
#include "units/chatter.h"
#include "units/game_map.h"
#include "units/map_actor.h"

namespace quill {

namespace {

std::string cell_text(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

}  // namespace

Vec2i MatchStart::centre_of(const GameMap& map) { return {map.size / 2, map.size / 2}; }

void MatchStart::offline(GameMap& map, Vec2i centre, const Overrides& overrides) {
    log_info("[event] new game at " + cell_text(centre));
    Chatter::install();
    map.mode = GameSetup::load_mode();
    map.victory_kind = GameSetup::load_victory();
    map.reveal = overrides.reveal.empty() ? GameSetup::load_reveal() : overrides.reveal;
    const std::string resources = GameSetup::load_resources();
    map.stock = GameSetup::stock(resources, map.mode);
    const GameSetup::Stock start_stock = map.stock;
    map.player_base = centre;
    // Placed before any scatter, so nothing grows on its cells.
    map.place_building("tc", {centre.x - TC_BACK, centre.y - TC_BACK}, true);

    // Near and far clumps, fish, relics and forests, in the shared order.
    const Vec2i starts[] = {centre};
    map.start_resources(starts);

    // The villagers draw their sex from the shared stream, after the forests.
    start_units(map, centre);

    const std::vector<GameSetup::AiEntry> players = GameSetup::load_ai();
    map.opponent = !overrides.opponent.empty() ? overrides.opponent : !players.empty() ? "rival" : "raids";
    if (map.opponent == "rival" && !start_rivals(map, centre, players)) map.opponent = "raids";
    if (map.opponent == "rival" && (map.mode == "deathmatch" || resources != "low")) {
        for (const Ref<MapActor>& r : map.rivals) {
            if (r) r->take_stock(start_stock);
        }
    }

    map.recalc_pop();
    if (MapActor* d = map.director.get()) d->start_packs();
    map.start_fog();
}

std::pair<Building*, Building*> MatchStart::online(GameMap& map, const std::array<Vec2i, 2>& starts, int slot,
                                                   int other_seat) {
    const int own = slot == 1 ? 1 : 0;
    const Vec2i home = starts[own];
    const Vec2i away = starts[1 - own];
    log_info("[event] multiplayer game, seat " + std::to_string(own) + ", bases [" + cell_text(starts[0]) + ", " +
             cell_text(starts[1]) + "]");
    Chatter::install();
    map.opponent = "mp";
    map.mode = "deathmatch";
    map.victory_kind = "standard";
    map.reveal = "normal";
    map.stock = GameSetup::stock("low", "deathmatch");
    map.player_base = home;
    // Both before any scatter, so nothing grows on their cells on either device.
    Building* mine = map.place_building("tc", {home.x - TC_BACK, home.y - TC_BACK}, true);
    Building* theirs = map.place_foe_building("tc", {away.x - TC_BACK, away.y - TC_BACK}, true, "x", other_seat);
    map.start_resources(starts);

    start_units(map, home);

    map.recalc_pop();
    if (MapActor* d = map.director.get()) d->start_packs();
    map.start_fog();
    return {mine, theirs};
}

void MatchStart::start_units(GameMap& map, Vec2i centre) {
    const auto at = [&](double dx, double dy) { return Vec2{float(centre.x + dx), float(centre.y + dy)}; };
    for (int i = 0; i < START_VILLAGERS; ++i) map.make_unit("villager", 0, at(-2 + i, 3.0));
    for (int i = 0; i < START_SOLDIERS; ++i) map.make_unit(START_SOLDIER, 0, at(3 + i, 3.0));
    const int extra = Defs::apply_civ_start(map.civ, map.stock);
    for (int i = 0; i < extra; ++i) map.make_unit("villager", 0, at(-4 + i, 4.5));
}

bool MatchStart::start_rivals(GameMap& map, Vec2i centre, const std::vector<GameSetup::AiEntry>& players) {
    // Without a maker of computer players none starts, and the match falls
    // back to raids as when no rival finds room.
    return map.start_rivals(centre, players, GameSetup::load_player_team());
}

}  // namespace quill
