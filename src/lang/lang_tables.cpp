#include "lang/lang_tables.h"

namespace quill {

// The Spanish and Portuguese tables hold no entries: both languages can be
// chosen, and a text a table lacks is shown in English.
std::vector<LangTable> LangTables::builtin() {
    std::vector<LangTable> tables(2);
    tables[0].code = "es";
    tables[1].code = "pt";
    return tables;
}

}  // namespace quill
