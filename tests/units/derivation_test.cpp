/*
 * Checks how a unit's stat sheet is worked out from its growth, potential, pieces, sets, soul,
 * runes, rank and difficulty. The usual path is to build a unit, change its state, and let
 * ResetAttribute derive the sheet anew. The stored fields are then compared, or the getters, which
 * add buffs and caps on top. That split between the stored and the read value runs through the
 * file, because many steps read a stat through its cap and buffs, add to it and store the sum. The
 * later tests empty the sheet and run a single step on it, so the order of the steps shows in the
 * figures.
 */
#include "units/stats/derivation.h"

#include <cmath>
#include <optional>

#include "items/equipment/equipment_generator.h"
#include "items/equipment/suit.h"
#include "items/souls/hun_zhu.h"
#include "units/unit_test.h"

namespace {

using Sheet = CharAttribute;
using enum eEquipmentAttrType;

// One stat to check: the name that a failure prints, the pointer to the sheet's member and the
// value it must hold.
struct Expected {
    const char* name;
    Sheet::Stat stat;
    float value;
};
// The one argument gives both the printed name and the member pointer, so the two cannot drift
// apart. The value lands in a float inside braces, where an integer such as 40 is accepted because
// it is a constant that a float holds exactly; an int variable there would not compile.
#define STAT(name, value) \
    { #name, &Sheet::name, value }

// To the last bit: the figures were worked out apart from the game, in single precision.
void ExpectSheet(const CharControl& unit, std::initializer_list<Expected> stats) {
    for (const auto& [name, stat, value] : stats) EXPECT_EQ(unit._charAttribute.*stat, value) << name;
}

// Worked out by hand: 1.1, 1.3 and 0.01 are not exact in binary, so these hold to a part in 100,000.
void ExpectAbout(float actual, float expected) {
    // The margin follows the size of the expected figure: 60 may be off by 0.0006. An expected 0
    // leaves no margin at all, so such a stat has to be exactly 0.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-5f);
}

// Dresses a unit through its state and derives the sheet again after each change, so a test can
// read the result at once. The helpers bypass the game's own way of equipping: slots, levels and
// piece types are not consulted here.
class DerivationTest : public UnitTest {
protected:
    static void Wear(CharControl& unit, std::shared_ptr<Equipment> piece) {
        EquipmentSet& set = unit._charState.GetCurrentEquipments();
        // The key is the number of entries so far, 0, 1, 2 and so on, not the slot of the piece.
        // That lets a test wear nine pieces of one type or a null one. The keys stay distinct as
        // long as nothing is taken out of the set.
        set.emplace(static_cast<int>(set.size()), std::move(piece));
        unit.ResetAttribute();
    }

    static void WearSuit(CharControl& unit, eSuitType suit, int pieces) {
        // The pieces carry no lines, so whatever changes on the sheet comes from the set. The
        // sheet is derived after each piece, which means that a set of three passes through its
        // states of one and two pieces on the way.
        for (int i = 0; i < pieces; ++i) Wear(unit, Piece(eEquipmentType::Head, {}, suit));
    }

    static void WearSoul(CharControl& unit, std::shared_ptr<MoHun> soul) {
        // The unit shares the soul with the caller, who may keep a pointer and alter the soul
        // later. What was derived into the sheet stays as it was until the next ResetAttribute.
        unit._charState.SetMoHun(std::move(soul));
        unit.ResetAttribute();
    }
};

TEST_F(DerivationTest, ANewHero) {
    const CharControl& hero = MakeHero();
    // With nothing worn, the strength of 15.8 is at once the damage, both ends, and the armour.
    // The dexterity of 9.7 gives 9.7 x 0.05 = 0.485 dodge, and the intelligence of 7.1 gives 7.1 x
    // 0.01 = 0.071 resistance, to the elements but not to physical damage.
    ExpectSheet(hero, {STAT(Str, 15.8f), STAT(Dex, 9.7f), STAT(Int, 7.1f), STAT(Vit, 17.9f), STAT(_mana, 112.5f),
                       STAT(_damage_min, 15.8f), STAT(_damage_max, 15.8f), STAT(_armor, 15.8f),
                       STAT(_dodge, 0.48499703f), STAT(_phy_res, 0), STAT(_fire_res, 0.071f), STAT(_poison_res, 0.071f),
                       STAT(_crit_rate, 3.5f), STAT(_crit_damage, 150), STAT(_block_value, 40),
                       STAT(_attack_Speed, 1.05f), STAT(_speed, 100), STAT(Gs, -2328)});
    // The vitality of 17.9 is cut to 17 before it is multiplied by ten, so the life is 170 and not
    // 179. The average damage of 15.8 is likewise cut to 15.
    EXPECT_EQ(hero._charAttribute.Life(), 170);
    EXPECT_EQ(hero.GetAvgDamage(), 15);
}

TEST_F(DerivationTest, AFullyEquippedHeroAtTheCaps) {
    CharControl& hero = MakeHero(60);
    hero._charState._qn_lv = 200;
    hero._passive_runes = {{eSkillRuneType::PassiveAddCritRate, 5, 20},
                           {eSkillRuneType::AddAttrStr, 0, 20},
                           {eSkillRuneType::PassiveAddFireRes, 5, 200}};
    // Puts the same seven lines at a roll of 100 on top of the lines that a piece has of its own.
    // They go at the end, so the first line of the piece stays the one that was passed in. Over
    // five pieces they drive the chances past their caps.
    const auto wear = [&](eEquipmentType type, eSuitType suit, std::vector<EquipmentAttr> attrs) {
        for (const auto kind :
             {CritRate2, BlockRate2, BlockValue2, ReduceManaCost2, BossDamage2, PhysicResist, PhysicResist}) {
            attrs.push_back({kind, 100});
        }
        Wear(hero, Piece(type, std::move(attrs), suit));
    };
    // Three pieces are of TianFuShenLi and two of FireToThunder, so two sets act at once. The
    // second one turns 60 percent of the fire bonus into lightning: 11.6 x 0.6 = 6.96 below.
    wear(eEquipmentType::Head, eSuitType::TianFuShenLi,
         {{Armor, 97}, {Attr_Str, 103}, {CritRate, 111}, {FireResist, 88}});
    wear(eEquipmentType::Chest, eSuitType::FireToThunder,
         {{Armor, 109}, {Attr_Vit, 91}, {ArmorPercent, 100}, {AllMagicResist, 113}, {Attr_Int, 77}});
    wear(eEquipmentType::Foot, eSuitType::TianFuShenLi,
         {{Armor, 84}, {Attr_Dex, 116}, {Attr_Dex, 101}, {DodgeRate, 93}, {DodgeAddAction, 100}, {Mana, 106}});
    wear(eEquipmentType::Weapon_Pike, eSuitType::TianFuShenLi,
         {{Damage, 85, 112}, {Damage_Percent, 107}, {DamageMax_Add, 95}, {MaxDamagePercent, 100}, {CritRate, 99}});
    wear(eEquipmentType::Shield, eSuitType::FireToThunder,
         {{BlockRate, 102}, {Attr_StrPercent, 100}, {CritValue, 108}, {FireDamage_Percent, 114}, {CritRate, 87}});
    auto soul =
        Soul(eMoHunType::DemonLord, 47, {eMoHunType::TouLieZhe, eMoHunType::RongYanMoLong, eMoHunType::YongYeWangHun});
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu20, 3);
    WearSoul(hero, soul);

    // The percents of strength, vitality, armour and damage end at 0, since they are folded into
    // their stats and then cleared. The poison resistance of 2.47 is the intelligence of 247 x
    // 0.01 alone, because the resistance to all magic leaves poison out.
    ExpectSheet(hero, {STAT(Str, 1580.15f),
                       STAT(Dex, 604),
                       STAT(Int, 247),
                       STAT(Vit, 716.4f),
                       STAT(_mana, 301),
                       STAT(_damage_min, 8843.198f),
                       STAT(_damage_max, 14247.434f),
                       STAT(_armor, 4485.25f),
                       STAT(_dodge, 20.91508f),
                       STAT(_crit_damage, 355),
                       STAT(_attack_Speed, 1.07625f),
                       STAT(_fire_res, 859.47f),
                       STAT(_cold_res, 259.47f),
                       STAT(_poison_res, 2.47f),
                       STAT(Fire_damage_percent, 11.6f),
                       STAT(Lighting_damage_percent, 6.96f),
                       STAT(Gs, 4457),
                       STAT(Str_percent, 0),
                       STAT(Vit_percent, 0),
                       STAT(Armor_percent, 0),
                       STAT(Damage_percent, 0)});
    // Only the last addition is stored above a cap.
    ExpectSheet(hero, {STAT(_crit_rate, 110), STAT(_block_rate, 110), STAT(_block_value, 110), STAT(_phy_res, 100),
                       STAT(_enhance_boss, 100), STAT(_reduce_mp_cost, 100)});
    const Sheet& sheet = hero._charAttribute;
    // The getters cut what is stored: a critical chance of 110 reads 90. The stored excess matters
    // all the same, since a later step that adds to the stat starts from the value it reads.
    for (const float capped :
         {sheet.Crit_rate(), sheet.Block_rate(), sheet.Block_value(), sheet.Phy_res(), sheet.BossDamage()}) {
        EXPECT_EQ(capped, 90);
    }
    EXPECT_EQ(sheet.ReduceMPCost(), 80);
    EXPECT_EQ(sheet.Life(), 7160);
    EXPECT_TRUE(sheet.DodgeAddAction);
    // The mean of 8843.198 and 14247.434 is 11545.316, which is cut to a whole number.
    EXPECT_EQ(hero.GetAvgDamage(), 11545);
}

TEST_F(DerivationTest, ABossAtAHighDifficulty) {
    CharControl& boss = MakeEnemy(eMoHunType::FengWangYiSi, 105);
    // The order of these entries matters. The physical resistance of 95 is stored whole at first,
    // and the entries after it bring it down to its cap of 90. The critical chance of 50 has no
    // effect on an enemy, so the sheet keeps 3.5.
    boss._enemy_attrs = {{FireResist, 333.3f}, {AllMagicResist, 120.7f}, {PhysicResist, 95},
                         {BounceDamage, 15},   {ImmuneCold, 1},          {CritRate, 50}};
    // The speed ratio scales just the part of the speed above 90: 90 + (100 - 90) x 1.5 = 105.
    // Setting the difficulty afterwards leaves this ratio as it is.
    boss._attrSpdRatio = 1.5f;
    boss.SetEvenIceDifficulty(115, 15);
    boss.SetEnemyIdentity(eCharIdentity::Boss);
    // Derives the sheet and fills the current health as well, which is why GetHP below equals the
    // full life. The identity and the difficulty have to be set before this call for their ratios
    // to count.
    ASSERT_TRUE(boss.PrepareForBattle());

    ExpectSheet(
        boss, {STAT(Str, 1382.15f), STAT(Dex, 652.75f), STAT(Int, 425.25f), STAT(Vit, 18690.748f),
               STAT(_damage_min, 55286), STAT(_damage_max, 55286), STAT(_armor, 1382.15f), STAT(_dodge, 11.327499f),
               STAT(_phy_res, 90), STAT(_fire_res, 458.2525f), STAT(_shadow_res, 124.9525f), STAT(_poison_res, 4.2525f),
               STAT(_thorns, 15), STAT(_crit_rate, 3.5f), STAT(_speed, 105), STAT(Gs, 9632)});
    // The vitality of 18690.748 is cut to 18690, times ten for life, times 4 for a boss, times 184
    // for the difficulty. The damage goes the same way: 1382.15 x 2.5 x 16 = 55286. The armour
    // stays at the plain strength, as neither rank nor difficulty touches it.
    EXPECT_EQ(boss._charAttribute.Life(), 137558400);
    EXPECT_EQ(boss.GetHP(), 137558400);
    EXPECT_TRUE(boss._charAttribute.Immune_chill);
    EXPECT_FALSE(boss._charAttribute.Immune_ranshao);
    EXPECT_TRUE(boss._bati_halfhp);
}

TEST_F(DerivationTest, EnemiesScaleByLevelBandSoulAndRank) {
    struct Case {
        eMoHunType soul;
        int level;
        eCharIdentity identity;
        float damage;
        int64_t life;
    };
    using enum eCharIdentity;
    // All attributes start at 100 without growth, so the factors can be read off. Level 5 halves
    // both strength and vitality, and a soul of strength adds 10 and 30 percent: 100 x 0.5 x 1.1 =
    // 55 damage and 100 x 0.5 x 1.3 x 10 = 650 life. Level 6 is in the next band with 0.75 and 1.
    // At 121 the bands have ended and the factor is 1 again.
    for (const Case& each : {Case{eMoHunType::KuLou, 5, Enemy, 55, 650},
                             {eMoHunType::KuLou, 6, Enemy, 82.5f, 1300},
                             {eMoHunType::ShaChong, 55, Elites, 360, 29900},
                             {eMoHunType::BianFu, 120, Enemy, 487.5f, 50000},
                             {eMoHunType::BianFu, 121, Enemy, 130, 1000},
                             {eMoHunType::LongMu, 20, Boss, 900, 8000}}) {
        CharControl& enemy = MakeEnemy(each.soul, each.level);
        enemy._charBasicAttribute = {100, 0, 100, 0, 100, 0, 100, 0};
        // MakeEnemy has derived the sheet from other attributes and another rank, so both have to
        // be replaced before the ResetAttribute that follows.
        enemy.SetEnemyIdentity(each.identity);
        enemy.ResetAttribute();
        EXPECT_FLOAT_EQ(enemy._charAttribute._damage_max, each.damage) << each.level;
        EXPECT_EQ(enemy._charAttribute.Life(), each.life) << each.level;
    }
}

// Three places set the same two ratios, for life and for damage, and each setter overwrites what
// the one before it left. The boss is therefore used throughout without being made anew.
TEST_F(DerivationTest, DifficultyFollowsThePlace) {
    CharControl& boss = MakeEnemy(eMoHunType::FengWangYiSi);
    const auto expect_ratios = [&](float hp, float atk) {
        EXPECT_FLOAT_EQ(boss._attrHpRatio, hp);
        EXPECT_FLOAT_EQ(boss._attrAtkRatio, atk);
    };
    for (const auto& [map, hp, atk] : {std::tuple{eMapType::Normal, 1.9f, 1.6f},
                                       {eMapType::Mine, 3.4f, 2.2f},
                                       {eMapType::Heaven, 3.4f, 2.2f},
                                       {eMapType::FireLand, 3.7f, 2.5f}}) {
        // The setter asks for the kind of map through this callback when it is called. The lambda
        // keeps a copy of the kind, because it outlives the round of the loop in which it is
        // installed.
        surroundings().map_type = [type = map] { return type; };
        // The ratios are read once, after all three calls, so the figures are those that hold when
        // 6 and -1 have followed 3.
        for (const int diff : {3, 6, -1}) boss.SetMapDifficulty(diff);
        expect_ratios(hp, atk);
    }
    // The figures fit a step for each degree that grows by band: 2 and 0.2 up to 5, 6 and 0.4 from
    // 6 to 10, then 18 and 0.8. So 5 gives 1 + 5 x 2 = 11 and 6 gives 1 + 6 x 6 = 37. The step
    // applies to the whole number, not to the part above the edge, hence the jump.
    for (const auto& [diff, hp, atk] :
         {std::tuple{5, 11.f, 2.f}, {6, 37.f, 3.4f}, {10, 61.f, 5.f}, {11, 199.f, 9.8f}}) {
        boss.SetLianHunJJDiff(diff);
        expect_ratios(hp, atk);
    }
    EXPECT_TRUE(boss._bati_halfhp);
    // 29 gives 1 + 29 x 0.3 = 9.7 and 1 + 29 x 0.1 = 3.9. It lies one below the 30 from which this
    // setter turns the switch on, so the switch left on by the setter before is cleared here.
    boss.SetEvenIceDifficulty(29, 0);
    expect_ratios(9.7f, 3.9f);
    EXPECT_FALSE(boss._bati_halfhp);

    // The switch depends on the kind of soul as well: an enemy of this one does not get it even at
    // 30, where the boss does.
    CharControl& common = MakeEnemy(eMoHunType::KuLou);
    common.SetEvenIceDifficulty(30, 0);
    common.SetLianHunJJDiff(1);
    EXPECT_FALSE(common._bati_halfhp);
}

TEST_F(DerivationTest, DodgeAndResistanceFromAttributesLevelOff) {
    CharControl& hero = MakeHero();
    // The figures fit 0.05 a point up to 100 dexterity, 0.012 up to 500 and 0.01 up to 1000, then
    // nothing more. So 500 gives 5 + 400 x 0.012 = 9.8, and 1000 gives 9.8 + 500 x 0.01 = 14.8,
    // the same as 2000.
    for (const auto& [dex, dodge] : {std::pair{100.f, 5.f}, {500.f, 9.8f}, {1000.f, 14.8f}, {2000.f, 14.8f}}) {
        hero._charBasicAttribute = {._dex_b = dex, ._dex_a = 0, ._int_b = 6000};
        hero.ResetAttribute();
        EXPECT_NEAR(hero._charAttribute.Dodge(), dodge, 1e-4) << dex;
    }
    // At 0.01 a point, more than 6000 intelligence would give over 60; what it adds to a
    // resistance stops at 50.
    EXPECT_EQ(hero._charAttribute.Cold_res(), 50);
}

TEST_F(DerivationTest, EquipmentWithARuleOfItsOwn) {
    CharControl& hero = MakeHero();
    // An empty entry among the pieces is skipped by the derivation instead of ending it, and the
    // pieces after it still count.
    Wear(hero, nullptr);
    // The damage line on a helmet changes nothing, so the maximum stays at the strength of 15.8.
    // Two lines meet in the cold bonus: 20 from physical-and-cold and 10.5 from all magic make
    // 30.5, whereas shadow gets the 10.5 alone and poison none.
    Wear(hero, Piece(eEquipmentType::Head, {{Damage, 100, 100},
                                            {DongJieRateAndAddDamageForDongJie},
                                            {IgnoreBounceDamage},
                                            {AddPhysicAndCold},
                                            {AllMagicPercent},
                                            {ImmuneRanShao}}));
    Wear(hero, Piece(eEquipmentType::Foot, {}));
    ExpectSheet(hero,
                {STAT(_damage_max, 15.8f), STAT(_dongjie_chance, 3), STAT(AddDamageForDongJie, 20),
                 STAT(Reduce_bounce_damage, 100), STAT(AddPhysicDamagePercent, 20), STAT(Cold_damage_percent, 30.5f),
                 STAT(Shadow_damage_percent, 10.5f), STAT(Poison_damage_percent, 0)});
    EXPECT_TRUE(hero._charAttribute.Immune_ranshao);
}

TEST_F(DerivationTest, PotentialCountsFromLevelFifty) {
    // Potential goes round in threes: 2 of the main attribute, then 3 vitality, then 2 critical
    // damage. A potential of 4 has begun its second round, which gives 4, 3 and 2; 5 gives 4, 6
    // and 2; and 30 is ten whole rounds. At level 49 even 30 gives nothing.
    for (const auto& [level, qn_lv, str, vit, crit] :
         {std::array{49, 30, 0, 0, 0}, {50, 30, 20, 30, 20}, {50, 4, 4, 3, 2}, {50, 5, 4, 6, 2}}) {
        CharControl& hero = MakeHero(level);
        // A copy, not a reference: the next ResetAttribute overwrites the unit's own sheet.
        const Sheet plain = hero._charAttribute;
        hero._charState._qn_lv = qn_lv;
        hero.ResetAttribute();
        EXPECT_FLOAT_EQ(hero._charAttribute.Str, plain.Str + str);
        EXPECT_FLOAT_EQ(hero._charAttribute.Vit, plain.Vit + vit);
        EXPECT_EQ(hero._charAttribute.Crit_damage(), 150 + crit);
    }
}

TEST_F(DerivationTest, ASoulOfAllAttributesFollowsItsWearer) {
    CharControl& hero = MakeHero();
    hero._charType = eCharType::Dex;
    WearSoul(hero, Soul(eMoHunType::LongMu, 10));
    // The soul gives 70 points at level 10 and then 15 percent, and the percent covers the growth
    // and the soul's points together: (9.7 + 70) x 1.15.
    EXPECT_FLOAT_EQ(hero._charAttribute.Dex, (9.7f + 70) * 1.15f);

    hero._charType = eCharType::All;
    hero.ResetAttribute();
    // For a wearer of all attributes the 70 points go to intelligence, and the 15 percent is
    // dropped: 7.1 + 70 = 77.1.
    ExpectSheet(hero, {STAT(Dex, 9.7f), STAT(Int, 77.1f)});

    WearSoul(hero, MoHun::GenerateMoHunNone());
    ExpectSheet(hero, {STAT(Int, 7.1f)});
    EXPECT_EQ(hero.GetMoHunValue(eMoHunType::LongMu), 0);
}

TEST_F(DerivationTest, ASoulGemActsInBattleOnlyFromAFiveStarSoul) {
    CharControl& hero = MakeHero();
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu0), 0);
    const auto soul = Soul(eMoHunType::XianXueLingZhu, 1);
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu0, 2);
    WearSoul(hero, soul);
    // The gem gives 12 and the soul's own kind 5. The gem counts on the sheet at one star already;
    // the five stars matter to GetHunZhuValue, which stays at 0 until then.
    EXPECT_EQ(hero._charAttribute.DrawLife, 12 + 5);
    EXPECT_EQ(hero.GetMoHunValue(eMoHunType::XianXueLingZhu), 10);
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu0), 0);
    // The soul is changed in place with no ResetAttribute afterwards, and GetHunZhuValue follows
    // at once, as it looks at the soul itself and not at the sheet.
    soul->_star = 5;
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu0), 12);
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu1), 0);
}

TEST_F(DerivationTest, SuitsNeedTwoPiecesAndTheirOwner) {
    CharControl& hero = MakeHero();
    WearSuit(hero, eSuitType::YiShenShiDan, 2);
    WearSuit(hero, eSuitType::ZhuoYueBaoJi, 1);
    // The two pieces of YiShenShiDan are left out of the list, because that set does not belong to
    // this hero. The one entry is the single piece of ZhuoYueBaoJi: a set is listed from its first
    // piece, though it takes two to act.
    EXPECT_EQ(hero.GetSuitList().size(), 1u);
    EXPECT_EQ(hero._charAttribute.Crit_rate(), 3.5f);
    WearSuit(hero, eSuitType::ZhuoYueBaoJi, 1);
    ExpectSheet(hero, {STAT(_crit_rate, 13.5f), STAT(_crit_damage, 350)});
    EXPECT_EQ(hero.GetSuitValue(eSuitType::ZhuoYueBaoJi), 200);
    EXPECT_EQ(hero.GetSuitValue(eSuitType::YiShenShiDan), 0);
}

// Both conversions take 60 percent of the bonuses as they stood before any set acted. Cold becomes
// 20 + 21 x 0.6 = 32.6, but shadow gets 20 x 0.6 = 12 and not 60 percent of the 32.6. Applying one
// set fully before reading for the next would break this.
TEST_F(DerivationTest, ConversionsDoNotFeedEachOther) {
    CharControl& hero = MakeHero();
    Wear(hero, Piece(eEquipmentType::Head, {{LightingDamage_Percent2}, {AddPhysicAndCold}}));
    WearSuit(hero, eSuitType::ThunderToCold, 2);
    WearSuit(hero, eSuitType::ColdToDark, 2);
    EXPECT_FLOAT_EQ(hero._charAttribute.Lighting_damage_percent, 21);
    EXPECT_FLOAT_EQ(hero._charAttribute.Cold_damage_percent, 20 + 12.6f);
    EXPECT_FLOAT_EQ(hero._charAttribute.Shadow_damage_percent, 12);
}

TEST_F(DerivationTest, OfTwoSuitsTurningElementsIntoLightningTheLaterOneCounts) {
    using enum eSuitType;
    // Both orders are tried, so that it is the order of wearing that decides and not the order in
    // which the sets are declared.
    for (const auto& [first, second] : {std::pair{FireToThunder, YuanSuZhangWo}, {YuanSuZhangWo, FireToThunder}}) {
        // YuanSuZhangWo counts for its own hero alone, so the wearer is looked up from the set.
        CharControl& hero = MakeHero(1, Suit::GetSuitHero(YuanSuZhangWo));
        Wear(hero, Piece(eEquipmentType::Head, {{FireDamage_Percent}, {ColdDamage_Percent}, {ShadowDamage_Percent}}));
        WearSuit(hero, first, 2);
        WearSuit(hero, second, 2);
        const Sheet& sheet = hero._charAttribute;
        const float share = hero.GetSuitValue(second) * 0.01f;
        // The comparison below is exact, and float sums depend on their order. The terms are
        // therefore added one by one as cold, shadow, fire; putting the share outside a bracket
        // could change the last bit.
        const float converted = second == FireToThunder
                                    ? sheet.Fire_damage_percent * share
                                    : sheet.Cold_damage_percent * share + sheet.Shadow_damage_percent * share +
                                          sheet.Fire_damage_percent * share;
        EXPECT_GT(converted, 0);
        // The later set replaces the lightning of the earlier one. If the two added up, the figure
        // would be larger than this share.
        EXPECT_EQ(sheet.Lighting_damage_percent, converted) << EnumName(second);
    }
}

TEST_F(DerivationTest, TheCavalrySuitIsNewsOnlyFromATeamMember) {
    int news = 0;
    // The second argument is the hero's index, as the set is tied to its wearer.
    CharControl& rider = MakeHero(1, 11);
    surroundings().run_speed_changed.Connect(rider, [&] { ++news; });
    WearSuit(rider, eSuitType::XiLiangTieQi, 2);
    // The set was complete after the second piece and the sheet was derived with it, yet nothing
    // was announced, since the rider was in no team. Joining takes effect here with the next
    // ResetAttribute.
    EXPECT_EQ(news, 0);
    rider.AddToTeam(0);
    rider.ResetAttribute();
    EXPECT_EQ(news, 1);
}

TEST_F(DerivationTest, RunesAndTalentsAreReadBack) {
    CharControl& hero = MakeHero();
    constexpr auto kKind = eSkillRuneType::AddStateAfterAction;
    // Two runes of one kind that differ in their state. Without a state the first one answers, 3;
    // with a state the one that matches, 7; and a state that no rune has gives 0.
    hero._passive_runes = {Rune(kKind, 3, eStateType::JiLi), Rune(kKind, 7, eStateType::HuDun)};
    EXPECT_EQ(hero.GetPassiveValue(kKind), 3);
    EXPECT_EQ(hero.GetPassiveValue(kKind, eStateType::HuDun), 7);
    EXPECT_EQ(hero.GetPassiveValue(kKind, eStateType::BaTi), 0);

    const GiftData learnt{._type = eGiftType::ReXue, ._level = 2};
    // The same talent is held twice and both count. The entry of that type without a level adds
    // nothing, and the one of another type is passed over, which leaves two times the value.
    hero._gifts = {learnt, {._type = eGiftType::ReXue}, {._type = eGiftType::BaQi, ._level = 1}, learnt};
    EXPECT_EQ(hero.GetGiftValue(eGiftType::ReXue), 2 * GiftData::GetGiftValue1(learnt, 0));
    EXPECT_EQ(hero.GetGiftValue2(eGiftType::ReXue), 2 * GiftData::GetGiftValue2(learnt, 0));
}

TEST_F(DerivationTest, HpAndMpAreCutToTheNewMaximaButNeverRaised) {
    CharControl& hero = MakeHero();
    hero._charState._hp = 5000;
    hero._charState._mp = 200;
    hero.ResetAttribute();
    // The first reset has cut 5000 to 170 and 200 to 112, the mana of 112.5 being cut to a whole
    // number. Level 30 then raises the maxima, and the current values must stay where they are: a
    // reset does not heal.
    hero._charState._level = 30;
    hero.ResetAttribute();
    EXPECT_EQ(hero.GetHP(), 170);
    EXPECT_EQ(hero._charState._mp, 112);
}

}  // namespace

// The hero of the growth that a new unit has: 5 and 1 a level of each attribute, 105 and 2 of mana, speed 100.
class PlainHeroTest : public DerivationTest {
protected:
    static CharControl& Plain(eCharType type = eCharType::Str, int level = 10, int index = 5) {
        // The template is a local, while the unit made from it lives on under the scene's root, so
        // the reference may be returned. The index of 5 is that of the hero to whom TianFuShenLi
        // belongs, which the tests of sets rely on.
        UnitTemplate hero;
        hero._char_index = index;
        hero._charType = type;
        hero._charState._level = level;
        CharControl& unit = hero.MakeUnit(scene::Root());
        unit.ResetAttribute();
        return unit;
    }

    // Of the same growth, on either side, not yet derived. `soul` is the one an enemy shows.
    static CharControl& Unit(eCharIdentity identity, eCharType type, eMoHunType soul, int level = 10) {
        // The index of a unit other than a hero is -1. The sheet is not derived here, so that a
        // test can still set its extra attributes or empty the sheet first.
        UnitTemplate unit;
        unit._char_index = identity == eCharIdentity::Hero ? 5 : -1;
        unit._charIdentity = identity;
        unit._charType = type;
        unit._enemy_mohun = soul;
        unit._charState._level = level;
        return unit.MakeUnit(scene::Root());
    }

    // The sheet that a derivation starts from, for a test to fill in by hand.
    static Sheet& Emptied(CharControl& unit) {
        // The new sheet replaces the unit's own in place, and the reference returned is to that
        // same sheet, so the unit's methods see what a test writes. Buffs and auras are not
        // emptied: the sheet reads them from the unit's manager. Nor is each field 0; a fresh
        // sheet has a critical chance of 3.5, critical damage of 150 and an attack speed of 100.
        return unit._charAttribute =
                   Sheet(unit, unit._bufferManager._battleBuffer, unit._bufferManager._battleLightring);
    }

    // A soul of that main attribute whose kind does nothing to the sheet.
    static eMoHunType Inert(eCharType main) {
        static constexpr int kInert[] = {2,   4,   6,   7,   8,   100, 102, 103, 108, 109, 202, 204, 205, 300,
                                         302, 303, 305, 306, 308, 403, 404, 408, 501, 504, 507, 513, 514, 515};
        // The first number that fits is taken. A number that is no member of the enumeration is
        // passed over before its main attribute is asked for.
        for (const int kind : kInert) {
            const auto type = static_cast<eMoHunType>(kind);
            if (IsMember(type) && MoHun::GetMainAttr(type) == main) return type;
        }
        ADD_FAILURE() << "no inert soul of " << EnumName(main);
        return eMoHunType::None;
    }

    // A piece with one line that comes to `value`, from among the levels, qualities and rolls that the game makes.
    static std::shared_ptr<Equipment> Giving(eEquipmentAttrType kind, float value) {
        // The pieces are kept for the whole run and shared between tests and units, as the search
        // builds a piece for every roll it tries. A test must not change a piece it got from here,
        // or later tests with the same kind and value would get the changed one.
        static std::map<std::pair<eEquipmentAttrType, float>, std::shared_ptr<Equipment>> found;
        if (const auto known = found.find({kind, value}); known != found.end()) return known->second;
        for (int level = 1; level <= 100; ++level) {
            for (int quality = 0; quality <= 4; ++quality) {
                for (int roll = EquipmentAttr::kMinRoll; roll <= EquipmentAttr::kMaxSummedRoll; ++roll) {
                    auto piece =
                        std::make_shared<Equipment>(eEquipmentType::Head, level, 0, quality, 0, 0, false,
                                                    std::vector<EquipmentAttr>{{kind, roll}}, 0, 0, eSuitType::None);
                    // The value is read back from the finished piece and not computed, so whatever
                    // the piece does to its first line is included. The match is exact: the float
                    // asked for must be the one the game produces, to the last bit.
                    if (piece->GetAttr(kind) == value) return found[{kind, value}] = piece;
                }
            }
        }
        ADD_FAILURE() << "no piece gives " << value << " of " << EnumName(kind);
        return nullptr;
    }

    // A kind that a piece must have, and what its lines must add up to. The default means that any
    // amount above 0 will do, and the test then asks the piece how much it is.
    struct Line {
        eEquipmentAttrType kind;
        float value = kAnyValue;
    };
    // No wanted sum is negative, so -1 can stand for "any". The struct above may use the name
    // already, since default member initialisers are resolved once the whole class is known.
    static constexpr float kAnyValue = -1;

    // A ring whose kinds come to these values, each from one or more equal lines. The first line is the main one,
    // which doubles, so a line that does nothing takes its place.
    static std::shared_ptr<Equipment> Carrying(const std::vector<Line>& lines) {
        for (int level = 1; level <= 100; ++level) {
            for (int quality = 0; quality <= 4; ++quality) {
                // Starts over for each level and quality, because the value of a roll depends on
                // both and all lines of a piece share them.
                std::vector<EquipmentAttr> attrs = {{eEquipmentAttrType::NotRequireLv, 100}};
                for (const auto& [kind, wanted] : lines) {
                    // Tries one line first, then two equal ones, up to twelve. The loop also ends
                    // once the last line is of this kind, which is the sign that a roll was found.
                    // For that reason a kind must not be given twice in a row: the second would be
                    // taken for found and skipped.
                    for (int count = 1; count <= 12 && attrs.back()._type != kind; ++count) {
                        for (int roll = EquipmentAttr::kMinRoll; roll <= EquipmentAttr::kMaxSummedRoll; ++roll) {
                            float sum = 0;
                            for (int i = 0; i < count; ++i) {
                                // The sum is built up by repeated addition instead of a product,
                                // because the two can differ in the last bit and the match below
                                // is exact.
                                sum += EquipmentGenerator::GetAttrValueByLevel(kind, level, quality, 0, false, roll);
                            }
                            if (wanted != kAnyValue && sum != wanted) continue;
                            attrs.insert(attrs.end(), count, {kind, roll});
                            break;
                        }
                    }
                }
                auto piece = std::make_shared<Equipment>(eEquipmentType::Acce, level, 0, quality, 0, 0, false,
                                                         std::move(attrs), 0, 0, eSuitType::None);
                bool gives = true;
                // A kind for which no roll was found is missing from the piece, so it fails here
                // and the search moves to the next quality or level. The finished piece has the
                // last word, not the sums above.
                for (const auto& [kind, wanted] : lines) {
                    gives = gives && (wanted == kAnyValue ? piece->GetAttr(kind) > 0 : piece->GetAttr(kind) == wanted);
                }
                if (gives) return piece;
            }
        }
        ADD_FAILURE() << "no piece gives these lines";
        return nullptr;
    }
};

TEST_F(PlainHeroTest, GrowthAloneMakesTheSheet) {
    const CharControl& hero = Plain();
    // Each attribute is 5 + 10 x 1 = 15 and the mana 105 + 10 x 2 = 125. From 15 follow 150 life,
    // 0.15 resistance and 0.75 dodge.
    ExpectSheet(hero,
                {STAT(Str, 15), STAT(Dex, 15), STAT(Int, 15), STAT(Vit, 15), STAT(_mana, 125), STAT(_attack_Speed, 100),
                 STAT(_damage_min, 15), STAT(_damage_max, 15), STAT(_armor, 15), STAT(_fire_res, 0.15f),
                 STAT(_cold_res, 0.15f), STAT(_lighting_res, 0.15f), STAT(_shadow_res, 0.15f), STAT(_poison_res, 0.15f),
                 STAT(_phy_res, 0), STAT(_crit_rate, 3.5f), STAT(_crit_damage, 150), STAT(Gs, 1850)});
    EXPECT_NEAR(hero._charAttribute._dodge, 0.75f, 1e-5);
    EXPECT_EQ(hero._charAttribute.Life(), 150);

    // The armour comes from strength whatever the type is. The damage follows the type: dexterity
    // alone gives 15, and all attributes give 15 + 15 + 15 = 45.
    ExpectSheet(Plain(eCharType::Dex), {STAT(_damage_min, 15), STAT(_damage_max, 15), STAT(_armor, 15)});
    ExpectSheet(Plain(eCharType::All), {STAT(_damage_min, 45), STAT(_damage_max, 45), STAT(_armor, 15)});
}

TEST_F(PlainHeroTest, GrowthAddsTheAttributesAndSetsSpeedAndMana) {
    const CharBasicAttribute growth;
    CharControl& unit = Plain();
    Sheet sheet(unit, unit._bufferManager._battleBuffer, unit._bufferManager._battleLightring);
    // Values that are there beforehand tell adding from setting: strength becomes 7 + 15 = 22,
    // while the mana of 40 is overwritten with 125.
    sheet.Str = 7;
    sheet._mana = 40;
    growth.CalculationAttribute(10, sheet);
    // The outer brackets around each array are needed, as the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ((std::array{sheet.Str, sheet.Dex, sheet.Int, sheet.Vit, sheet._attack_Speed, sheet._mana}),
              (std::array<float, 6>{22, 15, 15, 15, 100, 125}));

    EXPECT_EQ(growth.CalculationGs(10), 1850);
    EXPECT_EQ(growth.CalculationGs(0), 1250);
    EXPECT_EQ(CharBasicAttribute{._spd_b = 110}.CalculationGs(10), 2250);
    unit.GeneratorGs();
    EXPECT_EQ(unit._charAttribute.Gs, 1850);  // not counted twice
}

TEST_F(PlainHeroTest, EachKindOfALineActsOnItsStat) {
    using enum eEquipmentAttrType;
    // A number of equal pieces, each with one line of this kind that comes to this value.
    struct Pieces {
        eEquipmentAttrType kind;
        float value;
        int count = 1;
    };
    struct Case {
        std::vector<Pieces> pieces;
        Sheet::Stat stat;
        float expected;
    };
    // Each piece stores a capped chance as it reads at the end of its rows.
    const Case cases[] = {
        {{{DamageMax_Add, 8}}, &Sheet::_damage_max, 23},
        {{{DamageMax_Add, 8}}, &Sheet::_damage_min, 15},
        {{{CritRate, 10}}, &Sheet::_crit_rate, 13.5f},
        {{{CritRate, 10, 8}}, &Sheet::_crit_rate, 83.5f},
        {{{CritRate, 10, 9}}, &Sheet::_crit_rate, 90},
        {{{BlockValue, 15, 3}}, &Sheet::_block_value, 85},
        {{{BlockValue, 15, 4}}, &Sheet::_block_value, 90},
        {{{BlockRate, 12}}, &Sheet::_block_rate, 12},
        {{{SilentRate, 10, 12}}, &Sheet::_silence_chance, 110},  // silence has no second row to cap it
        {{{StunRate, 5, 20}}, &Sheet::_stun_chance, 90},
        {{{BounceDamage, 20, 51}}, &Sheet::_thorns, 1000},
        {{{AllMagicResist, 10}}, &Sheet::_fire_res, 10.15f},
        {{{AllMagicResist, 10}}, &Sheet::_cold_res, 10.15f},
        {{{AllMagicResist, 10}}, &Sheet::_lighting_res, 10.15f},
        {{{AllMagicResist, 10}}, &Sheet::_shadow_res, 10.15f},
        {{{AllMagicResist, 10}}, &Sheet::_poison_res, 0.15f},
        {{{AllMagicResist, 10}}, &Sheet::_phy_res, 0},
        {{{AllMagicPercent, 10.5f}}, &Sheet::Lighting_damage_percent, 10.5f},
        {{{AllMagicPercent, 10.5f}}, &Sheet::Fire_damage_percent, 10.5f},
        {{{AllMagicPercent, 10.5f}}, &Sheet::Poison_damage_percent, 0},
        {{{AddHPAfterKill, 8}, {AddHPMPPerKill, 25}}, &Sheet::AddHPAfterKill, 33},
        {{{AddHPAfterKill, 8}, {AddHPMPPerKill, 25}}, &Sheet::AddMPAfterKill, 25},
        {{{ReduceAllDebuffDamage, 50}, {ReduceLiuXueDamage, 50}}, &Sheet::Reduce_liuxue_damage, 100},
        {{{ReduceAllDebuffDamage, 50}, {ReduceLiuXueDamage, 50}}, &Sheet::Reduce_fire_damage, 50},
        {{{ReduceAllDebuffDamage, 50}, {ReduceLiuXueDamage, 50}}, &Sheet::Reduce_poison_damage, 50},
        {{{Mana, 30}}, &Sheet::_mana, 155},
        {{{Armor, 100}, {ArmorPercent, 10}}, &Sheet::_armor, 125},
        {{{IgnoreDodge, 100}, {ReduceDodge, 50}}, &Sheet::IgnoreDodge, 150},
        {{{PhysicToFireDamage, 1}}, &Sheet::Fire_damage, 0},
        {{{PhysicToFireDamage, 1}}, &Sheet::Fire_damage_percent, 0},
        {{{PhysicToFireDamage, 1}}, &Sheet::_damage_max, 15},
        {{{ExtraGold, 5}, {ExtraGold20, 10}}, &Sheet::_gold_add, 15},
        {{{ExtraExp, 6}}, &Sheet::_exp_add, 6},
    };
    for (const Case& each : cases) {
        // The trace gives the index of the case. That works because the loop variable is a
        // reference into the array; a copy would have an unrelated address.
        SCOPED_TRACE(&each - cases);
        CharControl& hero = Plain();
        for (const auto& [kind, value, count] : each.pieces) {
            const auto piece = Giving(kind, value);
            ASSERT_TRUE(piece);
            for (int i = 0; i < count; ++i) Wear(hero, piece);
        }
        EXPECT_FLOAT_EQ(hero._charAttribute.*each.stat, each.expected);
    }
}

TEST_F(PlainHeroTest, ACappedRowStoresWhatItReads) {
    CharControl& hero = Plain();
    Sheet& sheet = hero._charAttribute;
    sheet._crit_rate = 85;
    // 85 + 10 is stored as 90 and not 95. The piece has a further row for critical chance that
    // adds nothing, but it reads the 95 through the cap and writes that back.
    derivation::ApplyEquipment(*Giving(eEquipmentAttrType::CritRate, 10), sheet);
    EXPECT_EQ(sheet._crit_rate, 90);
}

TEST_F(PlainHeroTest, AGaugeOnDodgeAddsFiveDodgeAndTheSwitch) {
    CharControl& hero = Plain();
    Wear(hero, Giving(eEquipmentAttrType::DodgeAddAction, 1));
    EXPECT_TRUE(hero._charAttribute.DodgeAddAction);
    // Two sources of dodge are combined by multiplying the chances to be hit: 5 from the line and
    // 0.75 from dexterity leave 0.95 x 0.9925, which is a dodge of 5.7125 and not 5.75.
    EXPECT_NEAR(hero._charAttribute._dodge, (1 - 0.9925 * 0.95) * 100, 1e-4);
}

// The sheet straight after one piece's rows.
TEST_F(PlainHeroTest, EachKindLandsOnTheStatThatItNames) {
    using enum eEquipmentAttrType;
    struct Case {
        std::vector<Line> lines;
        std::vector<Expected> stats;
    };
    // ApplyEquipment is run once on an emptied sheet, so each figure is a plain sum of the lines.
    // The mana cost shows the rule of the last addition: the first row stores 70, the second reads
    // 70 and stores 90, though the stat reads at most 80. The zeros are there to show that a
    // neighbouring stat was not touched.
    const Case cases[] = {
        // Percents are only collected here; the strength stays as it is.
        {{{Attr_Str, 4},
          {Attr_StrPercent, 10},
          {Attr_StrPercent20, 20},
          {Attr_DexPercent20, 20},
          {Attr_IntPercent20, 40},
          {Attr_VitPercent20, 60}},
         {STAT(Str, 4), STAT(Str_percent, 30), STAT(Dex_percent, 20), STAT(Int_percent, 40), STAT(Vit_percent, 60)}},
        {{{SilentRate, 4},
          {BlindRate, 5},
          {NohealRate, 6},
          {ColdRate, 7},
          {RanShaoRate, 8},
          {LiuXueRate, 9},
          {ZhongDuRate, 10},
          {RuoLiaoRate, 11},
          {PoJiaRate, 12},
          {BengJieRate, 13},
          {SlowRate, 14},
          {StunRate, 3}},
         {STAT(_silence_chance, 4), STAT(_blind_chance, 5), STAT(_noheal_chance, 6), STAT(_bingleng_chance, 7),
          STAT(_ranshao_chance, 8), STAT(_liuxue_chance, 9), STAT(_zhongdu_chance, 10), STAT(_ruoliao_chance, 11),
          STAT(_pojia_chance, 12), STAT(_bengjie_chance, 13), STAT(_slow_chance, 14), STAT(_stun_chance, 3),
          STAT(_dongjie_chance, 0), STAT(_ronghua_chance, 0)}},
        {{{ExtraGold, 3},
          {ExtraGold20, 10},
          {ExtraExp, 10},
          {ExtraExp2, 21},
          {Mana, 15},
          {Mana2, 28},
          {AtkSpeed, 0.1f},
          {AtkSpeed2, 0.2f},
          {ReduceManaCost, 70},
          {ReduceManaCost2, 20},
          {BattleRecoverHP, 5},
          {BattleRecoverMP, 4},
          {IgnoreArmor, 20},
          {IgnoreArmor40, 40},
          {DrawLife, 3},
          {DrawLife2, 14}},
         {STAT(_gold_add, 13), STAT(_exp_add, 31), STAT(_mana, 43), STAT(Attack_Speed_Add, 0.3f),
          STAT(_attack_Speed, 100), STAT(_reduce_mp_cost, 90), STAT(_life_regen, 5), STAT(_mana_regen, 4),
          STAT(Ignore_Armor, 60), STAT(DrawLife, 17)}},
        {{{HitGetExtraAnger, 4},
          {ExtraAnger, 2},
          {CutHPPercentWhenCold, 260},
          {CutHPPercentWhenRanShao, 9},
          {CritValueForCold, 200},
          {CritValueForShadow, 400},
          {CritValueIfCold, 240},
          {CritValueIfZhongDu, 260}},
         {STAT(TakeDamageExtraAnger, 4), STAT(ExtraAnger, 2), STAT(CritDamageWhenCold, 260),
          STAT(CutHPPercentWhenRanShao, 9), STAT(Cold_damage_critvalue, 200), STAT(Shadow_damage_critvalue, 400),
          STAT(Fire_damage_critvalue, 0), STAT(CritValueIfCold, 240), STAT(CritValueIfZhongDu, 260)}},
        // All-magic reaches four elements, not poison; physical-and-cold reaches cold and physical damage.
        {{{FireDamage, 10},
          {ColdDamage, 11},
          {LightingDamage, 12},
          {ShadowDamage, 13},
          {PoisonDamage, 14},
          {FireDamage_Percent, 10},
          {PoisonDamage_Percent, 5},
          {FireDamage_Percent2, 21},
          {ColdDamage_Percent2, 21},
          {ShadowDamage_Percent2, 42},
          {LightingDamage_Percent2, 63},
          {AllMagicPercent, 10.5f},
          {AddPhysicAndCold, 20},
          {AddPhysicDamagePercent, 21}},
         {STAT(Fire_damage, 10), STAT(Cold_damage, 11), STAT(Lighting_damage, 12), STAT(Shadow_damage, 13),
          STAT(Poison_damage, 14), STAT(Fire_damage_percent, 41.5f), STAT(Cold_damage_percent, 51.5f),
          STAT(Shadow_damage_percent, 52.5f), STAT(Lighting_damage_percent, 73.5f), STAT(Poison_damage_percent, 5),
          STAT(AddPhysicDamagePercent, 41)}},
        {{{ReduceRanShaoDamage, 50}, {ReduceBounceDamage, 50}, {IgnoreBounceDamage}},
         {STAT(Reduce_fire_damage, 50), STAT(Reduce_liuxue_damage, 0), STAT(Reduce_bounce_damage, 150)}},
        {{{ReduceAllDamage, 15},
          {AddDamageByDebuffCount, 7},
          {AddDamageForBengJie, 20},
          {RemoveDebuffAfterAction, 1},
          {VitAddDamage, 50},
          {DexAddDamage, 100},
          {CritAddAction, 5},
          {BlockStun, 0.3f},
          {AttackCastIceBall, 100},
          {AddDamageForEnemyCount, 6},
          {AddDamageAndNoAnger, 35},
          {ReduceTakeDamageIfEnemyMore, 30},
          {AddCritRateToChill, 5},
          {AddMapAttackCritRate, 10},
          {AddDamageToFire, 10},
          {AddDamageToFire2, 20}},
         {STAT(ReduceAllDamage, 15), STAT(AddDamageByDebuffCount, 7), STAT(AddDamageForBengJie, 20),
          STAT(RemoveDebuffAfterAction, 1), STAT(VitAddDamage, 50), STAT(DexAddDamage, 100), STAT(CritAddAction, 5),
          STAT(BlockStun, 0.3f), STAT(AttackCastIceBall, 100), STAT(AddDamageForEnemyCount, 6),
          STAT(AddDamageAndNoAnger, 35), STAT(ReduceTakeDamageIfEnemyMore, 30), STAT(Add_Crit_rate_to_chill_target, 5),
          STAT(Add_map_attack_crit, 10), STAT(Add_damage_to_fire_target, 30), STAT(StrAddDamage, 0),
          STAT(IntAddDamage, 0), STAT(MainAttrAddDamage, 0)}},
        {{{AllMagicResist2, 300}, {PhysicResist, 100}},
         {STAT(_fire_res, 300), STAT(_cold_res, 300), STAT(_lighting_res, 300), STAT(_shadow_res, 300),
          STAT(_poison_res, 0), STAT(_phy_res, 100)}},
        {{{BossDamageResist, 60}, {BossDamageResist2, 40}}, {STAT(_reduce_boss, 100), STAT(_reduce_elites, 0)}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        // A fresh unit for each case, since the switches and sums of one piece would otherwise
        // carry over into the next case.
        CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
        Sheet& sheet = Emptied(hero);
        const auto piece = Carrying(each.lines);
        ASSERT_TRUE(piece);
        derivation::ApplyEquipment(*piece, sheet);
        for (const auto& [name, stat, value] : each.stats) EXPECT_EQ(sheet.*stat, value) << name;
    }
}

TEST_F(PlainHeroTest, APieceWithoutTheKindStillCutsACappedStatToItsCapButNotAnAddedOne) {
    CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
    Sheet& sheet = Emptied(hero);
    // The first nine stats have rows that write back the value they read, so even a piece that
    // adds 0 brings 130 silence down to 100 and 1500 thorns down to 1000. The last four are
    // changed by plain addition, and adding 0 leaves 150 or 500 as they are.
    for (const auto& [stat, stored] : {std::pair{&Sheet::_block_value, 95.f},
                                       {&Sheet::_phy_res, 120.f},
                                       {&Sheet::_thorns, 1500.f},
                                       {&Sheet::_reduce_mp_cost, 85.f},
                                       {&Sheet::_enhance_boss, 150.f},
                                       {&Sheet::_reduce_boss, 95.f},
                                       {&Sheet::_silence_chance, 130.f},
                                       {&Sheet::_stun_chance, 95.f},
                                       {&Sheet::_dodge, 95.f},
                                       {&Sheet::_gold_add, 500.f},
                                       {&Sheet::Ignore_Armor, 150.f},
                                       {&Sheet::_hit_rate, 150.f},
                                       {&Sheet::Attack_Speed_Add, 200.f}}) {
        sheet.*stat = stored;
    }
    derivation::ApplyEquipment(*Carrying({{eEquipmentAttrType::Attr_Str, 1}}), sheet);
    ExpectSheet(hero, {STAT(_block_value, 90), STAT(_phy_res, 90), STAT(_thorns, 1000), STAT(_reduce_mp_cost, 80),
                       STAT(_enhance_boss, 90), STAT(_reduce_boss, 90), STAT(_silence_chance, 100),
                       STAT(_stun_chance, 90), STAT(_dodge, 90), STAT(_gold_add, 500), STAT(Ignore_Armor, 150),
                       STAT(_hit_rate, 150), STAT(Attack_Speed_Add, 200), STAT(Str, 1)});
}

// A row of a stat with a read rule stores what the stat reads, its buffs and auras included, once for each row.
TEST_F(PlainHeroTest, TheRowsOfAStatWriteItsBuffsIntoIt) {
    using enum eEquipmentAttrType;
    CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
    BufferManager& keys = hero._bufferManager;
    // The buffs go into the unit's manager, where they also outlast the second call of Emptied
    // below.
    keys._battleBuffer["BF_Add_Block_chance"] = {10};
    keys._battleBuffer["BF_Thorns"] = {10};
    keys._battleLightring["BF_Thorns"] = {5};
    keys._battleLightring["BF_Reduce_all_time"] = {20};
    Sheet& sheet = Emptied(hero);
    sheet._block_rate = 20;
    derivation::ApplyEquipment(*Carrying({{BlockRate, 6}, {BounceDamage, 20}}), sheet);
    // Block: (20 + 10) + 6, then (36 + 10) + 0. Thorns: (0 + 15) + 20, then (35 + 15) + 0.
    EXPECT_EQ(std::tuple(sheet._block_rate, sheet.Block_rate(), sheet._thorns, sheet.BounceDamage()),
              std::tuple(46.f, 56.f, 50.f, 65.f));
    // The piece has no line for stun time. Its row still ran, read 0 plus the aura's 20 and stored
    // the 20.
    EXPECT_EQ(sheet._stun_reduce_time, 20);

    // This is the same sheet as above, emptied again, and not a second one; the earlier values are
    // gone. The aura of 20 is stored once with the line, 20 + 10 = 30, and comes on top again when
    // read, which gives 50. The charm time has no part in that aura and stays at 25.
    Sheet& fresh = Emptied(hero);
    derivation::ApplyEquipment(
        *Carrying({{StunReduce, 10}, {SilentReduce, 5}, {BlindReduce, 6}, {NohealReduce, 7}, {ReduceMeiHuoTime, 25}}),
        fresh);
    ExpectSheet(hero, {STAT(_stun_reduce_time, 30), STAT(_silence_reduce_time, 25), STAT(_blind_reduce_time, 26),
                       STAT(_noheal_reduce_time, 27), STAT(_meihuo_reduce_time, 25)});
    EXPECT_EQ(std::tuple(fresh.Stun_reduce_time(), fresh.Meihuo_reduce_time()), std::tuple(50.f, 25.f));
}

TEST_F(PlainHeroTest, ASwitchKindSetsItsOwnSwitchAndNoPieceClearsIt) {
    using enum eEquipmentAttrType;
    const std::pair<eEquipmentAttrType, Sheet::Switch> switches[] = {
        {ImmuneRanShao, &Sheet::Immune_ranshao},
        {ImmuneLiuXue, &Sheet::Immune_liuxue},
        {ImmuneZhongDu, &Sheet::Immune_zhongdu},
        {ImmuneCold, &Sheet::Immune_chill},
        {ImmuneDongJieAndBingDong, &Sheet::ImmuneDongJieAndBingDong},
        {CritMoreOrOne, &Sheet::CritMoreOrOne},
        {TakeDamageForOther, &Sheet::TakeDamageForOther},
        {ReduceTakeDamageBySpeedDown, &Sheet::ReduceTakeDamageBySpeedDown},
        {AddDamageActionCostHP, &Sheet::AddDamageActionCostHP},
        {DodgeAddAction, &Sheet::DodgeAddAction},
        {AddDamageByMPLost, &Sheet::AddDamageByMPLost},
        {AddHPWhenZhongDu, &Sheet::AddHPWhenZhongDu},
        {ForceMakeMaxDamage, &Sheet::ForceMakeMaxDamage},
    };
    CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
    for (const auto& [kind, flag] : switches) {
        Sheet& sheet = Emptied(hero);
        derivation::ApplyEquipment(*Carrying({{kind}}), sheet);
        // A second piece without the switch follows, because a row that assigned its own "no"
        // would turn the switch off again. The inner loop then checks that no other switch was
        // turned on by mistake.
        derivation::ApplyEquipment(*Carrying({{Attr_Str, 1}}), sheet);
        for (const auto& [other, other_flag] : switches) {
            EXPECT_EQ(sheet.*other_flag, other == kind) << EnumName(kind) << " " << EnumName(other);
        }
    }
}

TEST_F(PlainHeroTest, PercentsFoldOnlyWhenAbove0) {
    CharControl& hero = Plain();
    // A percent of -10 does not lower the strength: it stays at 15 and does not become 13.5. With
    // +10 it is 15 x 1.1 = 16.5.
    hero._passive_runes = {Rune(eSkillRuneType::AddAttrStr, -10)};
    hero.ResetAttribute();
    EXPECT_EQ(hero._charAttribute.Str, 15);
    hero._passive_runes = {Rune(eSkillRuneType::AddAttrStr, 10)};
    hero.ResetAttribute();
    EXPECT_EQ(hero._charAttribute.Str, 16.5f);
}

TEST_F(PlainHeroTest, PassiveRunesAddThroughTheReadRules) {
    using enum eSkillRuneType;
    // Starting from 3.5 and 40, the runes give 8.5 and 100; the block value is stored above its
    // cap and reads 90. The rune's 20 dodge is in before that of dexterity joins it: 1 - 0.8 x
    // 0.9925 = 20.6 percent.
    for (const auto& [kind, value, stat, expected] :
         {std::tuple{PassiveAddCritRate, 5.f, &Sheet::_crit_rate, 8.5f},
          {PassiveAddBlockValue, 60.f, &Sheet::_block_value, 100.f},
          {PassiveAddDodge, 20.f, &Sheet::_dodge, 100 * (1 - 0.9925f * 0.8f)}}) {
        CharControl& hero = Plain();
        hero._passive_runes = {Rune(kind, value)};
        hero.ResetAttribute();
        EXPECT_NEAR(hero._charAttribute.*stat, expected, 1e-4) << EnumName(kind);
    }
    CharControl& hero = Plain();
    hero._passive_runes = {Rune(PassiveAddBlockValue, 60)};
    hero.ResetAttribute();
    EXPECT_EQ(hero._charAttribute.Block_value(), 90);
}

TEST_F(PlainHeroTest, PotentialOfADexterousHeroAndOfOneOfAllAttributes) {
    for (const auto& [type, main] :
         {std::pair{eCharType::Dex, &Sheet::Dex}, {eCharType::All, &Sheet::Str}, {eCharType::All, &Sheet::Int}}) {
        CharControl& hero = Plain(type, 50);
        hero._charState._qn_lv = 4;
        hero.ResetAttribute();
        // A potential of 4 gives the dexterous hero 55 + 4 = 59. A hero of all attributes gets
        // nothing for the main attribute, neither strength nor intelligence, but the same 3
        // vitality and 2 critical damage.
        EXPECT_EQ(hero._charAttribute.*main, type == eCharType::Dex ? 59 : 55);
        EXPECT_EQ(hero._charAttribute.Vit, 58);
        EXPECT_EQ(hero._charAttribute._crit_damage, 152);
    }
    CharControl& later = Plain(eCharType::Dex, 60);
    EXPECT_EQ(later._charAttribute.Dex, 65);
}

TEST_F(PlainHeroTest, ASoulGivesItsMainAttributeAndItsGem) {
    using Gem = eEquipMatItemType;
    const eMoHunType strong = Inert(eCharType::Str), nimble = Inert(eCharType::Dex);
    CharControl& hero = Plain();
    // A soul of level 10 gives 70 of its own main attribute, whatever the wearer's type. On a hero
    // of strength the 70 dexterity therefore leaves damage and armour at 15.
    WearSoul(hero, Soul(strong, 10));
    ExpectSheet(hero, {STAT(Str, 85), STAT(_damage_min, 85), STAT(_damage_max, 85), STAT(_armor, 85)});
    WearSoul(hero, Soul(nimble, 10));
    ExpectSheet(hero, {STAT(Dex, 85), STAT(Str, 15), STAT(_damage_max, 15)});

    // This gem raises what the soul gives by 50 percent a star: 70 becomes 105 with one star and
    // 140 with two.
    for (const auto& [star, str] : {std::pair{1, 15 + 105}, {2, 15 + 140}}) {
        const auto soul = Soul(strong, 10);
        soul->_hunzhu_info = HunZhu::GetHunZhuInfo(Gem::HunZhu20, star);
        ASSERT_EQ(HunZhu::GetHunZhuValue(Gem::HunZhu20, star), 50 * star);
        WearSoul(hero, soul);
        EXPECT_EQ(hero._charAttribute.Str, str) << star;
    }
    // 75 for a soul of level 11, and half again cut to 112.
    const auto older = Soul(strong, 11);
    older->_hunzhu_info = HunZhu::GetHunZhuInfo(Gem::HunZhu20, 1);
    WearSoul(hero, older);
    EXPECT_EQ(hero._charAttribute.Str, 15 + 112);
    // Numbers that stand for no gem add nothing: the strength is 15 + 70 as with an empty socket.
    for (const int socket : {0, 1, 1000}) {
        const auto soul = Soul(strong, 10);
        soul->_hunzhu_info = socket;
        WearSoul(hero, soul);
        EXPECT_EQ(hero._charAttribute.Str, 85);
    }
}

TEST_F(PlainHeroTest, SoulGemsOfBossesDodgeAndSpeed) {
    using Gem = eEquipMatItemType;
    struct Case {
        Gem gem;
        int star;
        Sheet::Stat stat;
        float expected;
    };
    // The soul is one of intelligence, so strength and dexterity show the gem alone: 15 x 1.08 =
    // 16.2. Intelligence is (15 + 70) x 1.08 = 91.8, and vitality is left out of the gem's reach.
    const Case cases[] = {
        {Gem::HunZhu10, 5, &Sheet::_enhance_boss, 20},
        {Gem::HunZhu10, 5, &Sheet::_reduce_boss, 30},
        {Gem::HunZhu13, 1, &Sheet::IgnoreDodge, 50},
        {Gem::HunZhu18, 3, &Sheet::Attack_Speed_Add, 0.1f},
        {Gem::HunZhu11, 3, &Sheet::_crit_rate, 13.5f},
        {Gem::HunZhu11, 3, &Sheet::_ronghua_chance, 9},
        // 8 percent on each of three attributes, the soul's own 70 of intelligence included.
        {Gem::HunZhu1, 2, &Sheet::Str, 16.2f},
        {Gem::HunZhu1, 2, &Sheet::Dex, 16.2f},
        {Gem::HunZhu1, 2, &Sheet::Int, 91.8f},
        {Gem::HunZhu1, 2, &Sheet::Vit, 15},
    };
    for (const Case& each : cases) {
        CharControl& hero = Plain();
        const auto soul = Soul(Inert(eCharType::Int), 10);
        soul->_hunzhu_info = HunZhu::GetHunZhuInfo(each.gem, each.star);
        WearSoul(hero, soul);
        EXPECT_FLOAT_EQ(hero._charAttribute.*each.stat, each.expected) << &each - cases;
    }
    // A dodge of 12 before the dexterity's 0.75.
    CharControl& hero = Plain();
    const auto soul = Soul(Inert(eCharType::Int), 10);
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(Gem::HunZhu18, 3);
    WearSoul(hero, soul);
    EXPECT_NEAR(hero._charAttribute._dodge, (1 - 0.9925 * 0.88) * 100, 1e-4);
}

TEST_F(PlainHeroTest, EachSoulKindActsOnItsStat) {
    using enum eMoHunType;
    struct Case {
        eCharType wearer;
        eMoHunType kind;
        float value;
        Sheet::Stat stat;
        float expected;
    };
    // The kind and its value are handed over directly, without a soul being worn. Some kinds
    // ignore the value: LongMu gives 15 percent for 0 and for 99 alike, and the two that draw life
    // give 5. Where the wearer is of all attributes, DemonLord's percent turns into ten times as
    // much damage from the main attribute: 10 becomes 100.
    const Case cases[] = {
        {eCharType::Str, TouLieZhe, 20, &Sheet::_attack_Speed, 120},
        {eCharType::Str, YongYeWangHun, 10, &Sheet::_mana, 137},
        {eCharType::Str, XianXueLingZhu, 999, &Sheet::DrawLife, 5},
        {eCharType::Str, XianXueXiYi, 0, &Sheet::DrawLife, 5},
        {eCharType::Str, WangHunASaXin, 12, &Sheet::Shadow_damage, 300},
        {eCharType::Str, WangHunASaXin, 12, &Sheet::Shadow_damage_percent, 12},
        {eCharType::Str, HanBingShouWei, 8, &Sheet::Cold_damage_percent, 8},
        {eCharType::Str, HanBingShouWei, 8, &Sheet::_cold_res, 100},
        {eCharType::Str, ShaChong, 50, &Sheet::Str_percent, 0},
        {eCharType::Int, LongMu, 0, &Sheet::Int_percent, 15},
        {eCharType::All, LongMu, 0, &Sheet::Int_percent, 0},
        {eCharType::All, DemonLord, 10, &Sheet::Str_percent, 0},
        {eCharType::All, DemonLord, 10, &Sheet::MainAttrAddDamage, 100},
        {eCharType::Dex, DemonLord, 12, &Sheet::Dex_percent, 12},
        {eCharType::Str, LongMu, 99, &Sheet::Str_percent, 15},
        {eCharType::Str, XueRen, 8, &Sheet::Str_percent, 5},
        {eCharType::Str, XueRen, 8, &Sheet::_cold_res, 8},
    };
    for (const Case& each : cases) {
        CharControl& hero = Plain(each.wearer);
        hero._charAttribute = Sheet(hero, hero._bufferManager._battleBuffer, hero._bufferManager._battleLightring);
        // The mana is set by hand because this kind takes its percent from the mana already there:
        // 125 x 1.1 = 137.5, cut to 137.
        hero._charAttribute._mana = 125;
        hero.CalculateMoHunAttr(each.kind, each.value);
        EXPECT_FLOAT_EQ(hero._charAttribute.*each.stat, each.expected) << &each - cases;
    }
}

TEST_F(PlainHeroTest, TheMainAttributeAndItsBonusesMakeTheDamage) {
    CharControl& hero = Plain();
    hero._charAttribute = Sheet(hero, hero._bufferManager._battleBuffer, hero._bufferManager._battleLightring);
    Sheet& sheet = hero._charAttribute;
    sheet.Str = 20;
    sheet.Vit = 30;
    sheet.MainAttrAddDamage = 100;
    sheet.VitAddDamage = 100;
    hero.CalculationBasicAttribute();
    // Strength with its bonus of 100 percent is 20 x 2 = 40, and all of the vitality comes on top:
    // 40 + 30 = 70.
    EXPECT_EQ(std::pair(sheet._damage_min, sheet._damage_max), std::pair(70.f, 70.f));
}

TEST_F(PlainHeroTest, DodgeAndResistanceFromMoreAttributes) {
    for (const auto& [dex, intelligence, dodge, resistance] :
         {std::tuple{300.f, 2000.f, 7.4f, 20.f}, {800.f, 0.f, 12.8f, 0.f}}) {
        CharControl& hero = Plain();
        // The growth by level is set to 0, so the attributes are exactly these numbers. 300 lies
        // inside the second step of dodge, 5 + 200 x 0.012 = 7.4, and 800 inside the third, 9.8 +
        // 300 x 0.01 = 12.8.
        hero._charBasicAttribute = {._dex_b = dex, ._dex_a = 0, ._int_b = intelligence, ._int_a = 0};
        hero.ResetAttribute();
        EXPECT_NEAR(hero._charAttribute._dodge, dodge, 1e-4) << dex;
        EXPECT_FLOAT_EQ(hero._charAttribute._fire_res, resistance);
        EXPECT_EQ(hero._charAttribute._phy_res, 0);
    }
}

TEST_F(PlainHeroTest, TheMainAttributeIsTheHerosTypeOnThePlayersSideAndTheSoulsOtherwise) {
    using enum eCharIdentity;
    using enum eMoHunType;
    // A value beyond the four types. The derivation must take it without a main attribute, so the
    // damage is 0 while the armour still gets its strength.
    const auto no_type = static_cast<eCharType>(4);
    // The three attributes differ, so the damage names the one that was used: 10, 20, 30, or 60
    // for their sum. The heroes show a soul of another type and the enemies have a type other than
    // their soul's, so taking the wrong one would show.
    for (const auto& [identity, type, soul, main] : {std::tuple{Hero, eCharType::Str, KuLouWuShi, 10.f},
                                                     {Hero, eCharType::Dex, KuLou, 20.f},
                                                     {Hero, eCharType::Int, KuLou, 30.f},
                                                     {Hero, eCharType::All, KuLou, 60.f},
                                                     {Hero, no_type, KuLou, 0.f},
                                                     {Player_summon, eCharType::Dex, KuLouWuShi, 20.f},
                                                     {Player_item, eCharType::All, KuLouNuBing, 60.f},
                                                     {Enemy, eCharType::Str, KuLouWuShi, 30.f},
                                                     {Enemy_item, eCharType::Str, KuLouNuBing, 20.f},
                                                     {Boss, eCharType::Int, HuangManGuLong, 60.f}}) {
        CharControl& unit = Unit(identity, type, soul);
        Sheet& sheet = Emptied(unit);
        sheet.Str = 10;
        sheet.Dex = 20;
        sheet.Int = 30;
        unit.CalculationBasicAttribute();
        EXPECT_EQ((std::array{sheet._damage_min, sheet._damage_max, sheet._armor}), (std::array{main, main, 10.f}))
            << EnumName(identity) << " " << ToInt(type);
    }
}

// The main attribute's own bonus comes first and scales it; each attribute's bonus is taken from that attribute.
TEST_F(PlainHeroTest, DamageBonusesCountOnlyAbove0) {
    struct Case {
        eCharType type;
        float main_bonus, str_bonus, dex_bonus, vit_bonus;
        float damage_min, damage_max;
    };
    // First case: 100 x 1.5 = 150, plus 10 percent of 100, 20 percent of 50 and 5 percent of 200,
    // is 180, on top of the 10 and 20 already there. Negative bonuses leave the plain 100. With
    // all attributes, (100 + 50 + 40) x 2 + 10 = 390 is added.
    const Case cases[] = {{eCharType::Str, 50, 10, 20, 5, 190, 200},
                          {eCharType::Str, -50, -10, 0, 0, 110, 120},
                          {eCharType::All, 100, 10, 0, 0, 400, 410}};
    for (const Case& each : cases) {
        CharControl& hero = Unit(eCharIdentity::Hero, each.type, eMoHunType::KuLou);
        Sheet& sheet = Emptied(hero);
        sheet.Str = 100;
        sheet.Dex = 50;
        sheet.Int = 40;
        sheet.Vit = 200;
        sheet._damage_min = 10;
        sheet._damage_max = 20;
        sheet.MainAttrAddDamage = each.main_bonus;
        sheet.StrAddDamage = each.str_bonus;
        sheet.DexAddDamage = each.dex_bonus;
        sheet.VitAddDamage = each.vit_bonus;
        hero.CalculationBasicAttribute();
        SCOPED_TRACE(&each - cases);
        ExpectAbout(sheet._damage_min, each.damage_min);
        ExpectAbout(sheet._damage_max, each.damage_max);
        // The bonuses to damage do not reach the armour, which gets the strength of 100 as it is.
        EXPECT_EQ(sheet._armor, 100);
    }
}

TEST_F(PlainHeroTest, StrengthAddsToTheStoredArmourButIntelligenceToTheResistanceAsItReads) {
    CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
    hero._bufferManager._battleBuffer[std::string(BattleBuffer::BF_Add_Armor)]._value = 100;
    // This buff halves the resistances as they are read, but not the armour, which reads 45 x 2 =
    // 90 with the first buff alone.
    hero._bufferManager._battleBuffer[std::string(BattleBuffer::BF_Sub_All)]._value = 50;
    Sheet& sheet = Emptied(hero);
    sheet.Str = 15;
    sheet._armor = 30;
    sheet.Int = 1000;
    sheet._phy_res = 40;
    for (const Sheet::Stat resistance :
         {&Sheet::_fire_res, &Sheet::_cold_res, &Sheet::_lighting_res, &Sheet::_shadow_res, &Sheet::_poison_res}) {
        sheet.*resistance = 100;
    }
    hero.CalculationBasicAttribute();

    EXPECT_EQ(sheet._armor, 45);  // not the buffed 60 + 15
    EXPECT_EQ(sheet.GetArmor(), 90);
    // Each reads 50 under the halving, and gains 10.
    for (const float stored :
         {sheet._fire_res, sheet._cold_res, sheet._lighting_res, sheet._shadow_res, sheet._poison_res}) {
        ExpectAbout(stored, 60);
    }
    // The halving is in the stored 60 already and is applied once more on reading, which gives 30.
    ExpectAbout(sheet.Fire_res(), 30);
    EXPECT_EQ(sheet._phy_res, 40);
}

TEST_F(PlainHeroTest, DexterityDodgeJoinsTheDodgeAsItReads) {
    struct Case {
        float dodge, dex;
        std::optional<float> dodge_buff;
        float stored, read;
    };
    // The dodge is read, combined and stored. 20 and 5 give 1 - 0.8 x 0.95 = 24. The stored 95
    // counts as 90, so 14.8 more give 1 - 0.1 x 0.852 = 91.48. In the last case the buff of 50
    // enters twice: 1 - 0.5 x 0.95 = 52.5 is stored, and reading that gives 1 - 0.475 x 0.5 =
    // 76.25.
    const Case cases[] = {{20, 100, {}, 24, 24},
                          {95, 0, {}, 90, 90},  // the stored 95 reads as the cap
                          {95, 1000, {}, 91.48f, 90},
                          {0, 100, 50, 52.5f, 76.25f}};
    for (const Case& each : cases) {
        CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
        if (each.dodge_buff) {
            hero._bufferManager._battleBuffer[std::string(BattleBuffer::BF_Add_Dodge)]._value = *each.dodge_buff;
        }
        Sheet& sheet = Emptied(hero);
        sheet._dodge = each.dodge;
        sheet.Dex = each.dex;
        hero.CalculationBasicAttribute();
        SCOPED_TRACE(&each - cases);
        ExpectAbout(sheet._dodge, each.stored);
        ExpectAbout(sheet.Dodge(), each.read);
    }
}

TEST_F(PlainHeroTest, LifeIsTheWholeVitalityTimesTenOnTopOfTheLifeAsItReads) {
    struct Case {
        float vit, life;
        std::optional<float> life_aura;
        int64_t stored, read;
    };
    // 15.9 vitality counts as 15, so 150 + 1234.9 is cut to 1384. With the aura the life reads
    // 1234.9 x 1.5, cut to 1852, plus 150 is 2002 stored, and the aura on top of that again reads
    // 3003. A vitality below 1 gives no life.
    for (const Case& each :
         {Case{15.9f, 1234.9f, {}, 1384, 1384}, {15.9f, 1234.9f, 50, 2002, 3003}, {0.99f, 0, {}, 0, 0}}) {
        CharControl& hero = Unit(eCharIdentity::Hero, eCharType::Str, eMoHunType::KuLou);
        if (each.life_aura) {
            hero._bufferManager._battleLightring[std::string(BattleBuffer::BF_Add_Life)]._value = *each.life_aura;
        }
        Sheet& sheet = Emptied(hero);
        sheet.Vit = each.vit;
        sheet._life = each.life;
        hero.CalculationBasicAttribute();
        EXPECT_EQ(sheet._life, static_cast<float>(each.stored)) << each.vit;
        EXPECT_EQ(sheet.Life(), each.read) << each.vit;
    }
}

TEST_F(PlainHeroTest, SuitsOfAttributesSpeedAndAHerosOwn) {
    using enum eSuitType;
    struct Case {
        eSuitType suit;
        int pieces, hero;
        Sheet::Stat stat;
        float expected;
    };
    // One piece does nothing, two give 600 strength and three 900. UltraStr works in percent
    // instead: 15 x 1.3 = 19.5. TianFuShenLi gives hero 5 its bonuses, and hero 3 nothing for the
    // same two pieces.
    const Case cases[] = {
        {ExStr, 1, 5, &Sheet::Str, 15},
        {ExStr, 2, 5, &Sheet::Str, 615},
        {ExStr, 3, 5, &Sheet::Str, 915},
        {ExStr, 3, 5, &Sheet::_damage_max, 915},
        {UltraStr, 3, 5, &Sheet::Str, 19.5f},
        {UltraStr, 3, 5, &Sheet::_damage_max, 19.5f},
        {ShenXingZhiShu, 2, 5, &Sheet::Attack_Speed_Add, 0.2f},
        {TianFuShenLi, 2, 5, &Sheet::StrAddDamage, 200},
        {TianFuShenLi, 2, 5, &Sheet::Vit, 18},
        {TianFuShenLi, 2, 3, &Sheet::StrAddDamage, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        CharControl& hero = Plain(eCharType::Str, 10, each.hero);
        WearSuit(hero, each.suit, each.pieces);
        EXPECT_FLOAT_EQ(hero._charAttribute.*each.stat, each.expected);
        EXPECT_EQ(hero.GetSuitValue(each.suit), each.pieces < 2 || (each.hero != 5 && each.suit == TianFuShenLi)
                                                    ? 0
                                                    : Suit::GetSuitValue(each.suit, each.pieces));
        // A set that belongs to another hero is not even listed, whereas a single piece of one's
        // own is listed without acting.
        EXPECT_EQ(hero.GetSuitList().size(), each.hero == 5 ? 1u : 0u);
    }
}

TEST_F(PlainHeroTest, EnemiesByRankAndDifficulty) {
    using enum eCharIdentity;
    CharControl& enemy = MakeEnemy(eMoHunType::KuLou);
    for (const auto& [identity, hp, damage] :
         {std::tuple{Elites, 2.f, 1.5f}, {Boss, 4.f, 2.5f}, {Enemy, 1.f, 1.f}, {Hero, 1.f, 1.f}}) {
        // Rank has its own pair of factors, asked for afresh from the identity and kept apart from
        // the difficulty's ratios. A hero and a common enemy both have 1.
        enemy.SetEnemyIdentity(identity);
        EXPECT_EQ(std::pair(enemy.GetEnemyIdentityAddRatioHP(), enemy.GetEnemyIdentityAddRatioDamage()),
                  std::pair(hp, damage));
    }

    const auto ratios = [&] { return std::pair(enemy._attrHpRatio, enemy._attrAtkRatio); };
    surroundings().map_type = [] { return eMapType::Normal; };
    for (const auto& [diff, hp, atk] : {std::tuple{5, 3.f, 2.5f}, {0, 1.f, 1.f}}) {
        enemy.SetMapDifficulty(diff);
        EXPECT_EQ(ratios(), std::pair(hp, atk)) << diff;
    }
    surroundings().map_type = [] { return eMapType::Mine; };
    enemy.SetMapDifficulty(5);
    EXPECT_EQ(ratios(), std::pair(6.f, 4.f));
    enemy.SetLianHunJJDiff(0);
    EXPECT_EQ(ratios(), std::pair(1.f, 1.f));
    EXPECT_EQ(enemy._attrSpdRatio, 1);

    CharControl& boss = MakeEnemy(eMoHunType::FengWangYiSi);
    struct Curse {
        int diff, diff_yb;
        float hp, atk;
        bool unstoppable;
    };
    // The second number makes a difference to life but not to damage: 10 alone would fit 1 + 10 x
    // 0.3 = 4, and with 5 it comes to 8, while the damage stays at 1 + 10 x 0.1 = 2.
    for (const Curse& each : {Curse{30, 0, 10, 4, true}, {10, 5, 8, 2, false}, {90, 0, 31, 11, true}}) {
        boss.SetEvenIceDifficulty(each.diff, each.diff_yb);
        EXPECT_FLOAT_EQ(boss._attrHpRatio, each.hp) << each.diff;
        EXPECT_FLOAT_EQ(boss._attrAtkRatio, each.atk) << each.diff;
        EXPECT_EQ(boss._bati_halfhp, each.unstoppable) << each.diff;
    }

    // Only an enemy is made unstoppable, by the identity it has when the difficulty is set.
    boss.SetEnemyIdentity(Hero);
    boss.SetEvenIceDifficulty(40, 0);
    EXPECT_FALSE(boss._bati_halfhp);
    boss.SetLianHunJJDiff(3);
    EXPECT_FALSE(boss._bati_halfhp);
    CharControl& common = MakeEnemy(eMoHunType::KuLou);
    // Set by hand to tell the two setters apart. SetLianHunJJDiff leaves a switch alone that it
    // does not turn on, whereas SetEvenIceDifficulty writes it either way and so clears it.
    common._bati_halfhp = true;
    common.SetLianHunJJDiff(3);
    EXPECT_TRUE(common._bati_halfhp);
    common.SetEvenIceDifficulty(40, 0);
    EXPECT_FALSE(common._bati_halfhp);
}

TEST_F(PlainHeroTest, AnEnemyGrowsBySoulAndLevelBandThenRank) {
    using enum eCharIdentity;
    struct Case {
        eCharType soul;
        int level;
        eCharIdentity identity;
        std::array<float, 4> primaries;  // Str, Dex, Int, Vit
        float damage;
        int64_t life;
    };
    // At 25 the growth is 30 and the band 1.25 and 3.5: strength 30 x 1.25 x 1.1 = 41.25, vitality
    // 30 x 3.5 x 1.3 = 136.5. Rank leaves the attributes alone and multiplies damage and life: the
    // elite has 41.25 x 1.5 and 1360 x 2. The last case, a hero, gets neither band nor soul.
    const Case cases[] = {
        {eCharType::Str, 25, Enemy, {41.25f, 37.5f, 37.5f, 136.5f}, 41.25f, 1360},
        {eCharType::Str, 25, Elites, {41.25f, 37.5f, 37.5f, 136.5f}, 61.875f, 2720},
        {eCharType::Str, 25, Boss, {41.25f, 37.5f, 37.5f, 136.5f}, 103.125f, 5440},
        {eCharType::Int, 15, Enemy, {20, 20, 26, 40}, 26, 400},
        {eCharType::Dex, 15, Enemy, {20, 24, 20, 46}, 24, -1},
        {eCharType::Str, 121, Enemy, {138.6f, 126, 126, 163.8f}, 138.6f, 1630},
        {eCharType::Str, 25, Hero, {30, 30, 30, 30}, 30, 300},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        UnitTemplate foe;
        foe._enemy_mohun = Inert(each.soul);
        foe._charState._level = each.level;
        foe._charIdentity = each.identity;
        CharControl& unit = foe.MakeUnit(scene::Root());
        unit.ResetAttribute();
        const Sheet& sheet = unit._charAttribute;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ((std::array{sheet.Str, sheet.Dex, sheet.Int, sheet.Vit})[i], each.primaries[i]) << i;
        }
        EXPECT_FLOAT_EQ(sheet._damage_max, each.damage);
        // A negative life means that it is not compared. Life is cut from the vitality, here 40 x
        // 1.15, and 1.15 is not exact in binary, so the last bit decides between 450 and 460.
        if (each.life >= 0) {
            EXPECT_EQ(sheet.Life(), each.life);
        }
        if (each.level == 25 && each.identity != Hero) {
            EXPECT_EQ(std::pair(sheet._armor, sheet._mana), std::pair(41.25f, 155.f));
        }
    }
}

// An enemy of intelligence: its strength and vitality show the band alone.
TEST_F(PlainHeroTest, TheLevelBandsAtTheirEdges) {
    // The growth is 5 plus the level, so level 5 is 10 x 0.5 and level 6 is 11 x 0.75 for strength
    // and 11 x 1 for vitality. Levels 21 and 40 do not share a factor: 26 x 1.25 against 45 x 1.5.
    // At level 0 the vitality of 2.5 counts as 2 and gives 20 life.
    for (const auto& [level, str, vit, life] : {std::tuple{0, 2.5f, 2.5f, 20},
                                                {5, 5.f, 5.f, 50},
                                                {6, 8.25f, 11.f, 110},
                                                {10, 11.25f, 15.f, 150},
                                                {11, 16.f, 32.f, 320},
                                                {20, 25.f, 50.f, 500},
                                                {21, 32.5f, 91.f, 910},
                                                {40, 67.5f, 247.5f, 2470},
                                                {41, 80.5f, 368.f, 3680},
                                                {50, 96.25f, 440.f, 4400},
                                                {51, 112.f, 728.f, 7280},
                                                {55, 120.f, 780.f, 7800},
                                                {56, 137.25f, 1220.f, 12200},
                                                {60, 146.25f, 1300.f, 13000},
                                                {61, 165.f, 1650.f, 16500},
                                                {111, 435.f, 5800.f, 58000},
                                                {120, 468.75f, 6250.f, 62500}}) {
        CharControl& enemy = Unit(eCharIdentity::Enemy, eCharType::Str, eMoHunType::KuLouWuShi, level);
        enemy.ResetAttribute();
        const Sheet& sheet = enemy._charAttribute;
        EXPECT_EQ(std::pair(sheet.Str, sheet.Vit), std::pair(str, vit)) << level;
        EXPECT_EQ(sheet.Life(), life) << level;
    }
}

TEST_F(PlainHeroTest, OnlyAnEnemyIsScaledAndTakesItsExtraAttributes) {
    using enum eCharIdentity;
    // An enemy and its summon are scaled, 15 x 0.75 x 1.1 = 12.375, and take the fire resistance
    // of 40 on top of the 0.1125 from their scaled intelligence. The item on the enemy's side is
    // treated like the hero's: neither scaled nor given the extra attributes.
    for (const auto& [identity, str, vit, life, fire_res] : {std::tuple{Hero, 15.f, 15.f, 150, 0.15f},
                                                             {Player_summon, 15.f, 15.f, 150, 0.15f},
                                                             {Player_item, 15.f, 15.f, 150, 0.15f},
                                                             {Enemy_item, 15.f, 15.f, 150, 0.15f},
                                                             {Enemy, 12.375f, 19.5f, 190, 40.1125f},
                                                             {Enemy_summon, 12.375f, 19.5f, 190, 40.1125f}}) {
        CharControl& unit = Unit(identity, eCharType::Str, eMoHunType::KuLou);
        unit._enemy_attrs = {{eEquipmentAttrType::FireResist, 40}};
        unit.ResetAttribute();
        const Sheet& sheet = unit._charAttribute;
        SCOPED_TRACE(EnumName(identity));
        ExpectAbout(sheet.Str, str);
        ExpectAbout(sheet.Vit, vit);
        EXPECT_EQ(sheet.Life(), life);
        ExpectAbout(sheet._fire_res, fire_res);
        ExpectAbout(sheet._damage_max, str);
    }
}

// Each entry runs every row, so a later entry of another kind cuts what an earlier one stored above a cap.
TEST_F(PlainHeroTest, AnEnemysExtraAttributes) {
    using enum eEquipmentAttrType;
    struct Case {
        std::vector<EnemyAttr> attrs;
        Sheet::Stat stat;
        float expected;
    };
    // Two entries of 50 physical resistance store 100, and a third entry of another kind brings
    // that down to 90. Thorns go from 1200 to 1000 in the same way. Strength, critical chance and
    // armour are not taken from this list: the strength is the plain 16 x 1.1 = 17.6.
    const Case cases[] = {
        {{{AllMagicResist, 20}, {AllMagicResist2, 30}, {PoisonResist, 5}}, &Sheet::_fire_res, 50.16f},
        {{{AllMagicResist, 20}, {AllMagicResist2, 30}, {PoisonResist, 5}}, &Sheet::_shadow_res, 50.16f},
        {{{AllMagicResist, 20}, {AllMagicResist2, 30}, {PoisonResist, 5}}, &Sheet::_poison_res, 5.16f},
        {{{AllMagicResist, 20}, {AllMagicResist2, 30}, {PoisonResist, 5}}, &Sheet::_phy_res, 0},
        {{{PhysicResist, 50}, {PhysicResist, 50}}, &Sheet::_phy_res, 100},
        {{{PhysicResist, 50}, {PhysicResist, 50}, {DrawLife, 1}}, &Sheet::_phy_res, 90},
        {{{BounceDamage, 600}, {BounceDamage, 600}}, &Sheet::_thorns, 1200},
        {{{BounceDamage, 600}, {BounceDamage, 600}, {FireResist, 1}}, &Sheet::_thorns, 1000},
        {{{DrawLife, 5}, {DrawLife2, 3}}, &Sheet::DrawLife, 8},
        {{{Attr_Str, 100}, {CritRate, 50}, {Armor, 500}}, &Sheet::Str, 17.6f},
        {{{Attr_Str, 100}, {CritRate, 50}, {Armor, 500}}, &Sheet::_armor, 17.6f},
        {{{Attr_Str, 100}, {CritRate, 50}, {Armor, 500}}, &Sheet::_crit_rate, 3.5f},
    };
    for (const Case& each : cases) {
        CharControl& enemy = Unit(eCharIdentity::Enemy, eCharType::Str, eMoHunType::KuLou, 11);
        enemy._enemy_attrs = each.attrs;
        enemy.ResetAttribute();
        SCOPED_TRACE(&each - cases);
        ExpectAbout(enemy._charAttribute.*each.stat, each.expected);
    }

    CharControl& enemy = Unit(eCharIdentity::Enemy, eCharType::Str, eMoHunType::KuLou, 11);
    // For an immunity the value is a yes or no: 1 and 2 turn it on, and 0 leaves it off.
    enemy._enemy_attrs = {{ImmuneCold, 1}, {ImmuneRanShao, 0}, {ImmuneDongJieAndBingDong, 2}};
    enemy.ResetAttribute();
    const Sheet& sheet = enemy._charAttribute;
    EXPECT_EQ((std::array{sheet.Immune_chill, sheet.ImmuneDongJieAndBingDong, sheet.Immune_ranshao, sheet.Immune_liuxue,
                          sheet.Immune_zhongdu}),
              (std::array{true, true, false, false, false}));
}

TEST_F(PlainHeroTest, SetsAreListedInTheOrderFirstWornAndCountedAfreshEachTime) {
    using enum eSuitType;
    CharControl& hero = Plain();
    for (const eSuitType suit : {ExDex, None, ExStr, ExDex}) Wear(hero, Piece(eEquipmentType::Head, {}, suit));
    Wear(hero, nullptr);
    Wear(hero, Piece(eEquipmentType::Head, {}, ExStr));
    // Two rounds, because a list that was added to instead of rebuilt would show 4 pieces of each
    // set the second time. Pieces without a set and the null entry leave no trace in it.
    for (int reset = 0; reset < 2; ++reset) {
        hero.ResetAttribute();
        std::vector<std::pair<eSuitType, int>> listed;
        for (const SuitData& suit : hero.GetSuitList()) listed.emplace_back(suit._type, suit._count);
        EXPECT_EQ(listed, (std::vector<std::pair<eSuitType, int>>{{ExDex, 2}, {ExStr, 2}})) << reset;
    }
}

// A set's flat strength is in before the percents multiply: (15 + 600) x 1.1.
TEST_F(PlainHeroTest, PercentsMultiplyTheSetsFlatAttributesToo) {
    CharControl& hero = Plain();
    hero._passive_runes = {Rune(eSkillRuneType::AddAttrStr, 10)};
    WearSuit(hero, eSuitType::ExStr, 2);
    EXPECT_FLOAT_EQ(hero._charAttribute.Str, 676.5f);
}

TEST_F(PlainHeroTest, TheMaximumDamagePercentRaisesOnlyTheTopOfAnElitesWholeRange) {
    CharControl& elite = Unit(eCharIdentity::Elites, eCharType::Str, eMoHunType::KuLouWuShi);
    elite.ResetAttribute();
    // Copied before the piece is worn, to have both ends of the range to compare with.
    const Sheet plain = elite._charAttribute;
    ASSERT_GT(plain._damage_max, 0);
    const auto piece = Carrying({{eEquipmentAttrType::MaxDamagePercent}});
    ASSERT_TRUE(piece);
    const float percent = piece->GetAttr(eEquipmentAttrType::MaxDamagePercent);
    Wear(elite, piece);
    EXPECT_FLOAT_EQ(elite._charAttribute._damage_min, plain._damage_min);
    // The percent multiplies the finished maximum, the main attribute's share and the elite's
    // factor included. This sets it apart from the ordinary damage percent, which acts on what the
    // pieces gave.
    EXPECT_FLOAT_EQ(elite._charAttribute._damage_max, (percent * 0.01f + 1) * plain._damage_max);
}

TEST_F(PlainHeroTest, TheAverageDamageIsCutToAWholeNumber) {
    CharControl& hero = Plain();
    hero._charAttribute._damage_min = 101;
    hero._charAttribute._damage_max = 202;
    // (101 + 202) / 2 = 151.5 is cut and not rounded up.
    EXPECT_EQ(hero.GetAvgDamage(), 151);
    UnitTemplate fresh;
    EXPECT_EQ(fresh.MakeUnit(scene::Root()).GetAvgDamage(), 0);
}

// The potential's critical damage adds to the stat as it reads, its buff included.
TEST_F(PlainHeroTest, PotentialCriticalDamageAddsToTheBuffedValue) {
    CharControl& hero = Plain(eCharType::Str, 50);
    hero._bufferManager._battleBuffer[std::string(BattleBuffer::BF_Add_Crit_damage)]._value = 10;
    hero._charState._qn_lv = 3;
    hero.ResetAttribute();
    // A potential of 3 is one whole round and so gives 2 critical damage. The stat reads 150 + 10
    // and 162 is stored, so the buff counts a second time in the 172 that is read afterwards.
    EXPECT_EQ(hero._charAttribute._crit_damage, 162);
    EXPECT_EQ(hero._charAttribute.Crit_damage(), 172);
}

TEST_F(PlainHeroTest, ASoulGemOfCriticalChanceAddsToTheCappedChance) {
    // The stored 95 reads as 90, and the gem's 10 makes it 100 and not 105. With 50 there is
    // nothing to cut. The gem's other stat grows by 3 a star, here 6.
    for (const auto& [stored, crit, read] : {std::tuple{95.f, 100.f, 90.f}, {50.f, 60.f, 60.f}}) {
        CharControl& hero = Plain();
        Sheet& sheet = Emptied(hero);
        sheet._crit_rate = stored;
        const auto soul = Soul(Inert(eCharType::Int), 10);
        soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu11, 2);
        derivation::ApplySoul(*soul, eCharType::Str, sheet);
        EXPECT_EQ(std::tuple(sheet._crit_rate, sheet.Crit_rate(), sheet._ronghua_chance), std::tuple(crit, read, 6.f))
            << stored;
    }
}

TEST_F(PlainHeroTest, EachSetActsOnItsStat) {
    using enum eSuitType;
    // A value put on the emptied sheet before the sets act, to show what a set does with what it
    // finds.
    struct Preset {
        Sheet::Stat stat;
        float value;
    };
    struct Case {
        std::vector<SuitData> suits;
        std::vector<Preset> before;
        std::vector<Expected> after;
    };
    // Critical chance is read through its cap before the set adds to it: 85 becomes 95, but 95
    // becomes 90 + 10 = 100. The conversions add to what is there and leave their source alone: 5
    // + 40 x 0.9 = 41 shadow with three pieces, and 5 + (10 + 20 + 30) x 0.6 = 41 lightning with
    // two.
    const Case cases[] = {
        {{{ZhuoYueBaoJi, 2}}, {{&Sheet::_crit_rate, 85}}, {STAT(_crit_rate, 95), STAT(_crit_damage, 350)}},
        {{{ZhuoYueBaoJi, 2}}, {{&Sheet::_crit_rate, 95}}, {STAT(_crit_rate, 100), STAT(_crit_damage, 350)}},
        {{{ShenXingZhiShu, 3}}, {}, {STAT(Attack_Speed_Add, 0.3f)}},
        {{{TianFuShenLi, 3}}, {}, {STAT(Vit_percent, 20), STAT(StrAddDamage, 300)}},
        {{{XunJieHuoPo, 3}}, {}, {STAT(_crit_rate, 13.5f), STAT(DexAddDamage, 300)}},
        {{{RenDeZhiZhu, 3}}, {}, {STAT(Dex_percent, 20)}},
        {{{YiShenShiDan, 2}}, {}, {STAT(_dodge, 20)}},
        {{{XiLiangTieQi, 2}}, {}, {STAT(StrAddDamage, 200), STAT(Attack_Speed_Add, 0.2f)}},
        {{{ShenJiMiaoSuan, 3}},
         {},
         {STAT(Fire_damage_percent, 15), STAT(Shadow_damage_percent, 15), STAT(IntAddDamage, 100)}},
        {{{BaiBuChuanYang, 2}}, {{&Sheet::_crit_rate, 80}}, {STAT(_crit_rate, 100)}},
        {{{BaiBuChuanYang, 2}}, {{&Sheet::_crit_rate, 92}}, {STAT(_crit_rate, 110)}},
        {{{ColdToDark, 3}},
         {{&Sheet::Cold_damage_percent, 40}, {&Sheet::Shadow_damage_percent, 5}},
         {STAT(Shadow_damage_percent, 41), STAT(Cold_damage_percent, 40)}},
        {{{YuanSuZhangWo, 2}},
         {{&Sheet::Cold_damage_percent, 10},
          {&Sheet::Shadow_damage_percent, 20},
          {&Sheet::Fire_damage_percent, 30},
          {&Sheet::Lighting_damage_percent, 5}},
         {STAT(Lighting_damage_percent, 41), STAT(Cold_damage_percent, 10), STAT(Shadow_damage_percent, 20),
          STAT(Fire_damage_percent, 30), STAT(Int_percent, 20)}},
        {{{YiMaDangXian, 3}, {ExStr, 1}},
         {},
         {STAT(Str, 0), STAT(Str_percent, 0), STAT(_crit_rate, 3.5f), STAT(Attack_Speed_Add, 0)}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        CharControl& hero = Plain();
        Sheet& sheet = Emptied(hero);
        for (const auto& [stat, value] : each.before) sheet.*stat = value;
        // The counted sets are handed over directly, so wearing, counting and listing play no part
        // in these figures.
        derivation::ApplySuits(each.suits, sheet);
        for (const auto& [name, stat, value] : each.after) ExpectAbout(sheet.*stat, value);
    }
}

TEST_F(PlainHeroTest, RunesActInTheirOrderAndTheFirstOfAKindIsReadBack) {
    using enum eSkillRuneType;
    CharControl& hero = Plain();
    // Both runes of critical damage count, 150 + 10 + 15 = 175, although GetPassiveValue gives
    // back the first one's 10 alone. The dodge of 95 reads 90 and the rune adds its 5 plainly,
    // which makes 95 again; combined as chances it would be 90.5.
    hero._passive_runes = {Rune(AddAttrStr, 10),          Rune(PassiveAddSpeed, 0.15f), Rune(PassiveAddCritValue, 10),
                           Rune(PassiveAddCritValue, 15), Rune(PassiveAddDodge, 5),     Rune(Leader_AddHuDun, 20)};
    Sheet& sheet = Emptied(hero);
    sheet._dodge = 95;
    hero.CalculateSkillPassiveBase(sheet);
    ExpectSheet(hero, {STAT(Str_percent, 10), STAT(Attack_Speed_Add, 0.15f), STAT(_crit_damage, 175), STAT(_dodge, 95),
                       STAT(_crit_rate, 3.5f), STAT(_block_rate, 0)});
    EXPECT_EQ(sheet.Dodge(), 90);
    EXPECT_EQ(hero.GetPassiveValue(PassiveAddCritValue), 10);
}

// A hero's ratios are 1, but the rule is the same on both sides: life is cut to a whole number after its ratio.
TEST_F(PlainHeroTest, TheDifficultyRatiosScaleLifeDamageAndTheSpeedAbove90) {
    // 150 x 1.01 = 151.5 is cut to 151. The speed is 90 + (100 - 90) x ratio, so 0.5 gives 95 and
    // 2 gives 110, and a low ratio cannot take it below 90 by itself.
    for (const auto& [hp, atk, spd, life, damage, speed] :
         {std::tuple{1.01f, 2.f, 0.5f, 151, 30.f, 95.f}, {1.f, 1.f, 2.f, 150, 15.f, 110.f}}) {
        CharControl& hero = Plain();
        hero._attrHpRatio = hp;
        hero._attrAtkRatio = atk;
        hero._attrSpdRatio = spd;
        hero.ResetAttribute();
        const Sheet& sheet = hero._charAttribute;
        EXPECT_EQ(std::tuple(sheet.Life(), sheet._damage_min, sheet._damage_max, sheet._speed),
                  std::tuple(life, damage, damage, speed));
    }
}

TEST_F(PlainHeroTest, TalentsStayOffTheSheet) {
    const Sheet plain = Plain()._charAttribute;
    CharControl& hero = Plain();
    // Both talents are held at level 5, and the sheet must come out the same to the last bit as
    // that of a hero without them. Talents are asked for through GetGiftValue instead.
    for (const eGiftType type : {eGiftType::ReXue, eGiftType::BaQi})
        hero._gifts.push_back({._type = type, ._level = 5});
    hero.ResetAttribute();
    const Sheet& sheet = hero._charAttribute;
    EXPECT_EQ((std::array{sheet.Str, sheet.Dex, sheet.Int, sheet.Vit, sheet._damage_max, sheet._armor, sheet._crit_rate,
                          sheet._crit_damage, sheet._dodge, sheet._mana, sheet._attack_Speed}),
              (std::array{plain.Str, plain.Dex, plain.Int, plain.Vit, plain._damage_max, plain._armor, plain._crit_rate,
                          plain._crit_damage, plain._dodge, plain._mana, plain._attack_Speed}));
    EXPECT_EQ(sheet.Life(), plain.Life());
}

// The damage percent multiplies what the pieces gave, not what the main attribute adds afterwards.
TEST_F(PlainHeroTest, TheDamagePercentLeavesTheMainAttributesDamageAlone) {
    using enum eEquipmentAttrType;
    const auto extra = Carrying({{DamageMax_Add}}), percent = Carrying({{Damage_Percent}});
    ASSERT_TRUE(extra && percent);
    CharControl& plain = Plain();
    Wear(plain, extra);
    CharControl& hero = Plain();
    Wear(hero, extra);
    Wear(hero, percent);
    const Sheet &without = plain._charAttribute, &with = hero._charAttribute;
    // The difference between the two heroes is the percent of the extra maximum alone. If the
    // strength's 15 were multiplied too, it would be larger, and the minimum, to which no piece
    // adds here, would rise as well.
    ExpectAbout(with._damage_max - without._damage_max,
                extra->GetAttr(DamageMax_Add) * percent->GetAttr(Damage_Percent) / 100);
    EXPECT_EQ(with._damage_min, without._damage_min);
    EXPECT_EQ(with.Damage_percent, 0);
}
