/*
 * Builds the working record from a rules row by plain field copies, except that attack and armour
 * become class tables and the cost also becomes a map by resource.
 */
#include "core/unit_record.h"

#include "core/rules.h"
#include "core/unit_row.h"

namespace quill {

UnitRecord UnitRecord::from_row(const UnitRow& row) {
    UnitRecord r;
    r.id = row.id;
    r.name = row.name;
    r.name_en = row.name_en;
    r.type = row.type;
    r.cls = row.cls;
    r.hp = row.hp;
    r.los = row.los;
    r.garrison = row.garrison;
    r.speed = row.speed;
    r.arm = ClassTable(row.arm);
    r.atk = ClassTable(row.atk);
    r.reload = row.reload;
    r.accuracy = row.accuracy;
    r.range = row.range;
    r.work_rate = row.work_rate;
    r.capacity = row.capacity;
    r.min_range = row.min_range;
    r.time = row.time;
    // The map gets an entry for just the resources cost_dict() yields, so a reader has to allow
    // for missing keys.
    for (const auto& [res, amount] : Rules::cost_dict(row.cost)) r.cost[res] = amount;
    r.cost_list = row.cost;
    r.projectile = row.projectile;
    r.blast = row.blast;
    r.radius = row.radius;
    r.loc = row.loc;
    r.enabled = row.enabled;
    r.dead = row.dead;
    r.pop = row.pop;
    r.research_id = row.research_id;
    r.resource_storage = row.resource_storage;
    r.drop_sites = row.drop_sites;
    // Copies the pointer alone, so the record relies on the tables that hold the row.
    r.json = row.json;
    return r;
}

}  // namespace quill
