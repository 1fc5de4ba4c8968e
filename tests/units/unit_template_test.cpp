/*
 * Reads sample unit templates from a content file, builds units from them and checks the numbers
 * they end up with. The samples are separate from the tests' code, so the expected values here and
 * the file have to be changed together. Broken samples must fail while they are being read, before
 * a unit exists.
 */
#include <gmock/gmock.h>

#include "platform/content/content.h"
#include "units/unit_test.h"

namespace {

using UnitTemplateTest = UnitTest;

// Converts just the field with the given name, so a broken sample cannot upset a test that asks
// for another. An unknown name gives a default template without an error.
UnitTemplate Sample(std::string_view name) {
    UnitTemplate sample;
    content::Read("samples/unit_templates.yaml", [&](const content::Node& root) {
        for (const auto& [field, node] : root.Fields()) {
            if (field == name) sample = node.As<UnitTemplate>();
        }
    });
    return sample;
}

TEST_F(UnitTemplateTest, AHeroStartsLockedAndUntrained) {
    CharControl& hero = Sample("hero").MakeUnit(scene::Root());
    CharState state = hero._charState;
    EXPECT_FALSE(state._unlocked);
    EXPECT_EQ(state._buy_type, 1);
    EXPECT_EQ(state._buy_price, 5000);
    EXPECT_EQ(state._skill_states, std::vector{SkillState::Untrained()});
    EXPECT_EQ(hero._gifts.at(1)._index, 1);
    hero.SetupState(state);
    // While the hero is locked, SetupState leaves the sheet at zero; the same state gives 240 life
    // once unlocked.
    EXPECT_EQ(hero._charAttribute.Life(), 0);

    state._unlocked = true;
    hero.SetupState(state);
    EXPECT_EQ(hero._charAttribute.Life(), 240);
    EXPECT_EQ(hero._charAttribute.Mana(), 107);
    EXPECT_EQ(hero.GetAvgDamage(), 4);
    EXPECT_EQ(hero._charAttribute.Block_rate(), 0);
}

// PrepareForBattle has to come first: it must succeed before the values below are worth reading.
TEST_F(UnitTemplateTest, AnEnemyIsReadyForBattleWithAllItsPassiveRunes) {
    CharControl& enemy = Sample("enemy").MakeUnit(scene::Root());
    ASSERT_TRUE(enemy.PrepareForBattle());
    EXPECT_TRUE(enemy.isEnemy());
    EXPECT_EQ(enemy.GetHP(), 150);
    EXPECT_EQ(enemy._enemy_shiqi_max, 3);
    EXPECT_EQ(enemy._charAttribute.Phy_res(), 25);
    EXPECT_TRUE(enemy._charAttribute.Immune_liuxue);
    EXPECT_EQ(enemy._charAttribute.Block_rate(), 10);
    EXPECT_EQ(enemy._charAttribute.Crit_damage(), 180);
}

TEST_F(UnitTemplateTest, MistakesAreRefused) {
    for (const auto& [name, message] : {std::pair{"two_prices", "diamonds"},
                                        {"no_weapon", "starting weapon"},
                                        {"no_main_attr", "one main attribute"},
                                        {"unknown_skill", "no skill 1"},
                                        {"hero_with_attrs", "attrs"},
                                        {"unknown_attr", "PhysicalResist"},
                                        {"untimed_animation", "animation 1"}}) {
        // The matcher needs something to call, hence the lambda. It checks the exception's type
        // and only a part of its text.
        EXPECT_THAT([sample = name] { Sample(sample); },
                    testing::ThrowsMessage<content::Error>(testing::HasSubstr(message)));
    }
}

}  // namespace
