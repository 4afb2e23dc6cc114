#pragma once
#include <map>
#include <string>

namespace quill {

// The computer player's rule scripts of the sample copy, 60001 to 60029,
// in the classic script language: our own economy, training, research and
// attack rules, loaded from the entry script through the names the loader
// knows, with conditional parts for difficulty, civilization and map.
class RuleScripts {
public:
    static std::map<int, std::string> texts();
};

}  // namespace quill
