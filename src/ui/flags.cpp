/*
 * Supplies flag pictures by country code. A request reads the atlas and its index on first use,
 * finds the code's cell, cuts it out and keeps the texture for later requests; the pirate flag is
 * drawn in code and needs no files. All of this lives in one shared state without a lock, which
 * changing the folder replaces as a whole. The row element wraps such a texture and stretches it
 * to its own size.
 */
#include "ui/flags.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>
#include <vector>

#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/sprite.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

struct State {
    bool loaded = false;
    fs::path folder;
    Image atlas;
    std::vector<std::string> codes;
    int cols = 1;
    int cw = Flags::DEFAULT_CW;
    int ch = Flags::DEFAULT_CH;
    std::map<std::string, std::shared_ptr<Texture>> cut;
    std::shared_ptr<Texture> pirate;
};

State& state() {
    static State s;
    return s;
}

fs::path default_folder() {
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, the folder is
    // "assets" relative to the working directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path() / "assets";
}

void load(State& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or broken file is not tried again on each request; only a
    // change of folder allows another load.
    s.loaded = true;
    fs::path folder = s.folder.empty() ? default_folder() : s.folder;
    s.atlas = Image::load_png((folder / "flags.png").string()).value_or(Image());
    std::optional<JsonValue> index = Json::read_file(folder / "flags.json", 1 << 20, 8);
    if (!index || !index->is_object()) return;
    // The index is packaged with the app, but its numbers still decide what is cut.
    s.cols = static_cast<int>(std::clamp<int64_t>(Json::get_int(*index, "cols", 1), 1, 4096));
    s.cw = static_cast<int>(std::clamp<int64_t>(Json::get_int(*index, "cw", Flags::DEFAULT_CW), 1, 1024));
    s.ch = static_cast<int>(std::clamp<int64_t>(Json::get_int(*index, "ch", Flags::DEFAULT_CH), 1, 1024));
    if (const JsonValue* codes = Json::get_array(*index, "codes")) {
        for (const JsonValue& c : *codes) {
            if (static_cast<int>(s.codes.size()) >= Flags::MAX_CODES) break;
            // An entry that is not text is still added, so the codes after it keep their cell
            // numbers.
            s.codes.push_back(Ascii::lower(Json::as_string(c, "")));
        }
    }
}

// The place in the list is also the cell number in the atlas; -1 means the code is unknown.
int position(const State& s, std::string_view code) {
    auto it = std::find(s.codes.begin(), s.codes.end(), code);
    return it == s.codes.end() ? -1 : static_cast<int>(it - s.codes.begin());
}

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // The clamp holds the nearest point within the segment, which gives the stroke round ends. The
    // two ends must differ, or this divides by zero.
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A row element drawing one flag stretched over its rectangle.
class FlagBox : public Control {
public:
    explicit FlagBox(std::shared_ptr<Texture> texture) : Control("Flag") {
        _sprite = emplace_child<Sprite>();
        _sprite->set_centered(false);
        _sprite->set_texture(std::move(texture));
    }
    void process(double dt) override {
        Control::process(dt);
        const auto& t = _sprite->texture();
        // Refitted on each frame, so the flag follows a size set later by its container. A 48 by
        // 36 picture in a 64 by 48 box is scaled by 4/3. The size check avoids dividing by zero.
        if (t && t->width() > 0 && t->height() > 0)
            _sprite->set_scale({size().x / static_cast<float>(t->width()), size().y / static_cast<float>(t->height())});
    }

private:
    Sprite* _sprite = nullptr;
};

}  // namespace

void Flags::set_folder(fs::path folder) {
    State& s = state();
    // Also drops the cut flags and the pirate flag; textures already handed out live on through
    // their shared pointers.
    s = State{};
    s.folder = std::move(folder);
}

std::shared_ptr<Texture> Flags::icon(std::string_view code) {
    State& s = state();
    // Handled before loading, so this flag works without the atlas.
    if (Ascii::equal_folded(code, "pirate")) {
        if (!s.pirate) s.pirate = Texture::make(pirate());
        return s.pirate;
    }
    load(s);
    std::string key = Ascii::lower(code);
    // Unknown codes share the entry "xx", so they are cut and stored once. If the index lacks "xx"
    // too, the first cell is used.
    if (position(s, key) < 0) key = "xx";
    if (auto it = s.cut.find(key); it != s.cut.end()) return it->second;
    int cell = std::max(0, position(s, key));
    // Cells run left to right, then down: with 16 columns of 48 by 36, cell 35 is column 3, row 2,
    // and starts at (144, 72).
    Recti r{(cell % s.cols) * s.cw, (cell / s.cols) * s.ch, s.cw, s.ch};
    auto tex = Texture::make(s.atlas.crop(r));
    s.cut.emplace(key, tex);
    return tex;
}

std::unique_ptr<Control> Flags::rect(std::string_view code, float height) {
    auto box = std::make_unique<FlagBox>(icon(code));
    box->set_custom_minimum_size({height * 4.0f / 3.0f, height});
    box->set_size({height * 4.0f / 3.0f, height});
    box->set_v_size_flags(SizeShrinkCenter);
    box->set_input_filter(InputFilter::Ignore);
    return box;
}

// Draws in two passes: first the bone shapes on a dark ground, then the dark details over them.
Image Flags::pirate() {
    const Pixel dark{10, 10, 13, 255};     // 0.04, 0.04, 0.05
    const Pixel bone{242, 240, 224, 255};  // 0.95, 0.94, 0.88
    Image img(PIRATE_W, PIRATE_H, dark);
    const double ends[4][2] = {{16, 10}, {80, 62}, {80, 10}, {16, 62}};
    // Each end of a bone gets four overlapping discs of radius 4.2; the end at (16, 10) has them
    // centred on 12.5 or 19.5 across and 6.5 or 13.5 down.
    const double moves[4][2] = {{-3.5, -3.5}, {3.5, 3.5}, {-3.5, 3.5}, {3.5, -3.5}};
    for (int y = 0; y < PIRATE_H; ++y) {
        for (int x = 0; x < PIRATE_W; ++x) {
            bool white = segment_distance(x, y, 16, 10, 80, 62) < 3.2 || segment_distance(x, y, 80, 10, 16, 62) < 3.2;
            for (const auto& e : ends) {
                for (const auto& m : moves) white = white || std::hypot(x - (e[0] + m[0]), y - (e[1] + m[1])) < 4.2;
            }
            // The skull is a disc of radius 19 around (48, 30), joined to a jaw 21 pixels wide.
            white = white || std::hypot(x - 48.0, y - 30.0) < 19 || (std::abs(x - 48) < 11 && y > 36 && y < 52);
            if (white) img.set_pixel(x, y, bone);
        }
    }
    for (int y = 0; y < PIRATE_H; ++y) {
        for (int x = 0; x < PIRATE_W; ++x) {
            double d = std::hypot(x - 48.0, y - 30.0);
            int ax = std::abs(x - 48);
            // Only bone pixels can become outline, so this parts the skull from the bones behind
            // it without touching the ground: a bone pixel 20 from the centre turns dark.
            bool outline = img.pixel(x, y) == bone &&
                           ((d > 19 && d < 22) || (ax >= 11 && ax < 13.5 && y > 36 && y < 52) ||
                            (y >= 52 && y < 54 && ax < 13.5 && d > 19));
            bool eye = std::hypot(x - 41.0, y - 30.0) < 5 || std::hypot(x - 55.0, y - 30.0) < 5;
            // A triangle that widens downwards, from 1 pixel at y = 36 to 7 pixels from y = 39 on.
            bool nose = y >= 36 && y <= 41 && ax <= (y - 35) * 0.9 && ax < 4;
            // Dark gaps between the teeth, at x = 42, 47, 52 and 57.
            bool teeth = y >= 44 && y < 52 && ax < 11 && (x - 37) % 5 == 0;
            if (outline || eye || nose || teeth) img.set_pixel(x, y, dark);
        }
    }
    return img;
}

}  // namespace quill
