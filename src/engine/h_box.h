#pragma once
#include "engine/box_container.h"

namespace quill {

// Children left to right.
class HBox : public BoxContainer {
public:
    HBox() : BoxContainer(false) {}
    explicit HBox(std::string name) : BoxContainer(std::move(name), false) {}
};

}  // namespace quill
