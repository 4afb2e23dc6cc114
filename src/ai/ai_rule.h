#pragma once
#include <vector>

#include "ai/ai_value.h"

namespace quill {

// One rule of the list the reader builds, in reading order; saved state
// refers to rules by `id`, their position in that list.
struct AiRule {
    std::vector<AiValue> conditions;
    std::vector<AiValue> actions;
    int id = 0;
    int file = 0;
};

}  // namespace quill
