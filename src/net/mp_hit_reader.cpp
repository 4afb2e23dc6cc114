/*
 * Turns rows of number and damage into accepted hits, charging each against its target's time
 * window. The windows outlive a call, so a budget spans messages.
 */
#include "net/mp_hit_reader.h"

#include <algorithm>

#include "net/mp_row_values.h"

namespace quill {

std::vector<MpHitReader::Hit> MpHitReader::read(const JsonValue& rows, double clock, const Check& target_ok) {
    std::vector<Hit> hits;
    if (!rows.is_array()) return hits;
    if (_windows.size() > MAX_WINDOWS) {
        std::erase_if(_windows, [&](const auto& w) { return clock - w.second.start >= WINDOW; });
    }
    int taken = 0;
    for (const JsonValue& row : rows) {
        // Skipped rows count too, so a message of bad rows also ends after MAX_HITS.
        if (taken++ >= MAX_HITS) break;
        if (!row.is_array() || row.size() < 2) continue;
        const int64_t nid = MpRowValues::whole(row[0]);
        if (nid <= 0 || !target_ok || !target_ok(int(nid))) continue;
        double damage = std::clamp(MpRowValues::number(row[1]), 0.0, HIT_MAX);
        auto it = _windows.find(int(nid));
        if (it == _windows.end() || clock - it->second.start >= WINDOW) {
            it = _windows.insert_or_assign(int(nid), Window{clock, 0.0}).first;
        }
        // With 600 already taken, a hit of 300 is trimmed to 100; the next one gets 0 and is
        // dropped.
        damage = std::min(damage, std::max(0.0, HIT_BUDGET - it->second.taken));
        it->second.taken += damage;
        if (damage <= 0.0) continue;
        hits.push_back({int(nid), damage});
    }
    return hits;
}

}  // namespace quill
