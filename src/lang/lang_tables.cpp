#include "lang/lang_tables.h"

namespace quill {

// The Spanish and Portuguese texts are not written yet: both languages can
// be chosen and every lookup falls back to English until they are.
std::vector<LangTable> LangTables::builtin() {
    std::vector<LangTable> tables(2);
    tables[0].code = "es";
    tables[1].code = "pt";
    return tables;
}

}  // namespace quill
