/*
 * Loads the rules document into a fresh set of tables, swaps it in whole and keeps the shown names
 * in step with the language. load_rules and load_file both end in load_from, the one place that
 * marks the service loaded, so while it is not loaded the tables are empty. Replaced tables are
 * let go rather than cleared in place, so whoever holds them through tables() keeps reading the
 * old rows.
 */
#include "core/rules.h"

#include "core/defs.h"
#include "core/game_data.h"
#include "core/number_cast.h"
#include "engine/log_sink.h"
#include "lang/lang.h"

namespace quill {

namespace {

// The file grows to a few megabytes for the real game; a depth bound keeps
// a hostile one from exhausting the stack.
constexpr int MAX_DEPTH = 64;

}  // namespace

Rules& Rules::instance() {
    static Rules rules(Lang::instance());
    return rules;
}

Rules::Rules(Lang& lang) : _lang(lang), _tables(std::make_shared<RulesTables>()) {
    _language = _lang.changed.connect([this] { localize(); });
}

Rules::~Rules() = default;

// Row pointers got from unit() or tech() last only as long as their set of tables, which may end
// here.
void Rules::clear() {
    _loaded = false;
    _tables = std::make_shared<RulesTables>();
}

// A failure leaves the service unloaded, so a later call tries again.
void Rules::load_rules() {
    if (_loaded) return;
    if (!GameData::exists(RULES_FILE)) {
        log_warning("rules.json missing: run tools/import_dat (or the import wizard)");
        return;
    }
    std::optional<JsonValue> doc = GameData::json(RULES_FILE);
    if (!doc || !doc->is_object()) {
        log_error("rules.json unreadable");
        return;
    }
    load_from(std::move(*doc));
}

void Rules::reload() {
    clear();
    load_rules();
}

bool Rules::load_from(JsonValue doc) {
    std::shared_ptr<RulesTables> t = RulesTables::from_json(std::move(doc));
    if (!t) {
        clear();
        log_error("rules.json unreadable");
        return false;
    }
    _tables = std::move(t);
    _loaded = true;
    localize();
    return true;
}

bool Rules::load_file(const std::filesystem::path& path) {
    std::optional<JsonValue> doc = Json::read_file(path, GameData::MAX_FILE_BYTES, MAX_DEPTH);
    if (!doc) {
        clear();
        log_error("rules.json unreadable");
        return false;
    }
    return load_from(std::move(*doc));
}

// Changes the current tables in place, so holders of them see the new names too.
void Rules::localize() {
    auto rename = [this](std::string& name, const std::string& name_en) {
        name = name_en.empty() ? std::string() : _lang.t(name_en);
    };
    for (UnitRow& u : _tables->units) rename(u.name, u.name_en);
    for (TechRow& t : _tables->techs) rename(t.name, t.name_en);
    JsonValue* raw_info = _tables->raw.is_object() && _tables->raw.contains("civ_info") ? &_tables->raw["civ_info"]
                                                                                        : nullptr;
    // The parsed list and the raw one pair by position, since read_civs keeps a row even for a
    // malformed entry.
    for (std::size_t i = 0; i < _tables->civ_info.size(); ++i) {
        RulesTables::CivInfo& c = _tables->civ_info[i];
        rename(c.name, c.name_en);
        // The new-game page reads the list from the whole file: keep it in step.
        if (raw_info && raw_info->is_array() && i < raw_info->size() && (*raw_info)[i].is_object()) {
            (*raw_info)[i]["name_en"] = c.name_en;
            (*raw_info)[i]["name"] = c.name;
        }
    }
    Defs::localize();
}

std::string Rules::name_of(int unit_id) const {
    const UnitRow* u = unit(unit_id);
    return u ? u->name : std::string("?");
}

// An amount that NumberCast gives no int for is passed over: {0, 50}, {0, 60} gives 60 for
// resource 0, and an unusable second amount would leave the 50.
std::map<int, int> Rules::cost_dict(const std::vector<std::pair<int, double>>& pairs) {
    std::map<int, int> out;
    for (const auto& [res, amount] : pairs) {
        if (std::optional<int> whole = NumberCast::to_int(amount)) out[res] = *whole;
    }
    return out;
}

}  // namespace quill
