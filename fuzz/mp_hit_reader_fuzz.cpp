// The other device's hit reports through the hit reader: whatever a message
// holds, reading it must not crash or hang, and what it lets through keeps
// the limits: at most MAX_HITS rows, no row above HIT_MAX, no object above
// HIT_BUDGET within one window, only numbers the check accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/json.h"
#include "net/mp_hit_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace quill;
    static MpHitReader reader;
    static double clock = 0.0;
    static std::map<int, std::pair<double, double>> taken;  // nid: window start, damage
    std::optional<JsonValue> rows = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), 8);
    if (!rows) return 0;
    clock += size % 2 ? 0.5 : 0.05;
    const auto check = [](int nid) { return nid > 0 && nid % 7 != 0; };
    const std::vector<MpHitReader::Hit> hits = reader.read(*rows, clock, check);
    if (hits.size() > std::size_t(MpHitReader::MAX_HITS)) std::abort();
    for (const MpHitReader::Hit& h : hits) {
        if (!check(h.nid) || !std::isfinite(h.damage) || h.damage <= 0.0 || h.damage > MpHitReader::HIT_MAX)
            std::abort();
        auto& [start, sum] = taken[h.nid];
        if (clock - start >= MpHitReader::WINDOW) {
            start = clock;
            sum = 0.0;
        }
        sum += h.damage;
        // The reader's window may have started later than ours; never earlier.
        if (sum > 2.0 * MpHitReader::HIT_BUDGET + 1e-6) std::abort();
    }
    return 0;
}
