#pragma once
#include "engine/control.h"

namespace quill {

// Each child at its minimum size in the middle.
class Center : public Control {
public:
    Center() = default;
    explicit Center(std::string name) : Control(std::move(name)) {}

    Vec2 content_minimum_size() const override;

protected:
    void layout_children() override;
};

}  // namespace quill
