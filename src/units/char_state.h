#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "units/skills/skill_state.h"
#include "units/unit_types.h"

class Equipment;
struct EquipmentData;
class MoHun;

// Worn pieces by position. The order is that of the positions, so a sheet comes out the same after a restart.
using EquipmentSet = std::map<int, std::shared_ptr<Equipment>>;

// What lasts of a unit between battles, and of a hero between runs of the game.
struct CharState {
    int _level = 1;
    int _exp = 0;  // towards the next level
    bool _unlocked = false;
    int _buy_type = 0;   // the tavern asks for 0 diamonds, 1 gold
    int _buy_price = 0;  // 0 for a hero who joins through the story
    eHeroPositionType _pos_type = eHeroPositionType::Front;
    int _state = 0;  // stored and restored; no rule reads it
    int64_t _hp = 0;
    int _mp = 0;
    int _anger = 0;
    int _qn_lv = 0;  // QianNeng: potential

    // Seeds and cursors of the seeded random streams.
    int _re0 = 0, _re1 = 0, _re2 = 0, _re3 = 0;
    int _rei = 0, _rfi = 0, _ryi = 0, _rmi = 0;

    int _enemy_position = 0;
    std::vector<SkillState> _skill_states;  // one for each skill of the unit's table

    // Every write to the store raises the first, and a cloud upload catches the second up. Neither is stored.
    int _save_v = 0;
    int _last_save_v = 0;

    int _currentEquipmentsIndex = 0;  // 1 picks the second set and its soul, anything else the first
    EquipmentSet _equipments0, _equipments1;
    std::shared_ptr<MoHun> _mohun, _mohun1;

    bool CanLevelUp() const;
    int LevelUpExp() const;
    // Both tell whether a level was gained. A hero at the cap keeps no experience.
    bool AddExp(int exp);
    bool CheckLevelUp();
    void LevelUp(int level);
    // Unspent points; negative when the stored skills cost more than the level provides.
    int GetSkillPoint() const;
    // Some skill below `max_level` can be raised with the points that wait.
    bool CanRaiseASkill(int max_level) const;

    EquipmentSet& GetCurrentEquipments() { return second_set() ? _equipments1 : _equipments0; }
    const EquipmentSet& GetCurrentEquipments() const { return second_set() ? _equipments1 : _equipments0; }
    const EquipmentData* GetCurrentWeapon() const;

    // Null for the empty soul too, which `GetCurrentMohun` hands out as it is.
    std::shared_ptr<MoHun> GetMoHun() const;
    const std::shared_ptr<MoHun>& GetCurrentMohun() const { return second_set() ? _mohun1 : _mohun; }
    void SetMoHun(std::shared_ptr<MoHun> mohun);

    bool second_set() const { return _currentEquipmentsIndex == 1; }
};
