#include "items/equipment/suit.h"
#include "items/souls/hun_zhu.h"
#include "units/unit_test.h"

namespace {

using Sheet = CharAttribute;
using enum eEquipmentAttrType;

struct Expected {
    const char* name;
    Sheet::Stat stat;
    float value;
};
#define STAT(name, value) \
    { #name, &Sheet::name, value }

// To the last bit: the figures were worked out apart from the game, in single precision.
void ExpectSheet(const CharControl& unit, std::initializer_list<Expected> stats) {
    for (const auto& [name, stat, value] : stats) EXPECT_EQ(unit._charAttribute.*stat, value) << name;
}

class DerivationTest : public UnitTest {
protected:
    static void Wear(CharControl& unit, std::shared_ptr<Equipment> piece) {
        EquipmentSet& set = unit._charState.GetCurrentEquipments();
        set.emplace(static_cast<int>(set.size()), std::move(piece));
        unit.ResetAttribute();
    }

    static void WearSuit(CharControl& unit, eSuitType suit, int pieces) {
        for (int i = 0; i < pieces; ++i) Wear(unit, Piece(eEquipmentType::Head, {}, suit));
    }

    static void WearSoul(CharControl& unit, std::shared_ptr<MoHun> soul) {
        unit._charState.SetMoHun(std::move(soul));
        unit.ResetAttribute();
    }
};

TEST_F(DerivationTest, ANewHero) {
    const CharControl& hero = MakeHero();
    ExpectSheet(hero, {STAT(Str, 15.8f), STAT(Dex, 9.7f), STAT(Int, 7.1f), STAT(Vit, 17.9f), STAT(_mana, 112.5f),
                       STAT(_damage_min, 15.8f), STAT(_damage_max, 15.8f), STAT(_armor, 15.8f),
                       STAT(_dodge, 0.48499703f), STAT(_phy_res, 0), STAT(_fire_res, 0.071f), STAT(_poison_res, 0.071f),
                       STAT(_crit_rate, 3.5f), STAT(_crit_damage, 150), STAT(_block_value, 40),
                       STAT(_attack_Speed, 1.05f), STAT(_speed, 100), STAT(Gs, -2328)});
    EXPECT_EQ(hero._charAttribute.Life(), 170);
    EXPECT_EQ(hero.GetAvgDamage(), 15);
}

TEST_F(DerivationTest, AFullyEquippedHeroAtTheCaps) {
    CharControl& hero = MakeHero(60);
    hero._charState._qn_lv = 200;
    hero._passive_runes = {{eSkillRuneType::PassiveAddCritRate, 5, 20},
                           {eSkillRuneType::AddAttrStr, 0, 20},
                           {eSkillRuneType::PassiveAddFireRes, 5, 200}};
    const auto wear = [&](eEquipmentType type, eSuitType suit, std::vector<EquipmentAttr> attrs) {
        for (const auto kind :
             {CritRate2, BlockRate2, BlockValue2, ReduceManaCost2, BossDamage2, PhysicResist, PhysicResist}) {
            attrs.push_back({kind, 100});
        }
        Wear(hero, Piece(type, std::move(attrs), suit));
    };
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
    for (const float capped :
         {sheet.Crit_rate(), sheet.Block_rate(), sheet.Block_value(), sheet.Phy_res(), sheet.BossDamage()}) {
        EXPECT_EQ(capped, 90);
    }
    EXPECT_EQ(sheet.ReduceMPCost(), 80);
    EXPECT_EQ(sheet.Life(), 7160);
    EXPECT_TRUE(sheet.DodgeAddAction);
    EXPECT_EQ(hero.GetAvgDamage(), 11545);
}

TEST_F(DerivationTest, ABossAtAHighDifficulty) {
    CharControl& boss = MakeEnemy(eMoHunType::FengWangYiSi, 105);
    boss._enemy_attrs = {{FireResist, 333.3f}, {AllMagicResist, 120.7f}, {PhysicResist, 95},
                         {BounceDamage, 15},   {ImmuneCold, 1},          {CritRate, 50}};
    boss._attrSpdRatio = 1.5f;
    boss.SetEvenIceDifficulty(115, 15);
    boss.SetEnemyIdentity(eCharIdentity::Boss);
    ASSERT_TRUE(boss.PrepareForBattle());

    ExpectSheet(
        boss, {STAT(Str, 1382.15f), STAT(Dex, 652.75f), STAT(Int, 425.25f), STAT(Vit, 18690.748f),
               STAT(_damage_min, 55286), STAT(_damage_max, 55286), STAT(_armor, 1382.15f), STAT(_dodge, 11.327499f),
               STAT(_phy_res, 90), STAT(_fire_res, 458.2525f), STAT(_shadow_res, 124.9525f), STAT(_poison_res, 4.2525f),
               STAT(_thorns, 15), STAT(_crit_rate, 3.5f), STAT(_speed, 105), STAT(Gs, 9632)});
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
    for (const Case& each : {Case{eMoHunType::KuLou, 5, Enemy, 55, 650},
                             {eMoHunType::KuLou, 6, Enemy, 82.5f, 1300},
                             {eMoHunType::ShaChong, 55, Elites, 360, 29900},
                             {eMoHunType::BianFu, 120, Enemy, 487.5f, 50000},
                             {eMoHunType::BianFu, 121, Enemy, 130, 1000},
                             {eMoHunType::LongMu, 20, Boss, 900, 8000}}) {
        CharControl& enemy = MakeEnemy(each.soul, each.level);
        enemy._charBasicAttribute = {100, 0, 100, 0, 100, 0, 100, 0};
        enemy.SetEnemyIdentity(each.identity);
        enemy.ResetAttribute();
        EXPECT_FLOAT_EQ(enemy._charAttribute._damage_max, each.damage) << each.level;
        EXPECT_EQ(enemy._charAttribute.Life(), each.life) << each.level;
    }
}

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
        surroundings().map_type = [type = map] { return type; };
        for (const int diff : {3, 6, -1}) boss.SetMapDifficulty(diff);
        expect_ratios(hp, atk);
    }
    for (const auto& [diff, hp, atk] :
         {std::tuple{5, 11.f, 2.f}, {6, 37.f, 3.4f}, {10, 61.f, 5.f}, {11, 199.f, 9.8f}}) {
        boss.SetLianHunJJDiff(diff);
        expect_ratios(hp, atk);
    }
    EXPECT_TRUE(boss._bati_halfhp);
    boss.SetEvenIceDifficulty(29, 0);
    expect_ratios(9.7f, 3.9f);
    EXPECT_FALSE(boss._bati_halfhp);

    CharControl& common = MakeEnemy(eMoHunType::KuLou);
    common.SetEvenIceDifficulty(30, 0);
    common.SetLianHunJJDiff(1);
    EXPECT_FALSE(common._bati_halfhp);
}

TEST_F(DerivationTest, DodgeAndResistanceFromAttributesLevelOff) {
    CharControl& hero = MakeHero();
    for (const auto& [dex, dodge] : {std::pair{100.f, 5.f}, {500.f, 9.8f}, {1000.f, 14.8f}, {2000.f, 14.8f}}) {
        hero._charBasicAttribute = {._dex_b = dex, ._dex_a = 0, ._int_b = 6000};
        hero.ResetAttribute();
        EXPECT_NEAR(hero._charAttribute.Dodge(), dodge, 1e-4) << dex;
    }
    EXPECT_EQ(hero._charAttribute.Cold_res(), 50);
}

TEST_F(DerivationTest, EquipmentWithARuleOfItsOwn) {
    CharControl& hero = MakeHero();
    Wear(hero, nullptr);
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
    for (const auto& [level, qn_lv, str, vit, crit] :
         {std::array{49, 30, 0, 0, 0}, {50, 30, 20, 30, 20}, {50, 4, 4, 3, 2}, {50, 5, 4, 6, 2}}) {
        CharControl& hero = MakeHero(level);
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
    EXPECT_FLOAT_EQ(hero._charAttribute.Dex, (9.7f + 70) * 1.15f);

    hero._charType = eCharType::All;
    hero.ResetAttribute();
    ExpectSheet(hero, {STAT(Dex, 9.7f), STAT(Int, 77.1f)});

    WearSoul(hero, MoHun::GenerateMoHunNone());
    ExpectSheet(hero, {STAT(Int, 7.1f)});
    EXPECT_EQ(hero.GetMoHunValue(eMoHunType::LongMu), 0);
}

TEST_F(DerivationTest, ASoulGemActsInBattleOnlyFromAFiveStarSoul) {
    CharControl& hero = MakeHero();
    const auto soul = Soul(eMoHunType::XianXueLingZhu, 1);
    soul->_hunzhu_info = HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu0, 2);
    WearSoul(hero, soul);
    EXPECT_EQ(hero._charAttribute.DrawLife, 12 + 5);
    EXPECT_EQ(hero.GetMoHunValue(eMoHunType::XianXueLingZhu), 10);
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu0), 0);
    soul->_star = 5;
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu0), 12);
    EXPECT_EQ(hero.GetHunZhuValue(eEquipMatItemType::HunZhu1), 0);
}

TEST_F(DerivationTest, SuitsNeedTwoPiecesAndTheirOwner) {
    CharControl& hero = MakeHero();
    WearSuit(hero, eSuitType::YiShenShiDan, 2);
    WearSuit(hero, eSuitType::ZhuoYueBaoJi, 1);
    EXPECT_EQ(hero.GetSuitList().size(), 1u);
    EXPECT_EQ(hero._charAttribute.Crit_rate(), 3.5f);
    WearSuit(hero, eSuitType::ZhuoYueBaoJi, 1);
    ExpectSheet(hero, {STAT(_crit_rate, 13.5f), STAT(_crit_damage, 350)});
    EXPECT_EQ(hero.GetSuitValue(eSuitType::ZhuoYueBaoJi), 200);
    EXPECT_EQ(hero.GetSuitValue(eSuitType::YiShenShiDan), 0);
}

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
    for (const auto& [first, second] : {std::pair{FireToThunder, YuanSuZhangWo}, {YuanSuZhangWo, FireToThunder}}) {
        CharControl& hero = MakeHero(1, Suit::GetSuitHero(YuanSuZhangWo));
        Wear(hero, Piece(eEquipmentType::Head, {{FireDamage_Percent}, {ColdDamage_Percent}, {ShadowDamage_Percent}}));
        WearSuit(hero, first, 2);
        WearSuit(hero, second, 2);
        const Sheet& sheet = hero._charAttribute;
        const float share = hero.GetSuitValue(second) * 0.01f;
        const float converted = second == FireToThunder
                                    ? sheet.Fire_damage_percent * share
                                    : sheet.Cold_damage_percent * share + sheet.Shadow_damage_percent * share +
                                          sheet.Fire_damage_percent * share;
        EXPECT_GT(converted, 0);
        EXPECT_EQ(sheet.Lighting_damage_percent, converted) << EnumName(second);
    }
}

TEST_F(DerivationTest, TheCavalrySuitIsNewsOnlyFromATeamMember) {
    int news = 0;
    CharControl& rider = MakeHero(1, 11);
    surroundings().run_speed_changed.Connect(rider, [&] { ++news; });
    WearSuit(rider, eSuitType::XiLiangTieQi, 2);
    EXPECT_EQ(news, 0);
    rider.AddToTeam(0);
    rider.ResetAttribute();
    EXPECT_EQ(news, 1);
}

TEST_F(DerivationTest, RunesAndTalentsAreReadBack) {
    CharControl& hero = MakeHero();
    constexpr auto kKind = eSkillRuneType::AddStateAfterAction;
    hero._passive_runes = {Rune(kKind, 3, eStateType::JiLi), Rune(kKind, 7, eStateType::HuDun)};
    EXPECT_EQ(hero.GetPassiveValue(kKind), 3);
    EXPECT_EQ(hero.GetPassiveValue(kKind, eStateType::HuDun), 7);
    EXPECT_EQ(hero.GetPassiveValue(kKind, eStateType::BaTi), 0);

    const GiftData learnt{._type = eGiftType::ReXue, ._level = 2};
    hero._gifts = {learnt, {._type = eGiftType::ReXue}, {._type = eGiftType::BaQi, ._level = 1}, learnt};
    EXPECT_EQ(hero.GetGiftValue(eGiftType::ReXue), 2 * GiftData::GetGiftValue1(learnt, 0));
    EXPECT_EQ(hero.GetGiftValue2(eGiftType::ReXue), 2 * GiftData::GetGiftValue2(learnt, 0));
}

TEST_F(DerivationTest, HpAndMpAreCutToTheNewMaximaButNeverRaised) {
    CharControl& hero = MakeHero();
    hero._charState._hp = 5000;
    hero._charState._mp = 200;
    hero.ResetAttribute();
    hero._charState._level = 30;
    hero.ResetAttribute();
    EXPECT_EQ(hero.GetHP(), 170);
    EXPECT_EQ(hero._charState._mp, 112);
}

}  // namespace
