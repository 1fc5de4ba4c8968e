#pragma once

#include <memory>
#include <vector>

struct UnitTemplate;

// One member of an enemy group.
struct EnemyDefine {
    int _pos = 0;  // its formation slot
    int _lv = 0;
    std::shared_ptr<const UnitTemplate> _enemy_obj;

    EnemyDefine Clone() const { return *this; }
};

// A roster from which a special mode sets up a group.
struct EnemyDefineList {
    int _show_index = 0;  // the member that stands for it on the map
    std::vector<EnemyDefine> _enemy_map;
};
