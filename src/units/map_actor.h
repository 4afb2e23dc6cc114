#pragma once
#include "engine/json.h"
#include "engine/node.h"

namespace quill {

class TechState;

// Something the map advances once a step that is not on the map itself:
// the computer players (in seat order) and the raids director.
class MapActor : public Node {
public:
    using Node::Node;

    int seat = -1;  // a computer player's seat; -1 for the director

    virtual void tick(double dt) = 0;
    // A computer player's own technology state; none for the director.
    virtual TechState* tech_state() { return nullptr; }

    // Its part of a saved game: a computer player's record, or the
    // director's raid count and countdown ("wave", "next_raid"). Null when
    // it keeps nothing; restore takes a record checked by the save's reader.
    virtual JsonValue snapshot() const { return {}; }
    virtual void restore(const JsonValue& record) { (void)record; }
};

}  // namespace quill
