#pragma once
#include <string>
#include <utility>
#include <vector>

namespace quill {

// One technology row of the rules.
struct TechRow {
    int id = -1;
    std::string name;     // in the player's language
    std::string name_en;  // English
    std::string desc;
    std::vector<std::pair<int, double>> cost;
    double time = 0.0;
    int loc = -1;
    int effect = -1;
    std::vector<int> req;
    int req_count = 0;
    int civ = -1;
    int button = 0;
    int type = 0;
};

}  // namespace quill
