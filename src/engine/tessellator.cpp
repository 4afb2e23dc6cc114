/*
 * Converts outlines, strokes, arcs and boxes into indexed triangles appended to a Mesh. Fills use
 * triangulate() for simple polygons, fans for shapes whose first point sees the whole outline, and
 * strips of quads for bands. Strokes go through polyline(), which dashed_polyline() calls once per
 * dash and arc() calls with sampled points. Indices are absolute within the mesh, so a base index
 * is read just before the vertices it refers to are added. No state is kept between calls. The
 * shared EPS decides when points coincide and when corners count as straight, so changing it
 * alters which polygons are accepted.
 */
#include "engine/tessellator.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TAU = 6.28318530718f;
constexpr float EPS = 1e-6f;
constexpr int MAX_SEGMENTS = 1024;

int clamp_segments(int s) { return std::clamp(s, 1, MAX_SEGMENTS); }

// Twice the signed area of triangle abc, so comparing it with EPS is a tolerance on area, not on
// distance or angle.
float cross3(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - a); }

// A bounding box test, valid as a segment test only once p is known to lie on the line through a
// and b. segments_meet() checks that first.
bool on_segment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x + EPS && p.x <= std::max(a.x, b.x) + EPS && std::min(a.y, b.y) <= p.y + EPS &&
           p.y <= std::max(a.y, b.y) + EPS;
}

int sign(float v) { return v > EPS ? 1 : (v < -EPS ? -1 : 0); }

// Closed segments touch or cross.
bool segments_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // o1 and o2 tell on which side of ab the points c and d lie; o3 and o4 do the same for a and b
    // against cd. Segments cross when both pairs differ. Collinear overlap gives four zeros and is
    // caught by the on_segment() tests: (0,0)-(4,0) and (2,0)-(6,0) meet because (2,0) lies within
    // the first.
    int o1 = sign(cross3(a, b, c));
    int o2 = sign(cross3(a, b, d));
    int o3 = sign(cross3(c, d, a));
    int o4 = sign(cross3(c, d, b));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && on_segment(a, b, c)) return true;
    if (o2 == 0 && on_segment(a, b, d)) return true;
    if (o3 == 0 && on_segment(c, d, a)) return true;
    if (o4 == 0 && on_segment(c, d, b)) return true;
    return false;
}

// Indices of the points without consecutive duplicates (wrapping).
void distinct_ring(std::span<const Vec2> pts, std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
        // Compares with the last point kept, not the previous input point, so a run of tiny steps
        // still yields a new point once it has moved far enough.
        if (!out.empty() && (pts[i] - pts[static_cast<size_t>(out.back())]).length_squared() <= EPS * EPS) continue;
        out.push_back(static_cast<int>(i));
    }
    while (out.size() > 1 &&
           (pts[static_cast<size_t>(out.front())] - pts[static_cast<size_t>(out.back())]).length_squared() <=
               EPS * EPS) {
        out.pop_back();
    }
}

bool ring_is_simple(std::span<const Vec2> pts, const std::vector<int>& ring) {
    size_t n = ring.size();
    if (n < 3) return false;
    // Tests every pair of edges, so the cost grows with the square of the point count. Both
    // callers reject inputs above MAX_POLYGON_POINTS before getting here.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[static_cast<size_t>(ring[i])];
        Vec2 b = pts[static_cast<size_t>(ring[(i + 1) % n])];
        for (size_t j = i + 1; j < n; ++j) {
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            Vec2 c = pts[static_cast<size_t>(ring[j])];
            Vec2 d = pts[static_cast<size_t>(ring[(j + 1) % n])];
            if (adjacent) {
                // Neighbours share a point; they must not fold back on each other.
                Vec2 shared = (j == i + 1) ? b : a;
                Vec2 u = (j == i + 1) ? a : b;
                Vec2 v = (j == i + 1) ? d : c;
                // u and v are the far ends of the two edges. Collinear with a positive dot product
                // means both leave the shared point in the same direction, so one edge runs back
                // over the other. A negative dot product is a straight continuation and is
                // allowed.
                if (sign(cross3(shared, u, v)) == 0 && (u - shared).dot(v - shared) > 0.0f) return false;
                continue;
            }
            if (segments_meet(a, b, c, d)) return false;
        }
    }
    return true;
}

bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise in the y-up sense (positive signed area).
    return cross3(a, b, p) >= -EPS && cross3(b, c, p) >= -EPS && cross3(c, a, p) >= -EPS;
}

// The corners must be given in order around the quad, because it is split along the diagonal from
// a to c.
void add_quad(Mesh& m, int a, int b, int c, int d) {
    m.add_triangle(a, b, c);
    m.add_triangle(a, c, d);
}

// Non-finite points are dropped and their neighbours joined directly. For a closed path, trailing
// repeats of the first point go too, since the closing segment would otherwise have no length and
// no direction.
void cleaned_path(std::span<const Vec2> pts, bool closed, std::vector<Vec2>& out) {
    out.clear();
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && (p - out.back()).length_squared() <= EPS * EPS) continue;
        out.push_back(p);
    }
    if (closed) {
        while (out.size() > 2 && (out.front() - out.back()).length_squared() <= EPS * EPS) out.pop_back();
    }
}

void round_fan(Mesh& m, Vec2 center, int center_idx, Vec2 from, Vec2 to, float radius, Color c, int from_idx,
               int to_idx, bool clockwise_hint) {
    // Sweeps from `from` to `to` the shorter way round. The two end vertices already exist and are
    // reused, so the fan shares its edges with the stroke. At exactly half a turn the shorter way
    // is ambiguous, so callers with a half disc split it in two.
    float a0 = std::atan2(from.y - center.y, from.x - center.x);
    float a1 = std::atan2(to.y - center.y, to.x - center.x);
    float da = a1 - a0;
    while (da > PI) da -= TAU;
    while (da < -PI) da += TAU;
    (void)clockwise_hint;
    // One step per started eighth of PI: a sweep of 0.5 radians gives 0.5 / 0.393 = 1.27, rounded
    // up to 2 steps and so one new vertex.
    int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(da) / (PI / 8.0f))), 1, 16);
    int prev = from_idx;
    for (int s = 1; s < steps; ++s) {
        float a = a0 + da * static_cast<float>(s) / static_cast<float>(steps);
        int v = m.add_vertex(center + Vec2{std::cos(a), std::sin(a)} * radius, c);
        m.add_triangle(center_idx, prev, v);
        prev = v;
    }
    m.add_triangle(center_idx, prev, to_idx);
}

}  // namespace

float Tessellator::signed_area(std::span<const Vec2> pts) {
    double a = 0.0;
    // Shoelace sum, positive for points running clockwise on screen. It is added up in double
    // because large coordinates nearly cancel and float would lose the small remainder.
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        Vec2 p = pts[i], q = pts[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

bool Tessellator::is_simple(std::span<const Vec2> pts) {
    // Too many points also answers false, so false does not prove that edges cross.
    if (pts.size() > static_cast<size_t>(MAX_POLYGON_POINTS)) return false;
    std::vector<int> ring;
    distinct_ring(pts, ring);
    return ring_is_simple(pts, ring);
}

bool Tessellator::triangulate(std::span<const Vec2> pts, std::vector<int>& out) {
    out.clear();
    if (pts.size() < 3 || pts.size() > static_cast<size_t>(MAX_POLYGON_POINTS)) return false;
    // Must come before the geometric tests: sign() maps NaN to 0, which would pass for a straight
    // corner.
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    std::vector<int> ring;
    distinct_ring(pts, ring);
    if (ring.size() < 3 || !ring_is_simple(pts, ring)) return false;
    // Straight-through points add nothing and would make zero-area ears.
    for (bool changed = true; changed && ring.size() >= 3;) {
        // Removing a point can make a neighbour straight in turn, so passes repeat until one
        // removes nothing.
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            size_t n = ring.size();
            Vec2 a = pts[static_cast<size_t>(ring[(i + n - 1) % n])];
            Vec2 b = pts[static_cast<size_t>(ring[i])];
            Vec2 c = pts[static_cast<size_t>(ring[(i + 1) % n])];
            if (sign(cross3(a, b, c)) == 0) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The erased slot now holds the next point, so it is looked at again. At slot 0
                // the unsigned index wraps, and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    if (ring.size() < 3) return false;
    double area = 0.0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        Vec2 p = pts[static_cast<size_t>(ring[i])], q = pts[static_cast<size_t>(ring[(i + 1) % n])];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (std::fabs(area) <= 1e-9) return false;
    // The ear test and in_triangle() both expect positive winding. Reversing the ring, not the
    // points, keeps the indices valid for the caller.
    if (area < 0.0) std::reverse(ring.begin(), ring.end());

    // A ring of n points gives n - 2 triangles: 5 points make 3 triangles, or 9 indices.
    out.reserve((ring.size() - 2) * 3);
    // Counts corners tried since the last ear was cut. Each cut resets it, so the loop ends even
    // when the tolerances leave no acceptable corner.
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        size_t n = ring.size();
        if (guard++ > n) {
            // No ear found in a whole pass: numerically degenerate input.
            out.clear();
            return false;
        }
        size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        Vec2 a = pts[static_cast<size_t>(ring[ip])];
        Vec2 b = pts[static_cast<size_t>(ring[i])];
        Vec2 c = pts[static_cast<size_t>(ring[in])];
        // A corner must turn clearly outwards to be an ear; reflex and nearly straight ones are
        // passed over.
        bool ear = cross3(a, b, c) > EPS;
        for (size_t k = 0; ear && k < n; ++k) {
            if (k == ip || k == i || k == in) continue;
            Vec2 p = pts[static_cast<size_t>(ring[k])];
            // Only reflex vertices can lie inside a candidate ear.
            Vec2 pp = pts[static_cast<size_t>(ring[(k + n - 1) % n])];
            Vec2 pn = pts[static_cast<size_t>(ring[(k + 1) % n])];
            if (cross3(pp, p, pn) > EPS) continue;
            if (in_triangle(p, a, b, c)) ear = false;
        }
        if (ear) {
            out.push_back(ring[ip]);
            out.push_back(ring[i]);
            out.push_back(ring[in]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            guard = 0;
            // After the erase, i already names the following corner, except when the last slot was
            // removed.
            if (i >= ring.size()) i = 0;
        } else {
            i = (i + 1) % n;
        }
    }
    out.push_back(ring[0]);
    out.push_back(ring[1]);
    out.push_back(ring[2]);
    return true;
}

bool Tessellator::fill_polygon(Mesh& mesh, std::span<const Vec2> pts, Color color) {
    std::vector<int> tris;
    // Triangulates before touching the mesh, so a failure leaves it unchanged.
    if (!triangulate(pts, tris)) return false;
    int base = static_cast<int>(mesh.vertices.size());
    // Adds all points, even those triangulate() left out as duplicate or straight, because its
    // indices refer to positions in the full input.
    for (Vec2 p : pts) mesh.add_vertex(p, color);
    for (int t : tris) mesh.indices.push_back(base + t);
    return true;
}

void Tessellator::fill_convex(Mesh& mesh, std::span<const Vec2> pts, Color color) {
    if (pts.size() < 3) return;
    int base = static_cast<int>(mesh.vertices.size());
    for (Vec2 p : pts) mesh.add_vertex(p, color);
    // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4), all sharing the first point.
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) mesh.add_triangle(base, base + i, base + i + 1);
}

void Tessellator::fill_rect(Mesh& mesh, Rect2 r, Color color) {
    int a = mesh.add_vertex({r.x, r.y}, color);
    int b = mesh.add_vertex({r.x + r.w, r.y}, color);
    int c = mesh.add_vertex({r.x + r.w, r.y + r.h}, color);
    int d = mesh.add_vertex({r.x, r.y + r.h}, color);
    add_quad(mesh, a, b, c, d);
}

void Tessellator::fill_ellipse(Mesh& mesh, Vec2 center, Vec2 radii, Color color, int segments) {
    segments = std::max(3, clamp_segments(segments));
    std::vector<Vec2> pts;
    arc_points(pts, center, radii, 0.0f, TAU, segments);
    pts.pop_back();  // the closing point repeats the first
    fill_convex(mesh, pts, color);
}

void Tessellator::polyline(Mesh& mesh, std::span<const Vec2> points, float width, Color color, bool closed,
                           LineJoint joint, LineCap cap) {
    // Written as a negated comparison so that a NaN width is rejected as well.
    if (!(width > 0.0f) || !std::isfinite(width)) return;
    std::vector<Vec2> p;
    cleaned_path(points, closed, p);
    size_t n = p.size();
    if (n < 2) return;
    // Closing two points would lay the same segment twice.
    if (n == 2) closed = false;
    const float hw = width * 0.5f;
    size_t segs = closed ? n : n - 1;
    auto seg_dir = [&](size_t s) { return (p[(s + 1) % n] - p[s]).normalized(); };
    auto normal = [](Vec2 d) { return Vec2{-d.y, d.x}; };

    // For each point: the left/right vertices the incoming segment ends on
    // and the outgoing segment starts from (equal for a miter).
    std::vector<int> in_l(n), in_r(n), out_l(n), out_r(n);
    // First pass: makes the vertices at each point and fills in the joins and caps. The quads
    // between points follow in a second pass, because a segment needs the vertices of both its
    // ends.
    for (size_t i = 0; i < n; ++i) {
        bool has_prev = closed || i > 0;
        bool has_next = closed || i + 1 < n;
        if (!has_prev || !has_next) {
            Vec2 d = has_next ? seg_dir(i) : seg_dir(i - 1);
            Vec2 nn = normal(d) * hw;
            Vec2 base = p[i];
            // Moves the end outwards by half the width: backwards at the start of the path,
            // forwards at its finish.
            if (cap == LineCap::Square) base += (has_next ? -d : d) * hw;
            int l = mesh.add_vertex(base + nn, color);
            int r = mesh.add_vertex(base - nn, color);
            in_l[i] = out_l[i] = l;
            in_r[i] = out_r[i] = r;
            if (cap == LineCap::Round) {
                int c = mesh.add_vertex(p[i], color);
                // Half disc on the outer side of the end.
                Vec2 outward = has_next ? -d : d;
                // The half disc is split at its outermost point, since round_fan() cannot tell
                // which way to sweep exactly half a turn.
                int mid = mesh.add_vertex(p[i] + outward * hw, color);
                if (has_next) {
                    round_fan(mesh, p[i], c, base + nn, p[i] + outward * hw, hw, color, l, mid, true);
                    round_fan(mesh, p[i], c, p[i] + outward * hw, base - nn, hw, color, mid, r, true);
                } else {
                    round_fan(mesh, p[i], c, base - nn, p[i] + outward * hw, hw, color, r, mid, true);
                    round_fan(mesh, p[i], c, p[i] + outward * hw, base + nn, hw, color, mid, l, true);
                }
            }
            continue;
        }
        Vec2 d0 = seg_dir((i + n - 1) % n);
        Vec2 d1 = seg_dir(i);
        Vec2 n0 = normal(d0), n1 = normal(d1);
        Vec2 m = n0 + n1;
        float turn = d0.cross(d1);  // > 0: turns towards +normal... left side is inner
        float mlen2 = m.length_squared();
        // The cosine of half the turning angle. When the path doubles back, the two normals cancel
        // and m has no usable direction, so 0 marks that case.
        float denom = mlen2 > EPS ? m.normalized().dot(n1) : 0.0f;
        if (denom > EPS && std::fabs(turn) <= EPS * 10.0f) {
            // Straight on: a plain shared pair.
            int l = mesh.add_vertex(p[i] + n1 * hw, color);
            int r = mesh.add_vertex(p[i] - n1 * hw, color);
            in_l[i] = out_l[i] = l;
            in_r[i] = out_r[i] = r;
            continue;
        }
        Vec2 mdir = denom > EPS ? m.normalized() : n0;
        // Miter length in half-widths is 1 / cos(half the turn): a right-angle turn gives 1.41 and
        // stays a miter. A path that doubles back is given a value past the limit, which sends it
        // to the bevel code.
        float miter = denom > EPS ? 1.0f / denom : MITER_LIMIT * 2.0f;
        if (joint == LineJoint::Miter && miter <= MITER_LIMIT) {
            int l = mesh.add_vertex(p[i] + mdir * (hw * miter), color);
            int r = mesh.add_vertex(p[i] - mdir * (hw * miter), color);
            in_l[i] = out_l[i] = l;
            in_r[i] = out_r[i] = r;
            continue;
        }
        // Bevel or round: the inner side meets at the (limited) miter point,
        // the outer side gets one vertex per segment and a join between.
        float inner_len = hw * std::min(miter, MITER_LIMIT);
        bool left_outer = turn < 0.0f;  // turning right leaves the left side outside
        Vec2 inner = p[i] + (left_outer ? -mdir : mdir) * inner_len;
        int vi = mesh.add_vertex(inner, color);
        Vec2 o0 = p[i] + (left_outer ? n0 : -n0) * hw;
        Vec2 o1 = p[i] + (left_outer ? n1 : -n1) * hw;
        int v0 = mesh.add_vertex(o0, color);
        int v1 = mesh.add_vertex(o1, color);
        if (left_outer) {
            in_l[i] = v0;
            out_l[i] = v1;
            in_r[i] = out_r[i] = vi;
        } else {
            in_r[i] = v0;
            out_r[i] = v1;
            in_l[i] = out_l[i] = vi;
        }
        if (joint == LineJoint::Round) {
            int c = mesh.add_vertex(p[i], color);
            // These two triangles fill the wedge between the inner point, the centre and the outer
            // vertices; the fan then adds the rounded part from the centre outwards.
            mesh.add_triangle(vi, v0, c);
            mesh.add_triangle(vi, c, v1);
            round_fan(mesh, p[i], c, o0, o1, hw, color, v0, v1, left_outer);
        } else {
            mesh.add_triangle(vi, v0, v1);
        }
    }
    // Each quad runs from the outgoing pair at its start to the incoming pair at its end. At
    // mitered and straight points those are the same vertices, so neighbouring segments share an
    // edge without a gap.
    for (size_t s = 0; s < segs; ++s) {
        size_t e = (s + 1) % n;
        add_quad(mesh, out_l[s], in_l[e], in_r[e], out_r[s]);
    }
}

void Tessellator::dashed_polyline(Mesh& mesh, std::span<const Vec2> points, float width, Color color, float dash,
                                  float gap, bool closed) {
    // A dash length or gap that cannot be used falls back to a solid line.
    if (!(dash > 0.0f) || !(gap >= 0.0f) || !std::isfinite(dash) || !std::isfinite(gap)) {
        polyline(mesh, points, width, color, closed);
        return;
    }
    std::vector<Vec2> p;
    cleaned_path(points, false, p);
    // Dashes are walked along an open path, so the closing segment is made explicit by repeating
    // the first point.
    if (closed && p.size() > 2) p.push_back(p.front());
    if (p.size() < 2) return;
    // Bound the work for absurdly short dashes on long paths.
    double total = 0.0;
    for (size_t i = 1; i < p.size(); ++i) total += p[i].distance_to(p[i - 1]);
    // Draws nothing at all above 100000 dash and gap pairs.
    if (total / (dash + gap) > 100000.0) return;

    std::vector<Vec2> cur;
    bool on = true;
    float left = dash;  // length left in the current dash or gap
    cur.push_back(p[0]);
    for (size_t i = 1; i < p.size(); ++i) {
        Vec2 a = p[i - 1];
        Vec2 b = p[i];
        float seg = a.distance_to(b);
        if (seg <= EPS) continue;
        float pos = 0.0f;
        Vec2 dir = (b - a) / seg;
        // Cuts the segment wherever a dash or gap runs out. With dash 4, gap 2 and a segment of 9,
        // the cuts fall at 4 and 6, and the new dash covers the last 3.
        while (seg - pos > left) {
            pos += left;
            Vec2 q = a + dir * pos;
            if (on) {
                cur.push_back(q);
                polyline(mesh, cur, width, color, false);
                cur.clear();
                on = false;
                left = gap;
            } else {
                cur.clear();
                cur.push_back(q);
                on = true;
                left = dash;
            }
            if (left <= 0.0f) {
                // Zero gap: dashes join end to start.
                on = true;
                left = dash;
                cur.clear();
                cur.push_back(q);
            }
        }
        // What remains carries over to the next segment, so the pattern runs on around corners: in
        // that example 4 - 3 leaves 1. A dash in progress also takes the corner point, and
        // polyline() joins it there.
        left -= seg - pos;
        if (on) cur.push_back(b);
    }
    // The path may end inside a dash, which is then drawn shorter than the rest.
    if (on && cur.size() >= 2) polyline(mesh, cur, width, color, false);
}

void Tessellator::arc_points(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float start, float end, int segments) {
    // Appends segments + 1 points without clearing `out`; ring() relies on this to put the centre
    // first.
    segments = clamp_segments(segments);
    out.reserve(out.size() + static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        float a = start + (end - start) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
}

void Tessellator::arc(Mesh& mesh, Vec2 center, float radius, float start, float end, float width, Color color,
                      int segments) {
    std::vector<Vec2> pts;
    arc_points(pts, center, {radius, radius}, start, end, segments);
    // A sweep of a full turn, within a small tolerance, becomes a closed line with a proper join
    // instead of two butt ends. Its last point repeats the first and is dropped.
    bool full = std::fabs(end - start) >= TAU - 1e-4f;
    if (full) pts.pop_back();
    polyline(mesh, pts, width, color, full);
}

void Tessellator::ring(Mesh& mesh, Vec2 center, float inner, float outer, Color color, float start, float end,
                       int segments) {
    if (!(outer > 0.0f)) return;
    inner = std::clamp(inner, 0.0f, outer);
    segments = std::max(3, clamp_segments(segments));
    if (inner <= 0.0f) {
        std::vector<Vec2> pts;
        bool full = std::fabs(end - start) >= TAU - 1e-4f;
        // A partial disc starts its fan at the centre, which also works for slices of more than
        // half a turn although those are not convex.
        if (!full) pts.push_back(center);
        arc_points(pts, center, {outer, outer}, start, end, segments);
        if (full) pts.pop_back();
        fill_convex(mesh, pts, color);
        return;
    }
    int base = static_cast<int>(mesh.vertices.size());
    // Vertices alternate outer, inner, so step i owns 2i and 2i + 1, and its quad borrows the next
    // two. The extra column at the end lets a full ring close without wrapping indices.
    for (int i = 0; i <= segments; ++i) {
        float a = start + (end - start) * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 d{std::cos(a), std::sin(a)};
        mesh.add_vertex(center + d * outer, color);
        mesh.add_vertex(center + d * inner, color);
    }
    for (int i = 0; i < segments; ++i) {
        int o0 = base + i * 2, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
        add_quad(mesh, o0, o1, i1, i0);
    }
}

void Tessellator::rounded_box(Mesh& mesh, Rect2 rect, float radius, Color fill, float border_width, Color border,
                              int corner_segments) {
    if (!(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
    corner_segments = std::clamp(corner_segments, 1, 64);
    auto outline = [&](Rect2 r, float rad, std::vector<Vec2>& out) {
        out.clear();
        // At most half the shorter side, so opposite corner arcs cannot overlap.
        rad = std::clamp(rad, 0.0f, std::min(r.w, r.h) * 0.5f);
        // Corners clockwise on screen from top-left; each gets the same
        // number of points so outer and inner outlines pair up.
        const Vec2 centers[4] = {{r.x + rad, r.y + rad},
                                 {r.x + r.w - rad, r.y + rad},
                                 {r.x + r.w - rad, r.y + r.h - rad},
                                 {r.x + rad, r.y + r.h - rad}};
        for (int c = 0; c < 4; ++c) {
            // Each corner covers a quarter turn. The first starts at PI, pointing left, and ends
            // pointing up on screen.
            float a0 = PI + static_cast<float>(c) * PI * 0.5f;
            for (int s = 0; s <= corner_segments; ++s) {
                float a = a0 + (PI * 0.5f) * static_cast<float>(s) / static_cast<float>(corner_segments);
                out.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * rad);
            }
        }
    };
    std::vector<Vec2> outer, inner;
    outline(rect, radius, outer);
    float bw = std::max(0.0f, border_width);
    if (bw <= 0.0f) {
        if (fill.a > 0.0f) fill_convex(mesh, outer, fill);
        return;
    }
    // The border meets itself in the middle, as with width 5 on a box 10 high, so the whole shape
    // takes the border colour. Past this point the inner rectangle has a positive size.
    if (bw * 2.0f >= std::min(rect.w, rect.h)) {
        fill_convex(mesh, outer, border);
        return;
    }
    Rect2 in{rect.x + bw, rect.y + bw, rect.w - 2.0f * bw, rect.h - 2.0f * bw};
    // Taking the border width off the already reduced radius keeps both arcs on the same centre:
    // radius 8 with border 3 leaves 5. A border wider than the radius gives square inner corners.
    outline(in, std::max(0.0f, std::min(radius, std::min(rect.w, rect.h) * 0.5f) - bw), inner);
    // The fill stops where the border starts, so a translucent border is not
    // drawn over the fill.
    if (fill.a > 0.0f) fill_convex(mesh, inner, fill);
    // Read after the fill has been added, since the fill appends vertices of its own.
    int base = static_cast<int>(mesh.vertices.size());
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        mesh.add_vertex(outer[i], border);
        mesh.add_vertex(inner[i], border);
    }
    for (size_t i = 0; i < n; ++i) {
        int o0 = base + static_cast<int>(i) * 2, i0 = o0 + 1;
        // The modulo joins the last pair back to the first, closing the band.
        int o1 = base + static_cast<int>((i + 1) % n) * 2, i1 = o1 + 1;
        add_quad(mesh, o0, o1, i1, i0);
    }
}

}  // namespace quill
