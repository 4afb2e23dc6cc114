/*
 * Paints each frame on a fresh 24 by 36 image, pole first and then the cloth with a darker fold
 * over it, and anchors it at the foot of the pole.
 */
#include "make_sample_copy/flag_art.h"

#include <algorithm>

#include "sample_art/painter.h"
#include "sample_art/trig.h"

namespace quill {

std::vector<ArtFrame> FlagArt::draw(int frames) {
    std::vector<ArtFrame> out;
    const int n = std::max(1, frames);
    for (int k = 0; k < n; ++k) {
        Image image(24, 36);
        Painter p(image);
        p.fill_capsule({4, 34}, {4, 2}, 0.8, 0.8, Painter::solid(Ink{Ramp::Wood, 2}));
        // k / n stops short of 1, so the last frame leads back into the first without a repeat.
        const double wave = 2 * Trig::sin(2.0 * Trig::PI * k / n);
        const Vec2d cloth[] = {{5, 3}, {20, 5 + wave}, {20, 14 + wave}, {5, 12}};
        p.fill_polygon(cloth, Painter::solid(Ink{Ramp::Player, 4}));
        const Vec2d fold[] = {{5, 8}, {20, 9.5 + wave}, {20, 14 + wave}, {5, 12}};
        p.fill_polygon(fold, Painter::solid(Ink{Ramp::Player, 2}));
        out.push_back({std::move(image), 4, 34});
    }
    return out;
}

}  // namespace quill
