/*
 * Turns short text designs into flag pictures and packs them into one atlas with a JSON index. The
 * atlas is built by walking the table in order and drawing each design, whose semicolon-separated
 * parts are parsed into layers already scaled to the pixel size. Each sample point then asks the
 * layers in turn, and the last one that answers gives the colour. A mistake in a design travels
 * back as a failed Result and stops the whole atlas, with the flag's code in the message.
 */
#include "make_flags/flag_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/json.h"

namespace quill {

namespace {

// Samples along each side of a pixel, so 4 means 16 samples per pixel.
constexpr int SAMPLES = 4;

struct Rgb {
    // Channels run from 0 to 1. The default is black, which is what a point shows when no layer
    // paints it.
    float r = 0, g = 0, b = 0;
};

// Accepts exactly six hex digits in either case, with no prefix. "C8102E" gives 200/255, 16/255
// and 46/255.
std::optional<Rgb> colour(std::string_view hex) {
    if (hex.size() != 6) return std::nullopt;
    unsigned v = 0;
    for (char c : hex) {
        v <<= 4;
        if (c >= '0' && c <= '9') {
            v |= static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            v |= static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            v |= static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return Rgb{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

// A layer answers the colour it paints at (x, y) in pixels, or nothing.
using Layer = std::function<std::optional<Rgb>(double x, double y)>;

bool in_star(double px, double py, double cx, double cy, double r) {
    // Even-odd test against the ten corners of a five-pointed star, one point up.
    double xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart. The first lies at -90 degrees, which points up because y
        // grows downwards; even corners sit on the outer radius and odd ones on the inner.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = i % 2 == 0 ? r : r * 0.382;
        xs[i] = cx + rr * std::cos(a);
        ys[i] = cy + rr * std::sin(a);
    }
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        // Counts the edges crossed by a ray going right from the point. The first half of the test
        // holds only when the two ends differ in y, so the division never meets a zero.
        if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i]) in = !in;
    }
    return in;
}

// Reads an operation letter and its arguments, split at white space, so the blank after a
// semicolon does no harm. Positions and sizes are fractions of the flag, turned into pixels here.
// The layers capture by value because they outlive this call.
Result<Layer> parse_layer(std::string_view text, double w, double h) {
    std::istringstream in{std::string(text)};
    std::string op;
    in >> op;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    auto num = [&](size_t i) -> std::optional<double> {
        if (i >= args.size()) return std::nullopt;
        char* end = nullptr;
        double d = std::strtod(args[i].c_str(), &end);
        // The whole argument must be a finite number, so ".5x" is refused and not read as .5.
        if (!end || *end || !std::isfinite(d)) return std::nullopt;
        return d;
    };
    auto want = [&](size_t n) { return args.size() == n; };

    if (op == "h" || op == "v") {
        std::vector<std::pair<Rgb, double>> stripes;
        double total = 0;
        for (const std::string& a : args) {
            size_t star = a.find('*');
            std::optional<Rgb> c = colour(std::string_view(a).substr(0, star));
            // Without a star the weight is 1. atof gives 0 for text that is no number, and the
            // negated comparison below refuses that together with negative weights and NaN.
            double weight = star == std::string::npos ? 1.0 : std::atof(a.c_str() + star + 1);
            if (!c || !(weight > 0)) return fail("bad stripe '" + a + "'");
            stripes.emplace_back(*c, weight);
            total += weight;
        }
        if (stripes.empty()) return fail("stripes without colours");
        bool across = op == "h";
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            double t = across ? y / h : x / w;
            double at = 0;
            for (const auto& [c, weight] : stripes) {
                // Shares add up along the flag. "FCD116*2 003893*1 CE1126*1" has a total of 4, so
                // on a height of 36 the stripes end at 18, 27 and 36.
                at += weight / total;
                if (t < at) return c;
            }
            // Rounding can leave the summed shares a hair below 1. The last stripe takes the
            // remainder, so this layer paints every point.
            return stripes.back().first;
        });
    }
    // Every operation from here on takes a colour as its first argument. An empty part, such as
    // one after a trailing semicolon, also ends here.
    if (args.empty()) return fail("a layer without a colour");
    std::optional<Rgb> c = colour(args[0]);
    if (!c) return fail("bad colour '" + args[0] + "'");
    Rgb col = *c;
    // The numbers are tested for presence and not for value, so a 0 passes. A wrong count or a bad
    // number falls through to the failure at the end.
    if (op == "n" && want(3) && num(1) && num(2)) {
        // The thickness is a fraction of the height for both bars, so they come out equally wide.
        // With .14 and .375 on 48 by 36, each is about 5 pixels thick and the upright is centred
        // at x = 18.
        double t = *num(1) * h / 2, ux = *num(2) * w;
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            if (std::abs(y - h / 2) < t || std::abs(x - ux) < t) return col;
            return std::nullopt;
        });
    }
    if (op == "c" && want(2) && num(1)) {
        double t = *num(1) * h / 2;
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            if (std::abs(y - h / 2) < t || std::abs(x - w / 2) < t) return col;
            return std::nullopt;
        });
    }
    if (op == "s" && want(2) && num(1)) {
        // The thickness is halved because it is compared with the distance to the centre line. For
        // 48 by 36 the diagonal is 60, and .2 gives bands 7.2 pixels wide.
        double t = *num(1) * h / 2, len = std::hypot(w, h);
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            // Perpendicular distances to the two diagonals; dividing by the diagonal's length
            // turns the products into pixels.
            double d1 = std::abs(x * h - y * w) / len;
            double d2 = std::abs(x * h + y * w - w * h) / len;
            if (d1 < t || d2 < t) return col;
            return std::nullopt;
        });
    }
    if ((op == "d" || op == "r") && want(4) && num(1) && num(2) && num(3)) {
        // The radius is scaled by the height alone, so a disc stays round on a flag that is wider
        // than tall. ".5 .5 .3" on 48 by 36 is a radius of 10.8 around (24, 18).
        double cx = *num(1) * w, cy = *num(2) * h, r = *num(3) * h;
        bool star = op == "r";
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            bool in = star ? in_star(x, y, cx, cy, r) : std::hypot(x - cx, y - cy) < r;
            if (in) return col;
            return std::nullopt;
        });
    }
    if (op == "t" && want(2) && num(1)) {
        double depth = *num(1) * w;
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            // A triangle standing on the left edge with its tip at half height. With depth .5 on
            // 48 by 36 it reaches x = 24 at y = 18, x = 12 at y = 9 and nothing at the top.
            if (x < depth * (1 - std::abs(2 * y / h - 1))) return col;
            return std::nullopt;
        });
    }
    if (op == "q" && want(2) && num(1)) {
        double m = *num(1);
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            // A rhombus whose points stay m away from the edges, as a fraction of each side. With
            // .08 the half-extents are .42 of the width and height; m has to stay below .5, where
            // they shrink to zero.
            double u = std::abs(x / w - 0.5) / (0.5 - m), v = std::abs(y / h - 0.5) / (0.5 - m);
            if (u + v < 1) return col;
            return std::nullopt;
        });
    }
    if (op == "b" && want(5) && num(1) && num(2) && num(3) && num(4)) {
        // The last two numbers are the right and bottom edges, not a width and height. The far
        // edges are exclusive, so boxes that share an edge do not overlap.
        double x0 = *num(1) * w, y0 = *num(2) * h, x1 = *num(3) * w, y1 = *num(4) * h;
        return Layer([=](double x, double y) -> std::optional<Rgb> {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) return col;
            return std::nullopt;
        });
    }
    return fail("bad layer '" + std::string(text) + "'");
}

}  // namespace

// An entry's position decides its cell in the atlas and its place in the index. Inserting one
// moves all that follow, so picture and index must be regenerated together.
const std::vector<FlagArt::Entry>& FlagArt::table() {
    static const std::vector<Entry> TABLE = {
        {"xx", "h 6E7681; d C9CED6 .5 .5 .3; d 6E7681 .5 .5 .18"},
        {"ad", "v 10069F D0103A*1 FEDF00 D0103A"},
        {"ae", "h 00732F FFFFFF 000000; b FF0000 0 0 .25 1"},
        {"ar", "h 74ACDF FFFFFF 74ACDF; d F6B40E .5 .5 .12"},
        {"at", "h C8102E FFFFFF C8102E"},
        {"au", "h 012169; r FFFFFF .25 .72 .14; r FFFFFF .75 .25 .08; r FFFFFF .82 .55 .08; r FFFFFF .68 .7 .08"},
        {"be", "v 000000 FDDA24 EF3340"},
        {"bg", "h FFFFFF 00966E D62612"},
        {"br", "h 009739; q FEDD00 .08; d 012169 .5 .5 .22"},
        {"ca", "v D80621*1 FFFFFF*2 D80621*1; r D80621 .5 .52 .26"},
        {"ch", "h DA291C; c FFFFFF .2"},
        {"cl", "h FFFFFF D52B1E; b 0039A6 0 0 .33 .5; r FFFFFF .165 .25 .14"},
        {"cn", "h EE1C25; r FFFF00 .17 .28 .16; r FFFF00 .33 .12 .05; r FFFF00 .4 .24 .05; r FFFF00 .4 .4 .05"},
        {"co", "h FCD116*2 003893*1 CE1126*1"},
        {"cu", "h 002A8F FFFFFF 002A8F FFFFFF 002A8F; t CF142B .45; r FFFFFF .14 .5 .14"},
        {"cz", "h FFFFFF D7141A; t 11457E .5"},
        {"de", "h 000000 DD0000 FFCE00"},
        {"dk", "h C8102E; n FFFFFF .14 .375"},
        {"dz", "v 006633 FFFFFF; d D21034 .5 .5 .25; d FFFFFF .55 .5 .2; r D21034 .57 .5 .12"},
        {"ee", "h 0072CE 000000 FFFFFF"},
        {"eg", "h CE1126 FFFFFF 000000; d C09300 .5 .5 .1"},
        {"es", "h AA151B*1 F1BF00*2 AA151B*1"},
        {"fi", "h FFFFFF; n 002F6C .25 .375"},
        {"fr", "v 002654 FFFFFF ED2939"},
        {"gb", "h 012169; s FFFFFF .2; s C8102E .07; c FFFFFF .33; c C8102E .2"},
        {"gh", "h CE1126 FCD116 006B3F; r 000000 .5 .5 .17"},
        {"gr", "h 0D5EAF FFFFFF 0D5EAF FFFFFF 0D5EAF FFFFFF 0D5EAF FFFFFF 0D5EAF; b 0D5EAF 0 0 .37 .56; "
               "b FFFFFF .15 0 .22 .56; b FFFFFF 0 .22 .37 .33"},
        {"hr", "h FF0000 FFFFFF 171796; b FF0000 .42 .3 .58 .6; b FFFFFF .42 .3 .5 .45; b FFFFFF .5 .45 .58 .6"},
        {"hu", "h CD2A3E FFFFFF 436F4D"},
        {"id", "h FF0000 FFFFFF"},
        {"ie", "v 169B62 FFFFFF FF883E"},
        {"il", "h FFFFFF*2 0038B8*1 FFFFFF*6 0038B8*1 FFFFFF*2; r 0038B8 .5 .5 .17; r FFFFFF .5 .5 .1"},
        {"in", "h FF9933 FFFFFF 138808; d 000080 .5 .5 .13; d FFFFFF .5 .5 .1; d 000080 .5 .5 .03"},
        {"is", "h 02529C; n FFFFFF .25 .375; n DC1E35 .12 .375"},
        {"it", "v 009246 FFFFFF CE2B37"},
        {"jp", "h FFFFFF; d BC002D .5 .5 .3"},
        {"ke", "h 000000*6 FFFFFF*1 BB0000*6 FFFFFF*1 006600*6; d BB0000 .5 .5 .22; d 000000 .5 .5 .1"},
        {"kr", "h FFFFFF; d CD2E3A .5 .4 .18; d 0047A0 .5 .6 .18"},
        {"lt", "h FDB913 006A44 C1272D"},
        {"lu", "h EA141D FFFFFF 51ADDA"},
        {"lv", "h 9E3039*2 FFFFFF*1 9E3039*2"},
        {"ma", "h C1272D; r 006233 .5 .5 .25; r C1272D .5 .5 .17"},
        {"mx", "v 006847 FFFFFF CE1126; d 8C5A2B .5 .5 .12"},
        {"ng", "v 008751 FFFFFF 008751"},
        {"nl", "h AE1C28 FFFFFF 21468B"},
        {"no", "h BA0C2F; n FFFFFF .25 .375; n 00205B .12 .375"},
        {"nz", "h 012169; b FFFFFF 0 .2 .4 .3; b FFFFFF .15 0 .25 .5; b C8102E 0 .22 .4 .28; "
               "b C8102E .17 0 .23 .5; r CC142B .72 .3 .09; r CC142B .82 .55 .09; r CC142B .66 .75 .09"},
        {"pe", "v D91023 FFFFFF D91023"},
        {"ph", "h 0038A8 CE1126; t FFFFFF .45; d FCD116 .15 .5 .09"},
        {"pk", "v FFFFFF*1 01411C*3; d FFFFFF .62 .5 .3; d 01411C .67 .45 .26; r FFFFFF .72 .38 .1"},
        {"pl", "h FFFFFF DC143C"},
        {"pt", "v 006600*2 FF0000*3; d FFCC00 .4 .5 .24; d FF0000 .4 .5 .15; d FFFFFF .4 .5 .1"},
        {"ro", "v 002B7F FCD116 CE1126"},
        {"rs", "h C6363C 0C4076 FFFFFF; d C6363C .35 .45 .16"},
        {"ru", "h FFFFFF 0039A6 D52B1E"},
        {"sa", "h 006C35; b FFFFFF .2 .55 .8 .6"},
        {"se", "h 006AA7; n FECC00 .2 .375"},
        {"si", "h FFFFFF 0000FF FF0000; d 0000FF .3 .4 .12"},
        {"sk", "h FFFFFF 0B4EA2 EE1C25; d EE1C25 .33 .5 .2; b FFFFFF .31 .35 .35 .65"},
        {"sn", "v 00853F FDEF42 E31B23; r 00853F .5 .5 .16"},
        {"th", "h A51931*1 F4F5F8*1 2D2A4A*2 F4F5F8*1 A51931*1"},
        {"tn", "h E70013; d FFFFFF .5 .5 .3; d E70013 .53 .5 .22; d FFFFFF .58 .5 .18; r E70013 .55 .5 .14"},
        {"tr", "h E30A17; d FFFFFF .38 .5 .3; d E30A17 .43 .5 .24; r FFFFFF .62 .5 .12"},
        {"ua", "h 0057B7 FFD700"},
        {"us", "h B22234 FFFFFF B22234 FFFFFF B22234 FFFFFF B22234 FFFFFF B22234 FFFFFF B22234 FFFFFF B22234; "
               "b 3C3B6E 0 0 .4 .54; r FFFFFF .08 .12 .06; r FFFFFF .2 .12 .06; r FFFFFF .32 .12 .06; "
               "r FFFFFF .14 .27 .06; r FFFFFF .26 .27 .06; r FFFFFF .08 .42 .06; r FFFFFF .2 .42 .06; "
               "r FFFFFF .32 .42 .06"},
        {"uy", "h FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF; b FFFFFF 0 0 .37 .56; "
               "d FCD116 .18 .28 .14"},
        {"ve", "h FFCC00 00247D CF142B; r FFFFFF .35 .5 .05; r FFFFFF .45 .45 .05; r FFFFFF .55 .45 .05; "
               "r FFFFFF .65 .5 .05"},
        {"vn", "h DA251D; r FFFF00 .5 .5 .3"},
        {"za", "h E03C31 FFFFFF*.4 007749*1.2 FFFFFF*.4 001489; t FFFFFF .42; t 007749 .36; t FFB612 .24; "
               "t 000000 .2"},
    };
    return TABLE;
}

Result<Image> FlagArt::draw(std::string_view design, int width, int height) {
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return fail("bad flag size");
    std::vector<Layer> layers;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty design or a trailing semicolon
    // yields an empty part, which fails to parse instead of passing unnoticed.
    while (start <= design.size()) {
        size_t end = design.find(';', start);
        std::string_view part = design.substr(start, end == std::string_view::npos ? design.npos : end - start);
        Result<Layer> layer = parse_layer(part, width, height);
        if (!layer) return layer.failure();
        layers.push_back(std::move(*layer));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    Image img(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Samples sit in the middle of their sub-squares, at .125, .375, .625 and .875
                    // of a pixel.
                    double px = x + (sx + 0.5) / SAMPLES, py = y + (sy + 0.5) / SAMPLES;
                    Rgb c;
                    for (const Layer& l : layers) {
                        // Layers are opaque and later ones overwrite earlier ones, so their order
                        // in the design matters.
                        if (std::optional<Rgb> got = l(px, py)) c = *got;
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            const float n = SAMPLES * SAMPLES;
            // Averages the 16 samples and rounds to a byte. A pixel half white and half black
            // gives .5, or 127.5, which becomes 128.
            auto byte = [&](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v / n, 0.0f, 1.0f) * 255)); };
            img.set_pixel(x, y, Pixel{byte(r), byte(g), byte(b), 255});
        }
    }
    return img;
}

Result<FlagArt::Atlas> FlagArt::atlas(int cell_w, int cell_h, int cols) {
    const auto& flags = table();
    // Rounds up so that a partly filled last row still gets its space: 33 flags in 16 columns need
    // 3 rows. cols must be above zero.
    int rows = (static_cast<int>(flags.size()) + cols - 1) / cols;
    Atlas out;
    out.picture = Image(cell_w * cols, cell_h * rows);
    JsonValue codes = JsonValue::array();
    for (size_t i = 0; i < flags.size(); ++i) {
        Result<Image> flag = draw(flags[i].design, cell_w, cell_h);
        if (!flag) return fail(std::string(flags[i].code) + ": " + flag.error());
        // Cells fill row by row. With 16 columns of 48 by 36, entry 17 lands in column 1 of row 1,
        // at pixel (48, 36).
        out.picture.paste(*flag, static_cast<int>(i % cols) * cell_w, static_cast<int>(i / cols) * cell_h);
        codes.push_back(std::string(flags[i].code));
    }
    JsonValue index = JsonValue::object();
    // The codes are in cell order, so a reader can work out a flag's place from its position in
    // the list together with the column count and cell size stored beside it.
    index["codes"] = codes;
    index["cols"] = cols;
    index["cw"] = cell_w;
    index["ch"] = cell_h;
    out.index = Json::dump(index);
    return out;
}

}  // namespace quill
