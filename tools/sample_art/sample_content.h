#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quill {

// The sample copy's rules, in plain tables: units, technologies, effect
// bundles, civilizations, graphics, sounds, terrains and the language texts.
// Everything is ours; identifiers follow the classic game's numbering so the
// game's fixed tables find what they name. Output depends only on the scale.
class SampleContent {
public:
    enum class Scale { Small, Full };

    static constexpr int STYLES = 5;
    static constexpr int CIVS = 18;  // playable, Gaia comes on top
    static constexpr int TERRAINS = 42;
    static constexpr int UNIT_NAME_BASE = 5000;
    static constexpr int UNIT_HELP_BASE = 26000;
    static constexpr int TECH_NAME_BASE = 7000;
    static constexpr int TECH_HELP_BASE = 28000;

    struct Command {
        int type = 0;
        int class_id = -1;
        int unit_id = -1;
        int resource_in = -1;
        int resource_multiplier = -1;
        int resource_out = -1;
        float work_value1 = 0;
        float work_value2 = 0;
    };

    struct Annex {
        int unit_id = -1;
        float misplaced0 = 0;
        float misplaced1 = 0;
    };

    struct Unit {
        int id = -1;
        std::string name;
        std::string help;
        int type = 70;  // 70 trainable, 80 building, 60 missile, 30 resource, 10 scenery
        int cls = -1;
        int hp = 1;
        float los = 4;
        float speed = 0;
        float radius = 0.2f;
        std::vector<std::pair<int, int>> atk;  // armour class, amount
        std::vector<std::pair<int, int>> arm;
        float range = 0;
        float min_range = 0;
        float reload = 0;
        int accuracy = 0;
        int projectile = -1;
        std::array<int, 4> cost{};  // food, wood, stone, gold
        int time = 0;
        int loc = -1;
        bool enabled = false;
        float work_rate = 0;
        int capacity = 0;
        std::vector<std::pair<int, float>> storage;  // resource type, amount
        std::vector<int> drop_sites;
        int garrison = 0;
        float blast = 0;
        int blast_level = 0;
        int shots = 0;  // extra missiles of a shooting building
        int dead = -1;
        int restriction = 0;
        float search_radius = 0;
        int creatable = 0;
        std::vector<Command> cmds;
        // Buildings.
        int research_id = -1;
        int head = -1;
        int stack = -1;
        int foundation_terrain = -1;
        std::vector<Annex> annex;
        // Where the unit lives: only in Gaia's list, or in every civilization's too.
        bool gaia = false;
        bool civ = true;
        // Graphics and sounds, set by the graphics pass.
        std::array<int, STYLES> idle{-1, -1, -1, -1, -1};
        int move = -1;
        int attack = -1;
        int die = -1;
        int garrison_gfx = -1;
        int construction = -1;
        int snd_train = -1;
        int snd_select = -1;
        int snd_die = -1;
        int snd_command = -1;
        int snd_damage = -1;
    };

    struct Tech {
        int id = -1;
        std::string name;
        std::string help;
        std::array<int, 3> cost_type{-1, -1, -1};
        std::array<int, 3> cost_amount{};
        std::array<bool, 3> cost_enabled{};
        int time = 0;
        int loc = -1;
        int effect = -1;
        std::vector<int> req;
        int req_count = 0;
        int civ = -1;
        int button = 0;
        int tech_type = 0;
        int age = 0;
    };

    struct Effect {
        int type = 0;
        int a = -1;
        int b = -1;
        int c = -1;
        float d = 0;
    };

    struct Bundle {
        std::string name;
        std::vector<Effect> effects;
    };

    struct Delta {
        int graphic = -1;
        int offset_x = 0;
        int offset_y = 0;
    };

    struct Graphic {
        int id = -1;
        std::string name;
        std::string file;
        int slp = -1;
        int layer = 5;
        int frames = 1;
        int angles = 1;
        float rate = 0;
        float replay = 0;
        int seq = 1;
        int mirror = 0;
        int sound = -1;
        std::vector<Delta> deltas;
    };

    struct Sound {
        int id = -1;
        std::vector<std::pair<std::string, int>> items;  // file name, archive resource
    };

    struct Terrain {
        int id = 0;
        bool enabled = true;
        std::string name;
        std::string file;
        int slp = -1;
        int sound = -1;
        int blend_priority = 0;
        int blend_mode = 0;
        std::array<int, 3> colors{};  // map colours hi, med, low
        bool animated = false;
        int anim_frames = 0;
    };

    struct Civ {
        std::string name;
        std::string record_name;  // the rules file's own name when it differs (Latin-1)
        int style = 0;
        int tech_tree = -1;
        int team_bonus = -1;
        std::vector<float> resources;
    };

    // Technology-tree record of one age: the buildings, units and techs it opens.
    struct AgeNode {
        int id = 0;
        std::vector<int> buildings;
        std::vector<int> units;
        std::vector<int> techs;
    };

    struct TreeNode {
        int id = 0;
        int age = 0;
        int location = -1;  // building that trains or researches it
        int required_tech = -1;
        std::vector<int> unlocks;
    };

    static SampleContent make(Scale scale);

    // The idle graphic of a unit as civilization `civ` draws it: its style's picture.
    int idle_of(const Unit& u, int civ) const;
    const Unit* unit(int id) const;
    const Tech* tech(int id) const;

    std::string version = "VER 5.7";
    std::vector<Civ> civs;                         // Gaia first
    std::vector<Unit> units;                       // ascending identifier
    std::vector<Tech> techs;                       // ascending identifier
    std::vector<Bundle> bundles;                   // position is the identifier
    std::vector<Graphic> graphics;                 // ascending identifier
    std::array<int, 3> fire{-1, -1, -1};           // flames of a damaged building, small to large
    std::vector<Sound> sounds;                     // position is the identifier
    std::vector<Terrain> terrains;                 // position is the identifier
    std::vector<std::vector<float>> restrictions;  // per restriction, a factor per terrain
    std::vector<AgeNode> ages;
    std::vector<TreeNode> building_tree;
    std::vector<TreeNode> unit_tree;
    std::vector<TreeNode> tech_tree;
    // Language libraries: base, expansion, patch.
    std::map<int, std::string> strings_base;
    std::map<int, std::string> strings_x1;
    std::map<int, std::string> strings_p1;
};

}  // namespace quill
