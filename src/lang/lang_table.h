#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quill {

// One language's texts, keyed by the English text they translate: the
// interface table, the civilization descriptions by civilization number and
// the speech-bubble lines by category.
struct LangTable {
    std::string code;
    std::vector<std::pair<std::string, std::string>> interface;
    std::map<int, std::string> civ_texts;
    std::map<std::string, std::vector<std::string>> chatter;
};

}  // namespace quill
