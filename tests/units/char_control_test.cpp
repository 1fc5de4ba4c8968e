#include <limits>

#include "core/data_control.h"
#include "core/economicystem.h"
#include "platform/text/text.h"
#include "units/unit_test.h"

namespace {

class CharControlTest : public UnitTest {
protected:
    static DataControl& data() { return *DataControl::Instance(); }
    static CharControl& starter() { return *data()._heros[0]; }
};

TEST_F(CharControlTest, TheIdentityGivesTheSideAndTheSoulTheBoss) {
    using enum eCharIdentity;
    struct Case {
        eCharIdentity identity;
        bool player, enemy, summon, item, elite;
    };
    CharControl& unit = MakeEnemy(eMoHunType::KuLouZhangLao);
    for (const Case& each : {Case{Hero, 1, 0, 0, 0, 0},
                             {Player_summon, 1, 0, 1, 0, 0},
                             {Player_item, 1, 0, 0, 1, 0},
                             {Enemy, 0, 1, 0, 0, 0},
                             {Enemy_summon, 0, 1, 1, 0, 0},
                             {Elites, 0, 1, 0, 0, 1},
                             {Enemy_item, 0, 0, 0, 1, 0},
                             {Boss, 0, 1, 0, 0, 1}}) {
        SCOPED_TRACE(EnumName(each.identity));
        unit.SetEnemyIdentity(each.identity);
        EXPECT_EQ((std::array{unit.isPlayer(), unit.isEnemy(), unit.isSummon(), unit.isItem(), unit.isElite()}),
                  (std::array{each.player, each.enemy, each.summon, each.item, each.elite}));
        EXPECT_EQ(unit.IsBoss(), !each.player);
        EXPECT_EQ(unit.GetCharType(), each.player ? eCharType::Str : eCharType::Int);
        EXPECT_EQ(unit.GetCharTypeStr(), each.player ? text::Get("ui_str") : "");
    }
    unit._enemy_mohun = eMoHunType::KuLou;
    EXPECT_FALSE(unit.IsBoss());
}

TEST_F(CharControlTest, AnEnemyIsNamedForItsSoulInTheColourOfItsRank) {
    CharControl& enemy = MakeEnemy(eMoHunType::KuLou);
    const std::string name = text::Get("mohun_KuLou_name");
    EXPECT_EQ(enemy.GetName(), name);
    enemy.SetEnemyIdentity(eCharIdentity::Elites);
    EXPECT_EQ(enemy.GetName(), "[0099ff]" + name + "[ffffff]");
    enemy.SetEnemyIdentity(eCharIdentity::Boss);
    EXPECT_EQ(enemy.GetName(), "[ff8020]" + name + "[ffffff]");
}

TEST_F(CharControlTest, ExperienceCarriesOverFillsTheHeroAndIsSaved) {
    CharControl& hero = starter();
    hero._charState._level = 1;
    hero.SetHp(1);
    std::vector<CharControl::ExpGain> gains;
    hero.exp_gained.Connect([&](const CharControl::ExpGain& gain) { gains.push_back(gain); });

    hero._charAttribute._exp_add = 25;
    EXPECT_FALSE(hero.AddExp(99, true, 0));
    EXPECT_EQ(hero._charState._exp, 123);
    EXPECT_EQ(hero.GetHP(), 1);

    EXPECT_TRUE(hero.AddExp(Economicystem::GetLevelUpExp(2) + Economicystem::GetLevelUpExp(3), false, 0));
    EXPECT_EQ(hero.GetHPPercent(), 1);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_EQ(gains[1].old_level, 1);
    EXPECT_FLOAT_EQ(gains[1].old_progress, 123.f / Economicystem::GetLevelUpExp(2));
    EXPECT_FLOAT_EQ(gains[1].progress, 123.f / Economicystem::GetLevelUpExp(4));

    Restart();
    EXPECT_EQ(starter()._charState._level, 3);
    EXPECT_EQ(starter()._charState._exp, 123);
}

TEST_F(CharControlTest, AHeroAtTheLevelCapKeepsNoExperience) {
    CharState& state = starter()._charState;
    state._level = data()._maxLevel - 1;
    state._exp = 100;
    EXPECT_TRUE(starter().AddExp(std::numeric_limits<int>::max(), false, 0));
    const int saves = state._save_v;
    EXPECT_FALSE(starter().AddExp(500, false, 0));
    EXPECT_EQ(state._level, data()._maxLevel);
    EXPECT_EQ(state._exp, 0);
    EXPECT_EQ(state._save_v, saves);
}

TEST_F(CharControlTest, SkillLevelsUseUpPoints) {
    CharState state{._level = 20, ._skill_states = {{1}, {4}, {8}}};
    EXPECT_EQ(state.GetSkillPoint(), 4);
    state._skill_states.push_back({6});
    EXPECT_EQ(state.GetSkillPoint(), -3);
}

TEST_F(CharControlTest, PotentialStaysWithinItsCapAndIsSaved) {
    const int cap = data()._max_qianneng_lv;
    starter().SetQianNengLv(cap - 1);
    starter().AddQianNengLv();
    starter().AddQianNengLv();
    starter().SetQianNengLv(-1);
    Restart();
    EXPECT_EQ(starter()._charState._qn_lv, cap);
}

TEST_F(CharControlTest, EachEquipmentSetKeepsItsOwnPiecesAndSoul) {
    const auto helmet = Piece(eEquipmentType::Head, {{eEquipmentAttrType::CritRate2, 100}});
    starter().SetEquipmentSetIndex(1);
    EXPECT_EQ(starter()._charState.GetCurrentWeapon(), nullptr);
    const float bare = starter()._charAttribute.Crit_rate();
    starter().SetEquipment(0, helmet);
    starter().SetEquipment(2, Piece(eEquipmentType::Foot, {{eEquipmentAttrType::CritRate2, 100}}));
    starter().RemoveEquipment(2);
    starter().SetMoHun(Soul(eMoHunType::KuLou, 3));
    const int saves = starter()._charState._save_v;
    starter().RemoveEquipment(2);
    EXPECT_EQ(starter()._charState._save_v, saves);

    Restart();
    const CharState& state = starter()._charState;
    EXPECT_EQ(starter()._charAttribute.Crit_rate(), bare + 14);
    EXPECT_EQ(state.GetCurrentEquipments().size(), 1u);
    ASSERT_TRUE(state.GetMoHun());
    EXPECT_EQ(state.GetMoHun()->_level, 3);

    starter().SetEquipmentSetIndex(2);
    EXPECT_NE(state.GetCurrentWeapon(), nullptr);
    EXPECT_FALSE(state.GetCurrentEquipments().contains(0));
    EXPECT_FALSE(state.GetMoHun());
}

TEST_F(CharControlTest, DamageNumbersStartAtTheBottomAfterAPauseOfRealTime) {
    CharControl& unit = MakeHero();
    timing::SetScale(2.5f);
    unit._damage_show_pos_index = 3;
    unit._reset_damage_show_pos_cd = 0.2f;
    RunFor(0.14f);
    EXPECT_EQ(unit._damage_show_pos_index, 3);
    RunFor(0.14f);
    EXPECT_EQ(unit._damage_show_pos_index, 0);
}

}  // namespace
