#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "engine/json.h"

namespace quill {

// Reads the other side's hit reports on this side's objects, within fixed
// limits: at most MAX_HITS rows of a message, HIT_MAX damage from one row
// and HIT_BUDGET damage to one object within a window of WINDOW seconds on
// the match clock. The other device is outside input: rows that are short,
// of the wrong shape, not finite or for numbers the check refuses are
// skipped.
class MpHitReader {
public:
    static constexpr int MAX_HITS = 60;
    static constexpr double HIT_MAX = 300.0;
    static constexpr double HIT_BUDGET = 700.0;
    static constexpr double WINDOW = 1.0;
    // Windows kept before the stale ones are dropped.
    static constexpr std::size_t MAX_WINDOWS = 2048;

    struct Hit {
        int nid = 0;
        double damage = 0.0;
    };
    // Whether a number names a live own object that such a hit may reach.
    using Check = std::function<bool(int nid)>;

    // The hits of one message's rows at `clock`, budgets taken; rows of no
    // damage left are dropped.
    std::vector<Hit> read(const JsonValue& rows, double clock, const Check& target_ok);
    void clear() { _windows.clear(); }
    std::size_t windows() const { return _windows.size(); }

private:
    struct Window {
        double start = 0.0;
        double taken = 0.0;
    };
    std::map<int, Window> _windows;
};

}  // namespace quill
