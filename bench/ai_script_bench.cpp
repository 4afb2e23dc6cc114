// The rule scripts' reader and interpreter on a generated set the size of
// the classic game's: 29 scripts, about 400 KB and 1,500 rules, loaded
// through a chain 28 scripts deep, with constants, directives and comments.
// BM_ParseScripts: the whole parse (preprocessor, reader, forms, constants)
// against a plain byte scan of the same texts (counting parentheses) in the
// same run. Counters: parse_ms, scan_ms, ratio (parse over scan), rules, kb.
// BM_Pass: passes of the 1,500 rules against a host with fixed answers, in
// slices of the 600 µs budget on the real clock. Counters: rules_per_ms,
// slices (per pass), worst_overrun_us (the most a slice ran past its
// budget), p99_slice_us, ratio (a pass over asking the host each rule's
// facts directly).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/ai_engine.h"
#include "ai/ai_host.h"
#include "ai/ai_parser.h"
#include "engine/rng.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string name_of(int id) {
    for (const auto& [name, n] : AiParser::NAMES)
        if (n == id) return name;
    return "";
}

std::map<int, std::string> script_set() {
    std::map<int, std::string> texts;
    std::string consts = "; numbers\r\n";
    for (int k = 0; k < 120; ++k) consts += "(defconst c-" + std::to_string(k) + " " + std::to_string(k * 3) + ")\r\n";
    consts += "#load-if-defined DIFFICULTY-HARD\r\n(defconst c-hard 1)\r\n#else\r\n(defconst c-hard 0)\r\n#end-if\r\n";
    texts[AiParser::CONSTANTS] = consts;
    // The chain: the entry script loads 60001, which loads 60002, and so on.
    std::vector<int> chain = {AiParser::ENTRY};
    for (int id = 60001; id <= 60029; ++id)
        if (id != AiParser::ENTRY && id != AiParser::CONSTANTS) chain.push_back(id);
    const char* units[] = {"archer-line", "militiaman-line", "knight-line", "villager", "spearman-line"};
    for (std::size_t s = 0; s < chain.size(); ++s) {
        std::string t = "; script " + std::to_string(chain[s]) + "\r\n";
        for (int r = 0; r < 54; ++r) {
            const std::string u = units[(s + std::size_t(r)) % 5];
            const std::string c = "c-" + std::to_string((int(s) * 7 + r) % 120);
            if (r % 9 == 0) t += "#load-if-defined DIFFICULTY-HARD\r\n";
            t += "(defrule\r\n    (and (current-age >= feudal-age)\r\n         (or (unit-type-count-total " + u +
                 " < " + c + ") (not (goal " + c + " 2))))\r\n    (can-train " + u +
                 ")\r\n    (strategic-number sn-x > c-hard)\t; a comment (with a paren\r\n=>\r\n    (train " + u +
                 ")\r\n    (set-goal " + c + " 1)\r\n    (chat-local-to-self \"training " + u + "\"))\r\n";
            if (r % 9 == 0) t += "#end-if\r\n";
        }
        if (s + 1 < chain.size()) t += "(load \"" + name_of(chain[s + 1]) + "\")\r\n";
        texts[chain[s]] = t;
    }
    return texts;
}

const std::set<std::string, std::less<>> DEFINES = {"DIFFICULTY-HARD", "BRITON-CIV", "ARABIA-MAP"};

void BM_ParseScripts(benchmark::State& state) {
    const std::map<int, std::string> texts = script_set();
    std::size_t bytes = 0;
    for (const auto& [id, t] : texts) bytes += t.size();
    double parse_ms = 0, scan_ms = 0;
    int rules = 0;
    long long parens = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        Rng rng(1);
        AiParser p(texts, DEFINES, rng);
        rules = p.load_all();
        parse_ms += ms_since(t0);
        t0 = Clock::now();
        for (const auto& [id, t] : texts)
            for (char ch : t) parens += ch == '(' || ch == ')';
        benchmark::DoNotOptimize(parens);
        scan_ms += ms_since(t0);
    }
    const double n = double(state.iterations());
    state.counters["parse_ms"] = parse_ms / n;
    state.counters["scan_ms"] = scan_ms / n;
    state.counters["ratio"] = parse_ms / scan_ms;
    state.counters["rules"] = rules;
    state.counters["kb"] = double(bytes) / 1024.0;
}

// Fixed answers by name and printed arguments.
class BenchHost : public AiHost {
public:
    std::unordered_map<std::string, Answer> facts;
    std::optional<Answer> ai_fact(std::string_view name, std::span<const AiValue> args) override {
        std::string k(name);
        for (const AiValue& a : args) {
            k += ' ';
            a.print_to(k);
        }
        auto it = facts.find(k);
        if (it == facts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<bool> ai_act(std::string_view, std::span<const AiValue>) override { return true; }
};

void BM_Pass(benchmark::State& state) {
    Rng rng(1);
    AiParser p(script_set(), DEFINES, rng);
    p.load_all();
    BenchHost host;
    host.facts = {{"current-age", 1.0}, {"game-time", 500.0}};
    for (const char* u : {"archer-line", "militiaman-line", "knight-line", "villager", "spearman-line"}) {
        host.facts[std::string("unit-type-count-total ") + u] = 10.0;
        host.facts[std::string("can-train ") + u] = true;
    }
    for (const char* r : {"wood", "food", "gold", "stone"}) host.facts[std::string("amount ") + r] = 200.0;
    AiEngine engine(host, p.take_rules(), rng);
    engine.sn["sn-x"] = 5;
    double pass_ms = 0, bare_ms = 0;
    int slices = 0;
    std::vector<double> slice_us;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        engine.begin_pass();
        for (bool done = false; !done;) {
            const Clock::time_point s0 = Clock::now();
            done = engine.advance(AiEngine::SLICE_US);
            slice_us.push_back(ms_since(s0) * 1000.0);
        }
        pass_ms += ms_since(t0);
        slices += engine.pass_slices;
        t0 = Clock::now();
        for (const AiRule& r : engine.rules()) {
            benchmark::DoNotOptimize(host.ai_fact("current-age", {}));
            benchmark::DoNotOptimize(host.ai_fact("can-train", std::span<const AiValue>(&r.actions[0].items[1], 1)));
        }
        bare_ms += ms_since(t0);
    }
    const double n = double(state.iterations());
    state.counters["rules"] = double(engine.rules().size());
    state.counters["rules_per_ms"] = double(engine.rules().size()) * n / pass_ms;
    state.counters["slices"] = double(slices) / n;
    state.counters["worst_overrun_us"] = double(engine.worst_overrun_us);
    // The worst case is the machine's (a slice preempted); the 99th
    // percentile of slice times is the interpreter's.
    std::sort(slice_us.begin(), slice_us.end());
    state.counters["p99_slice_us"] = slice_us.empty() ? 0.0 : slice_us[slice_us.size() * 99 / 100];
    state.counters["ratio"] = pass_ms / bare_ms;
}

}  // namespace

BENCHMARK(BM_ParseScripts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
