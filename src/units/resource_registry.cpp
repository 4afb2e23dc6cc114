/*
 * Keeps the map's resources findable by cell and by kind, and keeps the path grids and occupancy
 * in step with them. Each spawn enters its node in the cell index and in one kind set, with an
 * extra handle list for fish and carcasses; removal undoes the same entries before the node is
 * discarded. Removing a tree, bush or mine leads on to regrow(), which picks a random cell and
 * spawns through the same path. Searches read these indexes and change nothing.
 */
#include "units/resource_registry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/iso.h"
#include "core/number_cast.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/square_ring.h"
#include "engine/rng.h"

namespace quill {

namespace {

struct KindInfo {
    std::string_view kind;
    std::string_view strip;
    int amount;
    std::string_view found;
};
constexpr std::array<KindInfo, 4> KIND_INFO = {{
    {"wood", "trees", 100, ""},
    {"food", "berries", 200, "berry bush"},
    {"gold", "gold", 800, "gold mine"},
    {"stone", "stone", 350, "stone mine"},
}};

// Fish has no row here, so its amount, strip and found name come out as 0 or empty. The pointer is
// into a constant table and stays valid.
const KindInfo* info(std::string_view kind) {
    for (const auto& k : KIND_INFO)
        if (k.kind == kind) return &k;
    return nullptr;
}

Vec2 centre_of(Vec2i c) { return {float(c.x), float(c.y)}; }

// Takes the first storage entry of the unit. An unknown unit or one without storage gives 100, and
// a negative amount becomes 0.
int rules_fish_amount(int uid) {
    const UnitRow* row = Rules::instance().unit(uid);
    if (!row || row->resource_storage.empty()) return ResourceRegistry::DEFAULT_FISH;
    return std::max(0, NumberCast::to_int(row->resource_storage[0].second, ResourceRegistry::DEFAULT_FISH));
}

}  // namespace

int ResourceRegistry::res_amount(std::string_view kind) {
    const KindInfo* k = info(kind);
    return k ? k->amount : 0;
}

std::string_view ResourceRegistry::res_strip(std::string_view kind) {
    const KindInfo* k = info(kind);
    return k ? k->strip : std::string_view{};
}

std::string_view ResourceRegistry::kind_of_strip(std::string_view strip) {
    for (const auto& k : KIND_INFO)
        if (k.strip == strip) return k.kind;
    return "wood";
}

std::string_view ResourceRegistry::found_name(std::string_view kind) {
    const KindInfo* k = info(kind);
    return k ? k->found : std::string_view{};
}

ResourceRegistry::ResourceRegistry(PathGrids& grids, Occupancy& occ, Rng& rng)
    : _grids(grids), _occ(occ), _rng(rng), _fish_amount(rules_fish_amount) {}

ResourceRegistry::~ResourceRegistry() = default;

// Row by row: on a map 100 wide, cell (3, 2) is 203. The bounds test has to come first, or (100,
// 0) would share index 100 with (0, 1).
int ResourceRegistry::index_of(Vec2i cell) const {
    return _grids.in_bounds(cell) ? cell.y * _grids.size() + cell.x : -1;
}

CellSet<ResNode>* ResourceRegistry::set_of(std::string_view kind) {
    // _sets runs parallel to KINDS, so the position of a kind's name is the position of its set.
    for (size_t i = 0; i < KINDS.size(); ++i)
        if (KINDS[i] == kind) return &_sets[i];
    return nullptr;
}

const CellSet<ResNode>* ResourceRegistry::res_set(std::string_view kind) const {
    // The cast only shares the lookup; set_of() changes nothing and the result goes out as const.
    return const_cast<ResourceRegistry*>(this)->set_of(kind);
}

ResNode* ResourceRegistry::at(Vec2i cell) const {
    const int i = index_of(cell);
    return i < 0 ? nullptr : _by_cell.find(i);
}

int ResourceRegistry::strip_count(std::string_view strip) const {
    // Regrowth divides by this count, so without art or for an empty strip it must still be 1.
    return std::max(1, _art ? _art->strip_count(strip) : 0);
}

// Gives the node its map and picture before it joins the parent, so the caller must have set rname
// and variant by then. Ownership passes to the parent; the returned pointer is what the indexes
// store.
template <class T>
T* ResourceRegistry::place(std::unique_ptr<T> node) {
    node->map = _owner;
    node->apply_picture(_art);
    Node* parent = _layer;
    if (!parent) {
        if (!_holder) _holder = std::make_unique<Node>("resources");
        parent = _holder.get();
    }
    return parent->add_child(std::move(node));
}

// The caller must have taken the node out of the indexes and copied what it still needs: outside
// the tree the node can end within this call. Inside the tree the freeing is queued, and hiding
// takes it out of sight meanwhile.
void ResourceRegistry::discard(ResNode* node) {
    node->hide();
    if (node->is_inside_tree()) {
        node->queue_free();
    } else if (Node* parent = node->get_parent()) {
        parent->remove_child(node);  // the returned owner ends it here
    }
}

ResNode* ResourceRegistry::spawn_res_node(std::string_view rname, int variant, Vec2i cell) {
    // Schools must branch off first, since kind_of_strip() would call their strip wood. For them
    // variant carries the rules unit id.
    if (rname == "fish") return spawn_fish(variant, cell);
    const int i = index_of(cell);
    // One resource a cell: a second would take the first's entry and leave
    // it drawn, solid and never removable.
    if (i < 0 || _by_cell.find(i)) return nullptr;
    const std::string_view kind = kind_of_strip(rname);
    auto made = std::make_unique<ResNode>("res");
    made->setup(std::string(kind), cell, res_amount(kind));
    made->rname = std::string(rname);
    made->variant = variant;
    made->set_position(Iso::to_world(cell));
    ResNode* node = place(std::move(made));
    _by_cell.put(i, node);
    set_of(kind)->put(i, node);
    // Trees, bushes and mines block their cell in both grids, and remove_res() clears both again.
    // Fish and carcasses set neither, so for them the cell index alone shows that the cell is
    // taken.
    _grids.set_solid(cell, true);
    _occ.set_occ(cell, true);
    return node;
}

FishNode* ResourceRegistry::spawn_fish(int uid, Vec2i cell, int amount) {
    const int i = index_of(cell);
    if (i < 0 || _by_cell.find(i)) return nullptr;
    auto made = std::make_unique<FishNode>("fish");
    // Only a negative amount asks for the default; an explicit 0 is kept, so a school saved as
    // empty stays empty.
    made->setup_fish(uid, cell, amount < 0 ? (_fish_amount ? _fish_amount(uid) : DEFAULT_FISH) : amount);
    made->set_position(Iso::to_world(cell));
    FishNode* node = place(std::move(made));
    _by_cell.put(i, node);
    set_of("fish")->put(i, node);
    _fish.emplace_back(node);
    return node;
}

Carcass* ResourceRegistry::spawn_carcass(const Carcass::Source& animal) {
    Vec2i cell = PathGrids::cell_of(animal.tp);
    if (at(cell)) {
        cell = _grids.free_cell_near(cell, CARCASS_RADIUS);
        // Checked again because a cell the grids call free can still hold another carcass, which
        // marks no grid.
        if (at(cell)) return nullptr;
    }
    // An animal off the map (it should not be) leaves nothing to index.
    const int i = index_of(cell);
    if (i < 0) return nullptr;
    auto made = std::make_unique<Carcass>("carcass");
    // Moved off a taken cell, it lies where it is gathered from.
    Carcass::Source lies = animal;
    // An animal that keeps its own cell also keeps its exact position within it; only a moved one
    // snaps to the cell's centre.
    if (cell != PathGrids::cell_of(animal.tp)) lies.tp = {float(cell.x), float(cell.y)};
    made->setup_carcass(lies);
    made->cell = cell;
    Carcass* node = place(std::move(made));
    _by_cell.put(i, node);
    // Filed under food beside the berry bushes, so a food search can return either.
    set_of("food")->put(i, node);
    _carcasses.emplace_back(node);
    return node;
}

void ResourceRegistry::remove_fish(FishNode* school) {
    if (!school) return;
    const int i = index_of(school->cell);
    // Erasing from the kind set doubles as the test for being registered: when this school is not
    // the one entered there, nothing else is touched.
    if (i < 0 || !set_of("fish")->erase(i, school)) return;
    school->alive = false;
    _by_cell.erase(i, school);
    // Drops handles whose school is already gone in the same pass.
    std::erase_if(_fish, [&](const Ref<FishNode>& f) { return f.get() == school || !f.valid(); });
    discard(school);
}

void ResourceRegistry::remove_res(ResNode* node) {
    if (!node) return;
    // Schools leave by their own path, which neither clears grids nor regrows anything.
    if (auto* school = dynamic_cast<FishNode*>(node)) {
        remove_fish(school);
        return;
    }
    const int i = index_of(node->cell);
    CellSet<ResNode>* set = set_of(node->kind);
    // Only what is registered goes: a second removal must not count a tree
    // twice or grow a second mine.
    if (i < 0 || !set || !set->erase(i, node)) return;
    node->alive = false;
    _by_cell.erase(i, node);
    // The type decides here, not the kind: a carcass shares the food set with bushes, and going on
    // would unblock a cell it never blocked and grow a new bush.
    if (auto* carcass = dynamic_cast<Carcass*>(node)) {
        std::erase_if(_carcasses, [&](const Ref<Carcass>& c) { return c.get() == carcass || !c.valid(); });
        discard(node);
        return;
    }
    // Unblocked before regrowth, so the cell just emptied can itself be drawn for a new resource.
    _grids.set_solid(node->cell, false);
    _occ.set_occ(node->cell, false);
    // Copied before discard(), after which the node may no longer exist.
    const std::string kind = node->kind;
    const Vec2 tile = centre_of(node->cell);
    discard(node);
    // Listeners hear of the fall before any new trees are placed.
    if (kind == "wood") tree_fell.emit(tile);
    regrow(kind);
}

void ResourceRegistry::regrow(std::string_view kind) {
    if (kind == "wood") {
        ++trees_cut;
        // Removals 1 to 9 bring nothing, the 10th brings a batch, then the 20th. The count is kept
        // for the whole match, so it must be restored for the rhythm to carry on.
        if (trees_cut % TREE_BATCH != 0) return;
        for (int n = 0; n < TREE_BATCH; ++n) {
            const auto cell = random_free_cell(false);
            // No cell found within the tries means one tree fewer in this batch, and no variant is
            // drawn for it.
            if (!cell) continue;
            // The cell is drawn before the variant. The random stream is shared, so swapping the
            // two or adding a draw changes what follows from the same seed.
            const int variant = int(_rng.next_u32() % uint32_t(strip_count("trees")));
            spawn_res_node("trees", variant, *cell);
        }
        return;
    }
    const KindInfo* k = info(kind);
    if (!k) return;
    // Bushes and mines ask for a cell that can be reached, unlike trees. If none turns up, the
    // resource is not replaced and nothing is announced.
    const auto cell = random_free_cell(true);
    if (!cell) return;
    const int variant = int(_rng.next_u32() % uint32_t(strip_count(k->strip)));
    spawn_res_node(k->strip, variant, *cell);
    resource_found.emit(std::string(k->found));
}

std::optional<Vec2i> ResourceRegistry::random_free_cell(bool reachable) {
    // Asked once per search, not per try. Without a callback the base is empty, and then neither
    // the building distance nor the reachability test rejects a cell.
    const PlayerBase base = _player_base ? _player_base() : PlayerBase{};
    const int size = _grids.size();
    // With a margin of 2 a map needs 5 cells a side, which leaves just cell 2 to draw from.
    if (size <= 2 * FREE_CELL_MARGIN) return std::nullopt;
    for (int attempt = 0; attempt < FREE_CELL_TRIES; ++attempt) {
        // Each try draws x and then y before any test, so a rejected cell uses up two draws as
        // well.
        const int x = int(_rng.randi_range(FREE_CELL_MARGIN, size - 1 - FREE_CELL_MARGIN));
        const int y = int(_rng.randi_range(FREE_CELL_MARGIN, size - 1 - FREE_CELL_MARGIN));
        const Vec2i c{x, y};
        // Carcasses and fish leave the occupancy free but hold their cell.
        if (!_occ.resource_ok(c) || at(c)) continue;
        const Vec2 p = centre_of(c);
        if (std::any_of(base.buildings.begin(), base.buildings.end(),
                        [&](Vec2 b) { return PathGrids::distance(b, p) < BUILDING_CLEARANCE; }))
            continue;
        // The new resource will make its own cell solid, so the four side cells are tested
        // instead: one of them must be open and have a path from the town centre. The cheap solid
        // test spares path searches. With no town centre the cell is accepted as it is.
        if (reachable && base.town_center) {
            const std::array<Vec2i, 4> sides{Vec2i{x + 1, y}, Vec2i{x - 1, y}, Vec2i{x, y + 1}, Vec2i{x, y - 1}};
            const bool ok = std::any_of(sides.begin(), sides.end(), [&](Vec2i s) {
                return !_grids.is_solid(s) && !_grids.find_path(*base.town_center, s, false, false, 0).empty();
            });
            if (!ok) continue;
        }
        return c;
    }
    return std::nullopt;
}

// Takes trees, bushes and mines strictly inside the radius and leaves fish and carcasses. Removal
// goes through remove_res(), so cleared trees count towards the next batch and cleared bushes and
// mines are replaced.
void ResourceRegistry::clear_resources(Vec2i centre, double radius) {
    std::vector<ResNode*> doomed;
    _by_cell.for_each([&](int, ResNode* n) {
        if (!n->alive || dynamic_cast<Carcass*>(n) || dynamic_cast<FishNode*>(n)) return;
        if (PathGrids::distance(centre_of(n->cell), centre_of(centre)) < radius) doomed.push_back(n);
    });
    // Regrowth adds to the set, so the list is taken first; a node that a
    // removal before it freed is no longer registered and is skipped.
    std::vector<Ref<ResNode>> refs(doomed.begin(), doomed.end());
    for (auto& r : refs)
        if (ResNode* n = r.get()) remove_res(n);
}

ResNode* ResourceRegistry::find_resource(std::string_view kind, Vec2i from, int radius, const ResNode* exclude) const {
    const CellSet<ResNode>* set = res_set(kind);
    if (!set || set->empty()) return nullptr;
    const bool wood = kind == "wood";
    // A wood search with radius 10 looks 40 cells far, one with radius 60 looks 60.
    int reach = wood ? std::max(radius, WOOD_RADIUS) : radius;
    // Rings past the map's far side hold nothing.
    reach = std::max(0, std::min(reach, 2 * _grids.size()));
    const auto d2 = [&](Vec2i c) {
        // 64-bit, so that the squares of large cell differences do not overflow.
        const int64_t dx = c.x - from.x, dy = c.y - from.y;
        return dx * dx + dy * dy;
    };
    // The first ring holding one decides, the nearest on it wins and a tie
    // keeps the first in ring order (x, then y); beyond the rings the
    // nearest of the set, first in set order. Walking the rings costs a
    // lookup a cell, walking the set one step a resource: a set smaller than
    // the square gets the same answer from one pass over it.
    const int64_t side = 2 * int64_t(reach) + 1;
    // A reach of 40 gives a side of 81 and 6561 cells; with fewer resources than that, one pass
    // over the set is cheaper.
    if (int64_t(set->size()) < side * side) {
        ResNode* best = nullptr;
        std::tuple<int, int64_t, int, int> best_key{};
        ResNode* nearest = nullptr;
        int64_t nearest_d = 0;
        set->for_each([&](int, ResNode* n) {
            if (n == exclude) return;
            const int64_t d = d2(n->cell);
            if (!nearest || d < nearest_d) {
                nearest = n;
                nearest_d = d;
            }
            const int ring = std::max(std::abs(n->cell.x - from.x), std::abs(n->cell.y - from.y));
            // Ring comes before distance to match the ring walk. From (0, 0), a mine at (3, 3) is
            // on ring 3 with squared distance 18 and beats one at (4, 0) on ring 4 with 16. The x
            // and y parts settle ties in ring order.
            const auto key = std::make_tuple(ring, d, n->cell.x, n->cell.y);
            if (ring <= reach && (!best || key < best_key)) {
                best = n;
                best_key = key;
            }
        });
        // Past the reach wood gives up, while other kinds fall back to the nearest anywhere. The
        // excluded node was skipped for both candidates.
        return best ? best : wood ? nullptr : nearest;
    }
    for (int r = 0; r <= reach; ++r) {
        // The ring is compared as a whole, because its corners lie farther away than the middles
        // of its sides.
        ResNode* best = nullptr;
        int64_t best_d = 0;
        SquareRing::visit(from, r, [&](Vec2i c) {
            const int i = index_of(c);
            ResNode* n = i < 0 ? nullptr : set->find(i);
            if (n && n != exclude && (!best || d2(c) < best_d)) {
                best = n;
                best_d = d2(c);
            }
            return false;
        });
        if (best) return best;
    }
    // From here on the result must agree with the fallback of the single pass above; a change to
    // one branch needs the same change in the other.
    if (wood) return nullptr;
    ResNode* best = nullptr;
    int64_t best_d = 0;
    set->for_each([&](int, ResNode* n) {
        if (n == exclude) return;
        const int64_t d = d2(n->cell);
        if (!best || d < best_d) {
            best = n;
            best_d = d;
        }
    });
    return best;
}

FishNode* ResourceRegistry::nearest_fish(Vec2 p, double r, bool reachable) const {
    struct Candidate {
        FishNode* school;
        double d;
    };
    std::vector<Candidate> cands;
    for (const auto& f : _fish) {
        FishNode* s = f.get();
        if (!s) continue;
        const double d = PathGrids::distance(p, centre_of(s->cell));
        if (d < r) cands.push_back({s, d});
    }
    // Stable, so schools at equal distance stay in order of placement.
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
    if (cands.empty()) return nullptr;
    if (!reachable) return cands.front().school;
    // Path searches are costly, so just the ten nearest are tried; if none of them has a path the
    // answer is null, even with more schools in range.
    const size_t tries = std::min<size_t>(cands.size(), REACHABLE_FISH_TRIES);
    for (size_t i = 0; i < tries; ++i)
        if (!_grids.find_path(p, cands[i].school->cell, true, false, 0).empty()) return cands[i].school;
    return nullptr;
}

// A school exactly at the radius counts here, whereas nearest_fish() wants it strictly closer.
// Equal distances keep the school placed first.
FishNode* ResourceRegistry::find_shore_fish(Vec2i from, double radius, const ResNode* exclude) const {
    FishNode* best = nullptr;
    double best_d = 0.0;
    for (const auto& f : _fish) {
        FishNode* s = f.get();
        if (!s || s == exclude || !s->alive) continue;
        const double d = PathGrids::distance(centre_of(from), centre_of(s->cell));
        // The shore test comes last, as it looks at up to eight cells and is needed only for a
        // school that would become the new best.
        if (d > radius || (best && d >= best_d) || !fish_reachable(*s)) continue;
        best = s;
        best_d = d;
    }
    return best;
}

// True when one of the eight neighbours, diagonals included, is open land to stand on. The cell
// itself is skipped.
bool ResourceRegistry::fish_reachable_cell(Vec2i cell) const {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const Vec2i n{cell.x + dx, cell.y + dy};
            if ((dx || dy) && !_grids.is_solid(n) && !_grids.is_water(n)) return true;
        }
    return false;
}

Carcass* ResourceRegistry::carcass_near(Vec2 p, double r) const {
    Carcass* best = nullptr;
    double best_d = 0.0;
    for (const auto& c : _carcasses) {
        Carcass* k = c.get();
        if (!k || !k->alive) continue;
        // Measured to the cell's centre, where it is indexed, not to the exact spot where the body
        // lies.
        const double d = PathGrids::distance(p, centre_of(k->cell));
        if (d < r && (!best || d < best_d)) {
            best = k;
            best_d = d;
        }
    }
    return best;
}

}  // namespace quill
