/*
 * Runs a list of condition and action rules in passes that may be spread over several calls.
 * begin_pass() tells the host, updates the escrow and sets the position to the first rule;
 * advance() then works through the rules until the list ends or its time is spent. Conditions read
 * the host through a memo that is cleared at each slice and before each action, so an answer does
 * not outlive the state it describes. Goals, strategic numbers, timers, escrow and switched-off
 * rules last between passes and can be saved. Names without support are counted and do not stop
 * the pass.
 */
#include "ai/ai_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ai/ai_names.h"
#include "ai/ai_parser.h"
#include "engine/clock.h"
#include "engine/real_number.h"
#include "engine/sha1.h"

namespace quill {

// How condition() evaluates a form, chosen by its first word. Many words share one kind, so
// another fact of a known shape mostly needs just a table entry. `Never` is for words that are
// recognised but do not hold here, which keeps them out of the `missing` counts.
enum class AiEngine::Head : uint8_t {
    True,
    False,
    And,
    Or,
    Not,
    Nor,
    Nand,
    Xor,
    Goal,
    StrategicNumber,
    TimerTriggered,
    RandomNumber,
    PlainFact,
    WordFact,
    Can,
    CivSelected,
    MapType,
    FlagFact,
    ResourceFound,
    WordCompare,
    PlayerIs,
    PlayerComputer,
    Stance,
    PlayerCount,
    PlayerWordCount,
    PlayersCiv,
    Never,
};

namespace {

constexpr std::array<std::string_view, 6> OPS = {"<", ">", "<=", ">=", "==", "!="};
// The player words that stand for the opponent. All four lead to the same enemy facts, so "any"
// and "every" make no difference among them.
constexpr std::array<std::string_view, 4> ENEMY_SPECS = {"any-enemy", "every-enemy", "any-human", "every-human"};

bool is_op(const AiValue& v) {
    return v.kind == AiValue::Kind::Word && std::find(OPS.begin(), OPS.end(), v.text) != OPS.end();
}

bool enemy_spec(const AiValue& v) {
    return v.kind == AiValue::Kind::Word &&
           std::find(ENEMY_SPECS.begin(), ENEMY_SPECS.end(), v.text) != ENEMY_SPECS.end();
}

// Words that scripts use as numbers. Ages count upwards but difficulty counts downwards from
// hardest = 0, so "difficulty >= moderate" holds for the answers 2, 3 and 4, the easier levels.
std::optional<double> symbol(std::string_view w) {
    static const std::unordered_map<std::string_view, double> SYMBOLS = {{"dark-age", 0},
                                                                         {"feudal-age", 1},
                                                                         {"castle-age", 2},
                                                                         {"imperial-age", 3},
                                                                         {"hardest", 0},
                                                                         {"hard", 1},
                                                                         {"moderate", 2},
                                                                         {"easy", 3},
                                                                         {"easiest", 4},
                                                                         {"low-resources", 0},
                                                                         {"medium-resources", 1},
                                                                         {"high-resources", 2},
                                                                         {"true", 1},
                                                                         {"yes", 1},
                                                                         {"false", 0},
                                                                         {"no", 0}};
    auto it = SYMBOLS.find(w);
    if (it == SYMBOLS.end()) return std::nullopt;
    return it->second;
}

double text_number(std::string_view w) {
    if (std::optional<double> s = symbol(w)) return *s;
    // Only plain decimals: "inf", "nan", hex and numbers past a double's
    // range are words, and words count as 0.
    return RealNumber::parse(w).value_or(0.0);
}

// A text answer goes through the same symbol table as script words, so a host that answers
// "castle-age" is compared as 2.
double answer_number(const AiHost::Answer& a) {
    if (const double* d = std::get_if<double>(&a)) return *d;
    if (const bool* b = std::get_if<bool>(&a)) return *b ? 1.0 : 0.0;
    return text_number(std::get<std::string>(a));
}

// Text holds whenever it is not empty, whatever it says; it is not looked up as a symbol here.
bool answer_true(const AiHost::Answer& a) {
    if (const bool* b = std::get_if<bool>(&a)) return *b;
    if (const double* d = std::get_if<double>(&a)) return *d != 0.0;
    return !std::get<std::string>(a).empty();
}

// The result indexes RESOURCES and with it `escrow` and `escrow_pct`, which share that order. It
// is -1 for an unknown word and for numbers, texts and lists.
int resource_index(const AiValue& v) {
    if (v.kind != AiValue::Kind::Word) return -1;
    for (std::size_t k = 0; k < AiEngine::RESOURCES.size(); ++k)
        if (AiEngine::RESOURCES[k] == v.text) return int(k);
    return -1;
}

// A view of the items from `from` up to but not including `to`, cut to what exists, so a short
// form gives an empty span instead of a read past its end: with two items, the range 2 to 3 is
// empty. It borrows from `v` and must not outlive it.
std::span<const AiValue> tail(const std::vector<AiValue>& v, std::size_t from, std::size_t to) {
    to = std::min(to, v.size());
    if (from >= to) return {};
    return std::span<const AiValue>(v.data() + from, to - from);
}

}  // namespace

AiEngine::AiEngine(AiHost& h, std::vector<AiRule> rules, Rng rng)
    : AiEngine(h, std::move(rules), rng, Clock::current()) {}

AiEngine::AiEngine(AiHost& h, std::vector<AiRule> rules, Rng rng, const Clock& clock)
    : host(h), _rules(std::move(rules)), _rng(rng), _clock(clock) {
    // Both lists run parallel to `_rules`: the same index means the same rule in all three.
    active.assign(_rules.size(), 1);
    fired.assign(_rules.size(), 0);
}

// Converting a double outside the range of int32_t is undefined in C++, so the limits and NaN are
// handled before the cast. The cast drops the fraction: -2.7 becomes -2, while 3e9 becomes
// 2147483647.
int32_t AiEngine::clamp32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

double AiEngine::number_of(const AiValue& v) {
    switch (v.kind) {
        case AiValue::Kind::Int: return double(v.num);
        case AiValue::Kind::Word:
        case AiValue::Kind::Text: return text_number(v.text);
        case AiValue::Kind::List: break;
    }
    return 0.0;
}

bool AiEngine::compare(double a, std::string_view op, double b) {
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    // Equality has a tolerance of 0.00001 times the left value, but at least 0.00001. With a =
    // 1000000 the tolerance is 10, so 1000009 counts as equal. The test a == b is needed for equal
    // infinities, whose difference is NaN. The order operators above are exact, so 5.000001 == 5
    // holds while 5.000001 <= 5 does not.
    const bool equal = a == b || std::fabs(a - b) < std::max(0.00001 * std::fabs(a), 0.00001);
    if (op == "==") return equal;
    if (op == "!=") return !equal;
    return false;
}

void AiEngine::count(std::string_view kind, std::string_view text) {
    std::string key(kind);
    key += ':';
    key += AiParser::quote(text);
    auto it = missing.find(key);
    // A known name goes on counting, stopping at the largest int, while a new one is taken only
    // below MAX_SAVED entries. Scripts with many unknown names therefore cannot grow the map
    // without limit.
    if (it != missing.end()) {
        if (it->second < std::numeric_limits<int>::max()) ++it->second;
    } else if (missing.size() < MAX_SAVED) {
        missing.emplace(std::move(key), 1);
    }
}

const std::optional<AiHost::Answer>& AiEngine::fact(std::string_view name, std::span<const AiValue> args) {
    // The key is the name, a separator byte and the printed arguments, so the same question is put
    // to the host once until the memo is cleared. "Not known" is stored as well. The returned
    // reference points into the memo and must not be kept past a clear.
    std::string key(name);
    key += '\x1f';
    if (args.size() == 1 && args[0].kind != AiValue::Kind::List) {
        args[0].print_to(key);
    } else if (!args.empty()) {
        for (const AiValue& a : args) {
            a.print_to(key);
            key += ' ';
        }
    }
    auto it = _memo.find(key);
    if (it != _memo.end()) return it->second;
    std::optional<Answer> a = host.ai_fact(name, args);
    return _memo.emplace(std::move(key), std::move(a)).first->second;
}

// nullopt means the host does not know the fact, which callers must keep apart from a true answer
// of 0.
std::optional<double> AiEngine::fact_number(std::string_view name, std::span<const AiValue> args) {
    const std::optional<Answer>& a = fact(name, args);
    if (!a) return std::nullopt;
    return answer_number(*a);
}

// Without a game time the clock reads 0, and the gap is counted so that it shows up in
// missing_text().
double AiEngine::script_time() {
    std::optional<double> t = fact_number("game-time", {});
    if (!t) count("fact", "game-time");
    return t.value_or(0.0);
}

// The whole amount including escrow, read through the memo; a resource the host does not know
// reads as 0.
double AiEngine::stock(std::string_view resource) {
    AiValue r = AiValue::word(std::string(resource));
    return fact_number("amount", std::span<const AiValue>(&r, 1)).value_or(0.0);
}

double AiEngine::available(std::string_view resource, bool with_escrow) {
    // Asked by the host from inside a fact or an action: straight to the
    // host, not through the memo that the caller is reading.
    AiValue r = AiValue::word(std::string(resource));
    std::optional<Answer> a = host.ai_fact("amount", std::span<const AiValue>(&r, 1));
    const double s = a ? answer_number(*a) : 0.0;
    if (with_escrow) return s;
    // Takes off what is set aside, but never goes below 0: a stock of 100 with 30 in escrow gives
    // 70, and with 120 in escrow gives 0. A name outside RESOURCES has no escrow and keeps its
    // full amount.
    for (std::size_t k = 0; k < RESOURCES.size(); ++k)
        if (RESOURCES[k] == resource) return std::max(0.0, s - escrow[k]);
    return s;
}

// Starts a pass from the first rule; calling it during an unfinished pass abandons the rest of
// that one. The memo is emptied and the host told before the stocks are read, so they come from
// the host as it is after "pass-start".
void AiEngine::begin_pass() {
    _memo.clear();
    host.ai_act("pass-start", {});
    for (std::size_t k = 0; k < RESOURCES.size(); ++k) {
        const double now = stock(RESOURCES[k]);
        // Income is measured from the end of the last pass, so what the rules spent during that
        // pass does not hide it. With 200 then, 260 now and 50 percent, 30 goes into escrow. The
        // first pass has no earlier mark and counts no gain.
        const double gain = _pass_end ? now - (*_pass_end)[k] : 0.0;
        if (gain > 0 && escrow_pct[k] > 0) escrow[k] += gain * escrow_pct[k] / 100.0;
        // Stock may have been spent since, and escrow must not claim more than is there.
        if (escrow[k] > now) escrow[k] = now;
    }
    _pos = 0;
    pass_slices = 0;
}

bool AiEngine::advance(int64_t budget_usec) {
    // A negative position means no pass is under way, so there is nothing to do and the pass
    // counts as finished.
    if (_pos < 0) return true;
    // The game may have moved on since the previous slice, so its answers are not reused.
    _memo.clear();
    const int64_t start = _clock.now_us();
    ++pass_slices;
    const auto n = int64_t(_rules.size());
    while (_pos < n) {
        // The position moves on before the rule runs, so the next slice resumes at the rule after
        // it. Each call handles at least one rule even with a budget of 0, so repeated calls bring
        // the pass to its end.
        const auto at = std::size_t(_pos++);
        if (active[at]) {
            const AiRule& rule = _rules[at];
            bool holds = true;
            for (const AiValue& c : rule.conditions)
                if (!condition(c, 1)) {
                    holds = false;
                    break;
                }
            if (holds) {
                if (fired[at] < std::numeric_limits<int>::max()) ++fired[at];
                // The `active` flag is read only before the conditions, so a rule that switches
                // itself off still carries out the rest of its actions.
                for (const AiValue& a : rule.actions) action(a, at);
            }
        }
        const int64_t spent = _clock.now_us() - start;
        // Time is checked between rules; a single rule is never split and may run over. With a
        // budget of 500 and 620 spent, the overrun is 120. After the last rule the call goes on to
        // close the pass instead of returning with nothing left to run.
        if (spent > budget_usec && _pos < n) {
            worst_overrun_us = std::max(worst_overrun_us, spent - budget_usec);
            return false;
        }
    }
    std::array<double, 4> end{};
    // These stocks are the mark from which the next begin_pass() measures income.
    for (std::size_t k = 0; k < RESOURCES.size(); ++k) end[k] = stock(RESOURCES[k]);
    _pass_end = end;
    _pos = -1;
    const int64_t spent = _clock.now_us() - start;
    if (spent > budget_usec) worst_overrun_us = std::max(worst_overrun_us, spent - budget_usec);
    return true;
}

bool AiEngine::fact_compare(std::string_view name, std::span<const AiValue> args, std::span<const AiValue> rest,
                            std::string_view count_as) {
    // `rest` must start with an operator and a value. A malformed form is false without asking the
    // host or counting anything.
    if (rest.size() < 2 || !is_op(rest[0])) return false;
    std::optional<double> v = fact_number(name, args);
    // An unknown fact makes every comparison false, "!=" included. It is counted under `count_as`,
    // which can carry the argument as well as the name.
    if (!v) {
        count("fact", count_as);
        return false;
    }
    return compare(*v, rest[0].text, number_of(rest[1]));
}

bool AiEngine::fact_true(std::string_view name, std::span<const AiValue> args, std::string_view count_as) {
    const std::optional<Answer>& a = fact(name, args);
    if (!a) {
        count("fact", count_as);
        return false;
    }
    return answer_true(*a);
}

bool AiEngine::player_compare(const std::vector<AiValue>& c, std::string_view fact_name, std::size_t op_at) {
    if (c.size() < 2) return false;
    // For players other than the opponent, a word starting with "every" holds, as a statement
    // about an empty group does, and other words do not.
    if (!enemy_spec(c[1])) return c[1].kind == AiValue::Kind::Word && c[1].text.rfind("every", 0) == 0;
    // `op_at` is where the operator stands, and what lies between the player word and it becomes
    // the fact's arguments. For (players-unit-type-count any-enemy X >= 5) it is 3, so the host
    // gets X and the comparison gets ">= 5".
    return fact_compare(fact_name, tail(c, 2, op_at), tail(c, op_at, c.size()), c[0].text);
}

bool AiEngine::condition(const AiValue& cv, int depth) {
    // Outside a list only the bare word "true" holds; numbers, texts and other words are false.
    if (!cv.is_list()) return cv.is_word("true");
    // Nested forms call this method again, so the limit bounds the stack that a deeply nested
    // script can use. advance() enters at depth 1.
    if (depth > MAX_DEPTH) {
        count("fact", "nesting deeper than 128 levels");
        return false;
    }
    const std::vector<AiValue>& c = cv.items;
    if (c.empty() || !c[0].is_word()) return false;
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program; a view of a temporary string must not be added.
    static const std::unordered_map<std::string_view, AiEngine::Head> HEADS = [] {
        std::unordered_map<std::string_view, AiEngine::Head> h = {{"true", Head::True},
                                                                  {"false", Head::False},
                                                                  {"and", Head::And},
                                                                  {"or", Head::Or},
                                                                  {"not", Head::Not},
                                                                  {"nor", Head::Nor},
                                                                  {"nand", Head::Nand},
                                                                  {"xor", Head::Xor},
                                                                  {"goal", Head::Goal},
                                                                  {"strategic-number", Head::StrategicNumber},
                                                                  {"timer-triggered", Head::TimerTriggered},
                                                                  {"random-number", Head::RandomNumber},
                                                                  {"civ-selected", Head::CivSelected},
                                                                  {"map-type", Head::MapType},
                                                                  {"resource-found", Head::ResourceFound},
                                                                  {"player-in-game", Head::PlayerIs},
                                                                  {"player-human", Head::PlayerIs},
                                                                  {"player-computer", Head::PlayerComputer},
                                                                  {"stance-toward", Head::Stance},
                                                                  {"players-stance", Head::Stance},
                                                                  {"players-civ", Head::PlayersCiv},
                                                                  {"players-tribute", Head::Never},
                                                                  {"players-tribute-memory", Head::Never},
                                                                  {"taunt-detected", Head::Never}};
        for (std::string_view f :
             {"game-time",           "current-age",          "current-age-time",     "population",
              "civilian-population", "military-population",  "soldier-count",        "housing-headroom",
              "population-headroom", "wood-amount",          "food-amount",          "gold-amount",
              "stone-amount",        "idle-farm-count",      "defend-soldier-count", "attack-soldier-count",
              "warboat-count",       "defend-warboat-count", "difficulty",           "starting-resources"})
            h.emplace(f, Head::PlainFact);
        for (std::string_view f :
             {"unit-type-count", "unit-type-count-total", "building-type-count", "building-type-count-total"})
            h.emplace(f, Head::WordFact);
        for (std::string_view f :
             {"can-train", "can-train-with-escrow", "can-build", "can-build-with-escrow", "can-research",
              "can-research-with-escrow", "research-available", "research-completed", "unit-available",
              "can-afford-unit", "can-build-wall-with-escrow", "can-build-gate-with-escrow", "can-afford-complete-wall",
              "can-buy-commodity", "can-sell-commodity"})
            h.emplace(f, Head::Can);
        for (std::string_view f : {"town-under-attack", "sheep-and-forage-too-far", "hold-relics",
                                   "enemy-captured-relics", "hold-koh-ruin", "can-spy"})
            h.emplace(f, Head::FlagFact);
        for (std::string_view f : {"dropsite-min-distance", "wall-completed-percentage", "wall-invisible-percentage",
                                   "commodity-buying-price", "commodity-selling-price"})
            h.emplace(f, Head::WordCompare);
        for (std::string_view f : {"players-current-age", "players-military-population", "players-population",
                                   "players-civilian-population"})
            h.emplace(f, Head::PlayerCount);
        for (std::string_view f : {"players-building-type-count", "cc-players-building-type-count",
                                   "players-unit-type-count", "cc-players-unit-type-count"})
            h.emplace(f, Head::PlayerWordCount);
        return h;
    }();
    const std::string_view head = c[0].text;
    auto found = HEADS.find(head);
    // An unknown word makes its form false and is counted, so the rest of the rule list still
    // runs.
    if (found == HEADS.end()) {
        count("fact", head);
        return false;
    }
    switch (found->second) {
        case Head::True: return true;
        // The opponent is treated as human: player-human holds for the enemy words, and
        // player-computer holds for nobody.
        case Head::False:
        case Head::Never:
        case Head::PlayerComputer: return false;
        case Head::And:
            // Stops at the first operand that fails, so later ones are neither asked nor counted
            // as missing. With no operands, "and" holds and "or" below does not.
            for (std::size_t k = 1; k < c.size(); ++k)
                if (!condition(c[k], depth + 1)) return false;
            return true;
        case Head::Or:
            for (std::size_t k = 1; k < c.size(); ++k)
                if (condition(c[k], depth + 1)) return true;
            return false;
        // Only the first operand counts, and a "not" without one is false.
        case Head::Not: return c.size() > 1 && !condition(c[1], depth + 1);
        case Head::Nor:
            for (std::size_t k = 1; k < c.size(); ++k)
                if (condition(c[k], depth + 1)) return false;
            return true;
        case Head::Nand:
            for (std::size_t k = 1; k < c.size(); ++k)
                if (!condition(c[k], depth + 1)) return true;
            return false;
        case Head::Xor: {
            int holding = 0;
            // All operands are evaluated, and exactly one must hold: with three true operands the
            // result is false, unlike a chained exclusive or.
            for (std::size_t k = 1; k < c.size(); ++k) holding += condition(c[k], depth + 1) ? 1 : 0;
            return holding == 1;
        }
        case Head::Goal: {
            if (c.size() < 3) return false;
            auto g = goals.find(clamp32(number_of(c[1])));
            // A goal that was never set reads as 0, so (goal 5 0) holds from the start. Both sides
            // are cut to 32 bits in the same way as in set-goal, and the match is exact.
            return (g == goals.end() ? 0 : g->second) == clamp32(number_of(c[2]));
        }
        case Head::StrategicNumber: {
            if (c.size() < 4 || !is_op(c[2])) return false;
            // Only a plain word can name a strategic number; anything else, like a name not yet
            // set, reads as 0.
            auto s = c[1].kind == AiValue::Kind::Word ? sn.find(c[1].text) : sn.end();
            return compare(s == sn.end() ? 0.0 : double(s->second), c[2].text, number_of(c[3]));
        }
        case Head::TimerTriggered: {
            if (c.size() < 2) return false;
            auto t = timers.find(clamp32(number_of(c[1])));
            // The timer is not used up by this test: it goes on holding until it is disabled or
            // started again.
            return t != timers.end() && t->second.on && script_time() >= t->second.at;
        }
        case Head::RandomNumber:
            // Compares the number last drawn by generate-random-number; the condition draws none
            // itself, so several rules can branch on one draw.
            return c.size() >= 3 && is_op(c[1]) && compare(double(rand), c[1].text, number_of(c[2]));
        case Head::PlainFact: return fact_compare(head, {}, tail(c, 1, c.size()), head);
        case Head::WordFact: {
            if (c.size() < 4) return false;
            // The count carries the argument too, so the missing list tells which unit or building
            // the host did not know, not just which fact.
            std::string as(head);
            as += ' ';
            c[1].print_to(as);
            return fact_compare(head, tail(c, 1, 2), tail(c, 2, c.size()), as);
        }
        case Head::Can: {
            std::string as(head);
            if (c.size() > 1) {
                as += ' ';
                c[1].print_to(as);
            }
            return fact_true(head, tail(c, 1, c.size()), as);
        }
        case Head::CivSelected: {
            if (c.size() < 2 || !c[1].is_word()) return false;
            auto civ = AiNames::CIVS.find(c[1].text);
            // A civilisation name outside the table is false and is not counted as missing.
            if (civ == AiNames::CIVS.end()) return false;
            std::optional<double> mine = fact_number("civ", {});
            return mine && *mine == double(civ->second);
        }
        case Head::MapType: {
            if (c.size() < 2) return false;
            const std::optional<Answer>& a = fact("map-type", {});
            // Only a text answer can match a map type; a number, a truth value or no answer leaves
            // the condition false.
            const std::string* s = a ? std::get_if<std::string>(&*a) : nullptr;
            return s && c[1].kind != AiValue::Kind::List && *s == c[1].text;
        }
        case Head::FlagFact: return fact_true(head, {}, head);
        case Head::ResourceFound: return c.size() > 1 && fact_true(head, tail(c, 1, 2), head);
        case Head::WordCompare: return c.size() >= 4 && fact_compare(head, tail(c, 1, 2), tail(c, 2, c.size()), head);
        case Head::PlayerIs: return c.size() > 1 && enemy_spec(c[1]);
        // The opponent's stance is always taken to be "enemy"; the host is not asked.
        case Head::Stance: return c.size() > 2 && enemy_spec(c[1]) && c[2].is_word("enemy");
        case Head::PlayerCount: {
            // The host's names for these facts. Each word given the PlayerCount kind in the table
            // above needs an entry here, because at() throws for a key it does not hold.
            static const std::unordered_map<std::string_view, std::string_view> FACTS = {
                {"players-current-age", "enemy-age"},
                {"players-military-population", "enemy-military"},
                {"players-population", "enemy-population"},
                {"players-civilian-population", "enemy-civilians"}};
            return player_compare(c, FACTS.at(head), 2);
        }
        case Head::PlayerWordCount:
            // These words name a unit or building after the player, so the operator stands at 3,
            // one place later than for PlayerCount. The host's fact is picked by whether the word
            // contains "building".
            return player_compare(c,
                                  head.find("building") != std::string_view::npos ? "enemy-buildings" : "enemy-units",
                                  3);
        case Head::PlayersCiv: {
            if (c.size() < 3 || !enemy_spec(c[1]) || !c[2].is_word()) return false;
            auto civ = AiNames::CIVS.find(c[2].text);
            if (civ == AiNames::CIVS.end()) return false;
            std::optional<double> theirs = fact_number("enemy-civ", {});
            return theirs && *theirs == double(civ->second);
        }
    }
    return false;
}

void AiEngine::action(const AiValue& av, std::size_t rule) {
    if (!av.is_list()) return;
    // An action may change what the host would answer, so nothing read before it is used for its
    // own values or by the conditions after it.
    _memo.clear();
    const std::vector<AiValue>& a = av.items;
    if (a.empty() || !a[0].is_word()) return;
    const std::string_view head = a[0].text;
    // Kind 1 is passed to the host. Kind 2 is accepted and does nothing, without being counted as
    // missing. Words in neither group are looked for in the branches below.
    static const std::unordered_map<std::string_view, int> KINDS = [] {
        std::unordered_map<std::string_view, int> k;
        for (std::string_view h :
             {"train", "build", "build-forward", "research", "delete-building", "delete-unit", "build-gate",
              "build-wall", "attack-now", "resign", "enable-wall-placement", "spy", "sell-commodity", "buy-commodity"})
            k.emplace(h, 1);
        for (std::string_view h :
             {"chat-to-player-using-id", "chat-local-to-self", "chat-to-player", "chat-to-all-using-id",
              "chat-to-all-using-range", "acknowledge-taunt", "clear-tribute-memory", "tribute-to-player", "set-stance",
              "set-difficulty-parameter"})
            k.emplace(h, 2);
        return k;
    }();
    if (auto k = KINDS.find(head); k != KINDS.end()) {
        // A host that returns false has the action counted under its name and, where the first
        // argument is a word, that word.
        if (k->second == 1 && !host.ai_act(head, tail(a, 1, a.size()))) {
            std::string as(head);
            if (a.size() > 1 && a[1].is_word()) as += " " + a[1].text;
            count("action", as);
        }
        return;
    }
    if (head == "set-goal") {
        if (a.size() >= 3) goals[clamp32(number_of(a[1]))] = clamp32(number_of(a[2]));
    } else if (head == "set-strategic-number") {
        if (a.size() < 3 || !a[1].is_word()) return;
        const int32_t v = clamp32(number_of(a[2]));
        // When the table is full, new names are refused but existing ones can still change.
        if (sn.size() >= MAX_SAVED && !sn.count(a[1].text)) return;
        sn[a[1].text] = v;
        const AiValue args[2] = {a[1], AiValue::integer(v)};
        // The value is stored before the host is told, so a host that looks it up during this call
        // finds the new one.
        host.ai_act("sn-changed", args);
    } else if (head == "disable-self") {
        // Nothing in the engine sets the flag back to 1 after construction, so the rule stays off
        // in later passes; to_json() saves that.
        active[rule] = 0;
    } else if (head == "enable-timer") {
        if (a.size() < 3) return;
        const int32_t id = clamp32(number_of(a[1]));
        if (timers.size() >= MAX_SAVED && !timers.count(id)) return;
        // The timer keeps the moment it ends, not a countdown: 30 set at time 100 gives 130.
        // Setting a running timer again starts it anew.
        timers[id] = Timer{true, script_time() + clamp32(number_of(a[2]))};
    } else if (head == "disable-timer") {
        if (a.size() >= 2) timers.erase(clamp32(number_of(a[1])));
    } else if (head == "generate-random-number") {
        const int32_t n = a.size() >= 2 ? clamp32(number_of(a[1])) : 0;
        // A missing argument or one below 1 gives the range 1 to 1, so the range is never empty.
        rand = int(_rng.randi_range(1, std::max<int64_t>(n, 1)));
    } else if (head == "set-escrow-percentage") {
        const int r = a.size() >= 3 ? resource_index(a[1]) : -1;
        // The percentage is stored as given; begin_pass() sets nothing aside for 0 or less and
        // caps the escrow at the stock.
        if (r >= 0) escrow_pct[std::size_t(r)] = clamp32(number_of(a[2]));
    } else if (head == "release-escrow") {
        const int r = a.size() >= 2 ? resource_index(a[1]) : -1;
        // Frees what was saved so far but keeps the percentage, so later income fills the escrow
        // again.
        if (r >= 0) escrow[std::size_t(r)] = 0.0;
    } else if (head == "cc-add-resource") {
        if (a.size() < 3) return;
        const AiValue args[2] = {a[1], AiValue::integer(clamp32(number_of(a[2])))};
        if (!host.ai_act("add-resource", args)) count("action", "add-resource");
    } else {
        count("action", head);
    }
}

// A fingerprint of the rule list: the file number, conditions and actions of each rule, in order.
// Changing, moving or adding a rule gives another digest, and so does a change in how values are
// printed, after which from_json() no longer takes saved timers and switched-off rules.
std::string AiEngine::digest() const {
    std::string all;
    for (const AiRule& r : _rules) {
        all += std::to_string(r.file);
        for (const AiValue& c : r.conditions) {
            all += ' ';
            c.print_to(all);
        }
        all += " =>";
        for (const AiValue& a : r.actions) {
            all += ' ';
            a.print_to(all);
        }
        all += '\n';
    }
    return Sha1::hex(all);
}

std::string AiEngine::missing_text(std::size_t most) const {
    std::string out;
    std::size_t n = 0;
    for (const auto& [key, times] : missing) {
        // The dots appear only when there is an entry beyond `most`; a list of exactly that length
        // ends without them.
        if (n++ == most) return out + ", ...";
        out += (out.empty() ? "" : ", ") + key + " x" + std::to_string(times);
    }
    return out;
}

std::string AiEngine::fired_text(std::size_t most) const {
    std::string out;
    std::size_t n = 0;
    for (std::size_t k = 0; k < fired.size(); ++k) {
        // Rules that never fired are left out, so the number before the "x" is the rule's index:
        // "3x12 7x1" means that rule 3 fired 12 times and rule 7 once.
        if (fired[k] <= 0) continue;
        if (n++ == most) return out + " ...";
        out += (out.empty() ? "" : " ") + std::to_string(k) + "x" + std::to_string(fired[k]);
    }
    return out;
}

// Saves what the scripts have set, together with the rule count and digest that from_json()
// compares. The position within a pass, the stocks at its end and the counts of fired and missing
// names are not saved.
JsonValue AiEngine::to_json() const {
    JsonValue j = JsonValue::object();
    j["seed"] = seed;
    JsonValue g = JsonValue::object();
    // JSON object keys are text, so the numeric ids are written in decimal; decimal_key() reads
    // them back.
    for (const auto& [k, v] : goals) g[std::to_string(k)] = v;
    j["goals"] = std::move(g);
    JsonValue s = JsonValue::object();
    for (const auto& [k, v] : sn) s[k] = v;
    j["sn"] = std::move(s);
    JsonValue t = JsonValue::object();
    for (const auto& [k, v] : timers)
        if (v.on) t[std::to_string(k)] = v.at;
    j["timers"] = std::move(t);
    j["rand"] = rand;
    JsonValue off = JsonValue::array();
    // Only the indexes of switched-off rules are listed; a rule not named here is on.
    for (std::size_t k = 0; k < active.size(); ++k)
        if (!active[k]) off.push_back(k);
    j["off"] = std::move(off);
    JsonValue e = JsonValue::object();
    JsonValue p = JsonValue::object();
    for (std::size_t k = 0; k < RESOURCES.size(); ++k) {
        e[std::string(RESOURCES[k])] = escrow[k];
        p[std::string(RESOURCES[k])] = escrow_pct[k];
    }
    j["escrow"] = std::move(e);
    j["pct"] = std::move(p);
    j["rules"] = _rules.size();
    j["digest"] = digest();
    return j;
}

namespace {

std::optional<int32_t> decimal_key(const std::string& k) {
    int64_t n = 0;
    // Eleven characters are enough for "-2147483648", and at that length the sum below cannot
    // overflow 64 bits. A longer key is refused, while one that fits but is too large, such as
    // "99999999999", is clamped to 2147483647.
    if (k.empty() || k.size() > 11) return std::nullopt;
    std::size_t i = k[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits.
    if (i == k.size()) return std::nullopt;
    for (; i < k.size(); ++i) {
        if (k[i] < '0' || k[i] > '9') return std::nullopt;
        n = n * 10 + (k[i] - '0');
    }
    if (k[0] == '-') n = -n;
    return AiEngine::clamp32(double(n));
}

std::optional<double> finite(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace

// Restores in two stages: goals, strategic numbers, the random number and escrow apply to any rule
// list, while timers and switched-off rules need the list they were saved with. Parts that are
// absent or unusable leave the present values as they are, and the returned messages tell what was
// dropped.
std::vector<std::string> AiEngine::from_json(const JsonValue& r) {
    std::vector<std::string> msg;
    if (!r.is_object()) {
        msg.push_back("the scripts' saved state is not an object: nothing restored");
        return msg;
    }
    std::size_t bad = 0;
    auto table = [&](std::string_view key) -> const JsonValue* {
        const JsonValue* t = Json::get_object(r, key);
        // An oversized table is dropped whole, before its present contents are cleared, so the
        // engine keeps the values it had.
        if (t && t->size() > MAX_SAVED) {
            msg.push_back("the scripts' saved " + std::string(key) + " hold too many entries: dropped");
            return nullptr;
        }
        return t;
    };
    if (const JsonValue* g = table("goals")) {
        goals.clear();
        for (const auto& [k, v] : g->items()) {
            std::optional<int32_t> id = decimal_key(k);
            std::optional<double> val = finite(v);
            if (id && val) {
                goals[*id] = clamp32(*val);
            } else {
                ++bad;
            }
        }
    }
    if (const JsonValue* s = table("sn")) {
        sn.clear();
        for (const auto& [k, v] : s->items()) {
            std::optional<double> val = finite(v);
            // A strategic number needs a name that is not empty and at most MAX_NAME bytes long,
            // since names from the save become keys in memory.
            if (!k.empty() && k.size() <= MAX_NAME && val) {
                sn[k] = clamp32(*val);
            } else {
                ++bad;
            }
        }
    }
    if (const JsonValue* p = Json::get(r, "rand"); p && finite(*p)) rand = clamp32(*finite(*p));
    for (std::size_t k = 0; k < RESOURCES.size(); ++k) {
        // A negative saved escrow is raised to 0. The upper limit is left to the next
        // begin_pass(), which knows the stock.
        if (const JsonValue* e = Json::get_object(r, "escrow"))
            if (const JsonValue* v = Json::get(*e, RESOURCES[k]); v && finite(*v))
                escrow[k] = std::max(0.0, *finite(*v));
        if (const JsonValue* p = Json::get_object(r, "pct"))
            if (const JsonValue* v = Json::get(*p, RESOURCES[k]); v && finite(*v)) escrow_pct[k] = clamp32(*finite(*v));
    }
    // Positions and timers only mean something for the rule list they were
    // saved with; on another list they would switch off unrelated rules.
    const bool same = Json::get_int(r, "rules", -1) == int64_t(_rules.size()) &&
                      Json::get_string(r, "digest", "") == digest();
    // What was restored above stays; only the parts tied to rule positions are skipped.
    if (!same) {
        msg.push_back("the scripts' saved state is for another rule list: its switched-off rules and timers are "
                      "dropped");
        return msg;
    }
    if (const JsonValue* t = table("timers")) {
        timers.clear();
        for (const auto& [k, v] : t->items()) {
            std::optional<int32_t> id = decimal_key(k);
            std::optional<double> at = finite(v);
            if (id && at) {
                timers[*id] = Timer{true, *at};
            } else {
                ++bad;
            }
        }
    }
    if (const JsonValue* off = Json::get_array(r, "off")) {
        for (const JsonValue& v : *off) {
            std::optional<double> at = finite(v);
            // The range is checked on the double before it is cast, so a negative or too large
            // value never becomes an index. A fraction is cut off: 2.5 names rule 2.
            if (at && *at >= 0 && *at < double(active.size())) {
                // Rules are only switched off here. One that is not listed keeps its present flag,
                // which is 1 in a newly built engine.
                active[std::size_t(*at)] = 0;
            } else {
                ++bad;
            }
        }
    }
    if (bad > 0) msg.push_back("the scripts' saved state had " + std::to_string(bad) + " bad entries: dropped");
    return msg;
}

}  // namespace quill
