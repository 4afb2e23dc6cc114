/*
 * Copies the compiled-in Spanish and Portuguese texts into LangTable values that own their
 * strings, one per language and built anew on each call.
 */
#include "lang/lang_tables.h"

#include "lang/lang_es.h"
#include "lang/lang_es_chatter.h"
#include "lang/lang_pt.h"
#include "lang/lang_pt_chatter.h"

namespace quill {

namespace {

// A civ number or category that occurs twice keeps its first entry, while repeated interface texts
// all stay, in their order.
template <class Texts, class Chatter>
LangTable table(std::string code) {
    LangTable t;
    t.code = std::move(code);
    t.interface.reserve(Texts::UI.size());
    for (const auto& [english, text] : Texts::UI) t.interface.emplace_back(english, text);
    for (const auto& [civ, text] : Texts::CIV_TEXT) t.civ_texts.emplace(civ, text);
    for (const auto& [category, lines] : Chatter::LINES.categories()) {
        t.chatter.emplace(category, std::vector<std::string>(lines.begin(), lines.end()));
    }
    return t;
}

}  // namespace

std::vector<LangTable> LangTables::builtin() {
    std::vector<LangTable> tables;
    tables.push_back(table<LangEs, LangEsChatter>("es"));
    tables.push_back(table<LangPt, LangPtChatter>("pt"));
    return tables;
}

}  // namespace quill
