#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quill {

class GameMap;
class MapObject;

// The snapshots of this side's objects as the relay carries them: each the
// "data" text of one message of at most `chunk` rows; positions in
// sixteenths of a cell, whole hit points, animation keys sent once per
// message as a table.
class MpSnapshotWriter {
public:
    static constexpr int CHUNK = 110;
    // The object's network number, given on its first snapshot.
    using Numberer = std::function<int(MapObject&)>;

    // Live units of the player's seat on the map, not ghosts.
    static std::vector<std::string> units(const GameMap& map, const Numberer& number, int chunk = CHUNK);
    // Live buildings of the player's list.
    static std::vector<std::string> buildings(const GameMap& map, const Numberer& number, int chunk = CHUNK);
};

}  // namespace quill
