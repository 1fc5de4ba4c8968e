/*
 * Reads runes, keeps their level, and answers when they open, what they cost and how they are
 * shown. Level, name and icon come from the first unit, so the getters check for an empty list
 * before they touch it. Name, icon and upgrade material all hang on the family of the unit's kind,
 * which FamilyOf looks up in one table.
 */
#include "units/skills/skill_rune.h"

#include <algorithm>

#include "items/materials/equip_mat_item_type.h"
#include "platform/base/strings.h"
#include "platform/content/content.h"

namespace {

// Ties a group of rune kinds to one name and one upgrade material, so the two cannot drift apart.
struct Family {
    const char* name;
    eEquipMatItemType material;
    std::vector<eSkillRuneType> kinds;
};

const Family& FamilyOf(eSkillRuneType type) {
    using enum eSkillRuneType;
    // Built once, on the first call, and kept for the whole run, which is what lets FamilyOf
    // return a reference. The first family that lists a kind wins.
    static const Family kFamilies[] = {
        {"skillb_chihuo",
         eEquipMatItemType::SkillRune_YeHuo,
         {AddDamagePercent, AddDamagePercentByVit, AddMoreShiQi, ExtraFireDamagePercent, ExtraWindDamagePercent,
          ExtraDarkDamagePercent, AddAngerForTarget, JieJieAddCritRate, AddAngerForTeam}},
        {"skillb_qingfeng",
         eEquipMatItemType::SkillRune_QingFeng,
         {AddHPPercent, GetMoreArmorPercent, AddHPForTarget, AddSpeedForTarget, AddAttrStr, AddAttrDex, AddAttrInt,
          Leader_AddMapDamage, RemoveDebuffForTarget, AddActionAfterAction, AddStateAfterAction, AddAngerAfterAction,
          ReduceMagicDamage, ChanceNoCostMP, RemoveDebuffForTeam, AddTianJingRandom}},
        {"skillb_jinglei",
         eEquipMatItemType::SkillRune_JingLei,
         {GetMoreArmorTarget,
          AttackMoreTarget,
          AddActionAfterCrit,
          DamageThrough,
          AddActionForAllAfterCrit,
          AddHPByDamage,
          AddActionAfterDodge,
          Leader_AddMapDamageCount50,
          PassiveAddSpeed,
          Leader_AddMapAttackCritRate,
          Leader_AddRanShaoToEnemy,
          Leader_AddHuDun,
          Leader_AddMapAttackDamageToBack,
          Leader_StunToFront,
          Leader_MapAttackAddAnger,
          Leader_AddActionToAll,
          Leader_ShenXing,
          Leader_StunRandomEnemy,
          PassiveAddCritRate,
          PassiveAddCritValue,
          ZiBao,
          Leader_RunQuick,
          PassiveBlockBehind,
          PassiveDamageAddAction,
          AddActionForTeam,
          Leader_MapAttackAddMP}},
        {"skillb_mianbing",
         eEquipMatItemType::SkillRune_MianBing,
         {AddStateToTarget, GetArmorByDamage, ReduceManaCost, PassiveAddDodge, PassiveAddFireRes, PassiveAddColdRes,
          PassiveAddDarkRes, PassiveAddPhysicDamage, PassiveAddBlockRate, PassiveAddBlockValue, AddHuDunForTeam,
          JieJieReducePhysicDamage, AddTianJingCold, AddCritValueByTJIce, AddHuDunWhenGetTJIce, PassiveAddThunderRes}},
    };
    // Catches the kinds that no list above names, so a new kind lands here until it is added to
    // one.
    static const Family kEveryOtherKind{"skillb_minbo", eEquipMatItemType::SkillRune_HaoBo, {}};

    for (const Family& family : kFamilies) {
        if (std::ranges::count(family.kinds, type)) return family;
    }
    return kEveryOtherKind;
}

}  // namespace

SkillRune SkillRune::Read(const content::Node& node) {
    // A node that is not a list is read as one unit and wrapped in a list of its own.
    if (!node.is_list()) return {{SkillRuneUnit::Read(node)}};
    if (node.Items().empty()) node.Fail("a rune needs at least one unit");
    return {node.As<std::vector<SkillRuneUnit>>()};
}

int SkillRune::GetLevel() const {
    // A rune without units reads as locked, and SetLevel does nothing to it.
    return _units.empty() ? kLocked : _units.front()._level;
}

void SkillRune::SetLevel(int level) {
    if (!_units.empty()) _units.front()._level = level;
}

Picture SkillRune::GetSkillRuneIcon() const {
    // The icon shares its base name with the family's text key, so renaming a family affects both.
    return _units.empty() ? Picture() : Picture("skillbonus/" + GetSkillRuneNameBase(_units.front()._type));
}

std::string SkillRune::GetSkillRuneName() const {
    return _units.empty() ? "" : _units.front().GetName();
}

std::string SkillRune::GetRuneDesc() const {
    return _units.empty() ? "" : _units.front().GetDesc(false);
}

std::string SkillRune::GetDesc() const {
    std::vector<std::string> descs;
    for (const SkillRuneUnit& unit : _units) descs.push_back(unit.GetDesc(false));
    return Join(descs, "，");
}

int SkillRune::GetUnlockLv(int rune_index) {
    // Gives 4, 7 and 10 for the indexes 0, 1 and 2, and 10 for any other index.
    return rune_index >= 0 && rune_index < kPerSkill ? 3 * rune_index + 4 : 10;
}

int SkillRune::OpenedLevel(int rune_index, int skill_level, int rune_level) {
    // The larger value wins: for the first rune at skill level 4, a rune level of -1 becomes 0,
    // while at skill level 3 it stays -1. A rune level of 2 stays 2 in both cases.
    return std::max(skill_level < GetUnlockLv(rune_index) ? kLocked : 0, rune_level);
}

int SkillRune::GetTotalCost(int lv) {
    // The sum of GetLevelUpCost for the levels 0 to lv - 1: reaching level 3 takes 1 + 2 + 3 = 6.
    // Zero and the locked level cost nothing.
    return lv > 0 ? lv * (lv + 1) / 2 : 0;
}

std::string SkillRune::GetSkillRuneNameBase(eSkillRuneType type) {
    return FamilyOf(type).name;
}

eEquipMatItemType SkillRune::GetUpgradeMatType(eSkillRuneType type) {
    return FamilyOf(type).material;
}
