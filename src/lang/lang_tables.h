#pragma once
#include <vector>

#include "lang/lang_table.h"

namespace quill {

// The translation tables the app ships, one per language other than English.
class LangTables {
public:
    static std::vector<LangTable> builtin();
};

}  // namespace quill
