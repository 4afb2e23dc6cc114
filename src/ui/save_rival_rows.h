#pragma once
#include <functional>

#include "ui/save_section.h"

namespace quill {

class MapActor;

// The computer players, written only when the match has one: each player's
// own record under "rivals" in seat order, the alliance group of every seat
// ("groups") and the player's start cell ("player_base"). A document of
// before "rivals" holds one record under "rival", read as a list of one.
//
// The records are the computer players' own (their snapshot and restore);
// making a player again belongs to them through `hooks`. A match whose
// players cannot be made again plays on against raids.
class SaveRivalRows : public SaveSection {
public:
    static constexpr int64_t MAX_GROUP = 14;  // 10 plus the highest team

    struct Hooks {
        // Makes the computer player of a seat on the map from its record.
        std::function<MapActor*(GameMap& map, const JsonValue& record, int seat)> make;
    };
    static Hooks& hooks();

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
