/*
 * Turns the live units and buildings of a map into JSON message texts. Each object becomes one
 * row, a bare array whose fields are known by their position alone, so the field order is part of
 * the format. Null, dead and ghost entries are skipped before the numberer is called, so it is
 * asked only about objects that are sent. The finished rows go to split, which cuts them into
 * messages and has wrap put the brackets around each. Nothing is kept between calls.
 */
#include "net/mp_snapshot_writer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/json.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {

namespace {

// The comma comes with every number, so the last field of a row has to be appended without this
// helper.
void add_int(std::string& out, int64_t v) {
    out += std::to_string(v);
    out += ',';
}

// Texts of our own (animation keys, kinds, axes), escaped all the same.
void add_text(std::string& out, const std::string& s) { out += JsonValue(s).dump(); }

// Rounding up keeps a unit with 0.2 hit points at 1 instead of 0. The clamp comes before the cast
// because a double beyond the integer's range has no defined conversion.
int64_t up(double v) { return std::isfinite(v) ? int64_t(std::ceil(std::clamp(v, -1e9, 1e9))) : 0; }

// Nearest sixteenth: 2.53 cells give 40.48 and are sent as 40.
int64_t sixteenths(float v) { return std::isfinite(v) ? int64_t(std::lround(double(v) * 16.0)) : 0; }

// One message of a split snapshot: the rows between the array's brackets.
std::string wrap(std::string_view head, std::string_view key, const std::string& rows, bool more) {
    std::string out;
    // The fixed punctuation, a one-letter key and "false" take 21 characters, so 24 spares a
    // second allocation.
    out.reserve(head.size() + rows.size() + 24);
    out += '{';
    // The head is pasted straight before the key, so it must be empty or end in a comma.
    out += head;
    out += '"';
    out += key;
    out += "\":[";
    out += rows;
    out += "],\"more\":";
    out += more ? "true" : "false";
    out += '}';
    return out;
}

std::vector<std::string> split(std::string_view head, std::string_view key, const std::vector<std::string>& rows,
                               int chunk) {
    std::vector<std::string> out;
    // A chunk of zero or less counts as 1; a step of 0 would keep the loop below from ending.
    const size_t n = std::max(chunk, 1);
    // An empty list still gives one message, with an empty array and "more" false.
    if (rows.empty()) out.push_back(wrap(head, key, {}, false));
    for (size_t at = 0; at < rows.size(); at += n) {
        std::string part;
        for (size_t i = at; i < std::min(rows.size(), at + n); ++i) {
            if (i > at) part += ',';
            part += rows[i];
        }
        // 250 rows in chunks of 110 give 110, 110 and 30 rows with "more" true, true, false;
        // exactly 220 rows give two messages, not an empty third.
        out.push_back(wrap(head, key, part, at + n < rows.size()));
    }
    return out;
}

}  // namespace

std::vector<std::string> MpSnapshotWriter::units(const GameMap& map, const Numberer& number, int chunk) {
    std::vector<std::string> rows;
    std::map<std::string, int> key_index;
    std::string keys;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        // A garrisoned unit has left the list, so it drops out as well.
        if (!m || !m->alive || m->ghost || m->team != 0) continue;
        // The size is taken before the insertion, so new keys count 0, 1, 2 in the order they are
        // appended to the table; a known key keeps its index.
        auto [it, fresh] = key_index.try_emplace(m->key, int(key_index.size()));
        if (fresh) {
            if (!keys.empty()) keys += ',';
            add_text(keys, m->key);
        }
        std::string row = "[";
        add_int(row, number(*m));
        add_text(row, m->kind);
        row += ',';
        add_int(row, sixteenths(m->tp.x));
        add_int(row, sixteenths(m->tp.y));
        add_int(row, up(m->hp));
        add_int(row, up(m->max_hp));
        add_int(row, m->dir());
        add_int(row, it->second);
        row += std::to_string(m->kind != "villager" && m->uid > 0 ? m->uid : 0);
        row += ']';
        rows.push_back(std::move(row));
    }
    // The table covers the rows of all chunks and split repeats the head, so an index is valid in
    // whichever message it stands.
    const std::string head = "\"k\":[" + keys + "],";
    return split(head, "u", rows, chunk);
}

std::vector<std::string> MpSnapshotWriter::buildings(const GameMap& map, const Numberer& number, int chunk) {
    std::vector<std::string> rows;
    for (const Ref<MapBuilding>& ref : map.buildings) {
        MapBuilding* b = ref.get();
        if (!b || !b->alive || b->ghost) continue;
        int progress = 100;
        if (!b->done) {
            const auto* full = dynamic_cast<const Building*>(b);
            const double work = full ? full->work : 0.0;
            // The floor of 0.001 prevents a division by zero. An unfinished building that is not a
            // Building reports 0 percent.
            const double needed = full ? std::max(full->work_needed, 0.001) : 1.0;
            const double share = std::isfinite(work / needed) ? std::clamp(work / needed, 0.0, 1.0) : 0.0;
            // Truncated, not rounded: 59.9 of 60 gives 99, so 100 is not shown before the work is
            // complete.
            progress = int(share * 100.0);
        }
        std::string row = "[";
        add_int(row, number(*b));
        add_text(row, b->kind);
        row += ',';
        add_int(row, b->origin.x);
        add_int(row, b->origin.y);
        add_int(row, up(b->hp));
        add_int(row, up(b->max_hp));
        add_int(row, b->done ? 1 : 0);
        add_text(row, b->gate_axis);
        row += ',';
        row += std::to_string(progress);
        row += ']';
        rows.push_back(std::move(row));
    }
    return split({}, "b", rows, chunk);
}

}  // namespace quill
