#pragma once

#include "platform/base/named_enum.h"

// What a rune does; content/text/runes.yaml says each in words. ShiQi is morale, HuDun a shield, JieJie a barrier,
// TianJing (TJ) a celestial gem, ShenSheShou a master archer, ShenXing ghost steps and ZiBao self-destruction.
NAMED_ENUM(eSkillRuneType, AddAttrVit = 0, AddDamagePercent = 1, AddStateToTarget = 2, AddHPPercent = 3,
           AddDamagePercentTargetHaveState = 4, AddDamagePercentByVit = 5, GetArmorByDamage = 6,
           GetMoreArmorPercent = 7, GetMoreArmorTarget = 8, AttackMoreTarget = 9, AddActionAfterCrit = 10,
           DamageThrough = 11, CutShiQiToTarget = 12, AddActionForAllAfterCrit = 13, AddMoreShiQi = 14,
           AddHPForTarget = 15, AddSpeedForTarget = 16, AddHPTargetHaveState = 17, ExtraFireDamagePercent = 18,
           ExtraWindDamagePercent = 19, ExtraDarkDamagePercent = 20, AddHPByDamage = 21, AddAttackCount = 22,
           ExtraDamageBuffToTarget = 23, AddAttrStr = 24, AddAttrDex = 25, AddAttrInt = 26, Leader_AddMapDamage = 27,
           RemoveSelfDebuff = 28, ReduceManaCost = 29, AddActionAfterDodge = 30, PassiveAddDodge = 31,
           AddMPPercent = 32, Leader_AddMapDamageCount50 = 33, AddMPForTarget = 34, RemoveDebuffForTarget = 35,
           PassiveAddSpeed = 36, PassiveAddFireRes = 37, PassiveAddColdRes = 38, PassiveAddDarkRes = 39,
           PassiveAddPhysicDamage = 40, PassiveAddBlockRate = 41, PassiveAddBlockValue = 42,
           Leader_AddMapAttackCritRate = 43, Leader_AddRanShaoToEnemy = 44, Leader_AddHuDun = 45,
           Leader_AddMapAttackDamageToBack = 46, Leader_StunToFront = 47, Leader_MapAttackAddAnger = 48,
           Leader_AddActionToAll = 49, Leader_ShenXing = 50, Leader_StunRandomEnemy = 51, AddActionAfterAction = 52,
           AddStateAfterAction = 53, AddAngerAfterAction = 54, PassiveAddCritRate = 55, PassiveAddCritValue = 56,
           AddHPAfterBeHit = 57, AddHPMPAfterKill = 58, CostMoreDamageMore = 59, ShenSheShou = 60,
           ReduceDamageByHPCut = 61, ReduceMagicDamage = 62, ChanceNoCostMP = 63, ZiBao = 64, AddAngerForTarget = 65,
           AddMPForTeam = 66, AddHuDunForTeam = 67, JieJieReducePhysicDamage = 68, Leader_RunQuick = 69,
           PassiveBlockBehind = 70, PassiveDamageAddAction = 71, AddActionForTeam = 72, RemoveDebuffForTeam = 73,
           JieJieAddCritRate = 74, AddTianJingCold = 75, AddTianJingDark = 76, AddTianJingRandom = 77,
           AddCritValueByTJIce = 78, AddShadowDamageByTJDark = 79, AddHuDunWhenGetTJIce = 80, AddHPWhenGetTJDark = 81,
           AddAngerForTeam = 82, Leader_MapAttackAddMP = 83, PassiveAddThunderRes = 84);
