/*
 * Finds enemy templates by path in one library shared by all lookups, and makes an enemy in two
 * steps: the unit first, then its body on the unit's object.
 */
#include "world/enemies/enemy_templates.h"

#include "platform/render/library.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"

namespace {

struct Entry {
    std::shared_ptr<const UnitTemplate> unit;

    static Entry Read(const content::Node& node) { return {std::make_shared<UnitTemplate>(UnitTemplate::Read(node))}; }
};

Library<Entry>& Enemies() {
    // Made on the first call, so that no lookup depends on the order in which statics are
    // initialised.
    static Library<Entry> enemies("enemies");
    return enemies;
}

}  // namespace

std::shared_ptr<const UnitTemplate> FindEnemyTemplate(std::string_view path) {
    const Entry* entry = Enemies().Find(path);
    return entry ? entry->unit : nullptr;
}

std::vector<std::string> EnemyTemplatePaths() {
    return Enemies().Paths();
}

CharControl& MakeEnemy(const UnitTemplate& enemy, Object& parent) {
    CharControl& unit = enemy.MakeUnit(parent);
    MakeBody(enemy._map_obj, unit.object());
    return unit;
}
