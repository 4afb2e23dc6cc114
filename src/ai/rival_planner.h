#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/rival_walls.h"
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class MapBuilding;
class Rival;

// What a computer player builds under its built-in plan and where any of its
// buildings goes: houses, a lost Town Center, the plan's buildings, camps by
// uncovered resources, farms by hunger, watch towers toward the enemy and
// the wall ring with its gates. Every building is placed as an unfinished
// site of the player's seat and paid when placed, only through the player's
// `afford` and `pay_cost`; the player's villagers build it.
//
// It belongs to its player and lives as long as it. What must outlive a
// save (wall building begun, the tower timer, the scripts' gate switch) is
// kept in the player's own fields, which its record carries; the ring, the
// reachability of its cells, camp cool-downs and avoided camp targets start
// afresh after loading.
class RivalPlanner {
public:
    static constexpr int RING_MIN = 8;
    static constexpr int PLAN_TOWN = 11;  // town size in the Dark Age; one more each age
    static constexpr int RING_WIDE = 15;  // WALL_R - 2
    static constexpr int RING_NEAR = 5;
    static constexpr int RING_FAR = 24;
    static constexpr int MAX_UNFINISHED = 3;
    static constexpr int HOUSES_AT_ONCE = 2;
    static constexpr double ECONOMY_READY_T = 240.0;
    static constexpr double CAMP_COOL_DOWN = 30.0;
    static constexpr double UNREACHABLE_AVOID = 600.0;
    static constexpr int CAMP_AREA_HALF = 3;  // the 7 by 7 square round a camp target
    static constexpr int CAMP_CLUMP_MAX = 8;
    static constexpr double CAMP_CLUMP_WEIGHT = 1.5;
    static constexpr double CAMP_BASE_WEIGHT = 0.15;
    static constexpr double FOOD_EASE = 300.0;
    static constexpr int FARMS_MAX = 12;
    static constexpr double FARM_WOOD = 100.0;
    static constexpr double TURN = 1.5;
    static constexpr double TOWER_QUICK = 60.0, TOWER_SLOW = 300.0;
    static constexpr double TOWER_STONE = 500.0;
    static constexpr int TOWER_TRIES = 80;
    static constexpr double TOWER_SPREAD = 1.3;  // radians either side of the heading
    static constexpr double TOWER_NEAR = 9.0, TOWER_FAR = 14.0;
    static constexpr double TOWER_APART = 5.0;
    static constexpr double TOWER_NEARNESS_CAP = 10.0, TOWER_HEADING_WEIGHT = 8.0;
    static constexpr int WALLS_AT_ONCE = 8;
    static constexpr double WALL_STONE_FEUDAL = 125.0, WALL_STONE_LATER = 300.0;
    static constexpr double GATES_AFTER = 0.7;

    explicit RivalPlanner(Rival& rival);

    // The steps of the built-in decision turn, in the order it runs them.
    void build();
    void camps();
    void farms();
    void towers();
    void walls();
    void gates();

    // Places and pays a building of a kind on a free spot near the base;
    // false when it cannot be paid or no spot is found.
    bool place(std::string_view kind);
    // The scripts' build action: camps, farms and towers by their own rules,
    // anything else as `place`. Camps, farms and towers take their cost as
    // tested.
    bool ai_place(std::string_view kind);

    // Top-left cell of a free square of side `size`, on the rings `rmin` to
    // `rmax` (Chebyshev) round `centre`, with `gap` free cells round it.
    std::optional<Vec2i> spot(int size, Vec2i centre, int rmin, int rmax, int gap) const;
    bool fits(Vec2i origin, int size, int gap) const;
    // How far out the plan's buildings go.
    int town_size() const;

    // Resources in the served area of the player's drop sites.
    int served(std::string_view res) const;
    bool near_dropoff(Vec2i cell, std::string_view res) const;
    // The node a camp for `res` should serve, and the camp's spot beside it.
    std::optional<Vec2i> camp_target(std::string_view res) const;
    std::optional<Vec2i> camp_spot(Vec2i target) const;
    // Farms wanted now.
    int farms_wanted() const;
    static int farms_wanted(int workers, double food, int food_served);

    int tower_target() const;
    std::optional<Vec2i> tower_spot();
    bool walling() const;

    const RivalWalls& ring() const { return _walls; }
    const std::vector<Vec2i>& wall_plan() const { return _walls.cells(); }
    double wall_complete() const;

    // Path requests of every planner (a wall ring's flood counts as one),
    // for the benchmarks.
    static int64_t path_requests() { return _path_requests; }

    // Own live unfinished buildings: all but walls and gates, and houses.
    int unfinished() const;
    int houses_unfinished() const;

private:
    bool _place_at(std::string_view kind, Vec2i origin, std::string_view axis = "x");
    bool _try_camp(std::string_view res, std::string_view kind);
    bool _place_farm();
    bool _place_tower();
    bool _avoided(Vec2i cell) const;
    std::vector<MapBuilding*> _drop_sites(std::string_view res) const;
    double _served_r() const;

    static inline int64_t _path_requests = 0;

    Rival& _r;
    RivalWalls _walls;
    std::map<std::string, double, std::less<>> _camp_cd;
    std::map<int, double> _avoid;  // cell index to the clock time it is tried again
};

}  // namespace quill
