/*
 * Pairs the name of each speech category with the member that holds its lines, so a language's
 * sets can be walked as a list. The table of member pointers is shared by all languages, and
 * categories reads one object through it.
 */
#include "lang/lang_chatter.h"

namespace quill {

namespace {

// A new set needs both a member in LangChatter and a row here; without the row it compiles but is
// left out of categories. The row order is the order of the result.
constexpr std::pair<std::string_view, LangChatter::Lines LangChatter::*> CATEGORIES[] = {
    {"move", &LangChatter::move},
    {"wood", &LangChatter::wood},
    {"food", &LangChatter::food},
    {"gold", &LangChatter::gold},
    {"stone", &LangChatter::stone},
    {"build", &LangChatter::build},
    {"repair", &LangChatter::repair},
    {"farm", &LangChatter::farm},
    {"attack", &LangChatter::attack},
    {"hurt", &LangChatter::hurt},
    {"soldier_hurt", &LangChatter::soldier_hurt},
    {"tower", &LangChatter::tower},
    {"tower_kill", &LangChatter::tower_kill},
    {"convert", &LangChatter::convert},
    {"relic", &LangChatter::relic},
    {"soldier_move", &LangChatter::soldier_move},
};

}  // namespace

// Copies spans, not lines: the arrays behind the members must outlive the returned list. A set
// that was not filled in still appears, as an empty span under its name.
std::vector<std::pair<std::string_view, LangChatter::Lines>> LangChatter::categories() const {
    std::vector<std::pair<std::string_view, Lines>> out;
    out.reserve(std::size(CATEGORIES));
    // The member pointer picks the field from this object: for the row "wood" the expression reads
    // this->wood.
    for (const auto& [name, member] : CATEGORIES) out.emplace_back(name, this->*member);
    return out;
}

}  // namespace quill
