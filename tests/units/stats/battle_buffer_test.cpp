/*
 * Plays timed effects on units through three holders: a unit's own buffs, the auras others cast on
 * it, and the team-wide buffs of one shared manager. Effects go in with a start frame, and the
 * refresh calls take the current frame number, so a test moves time along by passing rising
 * numbers instead of waiting. A refresh of a unit's store hands back the amounts due as ticks, and
 * it drops what is spent, timed out or left by a dead owner. Results are read from the stored keys
 * and from the unit's attribute sheet, which has to return to its old values once the effects are
 * gone.
 */
#include "units/stats/battle_buffer.h"

#include <gmock/gmock.h>

#include "units/stats/global_skill_manager.h"
#include "units/unit_test.h"

namespace {

using B = BattleBuffer;
using BufferStoreTest = UnitTest;

// Keys come back in the container's own order. The ElementsAre checks below compare order as well
// as content, so they count on that order being alphabetical.
std::vector<std::string> Keys(const BattleBuffers& buffers) {
    std::vector<std::string> keys;
    for (const auto& [key, buffer] : buffers) keys.push_back(key);
    return keys;
}

// Leaves _owner at its default, which gives an effect that no unit's death can end; tests that
// need a caster set it afterwards. The designators have to follow the order in which BattleBuffer
// declares its members.
BattleBuffer Buff(std::string_view key, float value, float duration = 5, int last_frame = 0) {
    return {._value = value, ._duration = duration, .key = std::string(key), ._lastFrame = last_frame};
}

// A path of just "BufferEffects/" is the answer for a key that has no picture of its own. The sets
// are independent of each other: BF_Crit_Onhit has an icon though it is neither buff nor debuff,
// and BF_Chill is a debuff without an icon. The last row shows that case matters, since "bf_stun"
// falls into no set while BF_Stun counts as a debuff in a later test.
TEST(BattleBufferTest, KeysFallIntoTheirSetsAndFindTheirEffects) {
    const struct {
        std::string_view key;
        bool debuff, buff, icon;
        // The same key can look different as a buff and as an aura: BF_Add_Damage has one path
        // here and another there, and BF_Tuji has a path only as an aura.
        const char *effect, *aura;
    } cases[] = {
        {B::BF_Chill, true, false, false, "BufferEffects/", "BufferEffects/"},
        {B::BF_Sub_Dodge, true, false, false, "BufferEffects/", "BufferEffects/"},
        {B::BF_Add_Speed, false, true, true, "BufferEffects/buff_addspd", "BufferEffects/"},
        {B::BF_Crit_Onhit, false, false, true, "BufferEffects/debuff_shenpan", "BufferEffects/"},
        {B::BF_Power, false, false, true, "BufferEffects/buff_addatk_power", "BufferEffects/"},
        {B::BF_Add_Damage, false, true, true, "BufferEffects/buff_addatk", "BufferEffects/Lightring_damage"},
        {B::BF_Add_Armor, false, true, true, "BufferEffects/buff_adddef", "BufferEffects/Lightring_armor"},
        {B::BF_Tuji, false, false, false, "BufferEffects/", "BufferEffects/buff_shaobing_tuji"},
        {B::BF_Baolei, false, false, false, "BufferEffects/", "BufferEffects/buff_shaobing_baolei"},
        {B::BF_Add_Life, false, true, false, "BufferEffects/", "BufferEffects/"},
        {B::BF_Freeze, true, false, false, "BufferEffects/Frozen", "BufferEffects/"},
        {B::Immune_Fire, false, false, false, "BufferEffects/Immune_Fire", "BufferEffects/"},
        {B::Immune_Cold, false, false, false, "BufferEffects/", "BufferEffects/"},
        {B::Global_add_all_time, false, false, false, "BufferEffects/debuff_fengbao", "BufferEffects/"},
        {B::BF_Thorns, false, true, false, "BufferEffects/huodun", "BufferEffects/"},
        {B::BF_Taunt, false, true, false, "BufferEffects/QuMoShi_MoFaDun", "BufferEffects/"},
        {B::BF_Cold_Burn, false, false, false, "BufferEffects/", "BufferEffects/"},
        {B::BF_Heal, false, false, false, "BufferEffects/", "BufferEffects/"},
        {"bf_stun", false, false, false, "BufferEffects/", "BufferEffects/"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(B::IsDebuffer(each.key), each.debuff) << each.key;
        EXPECT_EQ(B::IsBuffer(each.key), each.buff) << each.key;
        EXPECT_EQ(B::IsShowIcon(each.key), each.icon) << each.key;
        EXPECT_EQ(B::GetEffectPath(each.key), each.effect) << each.key;
        EXPECT_EQ(B::GetLightringEffectPath(each.key), each.aura) << each.key;
    }
    // A buffer built without a duration still lasts 5, the same as the default of Buff above.
    EXPECT_EQ(BattleBuffer()._duration, 5);
}

// The store keeps a pointer back to the unit that holds it, and its effects act through that
// pointer, so it must name this very unit and not the template it was made from.
TEST_F(BufferStoreTest, EveryUnitIsMadeWithAnEmptyStoreOfItsOwn) {
    CharControl& hero = MakeHero();
    CharControl& enemy = MakeEnemy(eMoHunType::ShaChong);
    for (CharControl* unit : {&hero, &enemy}) {
        EXPECT_EQ(unit->_bufferManager._self, unit);
        EXPECT_TRUE(unit->_bufferManager._battleBuffer.empty() && unit->_bufferManager._battleLightring.empty());
    }
}

// Six keys cover the kinds that matter for removal: two buffs, three debuffs of which chill is
// treated apart, and BF_Heal, which is neither and so outlives both kinds of removal.
TEST_F(BufferStoreTest, BuffsAreStoredReadByTheSheetAndTakenOffByKind) {
    CharControl& hero = MakeHero();
    BufferManager& store = hero._bufferManager;
    // Taken before any buff is added, to compare with at the end.
    const float speed = hero._charAttribute.Attack_Speed();
    for (const auto key : {B::BF_Add_Speed, B::BF_Stun, B::BF_Sub_Armor, B::BF_Chill, B::BF_Add_Armor, B::BF_Heal}) {
        store.AddBattleBuffer(Buff(key, 0.5f));
    }
    // The same 0.5 works in two ways: BF_Add_Speed adds half a percent (100.5 / 100), while
    // BF_Chill multiplies the whole by 0.5.
    EXPECT_FLOAT_EQ(hero._charAttribute.Attack_Speed(), speed * 0.5f * 100.5f / 100) << "chill is a factor";
    // Stun, lowered armor and chill.
    EXPECT_EQ(store.GetDebufferCount(), 3);
    // Icons stand three to a row, 22 apart and centred on 0, in key order; the fourth starts a new
    // row at y 22. Chill and heal take no place, as they have no icon.
    EXPECT_THAT(store.RefreshBufferIcon(), testing::ElementsAre(testing::Pair("BF_Add_Armor", Vec3(-22, 0, 0)),
                                                                testing::Pair("BF_Add_Speed", Vec3(0, 0, 0)),
                                                                testing::Pair("BF_Stun", Vec3(22, 0, 0)),
                                                                testing::Pair("BF_Sub_Armor", Vec3(-22, 22, 0))));

    // With true, chill goes and the stun and the lowered armor stay; with false, further down,
    // those two go as well.
    store.RemoveDebuffer(true);
    EXPECT_EQ(store.GetDebufferCount(), 2);
    store.RemoveBuffer(false);
    EXPECT_THAT(Keys(store._battleBuffer), testing::ElementsAre("BF_Heal", "BF_Stun", "BF_Sub_Armor"));
    store.RemoveDebuffer(false);
    EXPECT_THAT(Keys(store._battleBuffer), testing::ElementsAre("BF_Heal"));
    // Removing a key that is not stored must do no harm.
    store.RemoveBattleBuffer("BF_Nothing");
    store.RemoveAllBattleBuffer();
    EXPECT_TRUE(store._battleBuffer.empty());
    // The sheet holds no trace of the speed buff or the chill once they are removed.
    EXPECT_FLOAT_EQ(hero._charAttribute.Attack_Speed(), speed);
}

// All five start at frame 0. Poison and mana pay out by ticks, while the stun and the two armor
// effects just wait for their time to end.
TEST_F(BufferStoreTest, TickingBuffsGiveOutTheirValueOverTheirFramesAndTheOthersRunOut) {
    BufferManager& store = MakeHero()._bufferManager;
    store.AddBattleBuffer(Buff(B::BF_Poison, 10));
    store.AddBattleBuffer(Buff(B::BF_Add_Mana, 0.5f, 30));
    store.AddBattleBuffer(Buff(B::BF_Stun, 0, 5));
    store.AddBattleBuffer(Buff(B::BF_Add_Armor, 20, 5));
    store.AddBattleBuffer(Buff(B::BF_Sub_Armor, 20, 8));

    EXPECT_TRUE(store.RefreshBufferStatus(2).empty()) << "fewer than three frames";
    auto ticks = store.RefreshBufferStatus(3);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].key, "BF_Add_Mana");
    // 0.5 over 30 frames is 0.05 for three frames, which is raised to 1. That is more than the
    // buff held, so it is used up and leaves the store long before frame 30.
    EXPECT_FLOAT_EQ(ticks[0].part, 1) << "never less than one, even with less left";
    EXPECT_EQ(ticks[1].key, "BF_Poison");
    EXPECT_FLOAT_EQ(ticks[1].part, 6);  // 10 over 5 frames, for 3 of them
    EXPECT_FALSE(store._battleBuffer.contains("BF_Add_Mana")) << "spent";
    // A tick takes its part from both numbers, 10 - 6 = 4 and 5 - 3 = 2, so the rate stays at 2 a
    // frame.
    EXPECT_FLOAT_EQ(store._battleBuffer.at("BF_Poison")._value, 4);
    EXPECT_FLOAT_EQ(store._battleBuffer.at("BF_Poison")._duration, 2);

    store.RefreshBuffer(4);  // the buffs, not the debuffs, start their clocks again
    // Poison last ticked at frame 3, so only two frames have passed. The stun ends here at 0 + 5,
    // but the added armor, restarted at 4, now runs until 9.
    EXPECT_TRUE(store.RefreshBufferStatus(5).empty());
    EXPECT_THAT(Keys(store._battleBuffer), testing::ElementsAre("BF_Add_Armor", "BF_Poison", "BF_Sub_Armor"));
    ticks = store.RefreshBufferStatus(6);
    ASSERT_EQ(ticks.size(), 1u);
    // Three frames at 2 each would be 6, but a tick cannot give more than the 4 that are left.
    EXPECT_FLOAT_EQ(ticks[0].part, 4);
    EXPECT_THAT(Keys(store._battleBuffer), testing::ElementsAre("BF_Add_Armor", "BF_Sub_Armor"));
    // The lowered armor kept its first clock and ends at 0 + 8; the added armor is 4 frames into
    // its 5.
    store.RefreshBufferStatus(8);
    EXPECT_THAT(Keys(store._battleBuffer), testing::ElementsAre("BF_Add_Armor"));
    store.ReduceBattleBufferTime(B::BF_Add_Armor, 3);
    EXPECT_FLOAT_EQ(store._battleBuffer.at("BF_Add_Armor")._duration, 2);
    // Taking away the last of the duration removes the buff at once, without waiting for a
    // refresh.
    store.ReduceBattleBufferTime(B::BF_Add_Armor, 2);
    EXPECT_TRUE(store._battleBuffer.empty());
}

// The caster's health decides how long an aura lives, so the caster is a second unit with a life
// of its own.
TEST_F(BufferStoreTest, AurasEndWithTheirCasterAndAddLifeForAsLongAsTheyLast) {
    CharControl& hero = MakeHero();
    CharControl& caster = MakeHero(1, 6);
    // A fresh unit has no HP and would count as dead, which would end its auras at the first
    // refresh.
    caster.SetHp(1);
    // Contents moved in from elsewhere: the store still acts on its own unit.
    hero._bufferManager = {{}, {{"BF_Add_Damage", Buff(B::BF_Add_Damage, 10)}}};
    BufferManager& store = hero._bufferManager;
    const int64_t life = hero._charAttribute.Life();
    hero.SetHp(life / 2);

    BattleBuffer add_life = Buff(B::BF_Add_Life, 50);
    add_life._owner = &caster;
    store.AddBattleLightring(add_life);
    // The 50 is a percentage of the maximum, and the current HP rises by the same amount as the
    // maximum does.
    EXPECT_EQ(hero._charAttribute.Life(), life + life / 2);
    EXPECT_EQ(hero.GetHP(), life / 2 + life / 2);
    BattleBuffer heal = Buff(B::BF_Heal, 7);
    heal._owner = &caster;
    store.AddBattleLightring(heal);

    auto ticks = store.RefreshLightringStatus(3);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].key, "BF_Heal");
    // An aura pays its whole value at each tick, unlike a buff, which spreads its value over its
    // duration.
    EXPECT_FLOAT_EQ(ticks[0].part, 7);
    EXPECT_TRUE(store.RefreshLightringStatus(5).empty());

    hero.SetHp(life + life / 2);
    caster.SetHp(0);
    // Three frames after the last tick another heal would be due, but the dead caster's auras are
    // dropped without a final tick.
    EXPECT_TRUE(store.RefreshLightringStatus(6).empty());
    EXPECT_THAT(Keys(store._battleLightring), testing::ElementsAre("BF_Add_Damage"))
        << "an aura without a caster stays";
    EXPECT_EQ(hero.GetHP(), life) << "cut to the lowered most";
    store.RemoveAllBattleLightring();
    EXPECT_TRUE(store._battleLightring.empty());
}

// Both ways to end are kept apart: the storm loses its owner at frame 3, before its 4 frames are
// over, and the other buff has no owner and runs its full 8.
TEST_F(BufferStoreTest, TeamWideBuffsEndWithTheirOwnerOrTheirTime) {
    GlobalSkillManager& team = *GlobalSkillManager::Instance();
    CharControl& hero = MakeHero();
    CharControl& owner = MakeHero(1, 6);
    owner.SetHp(1);
    const float stun_time = hero._charAttribute.Stun_reduce_time();
    // The manager is one shared instance, so this makes sure that the test starts with nothing
    // stored in it.
    EXPECT_FALSE(team.HasBattleBuff());

    BattleBuffer storm = Buff(B::Global_add_all_time, 30, 4);
    storm._owner = &owner;
    team.AddBattleBuffer(storm, hero.object());
    team.AddBattleBuffer(Buff(B::Global_add_all_dot, 5, 8), hero.object());
    EXPECT_TRUE(team.HasBattleBuff());
    // The effect reaches the sheet of a hero who is not the owner.
    EXPECT_FLOAT_EQ(hero._charAttribute.Stun_reduce_time(), stun_time - 30);

    team.RefreshBufferStatus(3);
    EXPECT_EQ(team._battleBuffer.size(), 2u);
    owner.SetHp(0);
    // The same frame as before: the owner's death alone makes the difference, and the sheet gets
    // its 30 back.
    team.RefreshBufferStatus(3);
    EXPECT_THAT(Keys(team._battleBuffer), testing::ElementsAre("Global_add_all_dot"));
    EXPECT_FLOAT_EQ(hero._charAttribute.Stun_reduce_time(), stun_time);
    team.RefreshBufferStatus(8);
    EXPECT_FALSE(team.HasBattleBuff());

    team.AddBattleBuffer(Buff(B::Global_add_crit_res, 5), hero.object());
    team.RemoveAllBattleBuffer();
    EXPECT_FALSE(team.HasBattleBuff());
}

}  // namespace
