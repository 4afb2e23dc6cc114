#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "ai/ai_value.h"

namespace quill {

// What the interpreter asks of the game and what it asks the game to do.
// The interpreter reaches the match only through these two calls, so it
// runs against a fake in tests and against a rival's host in a match.
class AiHost {
public:
    // A fact is a number, a truth value or a text.
    using Answer = std::variant<double, bool, std::string>;

    virtual ~AiHost() = default;
    // No value: the fact is not served.
    virtual std::optional<Answer> ai_fact(std::string_view name, std::span<const AiValue> args) = 0;
    // No value: the action is not served; otherwise whether it took place.
    virtual std::optional<bool> ai_act(std::string_view name, std::span<const AiValue> args) = 0;
};

}  // namespace quill
