/*
 * Tests the dungeon, Mine and FireLand reset dialogs inside a running game, through the singletons
 * the game itself uses. A test prepares the save data, the bag, the trusted time or the map, calls
 * the dialog's click handlers directly, and lets game time pass before it compares the results.
 * Those results are read from the save data, the tips, the labels and the list of maps built.
 * Order matters: the map's type is set before a Mine or FireLand dialog is shown, and reloads need
 * a few seconds to finish.
 */
#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/mode_reset_dlgs.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eEquipMatItemType;

// The colour of a skull above the chosen difficulty; the Mine and FireLand tests compare against
// it.
constexpr Color kUnlit{0.25f, 0.25f, 0.25f};

class ModeResetTest : public GameTest {
protected:
    // These accessors are static, so the lambdas handed to Reset can call them without capturing
    // anything.
    static MapControl& map() { return *MapControl::Instance(); }
    static FuBenDlg& dungeon() { return *FuBenDlg::Instance(); }

    // The assertion stops only this helper when the map was not reached; the calling test goes on.
    void Enter(const std::string& index) {
        map().GoToMap(index, false, nullptr, false, 0, true);
        RunFor(3);
        ASSERT_EQ(map()._cur_map_index, index);
    }

    // The Mine and the FireLand are played on the map that the team is on, told that it is one.
    static void Pretend(eMapType type) {
        // Writes into the definition of the map now loaded, so a map has to be loaded first. The
        // map index stays as it was, and entering another map calls for another Pretend.
        map()._map_define->_map_type = type;
        map()._map_define->_is_fuben = true;
    }

    static void Give(int count) {
        MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(MoHuaZhiHe, count), false);
    }

    static int Cores() { return MaterialBag::Instance()->GetItemCount(MoHuaZhiHe); }

    static FireLandResetDlg& fire() { return *FireLandResetDlg::Instance(); }
    static MineResetDlg& mine() { return *MineResetDlg::Instance(); }

    // The maps built from here on, by index.
    std::vector<std::string>& Built() {
        // Each call connects a handler, so a test calls this once and keeps the reference, which
        // goes on showing later builds. Maps built before the call are not in the list.
        map()._map_built.Connect(*this, [this](const std::string& index, int) { _built.push_back(index); });
        return _built;
    }

    // A reset as the player makes it, saying yes when asked.
    void Reset(ModeResetDlg& dlg, const std::function<void()>& click) {
        // The question is answered only if it came up, so this also serves resets that are refused
        // or go through unasked. The last three seconds let the reload finish.
        click();
        Step();
        if (dlg._confirm_reset_dlg->active()) dlg.ConfirmReset();
        RunFor(3);
    }

private:
    std::vector<std::string> _built;
};

TEST_F(ModeResetTest, TheCountdownRunsToTheEndOfTheTrustedDayAndThenResetsTheDay) {
    // No trusted time has been set yet, and the function then answers with a whole day.
    EXPECT_EQ(mode_reset::SecondsToDayEnd(), mode_reset::kDaySeconds);
    OfflineManager::Instance()->SetCurTime("2024-03-05 23:59:30");
    RunFor(0.2f);
    // From 23:59:30 to 23:59:59 is 29 seconds; the tolerance takes in the fifth of a second just
    // run.
    EXPECT_NEAR(mode_reset::SecondsToDayEnd(), 29, 1);

    Play();
    Enter("0_10");
    data().SaveEnemyFuBenState(0, "e0100");
    data().SetResetMineTime(1);
    dungeon().ShowUp("0_10");
    // Only the hours and minutes are compared, because entering the map has already used up some
    // of the seconds.
    EXPECT_THAT(dungeon()._label_refresh_time->text(), testing::StartsWith("00:00:"));
    // Longer than the 29 seconds left at the start, so the day ends while the dialog is open.
    RunFor(31);
    EXPECT_FALSE(data().GetMapItemStateFuBen("e0100"));
    EXPECT_EQ(data().GetResetMineTime(), 0);
    // The countdown has started on the next day, whose length is close to 86,400 seconds.
    EXPECT_GT(dungeon()._refresh_time, 80'000);
}

// Early in the day the countdown holds many seconds, and each fixed step takes off only a fiftieth of one.
TEST_F(ModeResetTest, TheCountdownKeepsTimeEarlyInTheDay) {
    OfflineManager::Instance()->SetCurTime("2024-03-05 00:00:30");
    Play();
    Enter("0_10");
    dungeon().ShowUp("0_10");
    // Held as a double for a reason: near 86,000 a float moves in steps of 1/128, so taking off
    // 0.02 would really take off about 0.0234. Over the 5,000 steps of 100 seconds that makes some
    // 117 seconds, well outside the tolerance of 1.
    const double before = dungeon()._refresh_time;
    ASSERT_GT(before, 86'000);
    RunFor(100);
    EXPECT_NEAR(before - dungeon()._refresh_time, 100, 1);
}

// The countdown shows the whole seconds left before the trusted day's last second, 23:59:59.
TEST_F(ModeResetTest, TheCountdownShowsTheWholeSecondsLeftInTheTrustedDay) {
    Play();
    Pretend(eMapType::FireLand);
    const struct {
        // Half a minute before midnight leaves 29 seconds, and midnight itself leaves 86,399,
        // which reads 23:59:59.
        const char* now;
        const char* shown;
    } cases[] = {{"2024-03-05 23:59:30", "00:00:29"}, {"2024-03-06 00:00:00", "23:59:59"}};
    for (const auto& [now, shown] : cases) {
        SCOPED_TRACE(now);
        OfflineManager::Instance()->SetCurTime(now);
        Step();
        fire().ShowUp();
        EXPECT_EQ(fire()._label_refresh_time->text(), shown);
        fire().OnClickClose();
    }
    // One hour, one minute and 1.7 seconds: the fraction is dropped, since rounding would show
    // 01:01:02.
    fire()._refresh_time = 3661.7;
    fire().RefreshRefreshTime();
    EXPECT_EQ(fire()._label_refresh_time->text(), "01:01:01");
}

// With no trusted time a whole day stands still on the countdown, and the difficulty changes all the same.
TEST_F(ModeResetTest, WithoutATrustedTimeTheCountdownStandsAtADay) {
    Play();
    // The expectations below hold only without a trusted time, so the test stops here if there is
    // one.
    ASSERT_FALSE(OfflineManager::Instance()->ServerValid());
    Pretend(eMapType::FireLand);
    fire().ShowUp();
    EXPECT_EQ(fire()._label_refresh_time->text(), "24:00:00");
    RunFor(2);
    // Compared exactly: in two seconds not even one step may have been taken off.
    EXPECT_EQ(fire()._refresh_time, mode_reset::kDaySeconds);
    EXPECT_EQ(fire()._label_refresh_time->text(), "24:00:00");
    fire().OnClickDiffHigh();
    EXPECT_EQ(data().GetFirelandDifficulty(), 2);
}

// At the end of the day the FireLand comes back as new; a countdown run out again on the day already reset leaves
// the map as it is.
TEST_F(ModeResetTest, TheFireLandReloadsWhenItsCountdownEndsTheDay) {
    Play();
    const std::vector<std::string>& built = Built();
    OfflineManager::Instance()->SetCurTime("2024-03-05 23:59:30");
    Step();
    Pretend(eMapType::FireLand);
    data().SaveEnemyFuBenState(70, "b7000");
    fire().ShowUp();
    // Of the 29 seconds about half a second remains, so nothing may be built yet. The next four
    // seconds cross the end of the day and leave time for the reload.
    RunFor(28.5f);
    EXPECT_THAT(built, IsEmpty());
    RunFor(4);
    EXPECT_THAT(built, ElementsAre("70_0"));
    EXPECT_FALSE(data().GetMapItemStateFuBen("b7000"));

    fire().ShowUp();
    fire()._refresh_time = 0;
    fire().RefreshRefreshTime();
    EXPECT_EQ(fire()._refresh_time, mode_reset::kDaySeconds);
    EXPECT_EQ(fire()._label_refresh_time->text(), "24:00:00");
    // A reload needs time to build its map, so the list is checked for a second entry only after a
    // wait.
    RunFor(3);
    EXPECT_THAT(built, ElementsAre("70_0"));
}

TEST_F(ModeResetTest, TheMineLightsItsSkullsCyanAndKeepsItsOwnDifficulty) {
    Play();
    Pretend(eMapType::Mine);
    mine().ShowUp("60_0");
    mine().OnClickDiffHigh();
    EXPECT_EQ(data().GetMineDifficulty(), 2);
    // This key holds the FireLand's difficulty; its absence shows that the Mine stores its own
    // elsewhere.
    EXPECT_FALSE(store::Has("fl_difficulty"));
    // Difficulty 2 lights the skulls at index 0 and 1 and leaves the other three unlit.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mine()._kulous[i]->color(), (i < 2 ? Color{0, 1, 1} : kUnlit)) << i;
}

TEST_F(ModeResetTest, ADungeonOpensItsDifficultiesOneByOne) {
    Play();
    dungeon().ShowUp("0_0");
    EXPECT_FALSE(dungeon()._dlg->active());

    Enter("0_10");
    // Opens difficulties 1 and 2, so the skull at index 1 is shown and the one at index 2 is
    // hidden.
    data().SetFuBenValidDifficulty("0_10", 2);
    dungeon().ShowUp("0_10");
    Step();
    ASSERT_TRUE(dungeon()._dlg->active());
    EXPECT_TRUE(TalkManager::Instance()->IsShowingUI());
    EXPECT_TRUE(dungeon()._kulous[1]->object().active());
    EXPECT_FALSE(dungeon()._kulous[2]->object().active());

    dungeon().OnClickDiffHigh();
    EXPECT_EQ(data().GetFuBenDifficulty("0_10"), 2);
    EXPECT_EQ(map()._fuben_difficulty, 2);
    EXPECT_EQ(dungeon()._kulous[1]->color(), (Color{1, 0, 0}));
    // Drops the tips gathered so far, so that the next check sees only what the refused click
    // says.
    TakeTips();
    dungeon().OnClickDiffHigh();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_fbcannot_adddiff")));
    EXPECT_EQ(data().GetFuBenDifficulty("0_10"), 2);

    data().SetFuBenValidDifficulty("0_10", 5);
    dungeon().ShowUp("0_10");
    // From 2, three clicks reach 5 and the last two change nothing. At the top no tip appears,
    // unlike at a difficulty not yet opened.
    for (int i = 0; i < 5; ++i) dungeon().OnClickDiffHigh();
    EXPECT_EQ(dungeon()._cur_diff, 5);
    EXPECT_THAT(TakeTips(), IsEmpty());
    dungeon().OnClickClose();
    EXPECT_FALSE(TalkManager::Instance()->IsShowingUI());
    for (const EnemyGroupDefine* group : map()._map_define->_enemys) EXPECT_EQ(group->GetMaxLevel(), 50);
}

TEST_F(ModeResetTest, ADungeonResetCostsItsCoresAndAsksFirstWhileABossStands) {
    Play();
    Enter("0_10");
    data().SaveEnemyFuBenState(0, "e0100");
    dungeon().ShowUp("0_10");
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 0}));
    TakeTips();
    // With no core in the bag the reset is refused before the question is asked.
    dungeon().OnClickReset();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_no_count", text::Get("equipmat_MoHuaZhiHe_name"))));
    EXPECT_FALSE(dungeon()._confirm_reset_dlg->active());

    Give(1);
    dungeon().OnClickReset();
    Step();
    ASSERT_TRUE(dungeon()._confirm_reset_dlg->active());
    // Saying no leaves both the core and the saved kill in place.
    dungeon().CancelReset();
    EXPECT_EQ(Cores(), 1);
    EXPECT_TRUE(data().GetMapItemStateFuBen("e0100"));

    dungeon().OnClickReset();
    Step();
    dungeon().ConfirmReset();
    // The core and the kill are gone as soon as the reset is confirmed; only the hiding of the
    // dialog and the reload take time.
    EXPECT_EQ(Cores(), 0);
    EXPECT_FALSE(data().GetMapItemStateFuBen("e0100"));
    RunFor(3);
    EXPECT_FALSE(dungeon()._dlg->active());
    EXPECT_EQ(map()._cur_map_index, "0_10");
}

// The price reads "x" and the cores it takes, red when fewer are owned, pink when more than one is asked.
TEST_F(ModeResetTest, TheCorePriceShowsItsCountAndWhetherThereAreEnough) {
    constexpr Color kRed{1, 0, 0}, kPink{1, 0, 1};
    // Owning exactly the price is enough: 3 of 3 is pink, while 2 of 3 is red although more than
    // one core is asked.
    const struct {
        const char* map_index;
        int owned;
        const char* shown;
        Color color;
    } cases[] = {{"5_10", 2, "x3", kRed}, {"5_10", 3, "x3", kPink}, {"3_10", 1, "x1", kWhite}, {"3_10", 0, "x1", kRed}};
    for (const auto& [map_index, owned, shown, color] : cases) {
        SCOPED_TRACE(testing::Message() << map_index << " with " << owned);
        // The bag carries over from row to row, so it is emptied before the row's own count is
        // given.
        if (Cores() > 0) MaterialBag::Instance()->RemoveItem(MoHuaZhiHe, Cores());
        if (owned > 0) Give(owned);
        // Setting the index by hand lets the price be worked out without entering the map or
        // opening the dialog.
        dungeon()._map_index = map_index;
        dungeon().RefreshCost();
        EXPECT_EQ(dungeon()._label_mohuazhihe->text(), shown);
        EXPECT_EQ(dungeon()._label_mohuazhihe->color(), color);
    }
}

// A dungeon sells resets all day: each takes its cores, forgets this dungeon's kills alone and enters it anew.
TEST_F(ModeResetTest, ADungeonResetHasNoDailyLimitAndForgetsOnlyItsOwnKills) {
    Play();
    Enter("5_10");
    const std::vector<std::string>& built = Built();
    Give(7);
    const int diamonds = data().GetDiamond();
    // A kill of another dungeon, saved once outside the loop; it has to outlast both resets.
    data().SaveEnemyFuBenState(3, "e3100");
    // The cores left after each reset at a price of three: 7 - 3 = 4, then 4 - 3 = 1.
    for (const int left : {4, 1}) {
        SCOPED_TRACE(left);
        data().SaveEnemyFuBenState(5, "e5100");
        dungeon().ShowUp("5_10");
        Reset(dungeon(), [] { dungeon().OnClickReset(); });
        EXPECT_EQ(Cores(), left);
        EXPECT_FALSE(data().GetMapItemStateFuBen("e5100"));
    }
    EXPECT_THAT(built, ElementsAre("5_10", "5_10"));
    EXPECT_TRUE(data().GetMapItemStateFuBen("e3100"));
    EXPECT_EQ(data().GetDiamond(), diamonds);
    EXPECT_EQ(data().GetResetFirelandTime(), 0);
    EXPECT_EQ(data().GetResetMineTime(), 0);
}

TEST_F(ModeResetTest, TheLastDungeonCostsThreeCoresAndAShortfallSpendsNone) {
    dungeon()._map_index = "5_10";
    Give(2);
    EXPECT_EQ(dungeon().RefreshCost(), 3);
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 0}));
    // Called past the click and the question, with 2 of 3 cores: the price is taken whole or not
    // at all.
    dungeon().DoReset();
    EXPECT_EQ(Cores(), 2);
    Give(1);
    dungeon().RefreshCost();
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 1}));
}

TEST_F(ModeResetTest, TheMineSellsOneResetADayAndTheFireLandTwo) {
    Play();
    // Tries three resets and returns how many lowered the diamonds. The 10,000 added cover three
    // at either price, so a refusal comes from the daily limit and not from a lack of diamonds.
    const auto buy = [this](eMapType type, const std::function<void()>& open, auto& dlg) {
        data().AddDiamond(10'000);
        int paid = 0;
        for (int i = 0; i < 3; ++i) {
            // Set again each round, because a paid reset enters a map anew.
            Pretend(type);
            const int before = data().GetDiamond();
            open();
            dlg.OnClickReset();
            Step();
            if (dlg._confirm_reset_dlg->active()) dlg.ConfirmReset();
            paid += data().GetDiamond() < before;
            RunFor(3);
        }
        return paid;
    };
    // From here on the local names hide the fixture's functions of the same name.
    FireLandResetDlg& fire = *FireLandResetDlg::Instance();
    data().SaveEnemyFuBenState(70, "b7000");
    EXPECT_EQ(buy(
                  eMapType::FireLand, [&] { fire.ShowUp(); }, fire),
              2);
    EXPECT_EQ(data().GetResetFirelandTime(), 2);
    EXPECT_FALSE(data().GetMapItemStateFuBen("b7000"));
    EXPECT_FALSE(fire._reset_btn->available());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_resetmine_overtime")));

    MineResetDlg& mine = *MineResetDlg::Instance();
    EXPECT_EQ(buy(
                  eMapType::Mine, [&] { mine.ShowUp("60_0"); }, mine),
              1);
    EXPECT_EQ(data().GetResetMineTime(), 1);
}

// The button tells the paid resets left today; with none it looks spent and its price is hidden.
TEST_F(ModeResetTest, TheResetButtonCountsThePaidResetsLeftToday) {
    Play();
    const struct {
        eMapType type;
        int used, left;
    } cases[] = {{eMapType::FireLand, 0, 2}, {eMapType::FireLand, 1, 1}, {eMapType::FireLand, 2, 0},
                 {eMapType::FireLand, 3, 0}, {eMapType::Mine, 0, 1},     {eMapType::Mine, 1, 0}};
    for (const auto& [type, used, left] : cases) {
        SCOPED_TRACE(testing::Message() << (type == eMapType::Mine ? "Mine" : "FireLand") << " used " << used);
        Pretend(type);
        const bool fireland = type == eMapType::FireLand;
        fireland ? data().SetResetFirelandTime(used) : data().SetResetMineTime(used);
        fireland ? fire().ShowUp() : mine().ShowUp("60_0");
        const Label& label = fireland ? *fire()._reset_btn_lb : *mine()._resetmine_btn_lb;
        EXPECT_EQ(label.text(), text::Format(fireland ? "ui_resetfl_btn" : "ui_resetmine_btn", left));
        EXPECT_EQ((fireland ? fire()._reset_diamond_cost : mine()._reset_diamond_cost)->active(), left > 0);
        EXPECT_EQ((fireland ? fire()._reset_btn : mine()._reset_btn)->available(), left > 0);
        fireland ? fire().OnClickClose() : mine().OnClickClose();
    }
}

// A reset takes the FireLand's 300 diamonds or the Mine's 150, down to the last diamond, counts itself, forgets the
// mode's kills and enters it anew; a diamond short, it does none of that.
TEST_F(ModeResetTest, AResetTakesItsPriceInDiamondsDownToTheLast) {
    Play();
    const std::vector<std::string>& built = Built();
    const struct {
        eMapType type;
        int owned;
        bool resets;
    } cases[] = {{eMapType::FireLand, 300, true},
                 {eMapType::FireLand, 299, false},
                 {eMapType::Mine, 150, true},
                 {eMapType::Mine, 149, false}};
    for (const auto& [type, owned, resets] : cases) {
        const bool fireland = type == eMapType::FireLand;
        SCOPED_TRACE(testing::Message() << (fireland ? "FireLand" : "Mine") << " with " << owned);
        // An earlier row may have used up the day's resets; the Mine has only one, and a refusal
        // for that would hide the one for diamonds.
        data().SetResetFirelandTime(0);
        data().SetResetMineTime(0);
        const char* kill = fireland ? "b7000" : "b6000";
        data().SaveEnemyFuBenState(fireland ? 70 : 60, kill);
        // Adds the difference, which may be negative, so the row starts with exactly the diamonds
        // it names.
        data().AddDiamond(owned - data().GetDiamond());
        // The list grows over all rows, so each row counts only the maps added since this point.
        const size_t entered = built.size();
        Pretend(type);
        TakeTips();
        if (fireland) {
            fire().ShowUp();
            Reset(fire(), [] { fire().OnClickReset(); });
        } else {
            mine().ShowUp("60_0");
            Reset(mine(), [] { mine().OnClickReset(); });
        }
        EXPECT_EQ(data().GetDiamond(), resets ? 0 : owned);
        EXPECT_EQ(fireland ? data().GetResetFirelandTime() : data().GetResetMineTime(), resets ? 1 : 0);
        EXPECT_EQ(data().GetMapItemStateFuBen(kill), !resets);
        EXPECT_EQ(built.size() - entered, resets ? 1u : 0u);
        if (resets) {
            EXPECT_EQ(built.back(), fireland ? "70_0" : "60_0");
        } else {
            EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_no_diamond")));
        }
    }
}

// The reload hides the dialog one second of game time later, and enters the FireLand anew though the team stands
// in it.
TEST_F(ModeResetTest, AReloadHidesTheDialogAfterAGameSecondAndEntersTheMapAnew) {
    Play();
    Enter("70_0");
    const std::vector<std::string>& built = Built();
    fire().ShowUp();
    Step();
    // At this scale a game second lasts about 0.67 seconds of run time. After 0.58 only 0.87 game
    // seconds have passed and the dialog still shows; after 0.68 it is 1.02 and the dialog is
    // gone. A delay in unscaled time would leave it open at the second check.
    timing::SetScale(1.5f);
    fire().ReloadLevel();
    EXPECT_TRUE(Utils::Instance()->_black_mask->active());
    RunFor(0.58f);
    EXPECT_TRUE(fire()._dlg->active());
    RunFor(0.1f);
    EXPECT_FALSE(fire()._dlg->active());
    timing::SetScale(1);
    RunFor(3);
    EXPECT_THAT(built, ElementsAre("70_0"));
}

TEST_F(ModeResetTest, WithoutDiamondsNothingIsReset) {
    Play();
    Pretend(eMapType::Mine);
    data().AddDiamond(-data().GetDiamond());
    data().SaveEnemyFuBenState(60, "b6000");
    // Skips the click handler and the question, which shows that DoReset itself checks the
    // diamonds before it counts the reset or forgets the kills.
    MineResetDlg::Instance()->DoReset();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_no_diamond")));
    EXPECT_EQ(data().GetResetMineTime(), 0);
    EXPECT_TRUE(data().GetMapItemStateFuBen("b6000"));
}

TEST_F(ModeResetTest, TheFireLandSkullsFollowTheDifficultyAndTheStoneElsewhereCombines) {
    Play();
    int combines = 0;
    TalkManager::Instance()->_yinyang_combine_wanted.Connect(*this, [&] { ++combines; });
    // Sent while the map is not the FireLand, the message raises the combine signal once and
    // leaves the dialog closed.
    TalkManager::Instance()->Send("OpenHuoYuanShiDlg");
    EXPECT_EQ(combines, 1);
    FireLandResetDlg& fire = *FireLandResetDlg::Instance();
    EXPECT_FALSE(fire._dlg->active());

    Pretend(eMapType::FireLand);
    fire.ShowUp();
    Step();
    ASSERT_TRUE(fire._dlg->active());
    // Stepping down from the lowest difficulty stays at 1.
    fire.OnClickDiffLow();
    EXPECT_EQ(data().GetFirelandDifficulty(), 1);
    // Four clicks go from 1 to 5; the other two show that it stops there.
    for (int i = 0; i < 6; ++i) fire.OnClickDiffHigh();
    EXPECT_EQ(data().GetFirelandDifficulty(), 5);
    EXPECT_EQ(fire._kulous[4]->color(), (Color{1, 0.5f, 0}));
    fire.OnClickDiffLow();
    EXPECT_EQ(fire._kulous[4]->color(), kUnlit);
    EXPECT_EQ(map()._fuben_difficulty, 4);

    // A stored difficulty beyond the five is read as the fifth.
    store::Set("fl_difficulty", 9);
    // The 9 was put straight into the store, past the dialog, so the limit must be applied when
    // the value is read.
    EXPECT_EQ(data().GetFirelandDifficulty(), 5);
}

}  // namespace
