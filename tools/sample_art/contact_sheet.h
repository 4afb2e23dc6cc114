#pragma once
#include <vector>

#include "engine/image.h"
#include "sample_art/art_frame.h"

namespace quill {

// Lays frames out in rows on a plain ground, hotspots on one line per
// row, enlarged, so a person can judge the drawings at a glance.
class ContactSheet {
public:
    explicit ContactSheet(Pixel ground, int scale = 2) : _ground(ground), _scale(scale) {}

    void add_row(const std::vector<ArtFrame>& frames);
    Image image() const;

private:
    Pixel _ground;
    int _scale;
    std::vector<std::vector<ArtFrame>> _rows;
};

}  // namespace quill
