#include "battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "units/stats/global_skill_manager.h"

using enum eSkillRuneType;
using LeaderTest = BattleTest;

namespace {

int64_t Amount(const CharControl& unit, eStateType type) {
    const BattleStateControl* entry = unit.GetBattleUnitHud()->FindState(type);
    return entry ? entry->GetState()._value : -1;
}

SkillRuneUnit Fixed(eSkillRuneType type, float value) {
    return {._type = type, ._value = value, ._grow_value_or_percent = false};
}

}  // namespace

TEST_F(LeaderTest, BattleStartEffectsTruncateTheirAmounts) {
    Begin({0, 1}, 3);
    const Units heroes = battle().GetFrontBackUnit(true, true), enemies = battle().GetFrontBackUnit(false, true);
    ASSERT_FALSE(heroes.empty() || enemies.empty());
    heroes.front()->_charAttribute.SetLife(1505);
    for (CharControl* unit : enemies) unit->_charAttribute.SetLife(2005);
    hero()._charAttribute._damage_min = hero()._charAttribute._damage_max = 253;

    // A rune just opened is at half strength, and so is every rune of an enemy.
    battle().CastLeaderSkill(hero(), {._type = Leader_AddHuDun, ._level = 0, ._value = 20});
    battle().CastLeaderSkill(enemy(), {._type = Leader_AddHuDun, ._level = -1, ._value = 20});
    battle().CastLeaderSkill(hero(), Fixed(Leader_AddRanShaoToEnemy, 40));
    RunFor(0.3f);
    EXPECT_EQ(Amount(*heroes.front(), eStateType::HuDun), 150) << "10 % of 1505";
    for (CharControl* unit : enemies) {
        EXPECT_EQ(Amount(*unit, eStateType::HuDun), 200) << "10 % of 2005";
        EXPECT_EQ(Amount(*unit, eStateType::RanShao), 101) << "253 x 40 %";
    }

    for (CharControl* unit : battle().AllUnits()) unit->_charState._anger = 0;
    hero(1)._charState._anger = 95;
    battle().CastLeaderSkill(hero(), Fixed(Leader_MapAttackAddAnger, 7.5f));
    EXPECT_EQ(hero()._charState._anger, 7);
    EXPECT_EQ(hero(1)._charState._anger, 100);
    EXPECT_EQ(enemy()._charState._anger, 0);
}

TEST_F(LeaderTest, TheStunFallsOnTheFirstOfTheStrongest) {
    Begin({0}, 3);
    for (const auto& [index, hp] : {std::pair{0, 500}, {1, 800}, {2, 800}}) enemy(index).SetHp(hp);
    battle().CastLeaderSkill(hero(), Fixed(Leader_StunRandomEnemy, 2));
    RunFor(0.3f);
    EXPECT_FALSE(enemy(0).HaveState(eStateType::YunXuan) || enemy(2).HaveState(eStateType::YunXuan));
    EXPECT_TRUE(enemy(1).HaveState(eStateType::YunXuan));
}

TEST_F(LeaderTest, ATeamWideValueCountsOnlyWhileItsOwnerStandsInTheTeam) {
    Begin({0}, 1);
    GlobalSkillManager& store = *GlobalSkillManager::Instance();
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.AddByKey("Exp", 5, &hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 5);
    store.ClearByChar(&hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.AddByKey("Exp", 8, &hero());
    EXPECT_EQ(store.GetValueByKey("Exp"), 8);
    hero().SetHp(0);
    EXPECT_EQ(store.GetValueByKey("Exp"), 0);
    store.ClearByChar(&hero());
}
