#pragma once
#include "engine/control.h"

namespace quill {

// Keeps its children `left`, `top`, `right` and `bottom` pixels inside its edges.
class Margin : public Control {
public:
    Margin() = default;
    explicit Margin(std::string name) : Control(std::move(name)) {}

    void set_margins(float left, float top, float right, float bottom);
    void set_margins(float all) { set_margins(all, all, all, all); }
    float left() const { return _l; }
    float top() const { return _t; }
    float right() const { return _r; }
    float bottom() const { return _b; }

    Vec2 content_minimum_size() const override;

protected:
    void layout_children() override;

private:
    float _l = 0.0f, _t = 0.0f, _r = 0.0f, _b = 0.0f;
};

}  // namespace quill
