#pragma once
#include "engine/node.h"

namespace quill {

// Something the map advances once a step that is not on the map itself:
// the computer players (in seat order) and the raids director.
class MapActor : public Node {
public:
    using Node::Node;

    int seat = -1;  // a computer player's seat; -1 for the director

    virtual void tick(double dt) = 0;
};

}  // namespace quill
