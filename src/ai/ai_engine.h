#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ai/ai_host.h"
#include "ai/ai_rule.h"
#include "engine/json.h"
#include "engine/rng.h"

namespace quill {

class Clock;

// Runs one computer player's rule list in passes cut into time slices: a
// slice evaluates whole rules until its budget of real time has run out,
// so a pass of many rules spreads over frames without stalling one. It
// keeps the state the scripts steer themselves with (goals, strategic
// numbers, timers, the random number, escrow, rules switched off) and asks
// everything else of its host. Rules come from the player's files: deep
// conditions are refused, and every real that becomes a goal, number,
// percentage or count is clamped to 32 bits first.
class AiEngine {
public:
    static constexpr int64_t SLICE_US = 600;
    static constexpr int MAX_DEPTH = 128;
    static constexpr std::array<std::string_view, 4> RESOURCES = {"wood", "food", "gold", "stone"};
    // Bounds on a saved record's tables.
    static constexpr std::size_t MAX_SAVED = 10000;
    static constexpr std::size_t MAX_NAME = 100;

    struct Timer {
        bool on = false;
        double at = 0.0;
    };

    AiEngine(AiHost& host, std::vector<AiRule> rules, Rng rng);
    AiEngine(AiHost& host, std::vector<AiRule> rules, Rng rng, const Clock& clock);

    void begin_pass();
    // True when the pass has ended (or none was running).
    bool advance(int64_t budget_usec);
    bool pass_running() const { return _pos >= 0; }
    // What the scripts may spend of a resource: the stock, less the escrow
    // unless `with_escrow`; never below 0.
    double available(std::string_view resource, bool with_escrow);

    const std::vector<AiRule>& rules() const { return _rules; }
    // A digest of the rule list, which a saved record is checked against.
    std::string digest() const;

    // The saved state: goals, numbers, timers, the random number, rules
    // switched off, escrow, with the rule count and digest.
    JsonValue to_json() const;
    // Takes a saved state back, checking every field; a record made for
    // another rule list keeps its goals, numbers and escrow but drops its
    // switched-off rules and timers. The messages say what was dropped.
    std::vector<std::string> from_json(const JsonValue& record);

    static int32_t clamp32(double v);
    // A value's number in comparisons: integers as they are, symbol words
    // by their table, words that spell a decimal number by it, else 0.
    static double number_of(const AiValue& v);
    static bool compare(double a, std::string_view op, double b);

    AiHost& host;
    uint32_t seed = 0;
    std::vector<uint8_t> active;
    std::map<int, int> goals;
    std::map<std::string, int, std::less<>> sn;
    std::map<int, Timer> timers;
    int rand = 1;
    std::array<int, 4> escrow_pct{};
    std::array<double, 4> escrow{};

    // Diagnostics nothing in a match reads.
    std::map<std::string, int, std::less<>> missing;
    std::vector<int> fired;
    std::vector<int> loaded_scripts;
    // The diagnostics as text, at most `most` entries each and "..." past
    // them: "fact:name x3, action:name x1"; "rule x times" as "12x3 40x1".
    std::string missing_text(std::size_t most) const;
    std::string fired_text(std::size_t most) const;
    // Slices of the pass now running or last run, and the worst time a slice
    // ran past its budget, in microseconds.
    int pass_slices = 0;
    int64_t worst_overrun_us = 0;

private:
    using Answer = AiHost::Answer;
    enum class Head : uint8_t;

    const std::optional<Answer>& fact(std::string_view name, std::span<const AiValue> args);
    std::optional<double> fact_number(std::string_view name, std::span<const AiValue> args);
    bool condition(const AiValue& c, int depth);
    bool fact_compare(std::string_view name, std::span<const AiValue> args, std::span<const AiValue> rest,
                      std::string_view count_as);
    bool fact_true(std::string_view name, std::span<const AiValue> args, std::string_view count_as);
    bool player_compare(const std::vector<AiValue>& c, std::string_view fact_name, std::size_t op_at);
    void action(const AiValue& a, std::size_t rule);
    void count(std::string_view kind, std::string_view text);
    double script_time();
    double stock(std::string_view resource);

    std::vector<AiRule> _rules;
    Rng _rng;
    const Clock& _clock;
    std::unordered_map<std::string, std::optional<Answer>> _memo;
    int64_t _pos = -1;
    std::optional<std::array<double, 4>> _pass_end;
};

}  // namespace quill
