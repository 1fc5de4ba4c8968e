/*
 * Checks how HP, MP, anger and the celestial gems change, and what is reported when they do. Most
 * tests wound a unit first, replace hooks of the shared surroundings to set curses, states or
 * being in battle, then compare both the returned amount and the value kept. The two can differ,
 * since the return is the gain after its modifiers but before it is cut to the maximum. The last
 * tests use a real battle, because AddTianXinGem does nothing outside one.
 */
#include <limits>
#include <map>

#include "combat/battle_test.h"
#include "units/unit_test.h"

namespace {

class VitalsTest : public UnitTest {
protected:
    // With 100 of 10000 HP and 10 of 112.5 MP.
    static CharControl& Wounded(CharControl& unit) {
        // With a maximum of 10000 one percent is 100, so shares are easy to read off in the tests.
        unit._charAttribute.SetLife(10000);
        unit.SetHp(100);
        unit.SetMp(10);
        return unit;
    }

    // Replaces all earlier curses. The map is copied into the hook, which outlives this call, and
    // looking up a kind that is not in it inserts a zero, which is why the lambda is mutable.
    static void Curse(std::map<eMapBuffType, float> curses) {
        UnitSurroundings::Instance()->map_buff_value = [curses](eMapBuffType type) mutable { return curses[type]; };
    }

    static void SetInBattle(bool in_battle) {
        surroundings().in_battle = [in_battle] { return in_battle; };
    }
};

// Outside a battle one curse counts; in battle the weakening state and the second curse join in.
// Losses pass unchanged, so a curse never softens damage.
TEST_F(VitalsTest, CursesAndStatesWeakenHealing) {
    CharControl& hero = Wounded(MakeHero());
    CharControl& enemy = Wounded(MakeEnemy(eMoHunType::KuLou));
    Curse({{eMapBuffType::JinLiao, 30}, {eMapBuffType::YongYeZuZhou, 20}});
    surroundings().state_value = [](const CharControl&, eStateType type) { return type == eStateType::RuoLiao; };

    EXPECT_EQ(hero.AddHP(1000, false, false, 0), 800);
    SetInBattle(true);
    // 1000 is halved to 500, less 30 percent is 350, less 20 percent is 280.
    EXPECT_EQ(hero.AddHP(1000, false, false, 0), 280);
    EXPECT_EQ(hero.AddHP(-80, false, false, 0), -80);
    // 100 + 800 + 280 - 80.
    EXPECT_EQ(hero.GetHP(), 1100);
    // The state halves an enemy's healing too, but the curses leave it alone.
    EXPECT_EQ(enemy.AddHP(1000, false, false, 0), 500);

    // Mana feels the 20 percent curse alone, even in battle.
    EXPECT_EQ(hero.AddMP(50, false, false, 0), 40);
    EXPECT_EQ(hero.AddMP(-5, false, false, 0), -5);
    EXPECT_EQ(enemy.AddMP(50, false, false, 0), 50);
}

TEST_F(VitalsTest, TheCursesOfHealingSpareEveryEnemyButNoSummonAndAHalvedHealRoundsDown) {
    CharControl& elite = Wounded(MakeEnemy(eMoHunType::KuLou));
    elite.SetEnemyIdentity(eCharIdentity::Elites);
    CharControl& summon = Wounded(MakeHero());
    summon.SetEnemyIdentity(eCharIdentity::Player_summon);
    Curse({{eMapBuffType::JinLiao, 30}, {eMapBuffType::YongYeZuZhou, 20}});
    SetInBattle(true);
    EXPECT_EQ(elite.AddHP(1000, false, false, 0), 1000);
    // A summon of the player is cursed as a hero is: 1000 * 0.7 * 0.8.
    EXPECT_EQ(summon.AddHP(1000, false, false, 0), 560);
    EXPECT_EQ(summon.GetHP(), 660);

    CharControl& hero = Wounded(MakeHero());
    Curse({{eMapBuffType::YongYeZuZhou, 50}});
    surroundings().state_value = [](const CharControl&, eStateType type) { return type == eStateType::RuoLiao; };
    // Rounding after each step matters: 3.5 drops to 3, half of which drops to 1.
    EXPECT_EQ(hero.AddHP(7, false, false, 0), 1) << "halved to 3, then the curse";
    EXPECT_EQ(hero.AddHP(1, false, false, 0), 0) << "halved to nothing";
    EXPECT_EQ(hero.GetHP(), 101);

    CharControl& mage = Wounded(MakeHero());
    Curse({{eMapBuffType::YongYeZuZhou, 25}});
    // 7.5 loses its half.
    EXPECT_EQ(mage.AddMP(10, false, false, 0), 7);
}

TEST_F(VitalsTest, HpAndMpStayInRange) {
    CharControl& hero = Wounded(MakeHero());
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    // Adding this to the 100 HP held would overflow, so the sum must be limited before it is made.
    // The return is still the amount asked for.
    EXPECT_EQ(hero.AddHP(kHuge, false, false, 0), kHuge);
    EXPECT_EQ(hero.GetHPPercent(), 1);
    EXPECT_EQ(hero.AddHPByPercent(-0.25f, false, false, 0), -2500);
    // The last argument keeps one HP, however large the loss.
    hero.AddHP(-20000, false, false, 0, "", true);
    EXPECT_EQ(hero.GetHP(), 1);

    hero.AddMP(std::numeric_limits<int>::max(), false, false, 0);
    // The maximum of 112.5 is cut to a whole number when it is filled.
    EXPECT_EQ(hero._charState._mp, 112);
    // The share is taken from 112.5 itself, since twice 112 would be 224, and the full loss is
    // returned although just 112 were there.
    EXPECT_EQ(hero.AddMPByPercent(-2, false, false), -225);
    EXPECT_EQ(hero._charState._mp, 0);

    hero.AddHP(-500, false, false, 0);
    EXPECT_EQ(hero.GetHP(), 0);
    EXPECT_TRUE(hero.IsDead());
    EXPECT_EQ(hero.GetHPPercent(), 0);

    // This kind of enemy cannot fall below one HP, even without the argument used above.
    CharControl& dummy = Wounded(MakeEnemy(eMoHunType::MuZhuang));
    dummy.AddHP(-500, false, false, 0);
    EXPECT_EQ(dummy.GetHP(), 1);
}

// 250.25 and 37.75 both go down, so the result is cut and not rounded to the nearest.
TEST_F(VitalsTest, ShareGainsDropTheirFraction) {
    CharControl& hero = Wounded(MakeHero());
    hero._charAttribute.SetLife(1001);
    hero._charAttribute._mana = 75.5f;
    hero.SetMp(0);
    EXPECT_EQ(hero.AddHPByPercent(0.25f, false, false, 0), 250);
    EXPECT_EQ(hero.GetHP(), 350);
    EXPECT_EQ(hero.AddMPByPercent(0.5f, false, false), 37);
    EXPECT_EQ(hero._charState._mp, 37);
}

TEST_F(VitalsTest, TheDeadGainNothing) {
    // Not wounded on purpose: a fresh hero has 0 HP, and neither healing nor mana nor anger may
    // bring him back.
    CharControl& hero = MakeHero();
    EXPECT_EQ(hero.AddHP(1000, false, false, 0), 0);
    EXPECT_EQ(hero.AddMP(10, false, false, 0), 0);
    hero.AddAnger(10, eAddAngerSource::Extra);
    EXPECT_TRUE(hero.IsDead());
    EXPECT_EQ(hero._charState._anger, 0);
}

// An empty template gives maximums of zero, which must not be divided by. The display gets a
// maximum of 1 instead, while the unit's own stays at zero.
TEST_F(VitalsTest, AUnitWithoutLifeOrManaHasFractionsOfZero) {
    CharControl& unit = UnitTemplate().MakeUnit(scene::Root());
    EXPECT_EQ(unit.GetHPPercent(), 0);
    EXPECT_EQ(unit.GetMPPercent(), 0);

    int64_t shown_max = 0;
    unit.vitals_changed.Connect([&](const CharControl::Vitals& vitals) { shown_max = vitals.hp_max; });
    unit.RefreshHudShow();
    EXPECT_EQ(shown_max, 1);
}

TEST_F(VitalsTest, AngerGrowsByItsSource) {
    using enum eAddAngerSource;
    CharControl& hero = Wounded(MakeHero());
    hero._charAttribute.ExtraAnger = 2.9f;
    hero._charAttribute.TakeDamageExtraAnger = 1;
    int effects = 0;
    hero.anger_gain_shown.Connect([&] { ++effects; });
    // Each row adds to the one before. Attacks and skills gain the extra 2.9 cut to 2, as in 0 + 6
    // + 2 = 8 and 8 + 5 + 2 = 15; damage taken gains its own extra 1; map attacks gain nothing
    // more. The last rows show the limits, 100 and 0.
    for (const auto& [source, amount, total] : {std::tuple{BasicAttack, 6, 8},
                                                {Skill, 5, 15},
                                                {TakeDamage, 4, 20},
                                                {MapAttack, 10, 30},
                                                {Extra, 100, 100},
                                                {MapAttack, -150, 0}}) {
        hero.AddAnger(amount, source);
        EXPECT_EQ(hero._charState._anger, total);
    }
    // Six changes of anger, but a single one asks for the effect.
    EXPECT_EQ(effects, 1);

    hero._charAttribute.AddDamageAndNoAnger = 35;
    hero.AddAnger(10, Extra);
    SetInBattle(true);
    hero.AddAnger(10, Extra);
    // Two gains of 10, one outside a battle and one in it, leave 10 and not 20.
    EXPECT_EQ(hero._charState._anger, 10);

    // Alive and without the attribute set above, so the zero comes from being an enemy.
    CharControl& enemy = Wounded(MakeEnemy(eMoHunType::KuLou));
    enemy.AddAnger(10, Extra);
    EXPECT_EQ(enemy._charState._anger, 0);
}

TEST_F(VitalsTest, GainsAreShownWhenAsked) {
    CharControl& hero = Wounded(MakeHero());
    std::vector<std::string> shown;
    const auto note = [&](const CharControl::ShownGain& gain) {
        shown.push_back(gain.icon + gain.prefix + std::to_string(gain.amount));
    };
    hero.hp_gain_shown.Connect(note);
    hero.mp_gain_shown.Connect(note);
    SetInBattle(true);

    hero.AddHP(5, false, false, 0);
    // The text shows the 20000 asked for, though there was room for just 9895.
    hero.AddHP(20000, false, true, 0, "+");
    // "drawlife" is not printed as a prefix like "+": it turns into the icon in front of the
    // colour. The gain is shown even though HP is already full.
    hero.AddHP(7, false, true, 0, "drawlife");
    hero.AddMP(-3, false, true, 0);
    hero.AddMP(3, false, true, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"[00ff00]+20000", "DrawLife[00ff00]7", "[4488ff]3"}));
}

// Rewards belong to receiving a gem and not to keeping it, so a full hand still earns them.
TEST_F(VitalsTest, ASeventhCelestialGemIsLostButStillRewarded) {
    CharControl& tianxin = Wounded(MakeHero(1, 12));
    tianxin._passive_runes = {Rune(eSkillRuneType::AddHPWhenGetTJDark, 25),
                              Rune(eSkillRuneType::AddHuDunWhenGetTJIce, 50)};
    std::vector<float> shields;
    surroundings().state_earned.Connect(tianxin, [&](CharControl&, eStateType type, float amount, float) {
        if (type == eStateType::HuDun) shields.push_back(amount);
    });

    tianxin.AddTianXinGem(kIceGem, 1);
    EXPECT_TRUE(tianxin.GetTianXinGemList().empty()) << "outside a battle";
    // GainTianXinGem works without a battle, unlike the AddTianXinGem call above, which gave
    // neither a gem nor a shield.
    for (int i = 0; i < 6; ++i) tianxin.GainTianXinGem(kIceGem);
    tianxin.GainTianXinGem(kDarkGem);
    EXPECT_EQ(tianxin.GetTianXinGemCount(kIceGem), 6);
    EXPECT_EQ(tianxin.GetTianXinGemCount(kDarkGem), 0);
    // One shield for each ice gem, 50 percent of 10000.
    EXPECT_EQ(shields, std::vector<float>(6, 5000));
    // The lost dark gem healed 25 percent of 10000 on top of the 100.
    EXPECT_EQ(tianxin.GetHP(), 2600);

    tianxin.RestockForBattle();
    EXPECT_TRUE(tianxin.GetTianXinGemList().empty());

    // The shield takes twenty hundredths in single precision: a hair under a fifth of 10000.
    tianxin._passive_runes = {Rune(eSkillRuneType::AddHuDunWhenGetTJIce, 20)};
    shields.clear();
    tianxin.GainTianXinGem(kIceGem);
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_LT(shields[0], 2000);
    EXPECT_GT(shields[0], 1999.99f);
}

}  // namespace

namespace {

using TianXinInBattleTest = BattleTest;

TEST_F(TianXinInBattleTest, EachGemPastTheSixthIsLostButStillHeals) {
    Begin({12}, 1);
    CharControl& tianxin = hero(12);
    GiveRune(tianxin, eSkillRuneType::AddHPWhenGetTJDark, 20);
    // Five gems are set directly, so of the three added next one finds a place and two are lost.
    tianxin._tianxin_gems = {kIceGem, kIceGem, kIceGem, kIceGem, kIceGem};
    tianxin.SetHp(1000);
    std::vector<std::vector<int>> shown;
    tianxin.tianxin_gems_changed.Connect([&](const std::vector<int>& gems) { shown.push_back(gems); });
    tianxin.AddTianXinGem(kDarkGem, 3);
    const std::vector<int> held{kIceGem, kIceGem, kIceGem, kIceGem, kIceGem, kDarkGem};
    EXPECT_EQ(tianxin.GetTianXinGemList(), held);
    EXPECT_EQ(tianxin.GetTianXinGemCount(kDarkGem), 1);
    EXPECT_EQ(tianxin.GetHP(), 1000 + 3 * 2000) << "a fifth of 10000 is 2000, not a hair less";
    EXPECT_EQ(shown, std::vector<std::vector<int>>{held}) << "shown once, at the end";

    tianxin.ClearTianXinGem();
    EXPECT_TRUE(tianxin.GetTianXinGemList().empty());
    EXPECT_EQ(shown.back(), std::vector<int>{}) << "her display shows none";
}

// The shield follows the maximum life and not the current HP, which is why the two are set far
// apart.
TEST_F(TianXinInBattleTest, AnIceGemShieldsHerByHerLifeAndOnlyHerRunesCount) {
    Begin({0, 12}, 1);
    CharControl& tianxin = hero(12);
    tianxin._charAttribute.SetLife(4000);
    tianxin.SetHp(1000);
    GiveRune(tianxin, eSkillRuneType::AddHuDunWhenGetTJIce, 50);
    GiveRune(tianxin, eSkillRuneType::AddHPWhenGetTJDark, 0);
    std::vector<std::pair<float, float>> shields;
    UnitSurroundings::Instance()->state_earned.Connect(
        tianxin, [&](CharControl& unit, eStateType type, float amount, float length) {
            if (&unit == &tianxin && type == eStateType::HuDun) shields.emplace_back(amount, length);
        });
    tianxin.AddTianXinGem(kIceGem, 2);
    // Half of 4000, once for each gem, with a length of 1000. Half of her current HP would have
    // been 500.
    EXPECT_EQ(shields, (std::vector<std::pair<float, float>>(2, {2000, 1000})));
    EXPECT_TRUE(tianxin.HaveState(eStateType::HuDun));
    tianxin.AddTianXinGem(kDarkGem, 1);
    EXPECT_EQ(tianxin.GetTianXinGemList(), (std::vector{kIceGem, kIceGem, kDarkGem}));
    EXPECT_EQ(tianxin.GetHP(), 1000) << "a rune of nothing heals nothing";
    EXPECT_EQ(shields.size(), 2u);

    // Another hero, with a battle display and the same runes, gathers none.
    CharControl& other = hero();
    // With the same runes and a stronger dark one, the outcome can differ only because of which
    // hero this is.
    other._passive_runes = tianxin._passive_runes;
    GiveRune(other, eSkillRuneType::AddHPWhenGetTJDark, 30);
    other.SetHp(1000);
    other.AddTianXinGem(kDarkGem, 1);
    other.AddTianXinGem(kIceGem, 1);
    EXPECT_TRUE(other.GetTianXinGemList().empty());
    EXPECT_EQ(other.GetHP(), 1000);
    EXPECT_FALSE(other.HaveState(eStateType::HuDun));
}

}  // namespace
