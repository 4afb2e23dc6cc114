#pragma once
#include "engine/control.h"

namespace quill {

// Children in a row or a column, `separation` apart. Each gets its minimum
// length on the box's axis; those that expand share what is left by their
// stretch ratios (one whose share would fall below its minimum keeps the
// minimum and leaves the sharing). With no expanding child the group sits
// at the start, centre or end. Across the axis each child is placed in the
// box's full breadth by its flags.
class BoxContainer : public Control {
public:
    enum class Alignment { Begin, Center, End };

    explicit BoxContainer(bool vertical);
    BoxContainer(std::string name, bool vertical);

    bool vertical() const { return _vertical; }
    float separation() const { return _separation; }
    void set_separation(float px);
    Alignment alignment() const { return _alignment; }
    void set_alignment(Alignment a);

    Vec2 content_minimum_size() const override;

protected:
    void layout_children() override;

private:
    bool _vertical;
    float _separation = 4.0f;
    Alignment _alignment = Alignment::Begin;
};

}  // namespace quill
