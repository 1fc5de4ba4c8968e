#pragma once

class Equipment;

// The game's growth and price curves.
class Economicystem {
public:
    // The experience that a hero needs to reach `level` from the one before.
    static int GetLevelUpExp(int level);
    static int GetGuardLevelUpExp(int level, int star);
    static int GetEnemyExp(int level);
    static int GetExpBookValue(int expbook_index);

    static int GetEnemyGold(int level) { return 2 * level + 10; }
    static int GetGoldByLevel(int level) { return GetEnemyGold(level); }
    // TiLian: refining.
    static double GetCostGoldForTiLian(int level);
    static double GetLevelUpSkillGold(int skill_level);
    // -1 for a talisman slot that is not for sale.
    static int GetUnlockHufuGold(int index);

    static int GetConsumeItemValue(int /*type*/) { return 1000; }
    static int GetEquipmentGold(int /*level*/) { return 1000; }
    static int GetEquipmentSellMaterial(const Equipment& /*equipment*/) { return 1; }

    static double GetBaseDataByLevel(int round, int advance_time, int level);
};
