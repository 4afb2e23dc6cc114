/*
 * Turns rule-script text into one list of rules. load_all() reads two scripts, and load() takes
 * each through preprocess(), which drops the lines of inactive conditional blocks, read(), which
 * builds nested lists, and run(), which acts on the top-level forms. A load form calls load()
 * again from inside run(), so the rules, constants and errors of nested scripts go into the same
 * members in reading order. A constant therefore reaches just the forms read after it.
 */
#include "ai/ai_parser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/ascii.h"
#include "engine/rng.h"
#include "engine/utf8.h"

namespace quill {

namespace {

constexpr std::string_view SEPARATORS = " \t\r\n";

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Digits with an optional sign; too many digits saturate rather than fail.
bool integer_atom(std::string_view a, int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
        negative = a[0] == '-';
        i = 1;
    }
    if (i == a.size()) return false;  // a lone sign is a word
    uint64_t n = 0;
    bool over = false;
    // The magnitude may reach LIMIT + 1, because the lowest int64 lies one further from zero than
    // the highest. With n at 922337203685477580, a next digit 8 still fits and a 9 sets over.
    constexpr uint64_t LIMIT = uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < a.size(); ++i) {
        if (a[i] < '0' || a[i] > '9') return false;
        const uint64_t d = uint64_t(a[i] - '0');
        if (!over && n > (LIMIT + 1 - d) / 10) over = true;
        // After an overflow the loop still looks at the remaining characters, so a letter behind a
        // long run of digits makes the atom a word.
        if (!over) n = n * 10 + d;
    }
    if (negative) {
        // A magnitude of LIMIT + 1 is caught by n > LIMIT and given as the minimum directly, since
        // int64_t(n) could not hold it.
        out = over || n > LIMIT ? std::numeric_limits<int64_t>::min() : -int64_t(n);
    } else {
        out = over || n > LIMIT ? std::numeric_limits<int64_t>::max() : int64_t(n);
    }
    return true;
}

int64_t saturating_add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

}  // namespace

// Keys are lower case, since load_named() lowers a name before it looks here. The ids 60026 and
// 60027 are also ENTRY and CONSTANTS.
const std::map<std::string, int, std::less<>> AiParser::NAMES = {
    {"ai vorlaund rules", 60001},   {"vorlaund deathmatch", 60002},
    {"vorlaund upgrades", 60003},   {"vorlaund fishboat", 60004},
    {"vorlaund dip liar", 60005},   {"vorlaund warboat", 60006},
    {"vorlaund supplement", 60007}, {"vorlaund difficulty loads", 60008},
    {"vorlaund full tech", 60009},  {"vorlaund map loads", 60010},
    {"vorlaund civ loads", 60011},  {"vorlaund tower", 60012},
    {"vorlaund diplomacy", 60013},  {"vorlaund castle", 60014},
    {"vorlaund resign", 60015},     {"vorlaund wonder", 60016},
    {"vorlaund market", 60017},     {"vorlaund dip boomer", 60018},
    {"vorlaund gather", 60019},     {"vorlaund dip feeder", 60020},
    {"vorlaund groups", 60021},     {"vorlaund dip insult", 60022},
    {"vorlaund dip bully", 60023},  {"vorlaund warboat island", 60024},
    {"vorlaund rush", 60025},       {"randomgame", 60026},
    {"vorlaund constants", 60027},  {"wonder rush", 60028},
    {"wonder kill", 60029}};

AiParser::AiParser(std::map<int, std::string> texts, std::set<std::string, std::less<>> defines, Rng& rng)
    : _texts(std::move(texts)), _defines(std::move(defines)), _rng(rng) {}

// Constants come first because substitution knows just those defined so far; in the other order,
// rules would keep the bare words.
int AiParser::load_all() {
    load(CONSTANTS);
    load(ENTRY);
    return int(_rules.size());
}

std::string AiParser::quote(std::string_view text) {
    // Script files are often in a legacy code page: bytes that are not UTF-8
    // become U+FFFD, and control characters (C0, DEL, C1) are left out.
    std::string clean;
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = Utf8::decode_next(text, pos);
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) continue;
        // kept counts characters, not bytes. The dots are added when a further printable character
        // turns up, so a text of exactly MAX_QUOTE characters stays without them.
        if (kept == MAX_QUOTE) {
            clean += "...";
            break;
        }
        Utf8::append(clean, cp);
        ++kept;
    }
    return clean;
}

void AiParser::error(std::string text) {
    if (_errors.size() < MAX_ERRORS) _errors.push_back(std::move(text));
}

void AiParser::load_named(std::string_view name) {
    auto it = NAMES.find(Ascii::lower(name));
    if (it == NAMES.end()) {
        error("unknown script name: " + quote(name));
        return;
    }
    load(it->second);
}

void AiParser::load(int id) {
    if (_seen.count(id)) return;  // read already, or being read: a cycle
    auto text = _texts.find(id);
    if (text == _texts.end() || text->second.empty()) {
        error("script " + std::to_string(id) + " is not available");
        return;
    }
    // Marked before run(), whose load forms can come back to this script while it is still being
    // read; marked later, a cycle would never end. A script that is not available stays unmarked
    // and is reported on each attempt.
    _seen.insert(id);
    _loaded.push_back(id);
    _chain.push_back(id);
    // Nested loads overwrite _current, so it is put back afterwards: rules that follow a load form
    // carry the id of the script they stand in.
    const int outer = _current;
    _current = id;
    std::vector<AiValue> forms = read(preprocess(text->second));
    run(forms);
    _current = outer;
    _chain.pop_back();
}

std::string AiParser::preprocess(std::string_view text) const {
    // Each entry already includes its parents, so the last one alone decides about a line. The
    // first stands for the script itself.
    std::vector<bool> keep{true};
    std::string out;
    out.reserve(text.size());
    bool first = true;
    std::size_t at = 0;
    // at may equal the size: a text that ends in a line break has one more, empty line.
    while (at <= text.size()) {
        // A line ends at a line feed, a carriage return and line feed, or a
        // carriage return alone.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;

        const std::string_view body = Ascii::trim_start(line, " \t");
        if (!body.empty() && body[0] == '#') {
            std::vector<std::string_view> words;
            std::size_t w = 0;
            while (w < body.size()) {
                const std::size_t s = body.find_first_not_of(SEPARATORS, w);
                if (s == std::string_view::npos) break;
                std::size_t e = body.find_first_of(SEPARATORS, s);
                if (e == std::string_view::npos) e = body.size();
                words.push_back(body.substr(s, e - s));
                w = e;
            }
            const std::string_view d = words[0];
            const std::string_view arg = words.size() > 1 ? words[1] : std::string_view();
            const bool top = keep.back();
            if (d == "#load-if-defined") {
                // An entry is pushed even inside a dropped block, so that its #end-if removes this
                // entry and not the outer one.
                keep.push_back(top && !arg.empty() && _defines.count(arg) > 0);
            } else if (d == "#load-if-not-defined") {
                keep.push_back(top && !(!arg.empty() && _defines.count(arg) > 0));
            } else if (d == "#else") {
                // The parent is asked again because false in the top entry may come from it:
                // inside a dropped block both branches stay dropped.
                const bool parent = keep.size() > 1 ? keep[keep.size() - 2] : true;
                keep.back() = parent && !keep.back();
            } else if (d == "#end-if") {
                if (keep.size() > 1) keep.pop_back();
            }
        } else if (keep.back()) {
            // Whatever the line ending was, kept lines are joined by '\n', the character at which
            // read() ends a comment.
            if (!first) out += '\n';
            out.append(line);
            first = false;
        }
        if (end >= text.size()) break;
    }
    return out;
}

std::vector<AiValue> AiParser::read(std::string_view text) {
    std::vector<AiValue> forms;
    std::vector<AiValue> open;  // the lists being read, innermost last
    int skip = 0;               // depth inside a list past MAX_DEPTH, read but not kept
    bool poisoned = false;      // the top-level form holds such a list and is dropped
    std::size_t i = 0;
    // Values outside any list, or inside one that is being skipped, are dropped.
    auto add = [&](AiValue v) {
        if (!open.empty() && skip == 0) open.back().items.push_back(std::move(v));
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ';') {
            const std::size_t nl = text.find('\n', i);
            i = nl == std::string_view::npos ? text.size() : nl + 1;
        } else if (c == '(') {
            ++i;
            if (skip > 0) {
                ++skip;
            } else if (open.size() >= std::size_t(MAX_DEPTH)) {
                // With 128 lists open, the next opening parenthesis is only counted. Its closing
                // one brings skip back to 0, so later ones match the lists in open again. One
                // error is reported per top-level form.
                if (!poisoned) error("nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
                poisoned = true;
                skip = 1;
            } else {
                open.emplace_back();
            }
        } else if (c == ')') {
            ++i;
            if (skip > 0) {
                --skip;
            } else if (open.empty()) {
                error("unbalanced )");
            } else {
                AiValue done = std::move(open.back());
                open.pop_back();
                if (!open.empty()) {
                    open.back().items.push_back(std::move(done));
                } else {
                    if (!poisoned) forms.push_back(std::move(done));
                    poisoned = false;
                }
            }
        } else if (c == '"') {
            // There are no escapes: the next quote ends the literal, and without one it takes the
            // rest of the text.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            add(AiValue::literal(std::string(text.substr(i + 1, end - i - 1))));
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else if (is_separator(c)) {
            ++i;
        } else {
            std::size_t e = i;
            while (e < text.size() && !is_separator(text[e]) && text[e] != '(' && text[e] != ')' && text[e] != ';' &&
                   text[e] != '"')
                ++e;
            const std::string_view atom = text.substr(i, e - i);
            int64_t n = 0;
            add(integer_atom(atom, n) ? AiValue::integer(n) : AiValue::word(std::string(atom)));
            i = e;
        }
    }
    if (!open.empty() || skip > 0) error("unbalanced (");
    return forms;
}

void AiParser::run(std::vector<AiValue>& forms) {
    for (AiValue& form : forms) {
        const std::vector<AiValue>& f = form.items;
        if (f.empty()) continue;
        const AiValue& head = f[0];
        if (head.is_word("defconst")) {
            defconst(f);
        } else if (head.is_word("defrule")) {
            defrule(f);
        } else if (head.is_word("load")) {
            if (f.size() > 1 && f[1].kind == AiValue::Kind::Text) load_named(f[1].text);
        } else if (head.is_word("load-random")) {
            load_random(f);
        } else {
            error("unknown top-level form: " + quote(head.print()));
        }
    }
}

void AiParser::defconst(const std::vector<AiValue>& form) {
    if (form.size() < 3 || !form[1].is_word()) return;
    AiValue value;
    // Constants are put in now, so later changes do not reach this one: after a = 5, b = a, a = 7,
    // b is still 5.
    if (!substituted(form[2], value)) return;
    _consts.insert_or_assign(form[1].text, std::move(value));
}

void AiParser::defrule(const std::vector<AiValue>& form) {
    AiRule rule;
    bool arrow = false;
    for (std::size_t k = 1; k < form.size(); ++k) {
        // Items before the arrow are conditions and those after it are actions; without an arrow,
        // all are conditions.
        if (form[k].is_word("=>")) {
            arrow = true;
            continue;
        }
        AiValue v;
        // One part that grows too large drops the whole rule, before it takes an id.
        if (!substituted(form[k], v)) return;
        (arrow ? rule.actions : rule.conditions).push_back(std::move(v));
    }
    rule.id = int(_rules.size());
    rule.file = _current;
    _rules.push_back(std::move(rule));
}

void AiParser::load_random(const std::vector<AiValue>& form) {
    std::vector<std::pair<int64_t, const std::string*>> pairs;
    int64_t total = 0;
    for (std::size_t k = 1; k + 1 < form.size(); k += 2) {
        // A weight that is not an integer weighs nothing; a partner that is
        // not a literal can never be chosen.
        const int64_t w = form[k].kind == AiValue::Kind::Int ? form[k].num : 0;
        const std::string* name = form[k + 1].kind == AiValue::Kind::Text ? &form[k + 1].text : nullptr;
        pairs.emplace_back(w, name);
        total = saturating_add(total, w);
    }
    int64_t roll = _rng.randi_range(1, std::max<int64_t>(total, 1));
    if (total == 0) return;
    for (const auto& [w, name] : pairs) {
        // Weights are taken off the roll until it is used up. With 30 and 70, a roll of 45 becomes
        // 15 and then -55, which picks the second. The lowest int64 has no positive counterpart,
        // so the highest stands in for it.
        roll = saturating_add(roll,
                              w == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -w);
        if (roll <= 0) {
            if (name) load_named(*name);
            return;
        }
    }
}

bool AiParser::substituted(const AiValue& in, AiValue& out) {
    std::size_t values = 0;
    if (substitute(in, out, 1, values, true)) return true;
    error("constants make a form of script " + std::to_string(_current) + " nest deeper than " +
          std::to_string(MAX_DEPTH) + " levels or hold more than " + std::to_string(MAX_VALUES) + " values");
    return false;
}

bool AiParser::substitute(const AiValue& in, AiValue& out, int depth, std::size_t& values, bool replace) const {
    // Both a word and the constant value put in its place are counted, so a word naming an integer
    // constant counts as two.
    if (++values > MAX_VALUES) return false;
    // A constant's value that names a constant again, even itself, is not looked up a second time,
    // so no definition can loop.
    if (replace && in.kind == AiValue::Kind::Word) {
        auto c = _consts.find(in.text);
        // A constant's value had its constants put in when it was defined:
        // it is copied, only checked against the caps.
        if (c != _consts.end()) return substitute(c->second, out, depth, values, false);
    }
    if (in.kind != AiValue::Kind::List) {
        out = in;
        return true;
    }
    if (depth > MAX_DEPTH) return false;
    out = AiValue{};
    out.items.reserve(in.items.size());
    for (std::size_t k = 0; k < in.items.size(); ++k) {
        // Heads stay what they are, even where a constant has the name.
        AiValue v;
        // With goal defined as 5, (goal goal 1) becomes (goal 5 1). A head that is itself a list
        // is still worked through.
        if (!substitute(in.items[k], v, depth + 1, values, replace && (k > 0 || !in.items[k].is_word()))) return false;
        out.items.push_back(std::move(v));
    }
    return true;
}

}  // namespace quill
