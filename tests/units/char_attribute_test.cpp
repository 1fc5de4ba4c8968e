/*
 * Checks how a character sheet turns stored values into the ones combat reads. A test writes the
 * raw fields, puts keys into the unit's buffs (_battleBuffer) and auras (_battleLightring), and
 * calls a reader, which works out the result at that moment without changing the field. Team-wide
 * values from GlobalSkillManager and the test ratio of TestBed also enter some readers. Both of
 * these are singletons, so what a test sets there reaches every sheet that reads them.
 */
#include <array>
#include <set>
#include <tuple>

#include "core/test_bed.h"
#include "units/stats/global_skill_manager.h"
#include "units/unit_test.h"

namespace {

using Sheet = CharAttribute;
using CharAttributeTest = UnitTest;

// Armour multiplies its percentages one after another: 200 with BF_Sub_Armor 20, BF_Baolei 50 and
// BF_Tuji 25 goes to 160, 240 and then 180. The floor of a tenth of the stored value comes last:
// 1000 with BF_Sub_Armor 150 and BF_Baolei 100 ends at 100, where a floor before the aura would
// give 200.
TEST_F(CharAttributeTest, BuffsAndAurasApplyOnReading) {
    // One row is one reading: a raw field, the value put in it, the reader to call, and the keys
    // active meanwhile. Pointers to members let a single loop cover fields and readers of
    // different names.
    struct Case {
        Sheet::Stat stat;
        float stored;
        float (Sheet::*read)() const;
        // Which of the two maps a key stands in matters. BF_Add_Crit_chance counts as a buff but
        // not as an aura, so 50 with 10 and 9 reads 60, while BF_Add_Crit_damage counts in both,
        // so 150 with 30 and 20 reads 200. BF_Reduce_all_time is read from the auras, though not
        // for Meihuo_reduce_time.
        BattleBuffers buffs, auras;
        // Limits differ by stat: a stun chance stops at 90, a ZhongDu chance at 100, the mana cost
        // reduction at 80 and thorns at 1000, while silence chance passes 95 unchanged. Dodge
        // closes a share of the gap to 100 with each key: 50 with a buff of 50 reads 75, and an
        // aura of 20 then adds a fifth of the remaining 25 to make 80. Its limit is 90.
        float expected;
    };
    // Attack speed has its floor in the middle of the sum. For 200 with BF_Chill 0.1 the product
    // is 20, raised to a quarter of the stored value, 50. The 30 points make 80, BF_Baolei 50
    // halves that to 40, and BF_Tuji 25 lifts it to 50. Since the auras come after the floor,
    // BF_Baolei 100 can still bring the speed to 0. Resistances keep at least a tenth, and an
    // immunity adds a hundred million to its own element alone.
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
        {&Sheet::_crit_rate, 95, &Sheet::Crit_rate, {}, {}, 90},
        {&Sheet::_crit_rate, 85, &Sheet::Crit_rate, {{"BF_Add_Crit_chance", {10}}}, {}, 90},
        {&Sheet::_crit_damage,
         150,
         &Sheet::Crit_damage,
         {{"BF_Add_Crit_damage", {30}}},
         {{"BF_Add_Crit_damage", {20}}},
         200},
        {&Sheet::_crit_damage, 400, &Sheet::Crit_damage, {}, {}, 400},
        {&Sheet::_zhongdu_chance, 120, &Sheet::ZhongDu_chance, {}, {}, 100},
        {&Sheet::_reduce_mp_cost, 85, &Sheet::ReduceMPCost, {}, {}, 80},
        {&Sheet::_thorns, 1500, &Sheet::BounceDamage, {}, {}, 1000},
        {&Sheet::_phy_res, 120, &Sheet::Phy_res, {}, {}, 90},
        {&Sheet::_block_value, 95, &Sheet::Block_value, {}, {}, 90},
        {&Sheet::_block_rate, 85, &Sheet::Block_rate, {{"BF_Add_Block_chance", {10}}}, {}, 90},
        {&Sheet::_enhance_boss, 95, &Sheet::BossDamage, {}, {}, 90},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {}, {}, 400},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {{"BF_Sub_All", {50}}}, {}, 200},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {{"Immune_Fire", {}}}, {}, 100000400.f},
        {&Sheet::_dodge, 50, &Sheet::Dodge, {{"BF_Add_Dodge", {50}}}, {}, 75},
        {&Sheet::_dodge, 80, &Sheet::Dodge, {{"BF_Add_Dodge", {80}}}, {}, 90},
        {&Sheet::_armor,
         200,
         &Sheet::GetArmor,
         {{"BF_Add_Armor", {20}}},
         {{"BF_Baolei", {50}}, {"BF_Tuji", {50}}},
         180},
        {&Sheet::_attack_Speed, 100, &Sheet::Attack_Speed, {{"BF_Chill", {0.5f}}}, {}, 50},
        {&Sheet::_attack_Speed, 100, &Sheet::Attack_Speed, {{"BF_Sub_Speed", {90}}}, {}, 25},
        {&Sheet::_attack_Speed,
         100,
         &Sheet::Attack_Speed,
         {{"BF_Sub_Speed", {90}}, {"BF_Add_Speed_point", {10}}},
         {{"BF_Tuji", {20}}},
         42},
        {&Sheet::_attack_Speed, 100, &Sheet::Attack_Speed, {}, {{"BF_Baolei", {20}}}, 80},
        {&Sheet::_meihuo_reduce_time, 10, &Sheet::Meihuo_reduce_time, {}, {{"BF_Reduce_all_time", {5}}}, 10},
        {&Sheet::_crit_rate, 95, &Sheet::Crit_rate, {{"BF_Add_Crit_chance", {-10}}}, {}, 85},  // capped as a sum
        {&Sheet::_block_rate, 30, &Sheet::Block_rate, {}, {{"BF_Add_Block_chance", {10}}}, 30},
        {&Sheet::_dongjie_chance, 95, &Sheet::DongJie_chance, {}, {}, 90},
        {&Sheet::_ronghua_chance, 95, &Sheet::RongHua_chance, {}, {}, 90},
        {&Sheet::_pojia_chance, 95, &Sheet::Pojia_chance, {}, {}, 90},
        {&Sheet::_bengjie_chance, 95, &Sheet::BengJie_chance, {}, {}, 90},
        {&Sheet::_slow_chance, 95, &Sheet::Slow_chance, {}, {}, 90},
        {&Sheet::_noheal_chance, 120, &Sheet::Noheal_chance, {}, {}, 100},
        {&Sheet::_blind_chance, 120, &Sheet::Blind_chance, {}, {}, 100},
        {&Sheet::_bingleng_chance, 120, &Sheet::BingLeng_chance, {}, {}, 100},
        {&Sheet::_ranshao_chance, 120, &Sheet::RanShao_chance, {}, {}, 100},
        {&Sheet::_liuxue_chance, 120, &Sheet::LiuXue_chance, {}, {}, 100},
        {&Sheet::_ruoliao_chance, 120, &Sheet::RuoLiao_chance, {}, {}, 100},
        {&Sheet::_reduce_boss, 91, &Sheet::Reduce_boss, {}, {}, 90},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {{"BF_Sub_All", {-50}}}, {}, 600},
        {&Sheet::_fire_res, 400, &Sheet::Fire_res, {}, {{"BF_Sub_All", {50}}}, 400},
        {&Sheet::_phy_res, 50, &Sheet::Phy_res, {{"BF_Sub_All", {50}}}, {}, 50},
        {&Sheet::_armor, 1000, &Sheet::GetArmor, {}, {{"BF_Add_Armor", {50}}}, 1500},
        {&Sheet::_armor, 1000, &Sheet::GetArmor, {{"BF_Sub_Armor", {150}}}, {{"BF_Baolei", {100}}}, 100},
        {&Sheet::_attack_Speed, 200, &Sheet::Attack_Speed, {{"BF_Add_Speed", {50}}}, {}, 300},
        {&Sheet::_attack_Speed, 100, &Sheet::Attack_Speed, {}, {{"BF_Baolei", {100}}}, 0},
        {&Sheet::_silence_reduce_time, 30, &Sheet::Silence_reduce_time, {}, {{"BF_Reduce_all_time", {20}}}, 50},
        {&Sheet::_noheal_reduce_time, 30, &Sheet::Noheal_reduce_time, {}, {{"BF_Reduce_all_time", {20}}}, 50},
        {&Sheet::_blind_reduce_time, 30, &Sheet::Blind_reduce_time, {}, {{"BF_Reduce_all_time", {20}}}, 50},
    };
    CharControl& hero = MakeHero();
    for (const Case& each : cases) {
        hero._bufferManager = {each.buffs, each.auras};
        // The hero is shared by all rows, so the sheet is made anew to drop the field written by
        // the row before. This has to come before the next line, or the value under test would be
        // lost with the old sheet.
        hero.ResetAttribute();
        hero._charAttribute.*each.stat = each.stored;
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the row number. A copy would make that subtraction meaningless.
        EXPECT_FLOAT_EQ((hero._charAttribute.*each.read)(), each.expected) << "case " << &each - cases;
    }

    hero._charAttribute._life = 1234.9f;
    EXPECT_EQ(hero._charAttribute.Life(), 1234);
    hero._bufferManager._battleBuffer["BF_Add_Life"] = {50};
    EXPECT_EQ(hero._charAttribute.Life(), 1234) << "a buff of life is not read, only the aura";
    hero._bufferManager._battleLightring["BF_Add_Life"] = {50};
    // The aura works on the stored fraction and the cut comes last: 1234.9 times 1.5 is 1852.35,
    // read as 1852. Cutting first would give 1851.
    EXPECT_EQ(hero._charAttribute.Life(), 1852);

    hero._bufferManager = {{{"BF_Add_Damage", {50}}}, {{"BF_Add_Damage", {20}}}};
    // Equal ends leave the roll one possible value, so only the percentages show. Buff and aura
    // are added before they multiply: 10 at 170 percent is 17.
    hero._charAttribute._damage_min = hero._charAttribute._damage_max = 10;
    EXPECT_FLOAT_EQ(hero._charAttribute.GetDamage(), 17);

    // The team's own buffs shorten what every hero resists.
    GlobalSkillManager::Instance()->_battleBuffer["Global_add_all_time"] = {3};
    hero._bufferManager._battleLightring["BF_Reduce_all_time"] = {5};
    hero._charAttribute._stun_reduce_time = 10;
    // The aura adds 5 to the stored 10 and the team's key takes 3 away, which leaves 12.
    EXPECT_FLOAT_EQ(hero._charAttribute.Stun_reduce_time(), 12);
    GlobalSkillManager::Instance()->_battleBuffer.clear();
}

TEST_F(CharAttributeTest, ANewSheetHoldsItsDefaults) {
    CharControl& unit = MakeHero();
    // A sheet is constructed directly because the one MakeHero provides already holds worked-out
    // values, such as a life of 170, and would not show the defaults.
    const Sheet sheet(unit, unit._bufferManager._battleBuffer, unit._bufferManager._battleLightring);
    EXPECT_EQ((std::array{sheet._hit_rate, sheet._crit_rate, sheet._crit_damage, sheet._block_value, sheet._magic_find,
                          sheet._speed, sheet._attack_Speed}),
              (std::array{100.f, 3.5f, 150.f, 40.f, 5.f, 100.f, 100.f}));
    EXPECT_EQ((std::array{sheet._dodge, sheet._block_rate, sheet._mana, sheet._life, sheet.Str, sheet._thorns,
                          sheet._damage_max, sheet._exp_add}),
              (std::array<float, 8>{}));
    EXPECT_FALSE(sheet.ForceMakeMaxDamage || sheet.Immune_chill || sheet.DodgeAddAction);
}

// On the hostile identities, elites and bosses included, the stored rate is ignored and 100 is
// read. The player's side reads its own rate, limited to 100, so 120 becomes 100 and 80 stays 80.
TEST_F(CharAttributeTest, EnemiesAlwaysHitAndHeroesAtMostAlways) {
    using enum eCharIdentity;
    CharControl& unit = MakeHero();
    for (const auto& [identity, stored, read] : {std::tuple{Enemy, 50.f, 100.f},
                                                 {Enemy_summon, 50.f, 100.f},
                                                 {Enemy_item, 50.f, 100.f},
                                                 {Hero, 120.f, 100.f},
                                                 {Hero, 80.f, 80.f},
                                                 {Elites, 50.f, 100.f},
                                                 {Boss, 50.f, 100.f},
                                                 {Player_summon, 120.f, 100.f},
                                                 {Player_item, 80.f, 80.f}}) {
        unit._charIdentity = identity;
        unit._charAttribute._hit_rate = stored;
        EXPECT_EQ(unit._charAttribute.Hit_rate(), read) << EnumName(identity);
    }
}

TEST_F(CharAttributeTest, ElementalDamageIsCutTowardZero) {
    Sheet& sheet = MakeHero()._charAttribute;
    sheet.Fire_damage = 12.9f;
    sheet.Cold_damage = -3.7f;
    EXPECT_EQ(sheet.GetFireDamage(), 12);
    // Cutting toward zero tells apart from rounding down here: -3.7 gives -3, where a floor would
    // give -4.
    EXPECT_EQ(sheet.GetColdDamage(), -3);
    sheet.Lighting_damage = 0.99f;
    sheet.Shadow_damage = 7;
    EXPECT_EQ(sheet.GetLightingDamage(), 0);
    EXPECT_EQ(sheet.GetShadowDamage(), 7);
}

TEST_F(CharAttributeTest, ATestRatioOfTwoDoublesTheStandInsOfHeroesAlone) {
    CharControl& hero = MakeHero();
    CharControl& enemy = MakeEnemy(eMoHunType::KuLou);
    for (CharControl* unit : {&hero, &enemy}) {
        unit->_charAttribute._life = 500;
        unit->_charAttribute._enhance_boss = 7;
    }
    TestBed::Instance()->_debug_test_hero_ratio = 2;
    const Sheet& sheet = hero._charAttribute;
    // Life stands at 20000 times the ratio, mana at 300 times, crit rate at 5 times and boss
    // damage at 10 times. The stored 500 and 7 do not show through for the hero.
    EXPECT_EQ(std::tuple(sheet.Life(), sheet.Mana(), sheet.Crit_rate(), sheet.BossDamage()),
              std::tuple(int64_t{40000}, 600.f, 10.f, 20.f));
    EXPECT_EQ(std::tuple(enemy._charAttribute.Life(), enemy._charAttribute.BossDamage()),
              std::tuple(int64_t{500}, 7.f));
    EXPECT_EQ(std::tuple(sheet.Crit_damage(), sheet.Reduce_boss(), sheet.Reduce_elites()),
              std::tuple(100.f, 20.f, 20.f));
    // The stand-ins take the place of the stored values; the keys that read on top of them still count.
    hero._bufferManager._battleBuffer["BF_Add_Crit_chance"] = {5};
    hero._bufferManager._battleLightring["BF_Add_Life"] = {50};
    EXPECT_EQ(std::tuple(sheet.Crit_rate(), sheet.Life()), std::tuple(15.f, int64_t{40000}));
    // The aura has to go before the next check, which reads stored life again: with it, 500 would
    // come out as 750.
    hero._bufferManager = {};
    hero._charIdentity = eCharIdentity::Player_summon;
    EXPECT_EQ(sheet.Life(), 500);
    hero._charIdentity = eCharIdentity::Hero;
    TestBed::Instance()->_debug_test_hero_ratio = 1.5f;
    EXPECT_EQ(sheet.Life(), 30000);
    TestBed::Instance()->_debug_test_hero_ratio = 1;
    EXPECT_EQ(std::tuple(sheet.Life(), sheet.BossDamage()), std::tuple(int64_t{500}, 7.f));
    TestBed::Instance()->_debug_test_hero_ratio = 0;
}

TEST_F(CharAttributeTest, DamageRollsWholeNumbersOverTheRange) {
    CharControl& hero = MakeHero();
    Sheet& sheet = hero._charAttribute;
    sheet._damage_min = 10.7f;
    sheet._damage_max = 12.9f;
    std::set<float> rolls;
    for (int i = 0; i < 200; ++i) rolls.insert(sheet.GetDamage());
    // Both ends are cut to whole numbers and both can be rolled: 10.7 and 12.9 give 10, 11 and 12.
    // If the three are equally likely, 200 rolls miss one of them with a chance far too small to
    // matter.
    EXPECT_EQ(rolls, (std::set<float>{10, 11, 12}));
    sheet._damage_min = 20;
    sheet._damage_max = 10.5f;
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 20);  // a top below the bottom rolls the bottom
    sheet._damage_min = 10.7f;
    sheet._damage_max = 12.9f;

    // Forcing the maximum takes the roll away and returns the top uncut, so the percentages below
    // can be checked exactly.
    sheet.ForceMakeMaxDamage = true;
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 12.9f);
    hero._bufferManager._battleBuffer["BF_Sub_Damage"] = {150};
    // Minus 150 percent would turn the damage negative, so the tenth that is always left applies:
    // 12.9 becomes 1.29.
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 1.29f);
    // The floor of a tenth comes after the aura: 100 - 150 + 100 is half the damage.
    hero._bufferManager._battleLightring["BF_Add_Damage"] = {100};
    EXPECT_FLOAT_EQ(sheet.GetDamage(), 6.45f);
}

TEST_F(CharAttributeTest, ADamageRangePastTheIntegersDoesNotWrap) {
    Sheet& sheet = MakeHero()._charAttribute;
    sheet._damage_min = 2e9f;
    sheet._damage_max = 5e9f;
    // The top of 5e9 is beyond a 32-bit int, whose limit is 2147483647, while the bottom of 2e9
    // still fits. The roll may land anywhere in the range, so only the bottom can be checked.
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
    // The enemy's 100 comes from its side and not from the ratio, since its stored rate is only 5.
    EXPECT_EQ(enemy.Hit_rate(), 100);
}

TEST_F(CharAttributeTest, ATeamWideValueNeedsALivingOwnerInTheTeam) {
    const Sheet& sheet = MakeHero()._charAttribute;
    CharControl& owner = MakeHero(1, 6);
    GlobalSkillManager::Instance()->AddByKey(GlobalSkill::Exp, 15, &owner);
    owner.SetHp(1);
    // The owner is alive here but not yet in the team, so nothing counts for the other hero whose
    // sheet is read.
    EXPECT_EQ(sheet.ExtraExp(), 0);
    owner.AddToTeam(0);
    EXPECT_EQ(sheet.ExtraExp(), 15);
    owner.SetHp(0);
    EXPECT_EQ(sheet.ExtraExp(), 0);
    owner.SetHp(1);
    // Resetting the owner's attributes withdraws what it had given the team. It is revived first,
    // so that the 0 below can come only from the reset and not from its death.
    owner.ResetAttribute();
    EXPECT_EQ(sheet.ExtraExp(), 0);
}

// The cost is one more than the whole number of 150s in the level: 749 holds four, so it costs 5.
// From 900 on the formula stops and the cost is a flat 1000, where it would otherwise have been 7.
TEST(PotentialTest, CostsRiseEvery150Levels) {
    for (const auto& [lv, cost] : {std::pair{0, 1},
                                   {149, 1},
                                   {150, 2},
                                   {299, 2},
                                   {300, 3},
                                   {450, 4},
                                   {599, 4},
                                   {600, 5},
                                   {749, 5},
                                   {750, 6},
                                   {899, 6},
                                   {900, 1000},
                                   {5000, 1000}}) {
        EXPECT_EQ(Sheet::GetQianNengLvUpCost(lv), cost) << lv;
    }
}

TEST(PotentialTest, EachTrackGainsItsOwnAmountPerLevel) {
    EXPECT_EQ((std::array{Sheet::GetQianNengIncreaseValue(0), Sheet::GetQianNengIncreaseValue(1),
                          Sheet::GetQianNengIncreaseValue(2), Sheet::GetQianNengIncreaseValue(3)}),
              (std::array{2, 3, 2, 0}));
    // The value of a track is its gain per level times the level, here 3 times 7. A track outside
    // the known ones gains 0, whether its number is negative or too large.
    EXPECT_EQ(Sheet::GetQianNengValue(1, 7), 21);
    EXPECT_EQ(Sheet::GetQianNengIncreaseValue(-1), 0);
    EXPECT_EQ(Sheet::GetQianNengIncreaseValue(99), 0);
}

}  // namespace
