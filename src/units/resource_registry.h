#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "units/carcass.h"
#include "units/cell_set.h"
#include "units/fish_node.h"
#include "units/res_node.h"

namespace quill {

class GameMap;
class Occupancy;
class PathGrids;
class ResourceArt;
class Rng;

// Every resource on the map, by cell and by kind: trees, berry bushes, gold
// and stone mines, fish schools and carcasses. It places and removes them
// (marking the path grids and the occupancy), answers the gatherers'
// questions, and grows cut trees and spent bushes and mines again elsewhere.
//
// The registry decides the lifetime of what it places: the objects are
// children of the map's entities layer (or of the registry's own holder
// when it has none), and it frees them when they are removed. Its lists
// hold weak handles and keep the order of placement, which every search
// that keeps the first of equals relies on. Regrowth draws from the map's
// shared stream, in the order given with each operation.
class ResourceRegistry {
public:
    static constexpr std::array<std::string_view, 5> KINDS = {"wood", "food", "gold", "stone", "fish"};
    static constexpr int TREE_BATCH = 10;  // every tenth tree cut brings ten
    static constexpr int FREE_CELL_TRIES = 40;
    static constexpr int FREE_CELL_MARGIN = 2;  // regrowth keeps off the map's edge
    static constexpr double BUILDING_CLEARANCE = 5.0;
    static constexpr int CARCASS_RADIUS = 3;
    static constexpr int WOOD_RADIUS = 40;  // a wood search looks at least this far
    static constexpr int REACHABLE_FISH_TRIES = 10;
    static constexpr double CARCASS_NEAR = 3.5;
    // A school the rules give no amount holds what any new resource does.
    static constexpr int DEFAULT_FISH = 100;
    static constexpr int SHORE_FISH = 69;

    // Amount in a new resource, by kind; 0 for other kinds.
    static int res_amount(std::string_view kind);
    // The picture strip of a kind ("wood" "trees", ...); empty for others.
    static std::string_view res_strip(std::string_view kind);
    // The kind of a strip; any strip not named counts as wood.
    static std::string_view kind_of_strip(std::string_view strip);
    // The English name regrowth announces ("berry bush", ...); empty for wood.
    static std::string_view found_name(std::string_view kind);

    // The player's buildings as regrowth sees them: their tile positions and
    // the first finished town centre's, if any.
    struct PlayerBase {
        std::vector<Vec2> buildings;
        std::optional<Vec2> town_center;
    };

    ResourceRegistry(PathGrids& grids, Occupancy& occ, Rng& rng);
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // Where placed objects go (the entities layer); null: the registry's own.
    void set_layer(Node* layer) { _layer = layer; }
    // The map the placed objects name as theirs.
    void set_owner(GameMap* map) { _owner = map; }
    void set_art(const ResourceArt* art) { _art = art; }
    void set_player_base(std::function<PlayerBase()> fn) { _player_base = std::move(fn); }
    // A fish kind's amount by rules unit id; the default reads the rules.
    void set_fish_amounts(std::function<int(int)> fn) { _fish_amount = std::move(fn); }

    // Regrowth placed a bush or mine: its English name for the message
    // "A new %s was found somewhere on the map".
    Signal<const std::string&> resource_found;
    // A tree was removed, at this tile position ("tree_fall").
    Signal<Vec2> tree_fell;

    // Placing. A cell outside the map, or one that already holds a resource
    // (a spot, a school or a carcass), places nothing and gives null.
    ResNode* spawn_res_node(std::string_view rname, int variant, Vec2i cell);
    // amount < 0: the rules amount of the kind.
    FishNode* spawn_fish(int uid, Vec2i cell, int amount = -1);
    // Null when the animal's cell and the free cell near it both hold one.
    Carcass* spawn_carcass(const Carcass::Source& animal);

    // Removing. Removing what is not registered (twice, say) does nothing.
    void remove_res(ResNode* node);
    void remove_fish(FishNode* school);
    void clear_resources(Vec2i centre, double radius);

    // Questions.
    ResNode* find_resource(std::string_view kind, Vec2i from, int radius, const ResNode* exclude = nullptr) const;
    FishNode* nearest_fish(Vec2 p, double r, bool reachable) const;
    FishNode* find_shore_fish(Vec2i from, double radius, const ResNode* exclude = nullptr) const;
    bool fish_reachable(const FishNode& school) const { return fish_reachable_cell(school.cell); }
    bool fish_reachable_cell(Vec2i cell) const;
    Carcass* carcass_near(Vec2 p, double r = CARCASS_NEAR) const;

    ResNode* at(Vec2i cell) const;
    const CellSet<ResNode>& res_by_cell() const { return _by_cell; }
    // Null for a kind not in KINDS.
    const CellSet<ResNode>* res_set(std::string_view kind) const;
    const std::vector<Ref<FishNode>>& fish_nodes() const { return _fish; }
    const std::vector<Ref<Carcass>>& carcasses() const { return _carcasses; }
    // Pictures in a strip, at least 1 (every draw "raw mod" it stays defined).
    int strip_count(std::string_view strip) const;
    const ResourceArt* art() const { return _art; }

    PathGrids& grids() { return _grids; }
    const PathGrids& grids() const { return _grids; }
    Occupancy& occupancy() { return _occ; }
    const Occupancy& occupancy() const { return _occ; }
    Rng& rng() { return _rng; }

    // Trees removed so far in the match; saved with it.
    int trees_cut = 0;

private:
    int index_of(Vec2i cell) const;
    CellSet<ResNode>* set_of(std::string_view kind);
    template <class T>
    T* place(std::unique_ptr<T> node);
    void discard(ResNode* node);
    void regrow(std::string_view kind);
    // A free inland cell away from the player's buildings; with `reachable`
    // one beside which the player's villagers can reach from the town centre.
    std::optional<Vec2i> random_free_cell(bool reachable);

    PathGrids& _grids;
    Occupancy& _occ;
    Rng& _rng;
    Node* _layer = nullptr;
    GameMap* _owner = nullptr;
    std::unique_ptr<Node> _holder;
    const ResourceArt* _art = nullptr;
    std::function<PlayerBase()> _player_base;
    std::function<int(int)> _fish_amount;

    CellSet<ResNode> _by_cell;
    std::array<CellSet<ResNode>, KINDS.size()> _sets;
    std::vector<Ref<FishNode>> _fish;
    std::vector<Ref<Carcass>> _carcasses;
};

}  // namespace quill
