#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

class Rules;
class RulesTables;

// The scripts' words for buildings, units, technologies, civilizations and
// ages, and their look-ups in the imported rules. Units and technologies are
// found by English name, so the tables follow whatever the rules hold. The
// look-ups are made again whenever the rules have been read again since they
// were built (a re-import in the same run must not leave stale ids).
class AiNames {
public:
    static const std::map<std::string, std::string, std::less<>> BUILDINGS;
    static const std::map<std::string, std::vector<std::string>, std::less<>> UNITS;
    static const std::map<int, std::string> UNIQUE;
    static const std::map<std::string, int, std::less<>> CIVS;
    static const std::map<std::string, std::string, std::less<>> TECH_ALIASES;
    static const std::map<std::string, int, std::less<>> AGES;

    // Lower case, only a-z and 0-9 kept: "Man-at-Arms" is "manatarms".
    static std::string norm(std::string_view name);

    // Builds the look-ups from the rules when they are loaded and have
    // changed since the last build; nothing otherwise.
    static void setup(const Rules& rules);
    // Forgets the look-ups (tests).
    static void reset();
    static bool built();

    static int unit_named(std::string_view name);
    static std::vector<int> unit_ids(std::string_view word, int civ);
    static int tech_id(std::string_view word, int civ);
    static int tech_id_named(std::string_view name, int civ);
    // The building kind of a word; empty when the game has no such building.
    static std::string building_kind(std::string_view word);

private:
    struct Tables;
    static Tables& tables();
};

}  // namespace quill
