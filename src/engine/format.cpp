#include "engine/format.h"

namespace quill {

std::string Format::fill(std::string_view tmpl, std::span<const FormatArg>) { return std::string(tmpl); }
std::string Format::to_text(const FormatArg&) { return {}; }

}  // namespace quill
