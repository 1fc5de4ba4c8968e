#pragma once

#include "platform/scene/object.h"
#include "units/enemy_define.h"
#include "world/enemy_special_type.h"

class PlayerControl;
class UnitHudInfoControl;

NAMED_ENUM(eEnemyGroupType, Normal = 0, Blue = 1, Rare = 2, Gold = 3, Boss = 4);

// What a designer sets for an enemy group.
struct EnemyGroupRecord {
    std::string _index;  // its map item id
    eEnemyGroupType _type = eEnemyGroupType::Normal;
    eEnemySpecialType _s_type = eEnemySpecialType::Normal;
    std::vector<EnemyDefine> _enemys;
    int _show_index = 0;  // the member that stands for it on the map
    bool _is_fuben = false;
    bool _cannot_escape = false;
    bool _map_attack = true;         // it answers the opening strike
    bool _map_attack_block = false;  // which then does nothing
    bool _npc_event = false;         // a story fight: no opening strike, and the group stays after a win
};

// A fight that stands on the map.
class EnemyGroupDefine : public Component, public EnemyGroupRecord {
public:
    explicit EnemyGroupDefine(EnemyGroupRecord record) : EnemyGroupRecord(std::move(record)) {}

    // Of every member; it also shows the group, with its name plate.
    void SetLevel(int target_lv);
    int GetMaxLevel() const;
    eEnemySpecialType GetSpecialType() const { return _s_type; }
    bool IsFuBen() const { return _is_fuben; }
    PlayerControl* GetSubModel() const { return _sub_model; }
    UnitHudInfoControl* GetHud() const { return _hud; }

    void ShowMapDamage(const std::string& damage_str, bool is_crit);
    // XRZ: cactus, whose thorns can beat a group outright.
    void ShowXRZKill(float delay);
    void ShowMapDead(float delay);

    bool _is_dead = false;

private:
    Object* ShowWords(const std::string& words, float delay, bool is_crit);
    Routine ShowMapDeadAsyc(float delay);

    Ref<PlayerControl> _sub_model;
    Ref<UnitHudInfoControl> _hud;
};
