/*
 * Paints a wall of planks from three cached meshes: tinted wood, the seams between planks and a
 * darkening towards the corners. A size change only marks the meshes dirty; the next draw lays
 * them again through rebuild, which is const and therefore writes mutable members. The two
 * textures are computed pixel by pixel on first use and shared by all backdrops.
 */
#include "ui/backdrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas_batch.h"
#include "engine/image.h"
#include "engine/noise.h"
#include "engine/rng.h"
#include "engine/tessellator.h"
#include "engine/texture.h"

namespace quill {

namespace {

constexpr Color WOOD_DARK{0.12f, 0.07f, 0.035f, 1.0f};
constexpr Color WOOD_LIGHT{0.36f, 0.21f, 0.1f, 1.0f};
// A fixed seed, used for both the noise and the streaks, gives the same wood on every run.
constexpr uint64_t WOOD_SEED = 5;
// Twelve noise rows stretched over 256 pixels make each about 21 pixels tall, which draws the
// grain out lengthwise.
constexpr int GRAIN_ROWS = 12;

Image make_wood() {
    const int n = Backdrop::TILE;
    Noise noise(WOOD_SEED);
    noise.set_frequency(0.05f);
    noise.set_octaves(3);
    std::vector<float> grain = noise.tileable(n, GRAIN_ROWS);
    Noise::normalize(grain);
    Rng rng(WOOD_SEED);
    std::vector<double> streak(static_cast<size_t>(n));
    // One offset per column, held over the full height, makes the streaks. About half the columns
    // draw from the wide range, so strong streaks stand among faint ones.
    for (double& s : streak) s = rng.randf() < 0.5 ? rng.randf_range(-0.16, 0.16) : rng.randf_range(-0.05, 0.05);
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        // Bilinear between the grain's few rows, wrapping, so the grain runs lengthwise.
        const double gy = (y + 0.5) * GRAIN_ROWS / n - 0.5;
        const int r0 = static_cast<int>(std::floor(gy));
        const double f = gy - r0;
        // The first pixel rows lie above the centre of grain row 0: y = 0 gives gy of about -0.48,
        // so r0 is -1. The second modulo turns that into row 11, which blends with row 0 and lets
        // the tile repeat without a seam.
        const int a = (r0 % GRAIN_ROWS + GRAIN_ROWS) % GRAIN_ROWS, b = (a + 1) % GRAIN_ROWS;
        for (int x = 0; x < n; ++x) {
            const double g = grain[static_cast<size_t>(a * n + x)] * (1.0 - f) +
                             grain[static_cast<size_t>(b * n + x)] * f;
            // The neighbour columns wrap around as well, so the left and right edges of the tile
            // match.
            const double side = streak[static_cast<size_t>((x + 1) % n)] + streak[static_cast<size_t>((x + n - 1) % n)];
            const double v = std::clamp(0.45 + (g - 0.5) * 0.9 + streak[static_cast<size_t>(x)] + 0.25 * side, 0.0,
                                        1.0);
            const float t = static_cast<float>(v);
            img.set_pixel(x, y,
                          {Color::to8(WOOD_DARK.r + (WOOD_LIGHT.r - WOOD_DARK.r) * t),
                           Color::to8(WOOD_DARK.g + (WOOD_LIGHT.g - WOOD_DARK.g) * t),
                           Color::to8(WOOD_DARK.b + (WOOD_LIGHT.b - WOOD_DARK.b) * t), 255});
        }
    }
    return img;
}

Image make_vignette() {
    const int n = Backdrop::VIGNETTE;
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double dx = (x + 0.5) / n * 2.0 - 1.0, dy = (y + 0.5) / n * 2.0 - 1.0;
            // Distance from the centre, scaled so that a corner is 1 and the middle of an edge
            // about 0.71.
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0));
            // Both branches give 0.05 at d = 0.55, so no ring shows where they meet. The middle of
            // an edge comes to about 0.25 and the corners to 0.62.
            const double alpha = d < 0.55 ? 0.05 * d / 0.55 : 0.05 + (0.62 - 0.05) * (d - 0.55) / 0.45;
            img.set_pixel(x, y, {0, 0, 0, Color::to8(static_cast<float>(alpha))});
        }
    }
    return img;
}

// uv0 belongs to the top left corner and uv1 to the bottom right, counted in texture pixels. uv0
// may be the larger one, which mirrors the picture.
void quad(Mesh& mesh, Rect2 r, Vec2 uv0, Vec2 uv1, Color c) {
    const int a = mesh.add_vertex({r.x, r.y}, c, uv0);
    const int b = mesh.add_vertex({r.x + r.w, r.y}, c, {uv1.x, uv0.y});
    const int d = mesh.add_vertex({r.x + r.w, r.y + r.h}, c, uv1);
    const int e = mesh.add_vertex({r.x, r.y + r.h}, c, {uv0.x, uv1.y});
    mesh.add_triangle(a, b, d);
    mesh.add_triangle(a, d, e);
}

}  // namespace

Backdrop::Backdrop() : Control("Backdrop") {
    set_input_filter(InputFilter::Stop);
    set_h_size_flags(SizeExpandFill);
    set_v_size_flags(SizeExpandFill);
}

const std::shared_ptr<Texture>& Backdrop::wood_texture() {
    static const std::shared_ptr<Texture> tile = Texture::make(make_wood());
    return tile;
}

const std::shared_ptr<Texture>& Backdrop::vignette_texture() {
    static const std::shared_ptr<Texture> shade = Texture::make(make_vignette());
    return shade;
}

// A width of 1920 gives nine planks of about 213. At 800 a ninth would be 89, so the minimum of
// 120 applies and seven planks are needed, the last cut to 80.
float Backdrop::plank_width(float width) { return std::max(width / 9.0f, MIN_PLANK); }

int Backdrop::plank_count(float width) {
    if (width <= 0.0f) return 0;
    // The small deduction absorbs float rounding: a quotient a hair above 9 would otherwise add a
    // tenth plank of no visible width.
    return static_cast<int>(std::ceil(width / plank_width(width) - 1e-4f));
}

// Planks 0, 1, 2, 3 give remainders 0, 4, 8, 1, so neighbours differ clearly. The factor stays
// within 0.82 to 1.0 and the pattern repeats after eleven planks.
float Backdrop::plank_tint(int i) { return 0.82f + 0.18f * static_cast<float>((37 * i) % 11) / 10.0f; }

std::optional<Rect2> Backdrop::local_bounds() const { return Rect2{0.0f, 0.0f, size().x, size().y}; }

void Backdrop::rebuild() const {
    // Cleared before the early return, so an empty size leaves empty meshes and is not tried again
    // until the size changes.
    _dirty = false;
    _wood.clear();
    _seams.clear();
    _shade.clear();
    const float w = size().x, h = size().y;
    if (w <= 0.0f || h <= 0.0f) return;
    const float p = plank_width(w);
    const float t = static_cast<float>(TILE);
    const int n = plank_count(w);
    for (int i = 0; i < n; ++i) {
        const float left = static_cast<float>(i) * p;
        const float right = std::min(left + p, w);
        const float k = plank_tint(i);
        const Color tint{k, 0.97f * k, 0.94f * k, 1.0f};
        // Four planks in a row show the tile plain, mirrored across, mirrored down and mirrored
        // both ways, which hides that it is one tile.
        const bool flip_x = i % 2 == 1, flip_y = (i / 2) % 2 == 1;
        for (float y = 0.0f; y < h; y += t) {
            for (float x = left; x < right; x += t) {
                const float pw = std::min(t, right - x), ph = std::min(t, h - y);
                Vec2 uv0{0.0f, 0.0f}, uv1{pw, ph};
                // A cut tile takes an equally cut piece of texture and is not squeezed: a mirrored
                // piece 80 wide runs from 256 down to 176.
                if (flip_x) uv0.x = t, uv1.x = t - pw;
                if (flip_y) uv0.y = t, uv1.y = t - ph;
                quad(_wood, {x, y, pw, ph}, uv0, uv1, tint);
            }
        }
        // The dark seam reaches 2 pixels to either side of the join, and the faint highlight fills
        // the 2 pixels right of it. Drawn at each left edge, the seam of plank 0 lies half
        // outside.
        Tessellator::fill_rect(_seams, {left - 2.0f, 0.0f, 4.0f, h}, {0.0f, 0.0f, 0.0f, 0.55f});
        Tessellator::fill_rect(_seams, {left + 3.0f - 1.0f, 0.0f, 2.0f, h}, {1.0f, 0.8f, 0.5f, 0.06f});
    }
    const float v = static_cast<float>(VIGNETTE);
    quad(_shade, {0.0f, 0.0f, w, h}, {0.0f, 0.0f}, {v, v}, {1.0f, 1.0f, 1.0f, 1.0f});
}

void Backdrop::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_dirty) rebuild();
    // The order is the layering: seams lie over the wood and the shade darkens both.
    batch.add_mesh(_wood, xf, modulate, wood_texture().get());
    batch.add_mesh(_seams, xf, modulate);
    batch.add_mesh(_shade, xf, modulate, vignette_texture().get());
}

}  // namespace quill
