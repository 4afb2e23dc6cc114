/*
 * Turns an icon name into a mesh of flat coloured shapes. `build` works out a scale and an origin
 * from the rectangle, and `draw_kind` paints the named shape through a `Pen`, which maps the
 * design grid to pixels and calls the tessellator. Shapes stack in call order, so a dark outline
 * is either a larger copy laid down first or a border drawn last. The widget keeps its finished
 * mesh next to a dirty flag: the setters and a size change raise the flag, and `draw` rebuilds the
 * mesh when it finds the flag raised.
 */
#include "hud/glyph.h"

#include <algorithm>
#include <vector>

#include "engine/canvas_batch.h"
#include "engine/tessellator.h"

namespace quill {

namespace {

constexpr Color O = Glyph::OUTLINE;
constexpr int DISC_SEGMENTS = 32;

// Design-grid drawing: a point (x, y) of the 100 by 100 grid lands at
// origin + (x, y) * u, and every radius and width is scaled by u.
struct Pen {
    Mesh& mesh;
    Vec2 origin;
    float u;

    Vec2 at(Vec2 p) const { return origin + p * u; }
    void disc(Vec2 c, float r, Color col) const {
        Tessellator::fill_ellipse(mesh, at(c), {r * u, r * u}, col, DISC_SEGMENTS);
    }
    // The width straddles `r`: a ring of radius 24 and width 5 covers 21.5 to 26.5 grid units. The
    // long constant is a full turn in radians.
    void ring(Vec2 c, float r, float w, Color col, int segments) const {
        Tessellator::ring(mesh, at(c), (r - w / 2) * u, (r + w / 2) * u, col, 0.0f, 6.28318530718f, segments);
    }
    void line(Vec2 a, Vec2 b, float w, Color col) const {
        const Vec2 pts[2] = {at(a), at(b)};
        Tessellator::polyline(mesh, pts, w * u, col);
    }
    void path(std::initializer_list<Vec2> pts, float w, Color col) const {
        std::vector<Vec2> p;
        for (Vec2 q : pts) p.push_back(at(q));
        Tessellator::polyline(mesh, p, w * u, col);
    }
    // A filled polygon; with `outline` above 0 its closed border on top.
    void poly(std::initializer_list<Vec2> pts, Color col, float outline = 0.0f, Vec2 shift = {}) const {
        // `shift` is added in grid units before scaling, so a shifted figure keeps its offset in
        // proportion at whatever size it is drawn.
        std::vector<Vec2> p;
        for (Vec2 q : pts) p.push_back(at(q + shift));
        Tessellator::fill_polygon(mesh, p, col);
        if (outline > 0.0f) Tessellator::polyline(mesh, p, outline * u, O, true);
    }
};

// Kinds with any shape given round the centre: the whole kind is drawn in
// the frame centred in the rectangle, so its parts stay together when the
// rectangle is not square.
bool centred(std::string_view kind) {
    return kind == "food" || kind == "gold" || kind == "clock" || kind == "clear" || kind == "check" || kind == "info";
}

// The head's rim is the 3.5 units by which the dark disc outreaches the tinted one. The body comes
// last and so overlaps the lower edge of the head.
void villager_figure(const Pen& p, Vec2 d, Color tint) {
    p.disc(Vec2{50, 30} + d, 14, O);
    p.disc(Vec2{50, 30} + d, 10.5f, tint);
    p.poly({{28, 86}, {35, 52}, {65, 52}, {72, 86}}, tint, 2.5f, d);
}

// The names tested here have to match `KINDS`, since `build` turns away a name missing there and a
// name missing here adds no shapes. Wood, food, gold, stone, pop and clock have fixed colours and
// ignore `tint`.
void draw_kind(const Pen& p, std::string_view k, Color tint) {
    if (k == "wood") {
        for (Vec2 c : {Vec2{30, 70}, Vec2{70, 70}, Vec2{50, 36}}) {
            p.disc(c, 27, O);
            p.disc(c, 23, {0.62f, 0.4f, 0.18f});
            p.disc(c, 15, {0.86f, 0.68f, 0.4f});
            p.ring(c, 8, 2.5f, {0.55f, 0.36f, 0.16f}, 16);
        }
    } else if (k == "food") {
        p.disc({50, 56}, 34, O);
        p.disc({50, 56}, 30, {0.84f, 0.18f, 0.16f});
        p.disc({40, 48}, 7, {1.0f, 0.6f, 0.55f, 0.8f});
        p.line({50, 26}, {54, 10}, 5, {0.35f, 0.2f, 0.08f});
        p.poly({{56, 16}, {80, 6}, {72, 28}}, {0.3f, 0.75f, 0.25f});
    } else if (k == "gold") {
        p.disc({50, 50}, 40, O);
        p.disc({50, 50}, 36, {0.98f, 0.78f, 0.15f});
        p.ring({50, 50}, 24, 5, {0.72f, 0.5f, 0.05f}, 28);
        p.line({42, 60}, {58, 40}, 5, {1.0f, 0.95f, 0.6f});
    } else if (k == "stone") {
        p.poly({{12, 74}, {22, 38}, {46, 22}, {74, 30}, {90, 58}, {84, 78}}, {0.62f, 0.65f, 0.68f}, 3);
        p.poly({{24, 40}, {46, 26}, {62, 32}, {40, 50}}, {0.84f, 0.86f, 0.9f});
    } else if (k == "pop") {
        p.poly({{50, 12}, {90, 46}, {78, 46}, {78, 86}, {22, 86}, {22, 46}, {10, 46}}, {0.72f, 0.86f, 1.0f}, 3);
        p.poly({{42, 58}, {58, 58}, {58, 86}, {42, 86}}, {0.25f, 0.35f, 0.55f});
    } else if (k == "up") {
        for (float y : {14.0f, 46.0f})
            p.poly({{50, y}, {90, y + 36}, {72, y + 44}, {50, y + 22}, {28, y + 44}, {10, y + 36}}, tint, 2.5f);
    } else if (k == "repair") {
        p.line({26, 78}, {66, 38}, 17, O);
        p.line({26, 78}, {66, 38}, 11, {0.78f, 0.6f, 0.35f});
        p.disc({70, 32}, 22, O);
        p.disc({70, 32}, 17, tint);
        p.poly({{70, 32}, {96, 18}, {96, 46}}, {0.1f, 0.08f, 0.06f, 0.9f});
    } else if (k == "cross") {
        // Both dark strokes go down before both tinted ones. Drawn one bar at a time, the second
        // bar's outline would cut across the first bar's fill. Widths 18 and 11 leave a rim of 3.5
        // units on each side.
        p.line({20, 20}, {80, 80}, 18, O);
        p.line({80, 20}, {20, 80}, 18, O);
        p.line({20, 20}, {80, 80}, 11, tint);
        p.line({80, 20}, {20, 80}, 11, tint);
    } else if (k == "shield") {
        p.poly({{14, 14}, {86, 14}, {86, 52}, {50, 92}, {14, 52}}, tint, 4);
        p.line({50, 22}, {50, 78}, 6, O);
        p.line({24, 40}, {76, 40}, 6, O);
    } else if (k == "villagers") {
        villager_figure(p, {-18, 6}, tint);
        villager_figure(p, {18, -4}, tint);
    } else if (k == "clear") {
        p.disc({50, 50}, 40, O);
        p.disc({50, 50}, 35, {0.3f, 0.24f, 0.18f});
        p.line({34, 34}, {66, 66}, 8, tint);
        p.line({66, 34}, {34, 66}, 8, tint);
    } else if (k == "swords") {
        // Same order as in the cross: both outlines first, so the blades meet without a dark seam.
        p.line({18, 82}, {74, 20}, 14, O);
        p.line({82, 82}, {26, 20}, 14, O);
        p.line({18, 82}, {74, 20}, 8, tint);
        p.line({82, 82}, {26, 20}, 8, tint);
    } else if (k == "villager") {
        p.disc({50, 28}, 16, O);
        p.disc({50, 28}, 12, tint);
        p.poly({{24, 86}, {32, 50}, {68, 50}, {76, 86}}, tint, 3);
    } else if (k == "clock") {
        p.disc({50, 50}, 40, O);
        p.disc({50, 50}, 35, {0.95f, 0.92f, 0.8f});
        p.line({50, 50}, {50, 26}, 5, O);
        p.line({50, 50}, {68, 58}, 5, O);
    } else if (k == "warn") {
        p.poly({{50, 10}, {94, 86}, {6, 86}}, tint, 4);
        p.line({50, 36}, {50, 62}, 9, O);
        p.disc({50, 75}, 5.5f, O);
    } else if (k == "check") {
        p.disc({50, 50}, 42, O);
        p.disc({50, 50}, 37, tint);
        p.path({{28, 52}, {44, 68}, {74, 34}}, 9, O);
    } else if (k == "info") {
        p.disc({50, 50}, 42, O);
        p.disc({50, 50}, 37, tint);
        p.disc({50, 28}, 6, O);
        p.line({50, 44}, {50, 74}, 10, O);
    }
}

}  // namespace

Glyph::Glyph() : Control("Glyph") { set_input_filter(InputFilter::Ignore); }

// The size is set along with the minimum, so the glyph has its measure even before a container
// lays it out.
std::unique_ptr<Glyph> Glyph::make(std::string kind, float px, Color tint) {
    auto g = std::make_unique<Glyph>();
    g->set_kind(std::move(kind));
    g->set_tint(tint);
    g->set_custom_minimum_size({px, px});
    g->set_size({px, px});
    return g;
}

bool Glyph::known(std::string_view kind) { return std::find(KINDS.begin(), KINDS.end(), kind) != KINDS.end(); }

// Appends without clearing, so a caller can gather several icons in one mesh. An empty rectangle
// gives u = 0 and adds nothing.
void Glyph::build(Mesh& mesh, std::string_view kind, Color tint, Rect2 rect) {
    const float u = std::min(rect.w, rect.h) / 100.0f;
    if (u <= 0.0f || !known(kind)) return;
    // In a 200 by 100 rectangle u is 1: a centred kind starts at x = 50, the others at x = 0. A
    // new kind drawn round the centre therefore needs its name in `centred`.
    const Vec2 origin = centred(kind) ? Vec2{rect.x + rect.w / 2 - 50 * u, rect.y + rect.h / 2 - 50 * u}
                                      : Vec2{rect.x, rect.y};
    draw_kind(Pen{mesh, origin, u}, kind, tint);
}

void Glyph::set_kind(std::string kind) {
    // Setting the same kind again keeps the mesh, so callers may set it repeatedly without a
    // rebuild.
    if (kind == _kind) return;
    _kind = std::move(kind);
    _dirty = true;
}

void Glyph::set_tint(Color tint) {
    if (tint == _tint) return;
    _tint = tint;
    _dirty = true;
}

std::optional<Rect2> Glyph::local_bounds() const { return Rect2{0.0f, 0.0f, size().x, size().y}; }

// The mesh is in local pixels, with the transform and modulate handed over separately, so moving
// or fading the icon needs no rebuild. The cached mesh and flag are mutable because this method is
// const.
void Glyph::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_dirty) {
        _mesh.clear();
        build(_mesh, _kind, _tint, {0.0f, 0.0f, size().x, size().y});
        _dirty = false;
    }
    if (!_mesh.empty()) batch.add_mesh(_mesh, xf, modulate);
}

}  // namespace quill
