/*
 * Plays randomly drawn fights to their end on automatic control and checks the units' vitals after
 * each step. A shard seeds the shared random source for each fight, so a failure can be traced to
 * its seed. StartAtRandom builds both sides, VitalsInRange guards the limits, and Pulse takes a
 * snapshot whose comparison tells a long fight from a frozen one. Fights still going after an hour
 * of game time are broken off and counted.
 */
#include <numeric>

#include "battle_test.h"
#include "combat/auto_battle_control.h"
#include "combat/battle_math.h"
#include "items/souls/mo_hun_type.h"
#include "story/map_buff_manager.h"
#include "world/enemies/enemy_templates.h"

namespace {

constexpr int kShards = 10;
#ifdef __SANITIZE_ADDRESS__
constexpr int kBattlesPerShard = 10;
#else
constexpr int kBattlesPerShard = 100;
#endif

class SoakTest : public BattleTest, public testing::WithParamInterface<int> {
protected:
    // The upper bound of Range is excluded, as the indexing of kinds below relies on. That gives
    // one to five heroes, up to three curses and one to six enemies.
    static void StartAtRandom() {
        Random& random = Random::Shared();
        std::vector<int> roster(data()._heros.size()), team(random.Range(1, 6));
        std::iota(roster.begin(), roster.end(), 0);
        for (int& index : team) index = TakeAtRandom(roster);
        const int level = random.Range(1, data()._maxLevel + 1);
        SetTeam(team, level);
        for (const int index : team) EquipAtRandom(hero(index));

        // The buff manager is shared between fights, so curses from the previous seed would
        // otherwise stay in force.
        MapBuffManager::Instance()->RemoveAllBuff();
        auto curses = EnumValues<eMapBuffType>();
        std::erase_if(curses, [](eMapBuffType type) {
            return MapBuffData::IsBuffOrDebuff(type) || type == eMapBuffType::Debuff_None;
        });
        for (int count = random.Range(0, 4); count > 0; --count)
            MapBuffManager::Instance()->AddMapBuff(TakeAtRandom(curses), random.Range(1, 4), 0);

        // The training dummies are made to last, and the plain ones never fall.
        auto kinds = EnemyTemplatePaths();
        std::erase_if(kinds, [](const std::string& path) {
            const eMoHunType soul = FindEnemyTemplate(path)->_enemy_mohun;
            return soul == eMoHunType::MuZhuang || soul == eMoHunType::MuZhuangTZ;
        });
        std::vector<std::string> enemies(random.Range(1, 7));
        for (std::string& enemy : enemies) enemy = kinds[random.Range(0, static_cast<int>(kinds.size()))];
        StartBattle(MakeGroup(enemies, static_cast<eEnemyGroupType>(random.Range(0, 5))),
                    std::max(1, level + random.Range(-5, 6)));
    }

    // What changes while the units still act on each other.
    static std::vector<float> Pulse() {
        std::vector<float> pulse;
        for (const CharControl* unit : battle().AllUnits()) {
            const CharState& state = unit->_charState;
            pulse.insert(pulse.end(), {static_cast<float>(state._hp), static_cast<float>(state._mp),
                                       static_cast<float>(state._anger), unit->GetBattleAction()->_action_progress});
        }
        return pulse;
    }

    static testing::AssertionResult VitalsInRange() {
        for (const CharControl* unit : battle().AllUnits()) {
            const CharState& state = unit->_charState;
            // Health must be above 0, not just at it: a fallen unit has to be out of AllUnits by
            // the end of the step.
            const bool sound = state._hp > 0 && state._hp <= unit->_charAttribute.Life() && state._mp >= 0 &&
                               state._mp <= unit->_charAttribute.Mana() && state._anger >= 0 &&
                               state._anger <= kMaxAnger;
            if (!sound)
                return testing::AssertionFailure()
                       << unit->GetName() << ": " << state._hp << ", " << state._mp << ", " << state._anger;
        }
        return testing::AssertionSuccess();
    }
};

}  // namespace

// Random sides can be matched so that neither can hurt the other, as a lone hero against a healing group: a player
// retreats from such a fight. The test does the same, once it has seen that the fight is still going on.
TEST_P(SoakTest, AutomaticBattlesEndWithVitalsInRange) {
    // Counted in steps of 0.1 s, so 36'000 steps are 3600 s. One stalemate in twenty is allowed, 5
    // of 100 fights; with 10 fights the integer division leaves 0.
    constexpr int kHour = 36'000, kTenMinutes = 6'000, kMostStalemates = kBattlesPerShard / 20;
    battle()._auto_battle->OnClickSwithAutoBattle();
    battle()._auto_battle->SetAutoTypeFullPower();
    int stalemates = 0;
    // Shard 3 plays seeds from 300 on. The stride stays 100 even when a shard plays just 10
    // fights, so shards never share a seed.
    for (int seed = GetParam() * 100; seed < GetParam() * 100 + kBattlesPerShard; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::Shared().Seed(seed);
        StartAtRandom();
        std::vector<float> pulse = Pulse();
        // Counting from 1 puts the first comparison after a full ten minutes and not right after
        // the snapshot.
        for (int frames = 1; battle().InBattle(); ++frames) {
            _engine->Step(0.1f, false);
            ASSERT_TRUE(VitalsInRange());
            if (frames % kTenMinutes != 0) continue;
            const std::vector<float> now = Pulse();
            ASSERT_NE(now, pulse) << "nothing has happened for ten minutes";
            pulse = now;
            if (frames < kHour) continue;
            ++stalemates;
            // The hour is a multiple of ten minutes, so this is reached only after the check that
            // something still changes. The retreat has to end InBattle, or the same fight would be
            // counted again ten minutes later.
            battle().Retreat();
        }
        RunFor(2);
        // An opponent still in the scene is removed at once, so that it is gone before the next
        // seed starts its fight.
        if (Object* survivor = scene::Root().Find("opponent")) DestroyNow(*survivor);
    }
    EXPECT_LE(stalemates, kMostStalemates);
}

INSTANTIATE_TEST_SUITE_P(Shards, SoakTest, testing::Range(0, kShards));
