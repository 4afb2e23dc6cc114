#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_rule.h"
#include "ai/ai_value.h"

namespace quill {

class Rng;

// One parse of the rule scripts: the texts by id, the define words that
// steer conditional loading, and the generator of the weighted loads (which
// the interpreter goes on drawing from). Everything is read in one call;
// errors are collected and never stop the parse. The scripts are the
// player's files: nesting, sizes and error texts are bounded.
class AiParser {
public:
    static constexpr int ENTRY = 60026;
    static constexpr int CONSTANTS = 60027;
    static constexpr int MAX_DEPTH = 128;
    // Values in one rule or constant once constants are put in.
    static constexpr std::size_t MAX_VALUES = 1u << 16;
    static constexpr std::size_t MAX_ERRORS = 1000;
    static constexpr std::size_t MAX_QUOTE = 100;
    static const std::map<std::string, int, std::less<>> NAMES;

    AiParser(std::map<int, std::string> texts, std::set<std::string, std::less<>> defines, Rng& rng);

    // Reads the constants script, then the entry script and what it loads;
    // the number of rules.
    int load_all();

    const std::vector<AiRule>& rules() const { return _rules; }
    std::vector<AiRule> take_rules() { return std::move(_rules); }
    const std::vector<int>& loaded() const { return _loaded; }
    const std::vector<std::string>& errors() const { return _errors; }
    const std::map<std::string, AiValue, std::less<>>& consts() const { return _consts; }

    // The stages, open for tests.
    std::string preprocess(std::string_view text) const;
    std::vector<AiValue> read(std::string_view text);
    void load(int id);
    void load_named(std::string_view name);

    // Script text fit to quote in an error: no control characters, at most
    // MAX_QUOTE characters.
    static std::string quote(std::string_view text);

private:
    void run(std::vector<AiValue>& forms);
    void defconst(const std::vector<AiValue>& form);
    void defrule(const std::vector<AiValue>& form);
    void load_random(const std::vector<AiValue>& form);
    // Puts the constants defined so far in place; false when the result
    // would nest too deep or grow too large.
    bool substitute(const AiValue& in, AiValue& out, int depth, std::size_t& values, bool replace) const;
    bool substituted(const AiValue& in, AiValue& out);
    void error(std::string text);

    std::map<int, std::string> _texts;
    std::set<std::string, std::less<>> _defines;
    Rng& _rng;
    std::map<std::string, AiValue, std::less<>> _consts;
    std::vector<AiRule> _rules;
    std::vector<int> _loaded;
    std::set<int> _seen;
    std::vector<int> _chain;
    std::vector<std::string> _errors;
    int _current = 0;
};

}  // namespace quill
