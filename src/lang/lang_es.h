#pragma once
#include <span>
#include <string_view>
#include <utility>

namespace quill {

// The Spanish texts. UI maps each English text, exactly as the interface
// hands it over, to the text shown instead; its keys and their order are the
// same in every language. CIV_TEXT holds each civilization's description by
// its number.
class LangEs {
public:
    static const std::span<const std::pair<std::string_view, std::string_view>> UI;
    static const std::span<const std::pair<int, std::string_view>> CIV_TEXT;
};

}  // namespace quill
