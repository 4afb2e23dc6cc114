/*
 * Turns the sample content into one JSON tree: a root object with plain settings and lists of
 * records for terrains, sounds, graphics, units, technologies and the technology tree. The helpers
 * share no state; the entry method walks the content tables, calls them and moves the results into
 * the root. Records refer to one another by number. The graphic, unit and research lists are
 * therefore filled so that position equals id, which needs content tables in ascending id order.
 */
#include "sample_art/sample_record.h"

#include <algorithm>

namespace quill {

namespace {

using Unit = SampleContent::Unit;

constexpr int NO_TEXT = 65535;  // string fields are unsigned: all ones is "none"

// Fixed-length list in which -1 means an unused slot; callers overwrite it from the front, so a
// single drop site 109 becomes 109, -1.
JsonValue minus_ones(int n) { return JsonValue(std::vector<int>(std::size_t(n), -1)); }

// Forest units fill the 30 unit slots from the front, and the used count is cut at the same 30, so
// both limits must change together. With {411} the first slot gets unit 411 at density 1000 and
// the count is 1; an empty list leaves zeros and a count of 0.
JsonValue terrain_record(const SampleContent::Terrain& t, const std::vector<int>& forest_units) {
    JsonValue elevation = JsonValue::array();
    // The 19 entries match the 19 tile_sizes that make() writes, and shape_id is the entry's own
    // position.
    for (int k = 0; k < 19; ++k) elevation.push_back({{"frame_count", 1}, {"angle_count", 1}, {"shape_id", k}});
    std::vector<int> unit_ids(30, 0), density(30, 0), centering(30, 0);
    for (std::size_t k = 0; k < forest_units.size() && k < 30; ++k) {
        unit_ids[k] = forest_units[k];
        density[k] = 1000;
    }
    return {{"enabled", t.enabled ? 1 : 0},
            {"internal_name", t.name.substr(0, 12)},
            {"filename", t.file.substr(0, 12)},
            {"slp_id", t.slp},
            {"sound_id", t.sound},
            {"blend_priority", t.blend_priority},
            {"blend_mode", t.blend_mode},
            {"map_color_hi", t.colors[0]},
            {"map_color_med", t.colors[1]},
            {"map_color_low", t.colors[2]},
            {"passable_terrain", -1},
            {"impassable_terrain", -1},
            {"is_animated", t.animated ? 1 : 0},
            {"animation_frame_count", t.anim_frames},
            {"pause_frame_count", t.animated ? 2 : 0},
            {"interval", t.animated ? 0.15 : 0.0},
            {"pause_between_loops", t.animated ? 1.0 : 0.0},
            {"elevation_graphics", std::move(elevation)},
            {"terrain_to_draw", -1},
            {"terrain_dimensions", {10, 10}},
            {"terrain_unit_id", unit_ids},
            {"terrain_unit_density", density},
            {"terrain_unit_centering", centering},
            {"terrain_units_used", int(std::min<std::size_t>(forest_units.size(), 30))}};
}

JsonValue graphic_record(const SampleContent::Graphic& g) {
    JsonValue deltas = JsonValue::array();
    for (const SampleContent::Delta& d : g.deltas)
        deltas.push_back(
            {{"graphic_id", d.graphic}, {"offset_x", d.offset_x}, {"offset_y", d.offset_y}, {"display_angle", -1}});
    return {{"name", g.name},
            {"filename", g.file},
            {"slp_id", g.slp},
            {"layer", g.layer},
            {"player_color_force_id", -1},
            {"adapt_color", g.angles > 1 ? 1 : 0},
            {"coordinates", {-48, -60, 48, 12}},
            {"sound_id", g.sound},
            {"frame_count", g.frames},
            {"angle_count", g.angles},
            {"speed_adjust", 1.0},
            {"frame_rate", g.rate},
            {"replay_delay", g.replay},
            {"sequence_type", g.seq},
            {"graphic_id", g.id},
            {"mirroring_mode", g.mirror},
            {"graphic_deltas", std::move(deltas)}};
}

// The index is the command's place in the unit's list, and the command at 0 becomes the default,
// so reordering a unit's commands changes its default. Several fields follow from the type alone:
// type 5 sets gather_type and carry_check, 7 sets owner_type to 2, 101 sets state_build, and 105
// is the one type given a work range.
JsonValue command_record(const SampleContent::Command& c, int index) {
    return {{"command_used", 1},
            {"command_id", index},
            {"is_default", index == 0 ? 1 : 0},
            {"type", c.type},
            {"class_id", c.class_id},
            {"unit_id", c.unit_id},
            {"terrain_id", -1},
            {"resource_in", c.resource_in},
            {"resource_multiplier", c.resource_multiplier},
            {"resource_out", c.resource_out},
            {"unused_resource", -1},
            {"work_value1", c.work_value1},
            {"work_value2", c.work_value2},
            {"work_range", c.type == 105 ? 4.0 : 0.0},
            {"search_mode", 1},
            {"search_time", 3.0},
            {"enable_targeting", 1},
            {"gather_type", c.type == 5 ? 1 : 0},
            {"owner_type", c.type == 7 ? 2 : 0},
            {"carry_check", c.type == 5 ? 1 : 0},
            {"state_build", c.type == 101 ? 1 : 0},
            {"move_sprite_id", -1},
            {"proceed_sprite_id", -1},
            {"work_sprite_id", -1},
            {"carry_sprite_id", -1},
            {"resource_gather_sound_id", -1},
            {"resource_deposit_sound_id", -1}};
}

// Builds the record in layers, cut off by the early returns on type: type 30 ends with speed and
// move_graphics, type 70 goes on through attacks and cost, and type 80 also gets the building
// fields. A new field must go in above the return that stops the lowest type needing it. Just the
// idle graphic and civilization_id depend on civ.
JsonValue unit_record(const Unit& u, int civ, const SampleContent& c) {
    const int type = u.type;
    JsonValue r = JsonValue::object();
    r["unit_type"] = type;
    r["id0"] = u.id;
    r["language_dll_name"] = SampleContent::UNIT_NAME_BASE + u.id;
    r["language_dll_creation"] = NO_TEXT;
    r["unit_class"] = u.cls;
    r["idle_graphic0"] = c.idle_of(u, civ);
    r["idle_graphic1"] = -1;
    r["dying_graphic"] = u.die;
    r["undead_graphic"] = -1;
    r["hit_points"] = u.hp;
    r["line_of_sight"] = u.los;
    r["garrison_capacity"] = u.garrison;
    r["radius_x"] = u.radius;
    r["radius_y"] = u.radius;
    r["radius_z"] = type == 80 ? 2.0f : 0.5f;
    r["train_sound_id"] = u.snd_train;
    r["damage_sound_id"] = u.snd_damage;
    r["dead_unit_id"] = u.dead;
    r["sort_number"] = type == 80 ? 1 : 5;
    r["can_be_built_on"] = type == 80 ? 0 : 1;
    // The icon number wraps at 128: unit 844 gets icon 76, and ids 128 apart share one.
    r["icon_id"] = u.id % 128;
    r["old_portrait_icon_id"] = -1;
    r["enabled"] = u.enabled ? 1 : 0;
    r["placement_side_terrain0"] = -1;
    r["placement_side_terrain1"] = -1;
    r["placement_terrain0"] = u.id == 45 || u.id == 199 ? 1 : -1;
    r["placement_terrain1"] = -1;
    r["clearance_size_x"] = u.radius;
    r["clearance_size_y"] = u.radius;
    r["hill_mode"] = type == 80 ? 2 : 0;
    r["visible_in_fog"] = type == 80 || type == 30 ? 1 : 0;
    r["terrain_restriction"] = u.restriction;
    r["resource_capacity"] = u.capacity;
    r["resource_decay"] = u.type == 30 ? 0.0f : 1.0f;
    r["blast_defense_level"] = type == 80 ? 1 : 3;
    r["combat_level"] = u.atk.empty() ? 0 : 4;
    r["interaction_mode"] = type == 80 ? 3 : (type == 70 ? 4 : 1);
    r["minimap_mode"] = type == 10 || type == 60 ? 0 : 1;
    r["interface_kind"] = type == 80 ? 2 : (type == 70 ? 4 : 0);
    r["minimap_color"] = type == 30 ? 210 : 0;
    r["language_dll_help"] = SampleContent::UNIT_HELP_BASE + u.id;
    r["language_dll_hotkey_text"] = -1;
    r["hot_key"] = -1;
    r["enable_auto_gather"] = u.cls == 4 ? 1 : 0;
    r["occlusion_mode"] = type == 80 ? 1 : 0;
    r["obstruction_type"] = type == 80 ? 2 : 5;
    r["obstruction_class"] = type == 80 ? 3 : 1;
    r["civilization_id"] = civ;
    r["selection_effect"] = 1;
    r["editor_selection_color"] = 52;
    r["outline_size_x"] = u.radius;
    r["outline_size_y"] = u.radius;
    r["outline_size_z"] = 0.5f;
    JsonValue storage = JsonValue::array();
    for (const auto& [res, amount] : u.storage) storage.push_back({{"type", res}, {"amount", amount}, {"flag", 1}});
    while (storage.size() < 3) storage.push_back({{"type", -1}, {"amount", 0.0}, {"flag", 0}});
    r["resource_storage"] = std::move(storage);
    // Type 80 shows the three fire graphics at 25, 50 and 75 percent, so the content's fire list
    // needs three entries; other types get an empty list.
    JsonValue damage = JsonValue::array();
    if (type == 80)
        for (int k = 0; k < 3; ++k)
            damage.push_back(
                {{"graphic_id", c.fire[std::size_t(k)]}, {"damage_percent", 25 * (k + 1)}, {"apply_mode", 1}});
    r["damage_graphics"] = std::move(damage);
    r["selection_sound_id"] = u.snd_select;
    r["dying_sound_id"] = u.snd_die;
    // Works on a copy, so the unit's own name keeps its spaces: "Eagle Warrior" is written as
    // "Eagle_Warrior", and the result is cut at 30 characters.
    std::string internal = u.name;
    for (char& ch : internal)
        if (ch == ' ') ch = '_';
    r["name"] = internal.substr(0, 30);
    r["id1"] = u.id;
    r["id2"] = u.id;
    if (type < 20) return r;

    r["speed"] = u.speed;
    if (type < 30) return r;

    r["move_graphics"] = u.move;
    r["run_graphics"] = -1;
    r["trail_unit_id"] = -1;
    if (type < 40) return r;

    r["default_task_id"] = -1;
    r["search_radius"] = u.search_radius;
    r["work_rate"] = u.work_rate;
    JsonValue drops = minus_ones(2);
    for (std::size_t k = 0; k < u.drop_sites.size() && k < 2; ++k) drops[k] = u.drop_sites[k];
    r["drop_sites"] = std::move(drops);
    r["task_swap_group"] = u.cls == 4 ? 1 : 0;
    r["command_sound_id"] = u.snd_command;
    r["stop_sound_id"] = -1;
    if (type < 50) return r;

    // The order of these pairs counts further down: the first attack becomes original_attack_value
    // and the second armour displayed_pierce_armor.
    JsonValue atk = JsonValue::array(), arm = JsonValue::array();
    for (const auto& [cls, amount] : u.atk) atk.push_back({{"type_id", cls}, {"amount", amount}});
    for (const auto& [cls, amount] : u.arm) arm.push_back({{"type_id", cls}, {"amount", amount}});
    r["base_armor"] = 1000;
    r["attacks"] = std::move(atk);
    r["armors"] = std::move(arm);
    r["weapon_range_max"] = u.range;
    r["blast_range"] = u.blast;
    r["attack_speed"] = u.reload;
    r["projectile_id0"] = u.projectile;
    r["accuracy"] = u.accuracy;
    r["frame_delay"] = u.atk.empty() ? 0 : 5;
    r["weapon_offset"] = {0.0, 0.0, u.projectile >= 0 ? 0.5 : 0.0};
    r["blast_level_offence"] = u.blast_level;
    r["weapon_range_min"] = u.min_range;
    r["accuracy_dispersion"] = u.projectile >= 0 ? 0.5f : 0.0f;
    r["attack_sprite_id"] = u.attack;
    // Melee armour is found by its class, 4, wherever it stands in the list, while the attack is
    // taken by position. Armour {4, 1}, {3, 2} gives an original armour of 1 and, below, a
    // displayed pierce armour of 2. Empty lists give 0.
    int melee_armour = 0, attack = 0;
    for (const auto& [cls, amount] : u.arm)
        if (cls == 4) melee_armour = amount;
    if (!u.atk.empty()) attack = u.atk[0].second;
    r["original_armor_value"] = melee_armour;
    r["original_attack_value"] = attack;
    r["original_range_value"] = u.range;
    r["original_attack_speed"] = u.reload;
    // Type 60 branches off with two fields of its own and returns before cost and training. Ids
    // 656 and 368 get an arc of 0.5, the others 0.
    if (type == 60) {
        r["hit_mode"] = 1;
        r["projectile_arc"] = u.id == 656 || u.id == 368 ? 0.5f : 0.0f;
        return r;
    }
    if (type < 70) return r;

    // Cost slots go in resource order, skip zero amounts and stop at three. A type 70 unit costing
    // {60, 0, 20, 0} gets 60 of resource 0, 20 of resource 2 and then the disabled population
    // slot. With three real costs there is no room for that slot and it is left out.
    JsonValue cost = JsonValue::array();
    for (int res = 0; res < 4; ++res)
        if (u.cost[std::size_t(res)] && cost.size() < 3)
            cost.push_back({{"type_id", res}, {"amount", u.cost[std::size_t(res)]}, {"enabled", 1}});
    // The population slot is listed but never charged.
    if (cost.size() < 3 && type == 70) cost.push_back({{"type_id", 4}, {"amount", 1}, {"enabled", 0}});
    while (cost.size() < 3) cost.push_back({{"type_id", -1}, {"amount", 0}, {"enabled", 0}});
    r["resource_cost"] = std::move(cost);
    r["creation_time"] = u.time;
    r["train_location_id"] = u.loc;
    // Keeps the button within 1 to 15: unit 83 gets 1 + 83 % 15 = 9. Ids 15 apart share a button
    // number.
    r["button_id"] = 1 + u.id % 15;
    r["creatable_type"] = u.creatable;
    r["hero_mode"] = u.cls == 59 ? 1 : 0;
    r["garrison_graphic"] = u.garrison_gfx;
    r["projectile_min_count"] = float(u.shots);
    r["projectile_max_count"] = u.shots;
    r["projectile_spawning_area"] = {u.shots ? u.radius : 0.0f, u.shots ? u.radius : 0.0f, 0.0f};
    r["secondary_projectile_unit"] = -1;
    r["special_graphic"] = -1;
    r["displayed_pierce_armor"] = u.arm.size() > 1 ? u.arm[1].second : 0;
    if (type < 80) return r;

    r["construction_graphic_id"] = u.construction;
    r["snow_graphic_id"] = -1;
    r["adjacent_mode"] = u.cls == 27 ? 1 : 0;
    r["stack_unit_id"] = u.stack;
    r["foundation_terrain_id"] = u.foundation_terrain;
    r["old_overlay_id"] = -1;
    r["research_id"] = u.research_id;
    r["can_burn"] = 1;
    JsonValue annex = JsonValue::array();
    for (const SampleContent::Annex& a : u.annex)
        annex.push_back({{"unit_id", a.unit_id}, {"misplaced0", a.misplaced0}, {"misplaced1", a.misplaced1}});
    while (annex.size() < 4) annex.push_back({{"unit_id", -1}, {"misplaced0", 0.0}, {"misplaced1", 0.0}});
    r["building_annex"] = std::move(annex);
    r["head_unit_id"] = u.head;
    r["transform_unit_id"] = -1;
    r["transform_sound_id"] = -1;
    // The train sound doubles as the construction sound.
    r["construction_sound_id"] = u.snd_train;
    r["garrison_type"] = u.garrison > 0 ? 1 : 0;
    r["garrison_heal_rate"] = u.garrison > 0 ? 1.0f : 0.0f;
    r["salvage_unit_id"] = -1;
    r["salvage_attributes"] = {0, 0, 0, 0, 0, 0};
    return r;
}

// A null tech stands for an id with no technology of its own: it gets a record with no cost,
// location, effect or text, so later ids keep their place in the list. The marker name is used in
// that case alone.
JsonValue research_record(const SampleContent::Tech* t, int id, const std::string& marker_name) {
    JsonValue req = minus_ones(6);
    JsonValue costs = JsonValue::array();
    if (!t) {
        for (int k = 0; k < 3; ++k) costs.push_back({{"type_id", -1}, {"amount", 0}, {"enabled", 0}});
        return {{"required_techs", std::move(req)},
                {"research_resource_costs", std::move(costs)},
                {"civilization_id", -1},
                {"research_location_id", -1},
                {"language_dll_name", NO_TEXT},
                {"language_dll_description", NO_TEXT},
                {"tech_effect_id", -1},
                {"icon_id", -1},
                {"language_dll_help", -1},
                {"language_dll_tech_tree", -1},
                {"hot_key", -1},
                {"name", marker_name}};
    }
    for (std::size_t k = 0; k < t->req.size() && k < 6; ++k) req[k] = t->req[k];
    for (std::size_t k = 0; k < 3; ++k)
        costs.push_back(
            {{"type_id", t->cost_type[k]}, {"amount", t->cost_amount[k]}, {"enabled", t->cost_enabled[k] ? 1 : 0}});
    // A nameless technology gets no text and no icon; with id 322 it would be called "Hidden 322".
    // A named one with id 213 gets icon 13 and its two texts at their bases plus 213.
    const bool named = !t->name.empty();
    std::string internal = named ? t->name : "Hidden " + std::to_string(id);
    return {{"required_techs", std::move(req)},
            {"research_resource_costs", std::move(costs)},
            {"required_tech_count", t->req_count},
            {"civilization_id", t->civ},
            {"research_location_id", t->loc},
            {"language_dll_name", named ? SampleContent::TECH_NAME_BASE + id : NO_TEXT},
            {"language_dll_description", named ? SampleContent::TECH_HELP_BASE + id : NO_TEXT},
            {"research_time", t->time},
            {"tech_effect_id", t->effect},
            {"tech_type", t->tech_type},
            {"icon_id", named ? id % 100 : -1},
            {"button_id", t->button},
            {"language_dll_help", -1},
            {"language_dll_tech_tree", -1},
            {"hot_key", -1},
            {"name", internal}};
}

// Fields that age, building, unit and technology nodes have in common, merged into each with
// update(). The slot count is the caller's; the ten research and mode entries are always blank.
JsonValue connection_common(int slots) {
    return {{"slots_used", slots}, {"unit_research", minus_ones(10)}, {"mode", JsonValue(std::vector<int>(10, 0))}};
}

void add_tree(JsonValue& root, const SampleContent& c) {
    JsonValue ages = JsonValue::array();
    for (const SampleContent::AgeNode& a : c.ages) {
        // Age ids are written one higher than in the content, so age 0 becomes 1. The slot count
        // here is the number of buildings; building nodes use their unlocked units, and unit and
        // technology nodes 0.
        JsonValue r = {
            {"id", a.id + 1}, {"status", 2}, {"buildings", a.buildings}, {"units", a.units}, {"researches", a.techs}};
        r.update(connection_common(int(a.buildings.size())));
        r["building_level_count"] = int(a.buildings.size());
        r["buildings_per_zone"] = std::vector<int>(10, 2);
        r["group_length_per_zone"] = std::vector<int>(10, 3);
        r["max_age_length"] = 5;
        r["line_mode"] = 1;
        ages.push_back(std::move(r));
    }
    JsonValue buildings = JsonValue::array();
    for (const SampleContent::TreeNode& n : c.building_tree) {
        std::vector<int> techs;
        // A building's technologies are not stored in its node but found by their location.
        // Nameless ones stay out of the tree, and the list stops at 255.
        for (const SampleContent::Tech& t : c.techs)
            if (t.loc == n.id && !t.name.empty() && techs.size() < 255) techs.push_back(t.id);
        JsonValue r = {{"id", n.id},
                       {"status", 2},
                       {"buildings", JsonValue::array()},
                       {"units", n.unlocks},
                       {"researches", techs}};
        r.update(connection_common(int(n.unlocks.size())));
        r["location_in_age"] = n.age;
        // Everything is counted in the first two of five places: 3 unlocked units and 4
        // technologies give {3, 4, 0, 0, 0}.
        r["units_techs_total"] = {int(n.unlocks.size()), int(techs.size()), 0, 0, 0};
        r["units_techs_first"] = {0, 0, 0, 0, 0};
        r["line_mode"] = 1;
        r["enabling_research"] = n.required_tech;
        buildings.push_back(std::move(r));
    }
    JsonValue units = JsonValue::array();
    for (const SampleContent::TreeNode& n : c.unit_tree) {
        // A unit node puts its required technology in required_research and leaves
        // enabling_research at -1, whereas a building node uses enabling_research.
        JsonValue r = {{"id", n.id}, {"status", 2}, {"upper_building", n.location}};
        r.update(connection_common(0));
        r["units"] = JsonValue::array();
        r["required_research"] = n.required_tech;
        r["line_mode"] = 1;
        r["enabling_research"] = -1;
        units.push_back(std::move(r));
    }
    JsonValue techs = JsonValue::array();
    for (const SampleContent::TreeNode& n : c.tech_tree) {
        JsonValue r = {{"id", n.id},
                       {"status", 2},
                       {"upper_building", n.location},
                       {"buildings", JsonValue::array()},
                       {"units", JsonValue::array()},
                       {"researches", JsonValue::array()}};
        r.update(connection_common(0));
        r["line_mode"] = 1;
        techs.push_back(std::move(r));
    }
    // Ages and buildings are not part of this total: 40 unit nodes and 60 technology nodes give
    // 100.
    root["total_unit_tech_groups"] = int(c.unit_tree.size() + c.tech_tree.size());
    root["age_connections"] = std::move(ages);
    root["building_connections"] = std::move(buildings);
    root["unit_connections"] = std::move(units);
    root["tech_connections"] = std::move(techs);
}

}  // namespace

// The sections can be built in any order, except that unit_headers and civs share the highest unit
// id and so have equally long unit lists.
JsonValue SampleRecord::make(const SampleContent& c) {
    JsonValue root = JsonValue::object();
    root["versionstr"] = c.version;
    root["terrain_count"] = SampleContent::TERRAINS;
    JsonValue restrictions = JsonValue::array();
    for (const std::vector<float>& factors : c.restrictions) {
        JsonValue pass = JsonValue::array();
        for (std::size_t t = 0; t < factors.size(); ++t)
            pass.push_back({{"exit_tile_sprite_id", -1},
                            {"enter_tile_sprite_id", -1},
                            {"walk_tile_sprite_id", -1},
                            {"walk_sprite_rate", 0.0}});
        restrictions.push_back({{"passable_buildable_dmg_multiplier", factors}, {"terrain_pass_graphics", pass}});
    }
    root["terrain_restrictions"] = std::move(restrictions);
    JsonValue colors = JsonValue::array();
    // Each entry gets a block of 16 palette indices. Entry 0 starts at 0, where the sample palette
    // has team colour, and entry 2 at 32, where it has red.
    for (int k = 0; k < 16; ++k)
        colors.push_back({{"id", k},
                          {"player_color_base", 16 * k},
                          {"outline_color", 16 * k + 1},
                          {"unit_selection_color1", 16 * k + 2},
                          {"unit_selection_color2", 16 * k + 3},
                          {"minimap_color1", 16 * k + 4},
                          {"minimap_color2", 16 * k + 5},
                          {"minimap_color3", 16 * k + 6},
                          {"statistics_text_color", 16 * k + 7}});
    root["player_colors"] = std::move(colors);
    JsonValue sounds = JsonValue::array();
    for (const SampleContent::Sound& s : c.sounds) {
        JsonValue items = JsonValue::array();
        // The chance is shared equally in whole percent: three files get 33 each. A sound with no
        // files never reaches the division.
        for (const auto& [file, resource] : s.items)
            items.push_back({{"filename", file},
                             {"resource_id", resource},
                             {"probability", int(100 / s.items.size())},
                             {"civilization_id", -1},
                             {"icon_set", -1}});
        sounds.push_back({{"sound_id", s.id}, {"play_delay", 0}, {"cache_time", 300000}, {"sound_items", items}});
    }
    root["sounds"] = std::move(sounds);
    JsonValue graphics = JsonValue::array();
    // Nulls fill the gaps so that a graphic's position equals its id; with a first id of 100,
    // entries 0 to 99 are null. The graphics must be in ascending order, since a lower id coming
    // later would land at the wrong position.
    for (const SampleContent::Graphic& g : c.graphics) {
        while (int(graphics.size()) < g.id) graphics.push_back(nullptr);
        graphics.push_back(graphic_record(g));
    }
    root["graphics"] = std::move(graphics);

    root["map_width"] = 0;
    root["map_height"] = 0;
    root["world_width"] = 0;
    root["world_height"] = 0;
    JsonValue tiles = JsonValue::array();
    for (int k = 0; k < 19; ++k) tiles.push_back({{"width", 97}, {"height", 49}, {"delta_y", k < 5 ? 0 : 24}});
    root["tile_sizes"] = std::move(tiles);
    JsonValue terrains = JsonValue::array();
    for (const SampleContent::Terrain& t : c.terrains) {
        // Four terrains carry a forest, each of a single unit kind; for the others the list stays
        // empty and terrain_record writes a unit count of 0.
        std::vector<int> trees;
        if (t.id == 10) trees = {411};
        if (t.id == 13) trees = {350};
        if (t.id == 19) trees = {351};
        if (t.id == 20) trees = {349};
        terrains.push_back(terrain_record(t, trees));
    }
    root["terrains"] = std::move(terrains);
    JsonValue borders = JsonValue::array();
    for (int k = 0; k < 16; ++k)
        borders.push_back(
            {{"enabled", 0}, {"internal_name", "Border " + std::to_string(k)}, {"slp_id", -1}, {"sound_id", -1}});
    root["terrain_borders"] = std::move(borders);
    root["terrains_used2"] = SampleContent::TERRAINS;
    root["borders_used"] = 16;
    root["max_terrain"] = SampleContent::TERRAINS;
    root["tile_width"] = 96;
    root["tile_height"] = 48;
    root["tile_half_height"] = 24;
    root["tile_half_width"] = 48;
    root["elev_height"] = 24;
    root["random_map_headers"] = JsonValue::array();
    root["random_maps"] = JsonValue::array();

    JsonValue bundles = JsonValue::array();
    // Bundles are written without an id, so position is their number; sorting or dropping one
    // would shift those behind it.
    for (const SampleContent::Bundle& b : c.bundles) {
        JsonValue effects = JsonValue::array();
        for (const SampleContent::Effect& e : b.effects)
            effects.push_back(
                {{"type_id", e.type}, {"attr_a", e.a}, {"attr_b", e.b}, {"attr_c", e.c}, {"attr_d", e.d}});
        bundles.push_back({{"name", b.name.substr(0, 30)}, {"effects", std::move(effects)}});
    }
    root["effect_bundles"] = std::move(bundles);

    // Takes the last unit as the highest id, so units must be in ascending order or higher ids
    // would be lost. No units give -1, and both loops over ids below do nothing.
    const int max_unit = c.units.empty() ? -1 : c.units.back().id;
    JsonValue headers = JsonValue::array();
    // Commands are written once per id, not per civilization; ids without a unit become null.
    for (int id = 0; id <= max_unit; ++id) {
        const Unit* u = c.unit(id);
        if (!u) {
            headers.push_back(nullptr);
            continue;
        }
        JsonValue cmds = JsonValue::array();
        for (std::size_t k = 0; k < u->cmds.size(); ++k) cmds.push_back(command_record(u->cmds[k], int(k)));
        headers.push_back({{"unit_commands", std::move(cmds)}});
    }
    root["unit_headers"] = std::move(headers);

    JsonValue civs = JsonValue::array();
    for (std::size_t n = 0; n < c.civs.size(); ++n) {
        const SampleContent::Civ& civ = c.civs[n];
        JsonValue units = JsonValue::array();
        // Each civilization's list has the same length, with null for a unit it lacks.
        // Civilization 0 goes by the gaia flag plus ids 83 and 74, the others by the civ flag, so
        // a unit with both flags appears in all of them.
        for (int id = 0; id <= max_unit; ++id) {
            const Unit* u = c.unit(id);
            // Gaia holds the wild things, and a villager and a militia for scenarios.
            const bool has = u && (n == 0 ? (u->gaia || id == 83 || id == 74) : u->civ);
            units.push_back(has ? unit_record(*u, int(n), c) : JsonValue(nullptr));
        }
        civs.push_back({{"player_type", n == 0 ? 0 : 1},
                        {"name", civ.record_name.empty() ? civ.name : civ.record_name},
                        {"tech_tree_id", civ.tech_tree},
                        {"team_bonus_id", civ.team_bonus},
                        {"resources", civ.resources},
                        {"icon_set", civ.style},
                        {"units", std::move(units)}});
    }
    root["civs"] = std::move(civs);

    const int max_tech = c.techs.empty() ? -1 : c.techs.back().id;
    std::map<int, std::string> markers;
    // A unit's research_id may name a technology that the content does not define; its placeholder
    // then reads, for example, "Mill built". If two units share an id, the later one gives the
    // name.
    for (const Unit& u : c.units)
        if (u.research_id >= 0) markers[u.research_id] = u.name + " built";
    JsonValue researches = JsonValue::array();
    // Runs to the higher of the last technology and the last marker. With 500 and 510 the list has
    // 511 entries, and those from 501 to 509 without a marker are nameless placeholders. With
    // neither, no entry is written.
    for (int id = 0; id <= std::max(max_tech, markers.empty() ? -1 : markers.rbegin()->first); ++id) {
        auto m = markers.find(id);
        researches.push_back(research_record(c.tech(id), id, m == markers.end() ? "" : m->second));
    }
    root["researches"] = std::move(researches);
    root["time_slice"] = 50;
    root["unit_kill_rate"] = 100;
    root["unit_kill_total"] = 1000;
    root["unit_hit_point_rate"] = 100;
    root["unit_hit_point_total"] = 1000;
    root["razing_kill_rate"] = 100;
    root["razing_kill_total"] = 1000;
    add_tree(root, c);
    return root;
}

}  // namespace quill
