#pragma once

#include "core/data/currencies.h"
#include "platform/base/named_enum.h"

// Mana skills cost MP, anger skills a full anger bar. Derive marks the balls that may follow a basic attack.
NAMED_ENUM(eSkillMainType, Basic = 0, Mana = 1, Anger = 2, Passive = 3, Leader = 4, Derive = 5);

// Where the caster goes to cast.
NAMED_ENUM(eCastType, TargetFront = 0, Stand = 1, EnemyCenter = 2, EnemyFrontCenter = 3, EnemyBackCenter = 4,
           EnemyFrontFar = 5, HeroCenter = 6);

// What an action does. JieJie is a barrier over the whole field, TianXinGem a celestial gem.
NAMED_ENUM(eSkillType, DamageTarget = 0, DamageThrough = 1, DamageLine = 2, Heal = 100, AddState = 101,
           HealPercent = 102, AddMP = 103, AddAction = 104, RemoveDebuff = 105, AddMPPercent = 106, AddJieJie = 107,
           AddTianXinGem = 108);

// Whom an action aims at. A line is the front or the back three, a row one unit and the one behind it.
NAMED_ENUM(eSkillTarget, EnemyFront = 0, EnemyBack = 1, EnemyRandom = 2, EnemySingleHero = 3, EnemySoldier = 4,
           EnemyAll = 5, EnemyFrontRandom = 6, EnemyAllHero = 7, EnemyFrontAll = 8, EnemyBackAll = 9, EnemyHPLow = 10,
           EnemyHPHigh = 11, Self = 100, TeammateSameLine = 101, TeammateFront = 102, TeammateBack = 103,
           TeammateAll = 104, TeammateHPLow = 105, TeammateExceptSelf = 106, TeammateHero = 107,
           TeammateSameLineExceptSelf = 108, TeammateNear = 109, TeammateSameRow = 110, PreTarget = 180, All = 200);

NAMED_ENUM(eDamageType, None = -1, Physic = 0, Fire = 1, Wind = 2, Dark = 3, Lighting = 4, Poison = 5, Cold = 6);
