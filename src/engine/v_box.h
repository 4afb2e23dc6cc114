#pragma once
#include "engine/box_container.h"

namespace quill {

// Children top to bottom.
class VBox : public BoxContainer {
public:
    VBox() : BoxContainer(true) {}
    explicit VBox(std::string name) : BoxContainer(std::move(name), true) {}
};

}  // namespace quill
