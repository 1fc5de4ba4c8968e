/*
 * Drives the daily enemy through stepped trusted times and checks when it is due, which roster it
 * takes, where it stands and what a kill leaves behind. The rules meet in four pieces of state:
 * the stored time of the last kill, the stored pick, the due flag `_ready_pawn_enemy` and the
 * placed flag `_pawned_enemy`. Most cases open the feature by setting the `DayEnemyOpen` state
 * after `Play`, step the clock with `Trust`, then count living groups on the map. Being due and
 * being placed are separate, so a test can find the enemy due while none stands.
 */
#include <gmock/gmock.h>

#include "core/test_bed.h"
#include "shop/daily/daily_test.h"
#include "shop/daily/day_enemy_control.h"
#include "shop/daily/trusted_day.h"
#include "story/game_progress_manager.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

class DayEnemyTest : public DailyTest {
protected:
    static DayEnemyControl& enemy() { return *DayEnemyControl::Instance(); }

    // The groups named after the daily enemy that stand on the map now.
    static int Standing() {
        const MapThingDefine* things = MapControl::Instance()->_map_define;
        // Without a map definition nothing can stand, so the count is zero.
        if (!things) return 0;
        // A beaten group may stay in the list, so dead and empty entries are left out of the
        // count.
        return static_cast<int>(std::ranges::count_if(things->_enemys, [](const Ref<EnemyGroupDefine>& group) {
            return group && !group->_is_dead && group->_index == "dayenemy";
        }));
    }

    // Stands in for a fight: the progress event goes out first, while the group still exists, and
    // then the group is destroyed if one was placed.
    static void Kill() {
        GameProgressManager::Instance()->Notify("KillDayEnemy");
        if (enemy()._pawned) enemy()._pawned->EnemyDestroy();
    }
};

TEST_F(DayEnemyTest, ThePoolsWidenWithTheAverageLevelAndAStoredPickBeyondThemTakesTheLast) {
    const size_t first = enemy()._enemy_map0.size(), second = enemy()._enemy_map1.size();
    // Pools add up as the level rises: level 9 sees only the first, level 10 the first two, and
    // level 40 is the first to see all five.
    EXPECT_EQ(enemy().PoolAt(9).size(), first);
    EXPECT_EQ(enemy().PoolAt(10).size(), first + second);
    const size_t all =
        first + second + enemy()._enemy_map2.size() + enemy()._enemy_map3.size() + enemy()._enemy_map4.size();
    EXPECT_EQ(enemy().PoolAt(39).size(), all - enemy()._enemy_map4.size());
    EXPECT_EQ(enemy().PoolAt(40).size(), all);

    TestBed::Instance()->_force_avg_lv = 5;
    // The precondition is that the first pool holds at most seven rosters, so that index 7 lies
    // past its end at level 5.
    DataControl::SetDayEnemyIndex(7);
    Play();
    enemy().ForceFirstPawnDayEnemy();
    ASSERT_TRUE(enemy()._pawned);
    const auto& last = enemy()._enemy_map0.back()._enemy_map;
    ASSERT_EQ(enemy()._pawned->_enemys.size(), last.size());
    for (size_t i = 0; i < last.size(); ++i) {
        EXPECT_EQ(enemy()._pawned->_enemys[i]._enemy_obj, last[i]._enemy_obj);
        EXPECT_EQ(enemy()._pawned->_enemys[i]._lv, 5);
        // The placed group shares its entries with the pool, so setting the group's level changes
        // the roster too.
        EXPECT_EQ(last[i]._lv, 5) << "the group holds the roster itself";
    }
    // Falling back to the last roster does not rewrite the stored pick.
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), 7);
}

TEST(DayEnemyDays, DayKeysTurnOverAtMidnightAndAtTheYearAndTheOfflineStampLiesAhead) {
    struct Case {
        int64_t seconds;
        int key;
    };
    // A key is the year times 1000 plus the day of the year, from seconds counted since the start
    // of year 1. 63845625600 is midnight on 10 March 2024, day 70, giving 2024070; one second less
    // still gives 2024069.
    for (const auto [seconds, key] :
         {Case{0, 1001}, Case{63845625599, 2024069}, Case{63845625600, 2024070}, Case{63845711999, 2024070},
          Case{63845712000, 2024071}, Case{63871282800, 2024366}, Case{63871290000, 2025001}}) {
        EXPECT_EQ(trusted_day::DayKey(seconds), key) << seconds;
    }
    EXPECT_EQ(trusted_day::FarFuture(), 94636598400);
    // Day 335 of 2999 is 1 December, far past the times used here.
    EXPECT_EQ(trusted_day::DayKey(trusted_day::FarFuture()), 2999335);
}

TEST_F(DayEnemyTest, AStoredPickNamesTheRosterInPoolOrderAndTheSummonsIgnoresTheDay) {
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    const int64_t beaten = Seconds("2024-03-10 12:00:00");
    DataControl::SetLastDayEnemyTime(beaten);
    Trust("2024-03-10 23:59:59");
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 0);

    // At level 10 the second pool follows the first, so the first roster past the first pool is the second's first.
    TestBed::Instance()->_force_avg_lv = 10;
    // Indexes run on across the pools: if the first held four rosters, index 4 would be the first
    // roster of the second.
    const int pick = static_cast<int>(enemy()._enemy_map0.size());
    DataControl::SetDayEnemyIndex(pick);
    // A direct summons places the group although the stored kill is from the same day, and it
    // leaves that stamp alone.
    enemy().PawnDayEnemy();
    EXPECT_TRUE(enemy()._ready_pawn_enemy);
    ASSERT_EQ(Standing(), 1);
    const auto& roster = enemy()._enemy_map1.front()._enemy_map;
    ASSERT_EQ(enemy()._pawned->_enemys.size(), roster.size());
    for (size_t i = 0; i < roster.size(); ++i) {
        EXPECT_EQ(enemy()._pawned->_enemys[i]._enemy_obj, roster[i]._enemy_obj);
        EXPECT_EQ(enemy()._pawned->_enemys[i]._lv, 10);
    }
    EXPECT_EQ(enemy()._pawned->object().WorldPosition(), enemy()._target_pos.front());
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), pick);
    EXPECT_EQ(ReadLong("lastdayenemytime"), beaten);
}

TEST_F(DayEnemyTest, DueOnceATrustedDayAfterTheLastKillAndStandingOnlyAtHome) {
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    DataControl::SetLastDayEnemyTime(Seconds("2024-03-04 22:00:00"));
    Trust("2024-03-04 23:00:00");
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 0);

    // Only two hours after the stored kill, but the calendar day has changed, and that is what
    // makes it due.
    Trust("2024-03-05 00:00:02");  // midnight while playing
    EXPECT_TRUE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 1);
    const int pick = DataControl::GetDayEnemyIndex();
    EXPECT_GE(pick, 0);
    Trust("2024-03-05 00:03:00");
    EXPECT_EQ(Standing(), 1);  // placed once a visit
    EXPECT_EQ(enemy()._pawned->object().scale, Vec3(DayEnemyControl::kScale));

    // The pick outlasts a restart until the kill.
    DataControl::SetLastPlayTime(0);
    Restart();
    Play();
    Trust("2024-03-05 08:00:00");
    EXPECT_EQ(Standing(), 1);
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), pick);

    const int diamonds = data().GetDiamond();
    Kill();
    EXPECT_EQ(data().GetDiamond(), diamonds + 30);
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), -1);
    EXPECT_EQ(ReadLong("lastdayenemytime"), Seconds("2024-03-05 08:00:00"));
    EXPECT_FALSE(enemy()._ready_pawn_enemy);

    // Beaten today: not due again after a reload the same day, but on the next.
    DataControl::SetLastPlayTime(0);
    Restart();
    Play();
    Trust("2024-03-05 23:59:59");
    EXPECT_EQ(Standing(), 0);
    // Nothing was placed since the restart, so the group can appear without a trip away from home.
    Trust("2024-12-31 10:00:00");
    EXPECT_EQ(Standing(), 1);
}

TEST_F(DayEnemyTest, AClockSetBackOrAKillWithoutTrustedTimeOnlyMovesTheStampOn) {
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    enemy().ForceFirstPawnDayEnemy();
    EXPECT_EQ(Standing(), 1);
    Kill();
    // With no trusted time to record, the kill stores the far future instead.
    EXPECT_EQ(ReadLong("lastdayenemytime"), trusted_day::FarFuture());

    // The stamp lies ahead of the clock, so this check only pulls it back to the present; the
    // enemy can be due from the next day on.
    Trust("2025-01-01 00:00:00");
    EXPECT_EQ(Standing(), 0);
    EXPECT_EQ(ReadLong("lastdayenemytime"), Seconds("2025-01-01 00:00:00"));
    Trust("2024-12-31 09:00:00");  // set back: nothing is due, and the earlier time is kept
    EXPECT_EQ(Standing(), 0);
    EXPECT_EQ(ReadLong("lastdayenemytime"), Seconds("2024-12-31 09:00:00"));
    // Key 2025001 follows 2024366, so one day has passed since the corrected stamp.
    Trust("2025-01-01 00:00:01");
    EXPECT_TRUE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 0) << "the beaten group's place is kept until the team leaves home";
    MapControl& map = *MapControl::Instance();
    // Leaving home clears the placed flag, and the return then places the group that is due.
    map.MoveToMap("0_1", false);
    RunFor(0.5f);
    map.MoveToMap("0_0", false);
    RunFor(0.5f);
    EXPECT_EQ(Standing(), 1);
}

// The group stays placed for this visit to the home map: only leaving it clears the flag.
TEST_F(DayEnemyTest, TheKillClearsThePickAndTheDueFlagButTheGroupStaysPlacedForThisVisit) {
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    enemy().ForceFirstPawnDayEnemy();
    ASSERT_TRUE(enemy()._pawned_enemy);
    // Any pick other than -1 will do, so that the clearing shows.
    DataControl::SetDayEnemyIndex(3);
    enemy().SetDayEnemyKilled();
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), -1);
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
    EXPECT_TRUE(enemy()._pawned_enemy) << "only leaving the home map clears it";
    EXPECT_EQ(ReadLong("lastdayenemytime"), 0) << "the kill hook stores the time, not this";
}

TEST_F(DayEnemyTest, TheEarlyBossOpensItAndPutsTheFirstGroupAtHomeWithoutATrustedTime) {
    Play();
    // This one event both opens the feature and places a group, with no call to `Trust` before it.
    GameProgressManager::Instance()->Notify("KillMap5Boss");
    EXPECT_EQ(ReadInt("DayEnemyOpen"), 1);
    EXPECT_EQ(Standing(), 1);
    Kill();
    EXPECT_EQ(Standing(), 0);
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
}

TEST_F(DayEnemyTest, LockedItIsNeverDueAndNoTrustedTimeMeansNoDailyCheck) {
    Play();
    // `DayEnemyOpen` is not set here, so even an accepted time makes nothing due.
    Trust("2024-03-05 10:00:00");
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 0);

    DataControl::SetLastPlayTime(0);
    Restart();
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    // Frames run, but no time has been accepted, so the daily check does not happen.
    RunFor(2);
    EXPECT_FALSE(enemy()._ready_pawn_enemy);
    EXPECT_EQ(Standing(), 0);
}

TEST_F(DayEnemyTest, AwayFromHomeItWaitsAndStandsAgainOnTheReturn) {
    Play();
    DataControl::SetEventState("DayEnemyOpen", 1);
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_1", false);
    RunFor(0.5f);
    Trust("2024-03-05 10:00:00");
    // Due is decided anywhere, while placing waits for the home map.
    EXPECT_TRUE(enemy()._ready_pawn_enemy);
    EXPECT_FALSE(enemy()._pawned_enemy);
    map.MoveToMap("0_0", false);
    RunFor(0.5f);
    EXPECT_EQ(Standing(), 1);
    // The group is still alive here; leaving clears the placed flag, so coming back places it
    // again.
    map.MoveToMap("0_1", false);
    RunFor(0.5f);
    EXPECT_FALSE(enemy()._pawned_enemy);
    map.MoveToMap("0_0", false);
    RunFor(0.5f);
    EXPECT_EQ(Standing(), 1);
}

}  // namespace
