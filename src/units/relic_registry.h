#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/relic.h"

namespace quill {

class GameMap;
class Occupancy;
class PathGrids;
class ResourceArt;
class Rng;

// Every relic of the match, wherever it is (on the ground, carried, kept),
// in order of creation, and the gold the player's kept relics bring. Relics
// stand on no grid and are never freed during a match; they are children of
// the entities layer (or of the registry's own holder when it has none).
class RelicRegistry {
public:
    static constexpr int SCATTER_TRIES = 600;
    static constexpr int SCATTER_MARGIN = 6;
    static constexpr double AVOID_RADIUS = 24.0;
    static constexpr double APART = 14.0;
    // Per relic: GOLD_RATE gold a conversion-clock second, 1.5 of those a
    // game second.
    static constexpr double GOLD_PER_SECOND = Relic::GOLD_RATE * 1.5;

    RelicRegistry(PathGrids& grids, Occupancy& occ, Rng& rng);
    ~RelicRegistry();
    RelicRegistry(const RelicRegistry&) = delete;
    RelicRegistry& operator=(const RelicRegistry&) = delete;

    void set_layer(Node* layer) { _layer = layer; }
    // The map the placed objects name as theirs.
    void set_owner(GameMap* map) { _owner = map; }
    void set_art(const ResourceArt* art) { _art = art; }
    // Whether a relic's keeper is one of the player's buildings that is alive
    // and finished; without a test no relic earns.
    void set_held_test(std::function<bool(const Relic&)> fn) { _held = std::move(fn); }

    Relic* add_relic(Vec2 tile);
    // Up to n relics on free inland cells, AVOID_RADIUS from `avoid` and
    // APART from each other; fewer when the tries run out.
    void scatter_relics(int n, Vec2i avoid);

    // The step's relic gold: the whole gold to add to the player's stock; the
    // fraction waits for the next step. Nothing while no relic is kept.
    int income(double dt);
    int held_count() const;

    const std::vector<Ref<Relic>>& relics() const { return _relics; }
    // The fraction of relic gold not yet paid out.
    double relic_gold = 0.0;

private:
    PathGrids& _grids;
    Occupancy& _occ;
    Rng& _rng;
    Node* _layer = nullptr;
    GameMap* _owner = nullptr;
    std::unique_ptr<Node> _holder;
    const ResourceArt* _art = nullptr;
    std::function<bool(const Relic&)> _held;
    std::vector<Ref<Relic>> _relics;
};

}  // namespace quill
