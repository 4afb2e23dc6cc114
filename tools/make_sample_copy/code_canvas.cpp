/*
 * Rasterises simple shapes into a grid of 16-bit codes that starts out transparent. Solid shapes
 * end in put(), which overwrites, and shadow shapes end in shade(), which fills only transparent
 * pixels, so the order of calls decides what covers what. Polygons of both sorts share scan(),
 * which finds the pixels and leaves the painting to its callback. Shapes may hang over the border,
 * as whatever falls outside is dropped. frame() hands the finished grid on with its hotspot.
 */
#include "make_sample_copy/code_canvas.h"

#include <algorithm>
#include <cmath>

namespace quill {

// Sizes below 1 become 1, so the grid has at least one pixel. _codes is sized from _w and _h,
// which must therefore stay declared before it.
CodeCanvas::CodeCanvas(int width, int height)
    : _w(std::max(width, 1)), _h(std::max(height, 1)),
      _codes(static_cast<std::size_t>(_w) * _h, SlpWriter::TRANSPARENT) {}

uint16_t CodeCanvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return SlpWriter::TRANSPARENT;
    return _codes[static_cast<std::size_t>(y) * _w + x];
}

void CodeCanvas::put(int x, int y, uint16_t code) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    _codes[static_cast<std::size_t>(y) * _w + x] = code;
}

// Shadow laid over shadow changes nothing, and a solid shape drawn later still covers it.
void CodeCanvas::shade(int x, int y) {
    if (at(x, y) == SlpWriter::TRANSPARENT) put(x, y, Slp::SHADOW);
}

void CodeCanvas::rect(double x, double y, double w, double h, uint16_t code) {
    // Both edges are rounded, not the width, so rectangles that share an edge meet without gap or
    // overlap: x 1.4 and w 2.2 fill columns 1 to 3, and a neighbour starting at 3.6 begins at
    // column 4.
    const int x0 = std::max(0, int(std::lround(x))), y0 = std::max(0, int(std::lround(y)));
    const int x1 = std::min(_w, int(std::lround(x + w))), y1 = std::min(_h, int(std::lround(y + h)));
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) put(xx, yy, code);
}

void CodeCanvas::ellipse(double cx, double cy, double rx, double ry, uint16_t code) {
    // Keeps the divisions by rx and ry below from meeting zero.
    if (rx <= 0 || ry <= 0) return;
    const int y0 = std::max(0, int(std::floor(cy - ry))), y1 = std::min(_h - 1, int(std::ceil(cy + ry)));
    const int x0 = std::max(0, int(std::floor(cx - rx))), x1 = std::min(_w - 1, int(std::ceil(cx + rx)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(x, y, code);
        }
}

void CodeCanvas::shadow_ellipse(double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = std::max(0, int(cy - ry)); y <= std::min(_h - 1, int(cy + ry) + 1); ++y)
        for (int x = std::max(0, int(cx - rx)); x <= std::min(_w - 1, int(cx + rx) + 1); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) shade(x, y);
        }
}

template <class Paint>
void CodeCanvas::scan(const std::vector<Point>& points, Paint paint) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<double> xs;
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(_h - 1, int(std::ceil(bottom))); ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Counting y <= cy on one side only makes a corner lying exactly on the scanline count
            // once for an edge passing through it. It also skips level edges, which would divide
            // by zero in the next step.
            if ((a.y <= cy) == (b.y <= cy)) continue;
            xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Keeps the pixels whose centres lie between the two crossings: 2.3 to 5.6 gives x 2
            // to 5, with centres 2.5 to 5.5.
            const int x0 = std::max(0, int(std::ceil(xs[k] - 0.5))), x1 = std::min(_w - 1, int(std::floor(xs[k + 1] - 0.5)));
            for (int x = x0; x <= x1; ++x) paint(x, y);
        }
    }
}

void CodeCanvas::polygon(std::initializer_list<Point> points, uint16_t code) {
    polygon(std::vector<Point>(points), code);
}

void CodeCanvas::polygon(const std::vector<Point>& points, uint16_t code) {
    scan(points, [&](int x, int y) { put(x, y, code); });
}

void CodeCanvas::shadow_polygon(const std::vector<Point>& points) {
    scan(points, [&](int x, int y) { shade(x, y); });
}

void CodeCanvas::line(double x0, double y0, double x1, double y1, double thickness, uint16_t code) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Stamps sit at most half a pixel apart, so the stroke has no holes. A length of 5 gives 10
    // steps and 11 stamps; a length of zero still gives one step, so i / steps is defined.
    const int steps = std::max(1, int(std::ceil(len * 2)));
    const double r = std::max(0.5, thickness / 2);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double px = x0 + dx * t, py = y0 + dy * t;
        // A disc this small could slip between pixel centres and paint nothing, so strokes up to
        // 1.5 thick set one pixel per stamp.
        if (r <= 0.75) {
            put(int(std::floor(px)), int(std::floor(py)), code);
        } else {
            ellipse(px, py, r, r, code);
        }
    }
}

SlpWriter::Frame CodeCanvas::frame(int hotspot_x, int hotspot_y) const {
    return SlpWriter::Frame{_w, _h, hotspot_x, hotspot_y, _codes};
}

}  // namespace quill
