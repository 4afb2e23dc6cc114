#pragma once
#include <vector>

#include "engine/control.h"

namespace quill {

// Children in rows of `columns` cells, in child order. A column is as wide
// as its widest child's minimum and a row as tall as its tallest; columns
// holding a child that expands across, and rows holding one that expands
// down, share the spare room equally.
class Grid : public Control {
public:
    Grid() = default;
    explicit Grid(std::string name) : Control(std::move(name)) {}

    int columns() const { return _columns; }
    void set_columns(int n);
    void set_separation(float h, float v);
    float h_separation() const { return _h_sep; }
    float v_separation() const { return _v_sep; }

    Vec2 content_minimum_size() const override;

protected:
    void layout_children() override;

private:
    struct Lines {
        std::vector<float> widths, heights;
        std::vector<bool> wide, tall;
    };
    Lines measure() const;

    int _columns = 1;
    float _h_sep = 4.0f;
    float _v_sep = 4.0f;
};

}  // namespace quill
