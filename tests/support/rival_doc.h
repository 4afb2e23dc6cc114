#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace quill::test {

// What a saved game says of its computer players, read from the document
// alone: the checks of the headless runs go through here so that they see
// what a player's save holds, not the running match.
class RivalDoc {
public:
    struct Cell {
        int x = -1000, y = -1000;
        bool operator==(const Cell&) const = default;
    };

    explicit RivalDoc(const JsonValue& doc) : _doc(doc) {}

    int size() const { return int(Json::get_int(_doc, "size", 0)); }
    Cell player_base() const { return cell(Json::get(_doc, "player_base")); }
    std::vector<const JsonValue*> rivals() const {
        std::vector<const JsonValue*> out;
        if (const JsonValue* list = Json::get_array(_doc, "rivals")) {
            for (const JsonValue& r : *list) out.push_back(&r);
        }
        return out;
    }
    static int seat(const JsonValue& rival) { return int(Json::get_int(rival, "seat", 0)); }
    static Cell base(const JsonValue& rival) { return cell(Json::get(rival, "base")); }

    // The player's base and every rival's, in seat order.
    std::vector<Cell> bases() const {
        std::vector<Cell> out{player_base()};
        for (const JsonValue* r : rivals()) out.push_back(base(*r));
        return out;
    }
    // The least distance between any two of the bases.
    double closest_bases() const {
        const std::vector<Cell> all = bases();
        double least = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                least = std::min(least, std::hypot(all[i].x - all[j].x, all[i].y - all[j].y));
            }
        }
        return least;
    }

    // The origins of the seat's buildings of a kind.
    std::vector<Cell> buildings(int seat, std::string_view kind) const {
        std::vector<Cell> out;
        if (const JsonValue* foes = Json::get_array(_doc, "foes")) {
            for (const JsonValue& row : *foes) {
                if (Json::get_string(row, "k", "") == kind && Json::get_int(row, "ow", 0) == seat) {
                    out.push_back(cell(Json::get(row, "o")));
                }
            }
        }
        return out;
    }
    // The seat's units of a kind; with a mode, only those in it.
    int units(int seat, std::string_view kind, std::string_view mode = {}) const {
        int n = 0;
        if (const JsonValue* mobs = Json::get_array(_doc, "mobs")) {
            for (const JsonValue& m : *mobs) {
                n += Json::get_int(m, "t", -1) == seat && Json::get_string(m, "k", "") == kind &&
                     (mode.empty() || Json::get_string(m, "fm", "") == mode);
            }
        }
        return n;
    }

    // How far a rival's stock strays from its books (start, gathered, granted
    // and bartered less spent), summed over the resources as whole amounts;
    // -1 when a book is missing. Its books page reads "plays fair" at 0.
    static int64_t unexplained(const JsonValue& rival) {
        const JsonValue* books = Json::get_object(rival, "books");
        const JsonValue* stock = Json::get_object(rival, "stock");
        if (!books || !stock) return -1;
        int64_t off = 0;
        for (const char* res : {"wood", "food", "gold", "stone"}) {
            int64_t expected = 0;
            for (const auto& [name, sign] :
                 {std::pair{"start", 1}, {"gathered", 1}, {"granted", 1}, {"bartered", 1}, {"spent", -1}}) {
                const JsonValue* book = Json::get_object(*books, name);
                if (!book) return -1;
                expected += sign * Json::get_int(*book, res, 0);
            }
            off += std::llabs(int64_t(Json::get_double(*stock, res, 0.0)) - expected);
        }
        return off;
    }

    static Cell cell(const JsonValue* v) {
        if (!v || !v->is_array() || v->size() != 2) return {};
        return {int(Json::as_int((*v)[0], -1000)), int(Json::as_int((*v)[1], -1000))};
    }

private:
    const JsonValue& _doc;
};

}  // namespace quill::test
