#include "units/match_start.h"

#include "core/defs.h"
#include "engine/log_sink.h"
#include "units/game_map.h"

namespace quill {

namespace {

std::string cell_text(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

}  // namespace

Vec2i MatchStart::centre_of(const GameMap& map) { return {map.size / 2, map.size / 2}; }

void MatchStart::offline(GameMap& map, Vec2i centre, const Overrides& overrides) {
    log_info("[event] new game at " + cell_text(centre));
    map.mode = GameSetup::load_mode();
    map.victory_kind = GameSetup::load_victory();
    map.reveal = overrides.reveal.empty() ? GameSetup::load_reveal() : overrides.reveal;
    map.stock = GameSetup::stock(GameSetup::load_resources(), map.mode);
    map.player_base = centre;

    // Near and far clumps, fish, relics and forests, in the shared order.
    const Vec2i starts[] = {centre};
    map.start_resources(starts);

    Defs::apply_civ_start(map.civ, map.stock);

    const std::vector<GameSetup::AiEntry> players = GameSetup::load_ai();
    map.opponent = !overrides.opponent.empty() ? overrides.opponent : !players.empty() ? "rival" : "raids";
    if (map.opponent == "rival" && !start_rivals(map, centre, players)) map.opponent = "raids";

    map.start_fog();
}

bool MatchStart::start_rivals(GameMap& map, Vec2i centre, const std::vector<GameSetup::AiEntry>& players) {
    // The map has no rival player kind to found a base with, so none starts
    // and the match falls back to raids, as when no rival finds room.
    (void)map;
    (void)centre;
    (void)players;
    return false;
}

}  // namespace quill
