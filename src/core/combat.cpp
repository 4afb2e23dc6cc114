#include "core/combat.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "core/rules.h"

namespace quill {

double Combat::damage(const ClassTable& atk, const ClassTable& arm) {
    double sum = 0.0;
    // Both tables are sorted by class: walk them side by side.
    auto a = atk.begin();
    for (const auto& [cls, armour] : arm) {
        while (a != atk.end() && a->first < cls) ++a;
        if (a == atk.end()) break;
        if (a->first == cls) sum += std::max(0.0, a->second - armour);
    }
    return std::max(1.0, sum);
}

const UnitRecord& Combat::base_stats(int unit) {
    struct Entry {
        std::shared_ptr<const RulesTables> tables;
        UnitRecord record;
    };
    // Node-based, so a handed-out record keeps its address as the cache grows.
    static std::unordered_map<int, Entry> cache;
    static const UnitRecord EMPTY;

    std::shared_ptr<const RulesTables> tables = Rules::instance().tables();
    auto it = cache.find(unit);
    if (it != cache.end() && it->second.tables == tables) return it->second.record;
    const UnitRow* row = tables->unit(unit);
    if (it == cache.end()) {
        if (!row) return EMPTY;
        it = cache.emplace(unit, Entry{}).first;
    }
    it->second.tables = tables;
    it->second.record = row ? UnitRecord::from_row(*row) : UnitRecord{};
    return it->second.record;
}

}  // namespace quill
