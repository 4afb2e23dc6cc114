// A rules file from the player's copy through the tables and a technology
// state: whatever the document holds, loading, making every civilization's
// state, researching every technology and looking up every kind must not
// crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/combat.h"
#include "core/defs.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "lang/lang.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace quill;
    static const bool quiet = (LogSink::instance().set_echo(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<JsonValue> doc = Json::parse(text, 64);
    if (!doc) return 0;
    Rules& rules = Rules::instance();
    if (!rules.load_from(std::move(*doc))) return 0;
    Defs::restore_defaults();
    Defs::sync_rules(rules);
    for (int civ = 0; civ <= static_cast<int>(rules.civs().size()) && civ < 4; ++civ) {
        TechState s(rules, civ);
        for (const UnitRow& u : rules.units()) {
            s.building_done(u.id);
            Combat::damage(s.stats(s.current(u.id)).atk, Combat::base_stats(u.id).arm);
            s.train_list(u.id);
            s.techs_at(u.id, true);
        }
        for (const TechRow& t : rules.techs()) {
            (void)Defs::tech_lock_reason(s, t.id);
            s.research(t.id);
            s.cost_of(t.id);
        }
        for (const Defs::Building& b : Defs::BUILDINGS) (void)Defs::lock_reason(s, b.key);
        Defs::cost_text(Defs::building("tc")->cost);
    }
    Defs::civ_name(static_cast<int>(size % 40) - 5);
    return 0;
}
