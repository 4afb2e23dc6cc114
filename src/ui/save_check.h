#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"

namespace quill {

// Reading a saved game that came from outside: every value typed, bounded
// and on the map before anything is built from it. The helpers clean an
// object in place: an absent key stays absent (its reader's default holds),
// a present key of the wrong type fails naming the key, a number out of
// range is clamped into it. What callers do with a failure is theirs: a
// top-level key refuses the document, a row's key drops the row.
//
// What was dropped or clamped is collected per key, so a restore can say it
// in one line a kind.
class SaveCheck {
public:
    SaveCheck(int size, int version) : _size(size), _version(version) {}

    int size() const { return _size; }
    int version() const { return _version; }

    // A whole number: an integer, or a real with no fraction (JSON texts
    // keep no difference), inside int64.
    static std::optional<int64_t> whole(const JsonValue& v);
    static std::optional<double> finite(const JsonValue& v);
    // A [column, row] pair of whole numbers on the map.
    std::optional<Vec2i> cell(const JsonValue& v) const;
    // An [x, y] pair of finite numbers on the map, in cells.
    std::optional<Vec2> tile(const JsonValue& v) const;
    // Whether a square of `side` cells from `origin` lies on the map.
    bool fits(Vec2i origin, int side) const;

    Status number(JsonValue& obj, std::string_view key, double lo, double hi);
    Status whole_number(JsonValue& obj, std::string_view key, int64_t lo, int64_t hi);
    Status flag(const JsonValue& obj, std::string_view key) const;
    Status text(const JsonValue& obj, std::string_view key) const;
    // A text of the list; another text is dropped, so its default holds.
    Status choice(JsonValue& obj, std::string_view key, std::span<const std::string_view> allowed);
    // A list of at most `max` entries.
    Status list(const JsonValue& obj, std::string_view key, size_t max) const;

    // One row of `key` left out; the first reason given is the one told.
    void drop(std::string_view key, std::string why);
    void clamped(std::string_view key);
    int dropped(std::string_view key) const;
    // One line per key that lost rows or had values clamped.
    std::vector<std::string> notes() const;

private:
    struct Tally {
        int dropped = 0;
        int clamped = 0;
        std::string why;
    };
    int _size;
    int _version;
    std::map<std::string, Tally, std::less<>> _tally;
};

}  // namespace quill
