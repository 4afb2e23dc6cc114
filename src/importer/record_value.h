#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json.h"

namespace quill {

// Reads values out of the rules file's record tree. The tree's types follow
// the layout description, so a field may be a number, a flag or a one-element
// run; these accept all of them and never throw.
class RecordValue {
public:
    // The member, or nullptr when obj is no object, lacks it or holds null.
    static const JsonValue* member(const JsonValue& obj, std::string_view key);
    // The member when it is a list, else an empty list.
    static const JsonValue& list(const JsonValue& obj, std::string_view key);
    // Element i of a list, or nullptr.
    static const JsonValue* at(const JsonValue& list, std::size_t i);

    // Numbers (reals truncated), flags as 0/1, a run by its first element.
    static int64_t integer(const JsonValue* value, int64_t def);
    static double real(const JsonValue* value, double def);
    static bool flag(const JsonValue* value, bool def);
    static std::string text(const JsonValue* value);

    static int64_t integer(const JsonValue& obj, std::string_view key, int64_t def) {
        return integer(member(obj, key), def);
    }
    static double real(const JsonValue& obj, std::string_view key, double def) { return real(member(obj, key), def); }
};

}  // namespace quill
