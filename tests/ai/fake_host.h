#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_host.h"

namespace quill::test {

// A host with fixed answers: facts by name and printed arguments ("amount
// food", "can-train villager", "game-time"); every action asked is recorded
// and answers true unless it is listed as not served.
class FakeHost : public AiHost {
public:
    std::map<std::string, Answer, std::less<>> facts;
    std::vector<std::string> acts;
    std::vector<std::string> unserved_acts;
    int fact_calls = 0;

    static std::string key(std::string_view name, std::span<const AiValue> args) {
        std::string k(name);
        for (const AiValue& a : args) k += " " + a.print();
        return k;
    }
    std::optional<Answer> ai_fact(std::string_view name, std::span<const AiValue> args) override {
        ++fact_calls;
        auto it = facts.find(key(name, args));
        if (it == facts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<bool> ai_act(std::string_view name, std::span<const AiValue> args) override {
        const std::string k = key(name, args);
        acts.push_back(k);
        for (const std::string& u : unserved_acts)
            if (u == name) return std::nullopt;
        if (name == "add-resource" && args.size() == 2) {
            auto& stock = facts["amount " + args[0].print()];
            stock = std::get<double>(stock) + double(args[1].num);
        }
        return true;
    }
    // The acts that are not the interpreter's own bookkeeping.
    std::vector<std::string> script_acts() const {
        std::vector<std::string> out;
        for (const std::string& a : acts)
            if (a != "pass-start") out.push_back(a);
        return out;
    }
};

}  // namespace quill::test
