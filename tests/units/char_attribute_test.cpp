#include <set>

#include "core/test_bed.h"
#include "units/stats/global_skill_manager.h"
#include "units/unit_test.h"

namespace {

using Sheet = CharAttribute;
using CharAttributeTest = UnitTest;

TEST_F(CharAttributeTest, BuffsAndAurasApplyOnReading) {
    struct Case {
        Sheet::Stat stat;
        float stored;
        float (Sheet::*read)() const;
        BattleBuffers buffs, auras;
        float expected;
    };
    const Case cases[] = {
        {&Sheet::_silence_chance, 95, &Sheet::Silence_chance, {}, {}, 95},
        {&Sheet::_stun_chance, 95, &Sheet::Stun_chance, {}, {}, 90},
        {&Sheet::_thorns, 900, &Sheet::BounceDamage, {{"BF_Thorns", {60}}}, {{"BF_Thorns", {60}}}, 1000},
        {&Sheet::_crit_rate, 50, &Sheet::Crit_rate, {{"BF_Add_Crit_chance", {10}}}, {{"BF_Add_Crit_chance", {9}}}, 60},
        {&Sheet::_dodge, 50, &Sheet::Dodge, {{"BF_Add_Dodge", {50}}}, {{"BF_Add_Dodge", {20}}}, 80},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {{"BF_Sub_All", {95}}}, {}, 40},
        {&Sheet::_shadow_res, 400, &Sheet::Shadow_res, {{"Immune_Dark", {}}}, {}, 100000400.f},
        {&Sheet::_cold_res, 400, &Sheet::Cold_res, {{"Immune_Fire", {}}}, {}, 400},
        {&Sheet::_armor,
         200,
         &Sheet::GetArmor,
         {{"BF_Sub_Armor", {20}}},
         {{"BF_Baolei", {50}}, {"BF_Tuji", {25}}},
         180},
        {&Sheet::_armor, 200, &Sheet::GetArmor, {{"BF_Sub_Armor", {150}}}, {}, 20},
        {&Sheet::_attack_Speed,
         200,
         &Sheet::Attack_Speed,
         {{"BF_Chill", {0.1f}}, {"BF_Add_Speed_point", {30}}},
         {{"BF_Baolei", {50}}, {"BF_Tuji", {25}}},
         50},
        {&Sheet::_stun_reduce_time, 95, &Sheet::Stun_reduce_time, {}, {{"BF_Reduce_all_time", {30}}}, 125},
    };
    CharControl& hero = MakeHero();
    for (const Case& each : cases) {
        hero._bufferManager = {each.buffs, each.auras};
        hero.ResetAttribute();
        hero._charAttribute.*each.stat = each.stored;
        EXPECT_FLOAT_EQ((hero._charAttribute.*each.read)(), each.expected) << "case " << &each - cases;
    }

    hero._charAttribute._life = 1234.9f;
    EXPECT_EQ(hero._charAttribute.Life(), 1234);
    hero._bufferManager._battleLightring["BF_Add_Life"] = {50};
    EXPECT_EQ(hero._charAttribute.Life(), 1852);
}

TEST_F(CharAttributeTest, DamageRollsWholeNumbersOverTheRange) {
    CharControl& hero = MakeHero();
    Sheet& sheet = hero._charAttribute;
    sheet._damage_min = 10.7f;
    sheet._damage_max = 12.9f;
    std::set<float> rolls;
    for (int i = 0; i < 200; ++i) rolls.insert(sheet.GetDamage());
    EXPECT_EQ(rolls, (std::set<float>{10, 11, 12}));
    sheet._damage_min = 20;
    sheet._damage_max = 10.5f;
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 20);  // a top below the bottom rolls the bottom
    sheet._damage_min = 10.7f;
    sheet._damage_max = 12.9f;

    sheet.ForceMakeMaxDamage = true;
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 12.9f);
    hero._bufferManager._battleBuffer["BF_Sub_Damage"] = {150};
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 1.29f);
}

TEST_F(CharAttributeTest, ADamageRangePastTheIntegersDoesNotWrap) {
    Sheet& sheet = MakeHero()._charAttribute;
    sheet._damage_min = 2e9f;
    sheet._damage_max = 5e9f;
    EXPECT_GE(sheet.GetDamage(), 2e9f);
}

TEST_F(CharAttributeTest, TheTestBedStandsInForHeroesOnly) {
    const Sheet& hero = MakeHero()._charAttribute;
    Sheet& enemy = MakeEnemy(eMoHunType::KuLou)._charAttribute;
    enemy._hit_rate = 5;
    TestBed::Instance()->_debug_test_hero_ratio = 1;
    EXPECT_EQ(hero.Life(), 170);
    TestBed::Instance()->_debug_test_hero_ratio = 10;
    EXPECT_EQ(hero.Life(), 200000);
    EXPECT_EQ(hero.GetDamage(), 50000);
    EXPECT_EQ(hero.GetArmor(), 5000);
    EXPECT_EQ(hero.Hit_rate(), 50);
    EXPECT_EQ(hero.BossDamage(), 90);
    EXPECT_EQ(enemy.Life(), 170);
    EXPECT_EQ(enemy.Hit_rate(), 100);
}

TEST_F(CharAttributeTest, ATeamWideValueNeedsALivingOwnerInTheTeam) {
    const Sheet& sheet = MakeHero()._charAttribute;
    CharControl& owner = MakeHero(1, 6);
    GlobalSkillManager::Instance()->AddByKey(GlobalSkill::Exp, 15, &owner);
    owner.SetHp(1);
    EXPECT_EQ(sheet.ExtraExp(), 0);
    owner.AddToTeam(0);
    EXPECT_EQ(sheet.ExtraExp(), 15);
    owner.SetHp(0);
    EXPECT_EQ(sheet.ExtraExp(), 0);
    owner.SetHp(1);
    owner.ResetAttribute();
    EXPECT_EQ(sheet.ExtraExp(), 0);
}

TEST(PotentialTest, CostsRiseEvery150Levels) {
    for (const auto& [lv, cost] : {std::pair{0, 1}, {149, 1}, {150, 2}, {599, 4}, {899, 6}, {900, 1000}}) {
        EXPECT_EQ(Sheet::GetQianNengLvUpCost(lv), cost) << lv;
    }
}

}  // namespace
