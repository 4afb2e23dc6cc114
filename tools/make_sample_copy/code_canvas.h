#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "importer/slp_writer.h"

namespace quill {

// A picture of palette codes (SlpWriter's: palette index, player colour,
// shadow, transparent) with hard-edged shapes, for the stand-in drawings.
// Coordinates are doubles so shapes move smoothly from frame to frame.
class CodeCanvas {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    CodeCanvas(int width, int height);

    int width() const { return _w; }
    int height() const { return _h; }
    uint16_t at(int x, int y) const;
    void put(int x, int y, uint16_t code);
    // Shadow only where nothing is drawn yet.
    void shade(int x, int y);

    void rect(double x, double y, double w, double h, uint16_t code);
    void ellipse(double cx, double cy, double rx, double ry, uint16_t code);
    void shadow_ellipse(double cx, double cy, double rx, double ry);
    // Even-odd fill of pixel centres.
    void polygon(std::initializer_list<Point> points, uint16_t code);
    void polygon(const std::vector<Point>& points, uint16_t code);
    void shadow_polygon(const std::vector<Point>& points);
    void line(double x0, double y0, double x1, double y1, double thickness, uint16_t code);

    SlpWriter::Frame frame(int hotspot_x, int hotspot_y) const;

private:
    template <class Paint>
    void scan(const std::vector<Point>& points, Paint paint);

    int _w;
    int _h;
    std::vector<uint16_t> _codes;
};

}  // namespace quill
