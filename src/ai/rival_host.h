#pragma once
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_host.h"
#include "core/defs.h"

namespace quill {

class AiEngine;
class MapBuilding;
class Rival;

// Stands between one rival's rule scripts and the rival: answers their
// facts from its stock, buildings, units and technology state and the map,
// and carries out their actions through the rival's own requests, so a
// script plays by the same rules as the built-in plan. It also decides what
// a script word means here: units the game cannot show or the rival cannot
// train are never trainable, and questions this game has no answer to
// (warships, map kind, relics held) get a fixed one.
class RivalHost : public AiHost {
public:
    static constexpr std::array<std::string_view, 16> BUILDABLE = {"house",         "mill",       "lumber_camp",
                                                                   "mining_camp",   "farm",       "barracks",
                                                                   "archery_range", "stable",     "siege_workshop",
                                                                   "blacksmith",    "university", "castle",
                                                                   "tower",         "tc",         "market",
                                                                   "monastery"};
    // The training buildings the rival uses, by the rules' building unit.
    static const std::map<int, std::string_view> TRAINERS;
    static const std::map<std::string, int, std::less<>> SPECIAL_AGES;
    static constexpr int VILLAGER = 83;
    static constexpr int TOWN_CENTER = 109;
    static constexpr int CASTLE = 82;
    static constexpr int QUEUE_ROOM = 2;        // a trainer holding this many queued takes no more
    static constexpr double PLACE_RETRY = 6.0;  // game seconds a kind is refused after a failed placement
    static constexpr double DROPSITE_EVERY = 3.0, FORAGE_EVERY = 3.0, WALL_EVERY = 2.0;
    static constexpr int WALL_STONE = 5;  // per cell of the ring
    static constexpr int GATE_STONE = 30;
    static constexpr int TRADE_LOT = 100;

    // The number the scripts see for the match's difficulty key.
    static int difficulty_number(std::string_view key);

    explicit RivalHost(Rival& rival);

    Rival& r;
    AiEngine* engine = nullptr;

    std::optional<Answer> ai_fact(std::string_view name, std::span<const AiValue> args) override;
    std::optional<bool> ai_act(std::string_view name, std::span<const AiValue> args) override;

    // Why a unit word cannot be trained now, for diagnostics.
    std::string why_not_train(std::string_view word);

    struct TrainOption {
        int uid = -1;
        MapBuilding* at = nullptr;
    };
    std::optional<TrainOption> train_option(std::string_view word, bool escrow);
    bool can_build(std::string_view word, bool escrow) const;
    // The technology a word names; -1 for none.
    int tech_of(std::string_view word) const;
    bool can_research(std::string_view word, bool escrow) const;

private:
    using Cost = Defs::ResCost;

    bool _payable(const Cost& cost, bool escrow) const;
    Cost _unit_cost(int uid) const;
    const std::vector<int>& _train_list(int building);
    bool _unit_usable(int uid);
    int _queued() const;
    MapBuilding* _trainer(std::string_view kind) const;
    MapBuilding* _research_building(int tech) const;
    std::optional<bool> _build(std::string_view word);
    std::optional<bool> _research(std::string_view word);
    // The rival's own market fee, from its technology state: its prices and
    // its trades both take it.
    double _fee() const;
    bool _trade(std::string_view res, bool sell);
    double _slow(const std::string& key, double every, double (RivalHost::*compute)(std::string_view),
                 std::string_view arg);
    double _dropsite_distance(std::string_view res);
    double _forage_far(std::string_view);
    double _wall_percent(std::string_view);
    int _count_units(const std::vector<int>& ids, bool with_queued) const;
    // The targeted seat's side of the "enemy-" facts.
    int _enemy_age() const;
    int _enemy_pop() const;
    int _enemy_soldiers(const std::vector<int>* ids) const;
    int _enemy_civilians() const;
    int _enemy_buildings(std::string_view kind) const;
    bool _enemy_relics() const;

    std::map<std::string, double, std::less<>> _cool;
    std::map<int, std::vector<int>> _cache;
    struct Slow {
        double until = 0.0;
        double value = 0.0;
    };
    std::map<std::string, Slow, std::less<>> _slow_facts;
};

}  // namespace quill
