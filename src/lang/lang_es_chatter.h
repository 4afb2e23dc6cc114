#pragma once
#include <span>
#include <string_view>
#include <utility>

namespace quill {

// The Spanish speech-bubble lines, by the category of the English ones.
class LangEsChatter {
public:
    static const std::span<const std::pair<std::string_view, std::span<const std::string_view>>> LINES;
};

}  // namespace quill
