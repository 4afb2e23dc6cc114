#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/json.h"

namespace quill {

// How entries of the other device's rows read: whatever their type, as a
// finite number, a whole number within 32 bits, or a short text.
class MpRowValues {
public:
    static constexpr std::size_t TEXT_MAX = 40;
    static constexpr int64_t WHOLE_MAX = 2147483647;

    // A finite integer or real; anything else reads as 0.
    static double number(const JsonValue& v);
    // That number truncated and clamped to -WHOLE_MAX..WHOLE_MAX.
    static int64_t whole(const JsonValue& v);
    // A text, or a number as text, made valid UTF-8 and cut to TEXT_MAX
    // characters; anything else reads as empty.
    static std::string text(const JsonValue& v);
};

}  // namespace quill
