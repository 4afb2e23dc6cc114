/*
 * Adds script commands that tap, inspect, save and load a match from outside the user interface.
 * Each command pairs a check that sees just its argument text with a run step that looks up the
 * scene tree, and for all but "load" the running Main, at that moment. Taps turn a map position
 * into a screen point, through the camera or the minimap, and push touch events into the script's
 * frame. Snapshots start from the saved-game document and, online, gain a digest of the terrain
 * and a list of the other side's ghosts, so the results of two machines can be compared.
 */
#include "ui/match_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/iso.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/real_number.h"
#include "engine/scene_tree.h"
#include "engine/script_runner.h"
#include "hud/hud.h"
#include "hud/minimap.h"
#include "hud/rts_camera.h"
#include "net/mp_match.h"
#include "ui/main.h"
#include "ui/save_game.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {

namespace {

// Splits at runs of blanks and tabs, so "  10\t20 " gives "10" and "20", and blank text gives an
// empty list. The pieces are views into s and are valid just as long as its characters are.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // After trailing blanks both indexes stand at the end, and this test keeps an empty word
        // out of the list.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Reads one coordinate, with one leading plus sign allowed. The limit works on the size of the
// number, so it holds for negative values too; out is written only on success.
bool real(std::string_view s, float& out) {
    if (s.starts_with('+')) s.remove_prefix(1);
    const std::optional<double> v = RealNumber::parse(s);
    if (!v || std::fabs(*v) > ScriptRunner::MAX_COORD) return false;
    out = static_cast<float>(*v);
    return true;
}

// Exactly two words are needed: "3 4.5" gives (3, 4.5), while "3,4" is a single word and fails.
// Fractions within a cell are kept.
Result<Vec2> parse_tile(std::string_view args) {
    auto w = words(args);
    Vec2 tile;
    if (w.size() != 2) return fail("needs X Y");
    if (!real(w[0], tile.x) || !real(w[1], tile.y)) return fail("bad map position '" + std::string(args) + "'");
    return tile;
}

// Null when there is no tree or when the current scene is something other than a Main, such as the
// title; callers turn that into a failure message.
Main* running_match(SceneTree* tree) { return tree ? dynamic_cast<Main*>(tree->current_scene()) : nullptr; }

// One finger down and up at a screen point.
void tap(ScriptFrame& frame, Vec2 at) {
    // The order matters: the touch has to begin before it can end. Both events carry finger 0 and
    // the same point, so there is no movement between them, and both go into the same frame.
    for (auto type : {InputEvent::Type::TouchDown, InputEvent::Type::TouchUp}) {
        InputEvent e;
        e.type = type;
        e.finger = 0;
        e.pos = at;
        frame.events.push_back(std::move(e));
    }
}

// Whether the other side's Town Center and at least one of its units stand
// as ghosts; read straight from the map, as a script asks it every frame.
bool ghosts_shown(const GameMap& map) {
    // List entries can be null, so each is tested before its fields are read. Dead ghosts do not
    // count, and without a living ghost unit the buildings are not searched at all.
    const bool unit = std::any_of(map.mobs.begin(), map.mobs.end(),
                                  [](const Ref<Mob>& m) { return m && m->alive && m->ghost; });
    return unit && std::any_of(map.foes.begin(), map.foes.end(),
                               [](const Ref<MapBuilding>& b) { return b && b->alive && b->ghost && b->kind == "tc"; });
}

}  // namespace

// The answer holds for the camera as it stands now; a later pan or zoom makes it stale, so the tap
// commands work it out when they run.
Result<Vec2> MatchScript::tile_to_screen(const Main& match, Vec2 tile) {
    if (!match.cam || !match.map) return fail("the match has no camera");
    Vec2 at = match.cam->world_to_screen(Iso::to_world(tile));
    Vec2 view = match.cam->viewport_size();
    // The far edges are outside: in a view 1280 wide, x = 1279.5 is on screen and x = 1280 is not.
    // Writing the test as a negated "inside" also refuses a NaN coordinate, since comparisons with
    // NaN are false.
    if (!(at.x >= 0.0f && at.y >= 0.0f && at.x < view.x && at.y < view.y)) {
        return fail(Format::of("map position (%.1f, %.1f) is off screen, at (%.0f, %.0f)", tile.x, tile.y, at.x, at.y));
    }
    return at;
}

// An offline match gives the plain saved-game document; the "online" key appears only when the
// match has both a link and a map.
JsonValue MatchScript::document(const Main& match) {
    JsonValue doc = SaveGame::snapshot(match);
    if (match.mp && match.map) doc["online"] = online_part(*match.map);
    return doc;
}

JsonValue MatchScript::online_part(const GameMap& map) {
    // The terrain as one FNV-1a digest: both sides must have made the same map.
    uint64_t digest = 1469598103934665603ull;
    // Cells are mixed in row by row, and the order is part of the result: the same cells walked by
    // columns would give another digest. The product wraps at 64 bits, which is well defined for
    // an unsigned type.
    for (int y = 0; y < map.size; ++y) {
        for (int x = 0; x < map.size; ++x) {
            digest = (digest ^ uint64_t(uint8_t(map.terrain_at({x, y})))) * 1099511628211ull;
        }
    }
    // "tinted" compares addresses, not colours: a unit passes only if it points at this very
    // material, so an equal-looking copy would read as false.
    const TintMode* seat = &FoeBuilding::team_material(MpMatch::GHOST_TEAM);
    JsonValue units = JsonValue::array();
    for (const Ref<Mob>& m : map.mobs) {
        // Only living ghosts are listed, so the player's own units and the fallen are left out;
        // the buildings below follow the same rule.
        if (!m || !m->alive || !m->ghost) continue;
        units.push_back({{"k", m->kind}, {"nid", m->nid}, {"tinted", m->tint() == seat}});
    }
    JsonValue buildings = JsonValue::array();
    for (const Ref<MapBuilding>& b : map.foes) {
        if (!b || !b->alive || !b->ghost) continue;
        buildings.push_back({{"k", b->kind}, {"nid", b->nid}});
    }
    // The digest is written as text because a JSON number read as a double keeps just 53 bits
    // exactly.
    return JsonValue{{"terrain", std::to_string(digest)},
                     {"ghost_units", std::move(units)},
                     {"ghost_buildings", std::move(buildings)}};
}

void MatchScript::add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree_of) {
    // The run steps share one copy of the lookup function, and each calls it anew instead of
    // keeping a tree or match pointer, because a new match is a new Main. The shared pointer keeps
    // the function alive after add_commands returns.
    auto tree = std::make_shared<std::function<SceneTree*()>>(std::move(tree_of));
    runner.add_command("tapcell", {[](std::string_view args) -> Status {
                                       Result<Vec2> tile = parse_tile(args);
                                       if (!tile) return tile.failure();
                                       return {};
                                   },
                                   [tree](std::string_view args, ScriptFrame& frame) -> Status {
                                       Main* match = running_match((*tree)());
                                       if (!match) return fail("no match is running");
                                       // The check above returns only a status, so the position is
                                       // parsed again here to get its value.
                                       Result<Vec2> tile = parse_tile(args);
                                       if (!tile) return tile.failure();
                                       Result<Vec2> at = tile_to_screen(*match, *tile);
                                       if (!at) return at.failure();
                                       tap(frame, *at);
                                       return {};
                                   }});
    // A tap on the minimap where a map position lies, wherever the bars put it.
    runner.add_command("tapmini", {[](std::string_view args) -> Status {
                                       Result<Vec2> tile = parse_tile(args);
                                       if (!tile) return tile.failure();
                                       return {};
                                   },
                                   [tree](std::string_view args, ScriptFrame& frame) -> Status {
                                       Main* match = running_match((*tree)());
                                       if (!match || !match->map || !match->hud || !match->hud->minimap)
                                           return fail("no match with a minimap is running");
                                       Result<Vec2> tile = parse_tile(args);
                                       if (!tile) return tile.failure();
                                       const Rect2 r = match->hud->minimap->visible_screen_rect();
                                       // A hidden or empty rectangle has no point to tap, and
                                       // scaling by it would put the tap on its corner or outside
                                       // it.
                                       if (r.w <= 0.0f || r.h <= 0.0f) return fail("the minimap is not shown");
                                       const Vec2 f = Minimap::fraction_of(*tile, match->map->size);
                                       // Fractions of the map become pixels of the visible
                                       // rectangle: with x = 1000, width 200 and a fraction of
                                       // 0.25, the tap lands at 1050.
                                       tap(frame, {r.x + f.x * r.w, r.y + f.y * r.h});
                                       return {};
                                   }});
    runner.add_command("snapshot",
                       {[](std::string_view args) -> Status {
                            // Six characters is ".json" plus a name of at least one, so "a.json"
                            // passes and ".json" alone is refused.
                            if (args.size() < 6 || !args.ends_with(".json"))
                                return fail("'" + std::string(args) + "' is not a .json file");
                            return {};
                        },
                        [tree](std::string_view args, ScriptFrame&) -> Status {
                            Main* match = running_match((*tree)());
                            if (!match) return fail("no match is running");
                            if (!Files::write_atomic(std::string(args), Json::dump(document(*match), 2) + "\n")) {
                                return fail("cannot write " + std::string(args));
                            }
                            return {};
                        }});
    // Online runs wait on the relay, not on a fixed time: passes once the
    // other side's Town Center and at least one of its units stand as ghosts.
    runner.add_command("await_ghosts", {[](std::string_view args) -> Status {
                                            // This step accepts no text of its own: anything left
                                            // in the argument is an error.
                                            if (!args.empty()) return fail("takes only SECONDS");
                                            return {};
                                        },
                                        [tree](std::string_view, ScriptFrame&) -> Status {
                                            Main* match = running_match((*tree)());
                                            if (!match || !match->mp || !match->map)
                                                return fail("no online match is running");
                                            // Not seeing the ghosts yet is reported as a failure,
                                            // so whoever runs the command must treat that as "ask
                                            // again".
                                            if (!ghosts_shown(*match->map))
                                                return fail("the other side's Town Center and units are not shown yet");
                                            return {};
                                        },
                                        true});
    runner.add_command("load", {[](std::string_view args) -> Status {
                                    if (args.size() < 6 || !args.ends_with(".json"))
                                        return fail("'" + std::string(args) + "' is not a .json file");
                                    return {};
                                },
                                [tree](std::string_view args, ScriptFrame&) -> Status {
                                    // Needs a scene tree but no running match, so a saved game can
                                    // also be loaded from the title. A refusal reaches the script
                                    // with the reason load_save gives.
                                    SceneTree* t = (*tree)();
                                    if (!t) return fail("no scene tree");
                                    return Main::load_save(*t, std::string(args));
                                }});
}

}  // namespace quill
