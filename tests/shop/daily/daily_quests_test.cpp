/*
 * Exercises the five daily quest rows of DailyChestNew: wins enter through OnEnemyKilled, accepted
 * times through Trust, and claims through a row's button. Each row is stored as a claimed flag and
 * a count, such as "0_3", and SetupAllQuest loads the rows from the store and draws them. Tests
 * therefore write stored rows first and then open or set up the quests. The time of the last reset
 * is stored too and decides whether an accepted time starts a new day, while the fifth row also
 * depends on the monthly card.
 */
#include <gmock/gmock.h>

#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "shop/daily/daily_chest_new.h"
#include "shop/daily/daily_test.h"
#include "shop/daily/trusted_day.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "world/map/map_control.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using enum eEnemyGroupType;

class DailyQuestsTest : public DailyTest {
protected:
    static DailyChestNew& quests() { return *DailyChestNew::Instance(); }
    static QuestItemControl& Row(int i) { return *quests()._quests.at(i); }

    // Opens the quests without storing a reset time. Rows written to the store before this call
    // are the ones it loads, so a test prepares its state first.
    static void Open() {
        DataControl::SetEventState("DailyChest", 1);
        quests().SetupAllQuest();
    }

    static std::vector<std::string> Stored() {
        std::vector<std::string> rows;
        for (int i = 0; i < DailyChestNew::kQuests; ++i) rows.push_back(DataControl::GetDailyQuestState(i));
        return rows;
    }

    // Counts the completion notes currently below the quest button; a note that has run its course
    // no longer counts.
    static int Tips() { return static_cast<int>(quests()._quest_btn->GetAllBelow<QuestCompleteTip>(true).size()); }

    // Needs of the tests' own, so that tuning the content cannot change what they expect: five of any kind, three blue,
    // two rare, two gold and, on the card's row, one boss.
    static void SetNeeds() {
        // The position in the array is the row's index. Tests call this before the quests are set
        // up, so that the rows are drawn and judged with these needs.
        const std::pair<eEnemyGroupType, int> needs[] = {{Normal, 5}, {Blue, 3}, {Rare, 2}, {Gold, 2}, {Boss, 1}};
        for (int i = 0; i < DailyChestNew::kQuests; ++i)
            std::tie(Row(i)._need_enemy_type, Row(i)._need_enemy_count) = needs[i];
    }
};

TEST_F(DailyQuestsTest, LockedUntilTheStoryOpensThemThenTheButtonShows) {
    quests().SetupAllQuest();
    EXPECT_FALSE(quests().IsValid());
    EXPECT_FALSE(quests()._quest_btn->active());
    quests().OnEnemyKilled(ToInt(Normal));
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_0");
    // The "0_0" above is what reading an absent row gives; a win while locked must not create the
    // key.
    EXPECT_FALSE(store::Has("dq_0"));

    // The time is accepted before the story opens the quests, so the opening can store it as the
    // time of the last reset.
    Trust("2024-03-05 10:00:00");
    TalkManager::Instance()->_facility_asked.Emit(eFacility::DailyChest);
    EXPECT_TRUE(quests().IsValid());
    EXPECT_TRUE(quests()._quest_btn->active());
    EXPECT_EQ(ReadLong("lastdailychesttime"), Seconds("2024-03-05 10:00:00"));
    EXPECT_EQ(quests()._can_use_quest_count->text(), "4");  // no monthly card
}

TEST_F(DailyQuestsTest, AWinCountsForEveryOpenQuestOfItsKindAndNoFurtherThanTheNeed) {
    Open();
    // This test takes its needs from the content, not from SetNeeds, so the expected counts are
    // worked out from the row itself.
    const int need1 = Row(1)._need_enemy_count;
    ASSERT_EQ(Row(1)._need_enemy_type, Blue);
    ASSERT_EQ(Row(2)._need_enemy_type, Rare);
    quests().OnEnemyKilled(ToInt(Boss));  // any kind counts for a Normal quest
    quests().OnEnemyKilled(ToInt(Gold));  // a Rare quest ignores Gold
    for (int i = 0; i < need1 + 2; ++i) quests().OnEnemyKilled(ToInt(Blue));
    // One Boss, one Gold and need1 + 2 Blue wins make need1 + 4. This holds only while row 0 needs
    // at least that many; a smaller need would cap the count.
    EXPECT_EQ(DataControl::GetDailyQuestState(0), fmt::format("0_{}", need1 + 4));
    // Two more Blue wins were made than the row needs, and they are not stored.
    EXPECT_EQ(DataControl::GetDailyQuestState(1), fmt::format("0_{}", need1));
    EXPECT_EQ(DataControl::GetDailyQuestState(2), "0_0");
    EXPECT_EQ(DataControl::GetDailyQuestState(4), "0_0");  // the card's quest, without a card
    EXPECT_TRUE(Row(1).CanGetReward());
    EXPECT_TRUE(quests()._tip_can_get_reward->active());
}

TEST_F(DailyQuestsTest, TheWinThatFinishesAQuestShowsItsNoteOnceAndAgainAtTheNextStart) {
    Open();
    // Stops one win short, so that the next win is the one that completes the quest.
    for (int i = 0; i < Row(1)._need_enemy_count - 1; ++i) quests().OnEnemyKilled(ToInt(Blue));
    EXPECT_EQ(Tips(), 0);
    quests().OnEnemyKilled(ToInt(Blue));
    EXPECT_EQ(Tips(), 1);
    const QuestCompleteTip& tip = *quests()._quest_btn->GetAllBelow<QuestCompleteTip>(true).front();
    EXPECT_EQ(tip._title->text(), text::Get("ui_dailyquest_title1")) << "the quest's own title";
    EXPECT_EQ(tip._request->text(), text::Get("ui_dailyquest_req1"));
    // A win after completion must not add a second note.
    quests().OnEnemyKilled(ToInt(Blue));
    EXPECT_EQ(Tips(), 1);
    // A wait of 0.2 to 1 s, then 4 s from the start of the fade in and 0.6 s from the start of the fade out.
    RunFor(4.75f);
    // The earliest end is 0.2 + 4 + 0.6 = 4.8 s, just after these 4.75 s. The latest is 1 + 4 +
    // 0.6 = 5.6 s, and the next run brings the total to 5.65 s.
    EXPECT_EQ(Tips(), 1);
    RunFor(0.9f);
    EXPECT_EQ(Tips(), 0);
    // The quest is finished but not claimed, so loading it again brings its note back.
    Restart();
    Step();
    EXPECT_EQ(Tips(), 1);
}

TEST_F(DailyQuestsTest, AClaimStoresItAndDropsTheFourRewardsAtTheHero) {
    Play();
    Open();
    const int cells_before = bag().GetBagItemCount();
    // Empties the tips gathered so far, so that the check below sees only what the press says.
    TakeTips();
    Row(1).OnClickGetReward();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_dailychest_not_finish")));
    for (int i = 0; i < Row(1)._need_enemy_count; ++i) quests().OnEnemyKilled(ToInt(Blue));
    Row(1).OnClickGetReward();
    // A second press on the claimed row must pay nothing; the four drops counted below are those
    // of a single claim.
    Row(1).OnClickGetReward();
    // A claim sets the flag and clears the count, so a claimed row reads "1_0" and not "1_"
    // followed by the need.
    EXPECT_EQ(DataControl::GetDailyQuestState(1), "1_0");
    EXPECT_TRUE(Row(1).IsQuestComplete());
    for (const auto& cell : quests()._rewards) EXPECT_TRUE(cell->GetItem());
    // After 1.2 s all four rewards lie on the ground and none has been gathered yet; the longer
    // run below leaves time for the pick-up.
    RunFor(1.2f);
    EXPECT_EQ(GroundDrops().size(), 4u);
    const int cells = cells_before;
    RunFor(5);
    EXPECT_TRUE(GroundDrops().empty());  // picked up
    EXPECT_GT(bag().GetBagItemCount(), cells);
}

TEST_F(DailyQuestsTest, TheRewardsFollowTheQuestAndTheAverageLevel) {
    for (int round = 0; round < 20; ++round) {
        const auto zero = DailyChestNew::RewardsOf(0, 37);
        // At level 37 the tens are 3, so the scrolls number from 2 + 3 = 5 to 4 + 3 = 7.
        const auto& scrolls = dynamic_cast<const EquipMatItem&>(*zero[3]);
        EXPECT_EQ(scrolls._type, eEquipMatItemType::Other_HuiChengJuanZhou);
        EXPECT_GE(scrolls._count, 5);
        EXPECT_LE(scrolls._count, 7);
        EXPECT_EQ(dynamic_cast<const EquipMatItem&>(*zero[0])._count, 30000);
    }
    // Gems and skill runes are drawn at random, so any gem is reported as the red one and any rune
    // in the range as its first. Two quests with the same table then compare equal whatever was
    // drawn.
    const auto types = [](int quest) {
        std::vector<eEquipMatItemType> kinds;
        for (const auto& item : DailyChestNew::RewardsOf(quest, 20)) {
            const auto& stack = dynamic_cast<const EquipMatItem&>(*item);
            kinds.push_back(IsGem(stack._type) ? eEquipMatItemType::Gem_Red
                            : stack._type >= eEquipMatItemType::SkillRune_YeHuo &&
                                    stack._type <= eEquipMatItemType::SkillRune_MianBing
                                ? eEquipMatItemType::SkillRune_YeHuo
                                : stack._type);
        }
        return kinds;
    };
    EXPECT_EQ(types(3), types(4));
    EXPECT_EQ(DailyChestNew::RewardsOf(1, 20).size(), 4u);
    EXPECT_EQ(DailyChestNew::RewardsOf(2, 20).size(), 4u);
}

TEST_F(DailyQuestsTest, EachRewardsCountsFollowItsTableAndTheTensOfTheAverageLevel) {
    struct Range {
        eEquipMatItemType type;
        int lowest, highest;
    };
    // The table lists the rewards in the order RewardsOf returns them. A failed ASSERT_EQ leaves
    // only this lambda, which keeps the indexing below within both lists, while the calling test
    // goes on.
    const auto check = [](int quest, int level, const std::vector<Range>& table) {
        SCOPED_TRACE(testing::Message() << "quest " << quest << " at " << level);
        for (int round = 0; round < 25; ++round) {
            const auto rewards = DailyChestNew::RewardsOf(quest, level);
            ASSERT_EQ(rewards.size(), table.size());
            for (size_t k = 0; k < table.size(); ++k) {
                const auto& stack = dynamic_cast<const EquipMatItem&>(*rewards[k]);
                EXPECT_EQ(stack._type, table[k].type) << k;
                EXPECT_GE(stack._count, table[k].lowest) << k;
                EXPECT_LE(stack._count, table[k].highest) << k;
            }
        }
    };
    using enum eEquipMatItemType;
    // 9 and 10 lie on either side of a change of tens, and 37 is well beyond it: the scrolls run 2
    // to 4, 3 to 5 and 5 to 7.
    for (const int level : {9, 10, 37}) {
        const int tens = level / 10;
        check(0, level,
              {{Other_MoneyBag, 30000, 30000},
               {Other_ShengMingYaoShui, 3, 6},
               {Other_FaLiYaoShui, 3, 6},
               {Other_HuiChengJuanZhou, 2 + tens, 4 + tens}});
        check(2, level,
              {{Other_DiamondBag, 30, 30},
               {Other_NuQiYaoShui, 2 + tens, 3 + tens},
               {Other_MoCao, 2, 5},
               {XianRenZhangDeCi, 3, 6}});
    }
    // The card's quest pays as the fourth does: gold, iron, a pair of gems of star 2 and a few runes.
    for (const int quest : {3, 4}) {
        for (int round = 0; round < 25; ++round) {
            const auto rewards = DailyChestNew::RewardsOf(quest, 25);
            ASSERT_EQ(rewards.size(), 4u);
            // A cast to a reference throws std::bad_cast when the item is not a stack, so a wrong
            // kind of reward fails the test at once.
            const auto& stack = [&](int k) -> const EquipMatItem& {
                return dynamic_cast<const EquipMatItem&>(*rewards[k]);
            };
            EXPECT_EQ(stack(0)._type, Other_MoneyBag);
            EXPECT_EQ(stack(0)._count, 50000);
            EXPECT_EQ(stack(1)._type, YiShiYunTie);
            EXPECT_EQ(stack(1)._count, 3);
            EXPECT_TRUE(IsGem(stack(2)._type));
            EXPECT_EQ(stack(2)._count, 2);
            EXPECT_EQ(stack(2)._star, 2);
            EXPECT_GE(stack(3)._type, SkillRune_YeHuo);
            EXPECT_LE(stack(3)._type, SkillRune_MianBing);
            EXPECT_GE(stack(3)._count, 3);
            EXPECT_LE(stack(3)._count, 4);
            // Made by type at star 0, which the stacks of kinds from 100 up, gems aside, keep as 5.
            EXPECT_EQ(stack(0)._star, 5);
            EXPECT_EQ(stack(3)._star, 5);
        }
    }
    // Four base materials of the level, at least of stars 1, 2, 1 and 2.
    for (int round = 0; round < 25; ++round) {
        const auto rewards = DailyChestNew::RewardsOf(1, 25);
        ASSERT_EQ(rewards.size(), 4u);
        // Only the lower bound of the star is fixed; a material may come with a higher one.
        const int least[] = {1, 2, 1, 2};
        for (int k = 0; k < 4; ++k) {
            const auto& stack = dynamic_cast<const EquipMatItem&>(*rewards[k]);
            EXPECT_LT(ToInt(stack._type), 10) << k;
            EXPECT_GE(stack._star, least[k]) << k;
            EXPECT_GE(stack._count, 4) << k;
            EXPECT_LE(stack._count, 7) << k;
        }
    }
}

// A row shows its count as "done/need" with its bar; the button is there to press only once the need is met. The
// badges count the open rows, and a claimable one lights its own.
TEST_F(DailyQuestsTest, ARowDrawsItsCountAndTheBadgesCountTheOpenRows) {
    // Rows 0 and 1 are claimed and row 2 has one win. They are stored before Open, which loads
    // them.
    DataControl::SetDailyQuestState(0, true, 0);
    DataControl::SetDailyQuestState(1, true, 0);
    DataControl::SetDailyQuestState(2, false, 1);
    Open();
    const QuestItemControl& row = Row(2);
    EXPECT_EQ(row._progress_lb->text(), fmt::format("1/{}", row._need_enemy_count));
    EXPECT_FLOAT_EQ(row._progress->value(), 1.0f / static_cast<float>(row._need_enemy_count));
    EXPECT_FLOAT_EQ(row._bg->alpha, 1);
    EXPECT_TRUE(row._get_reward_btn->object().active());
    EXPECT_FALSE(row._get_reward_btn->available());
    EXPECT_FALSE(row._already_get_reward_tip->active());
    EXPECT_TRUE(Row(0)._already_get_reward_tip->active());
    EXPECT_FALSE(Row(0)._get_reward_btn->object().active());
    EXPECT_FLOAT_EQ(Row(0)._bg->alpha, 0.5f);
    // Row 4 without a card is neither open nor claimed.
    EXPECT_FALSE(Row(4)._already_get_reward_tip->active());
    EXPECT_FLOAT_EQ(quests()._quest_btn->alpha, 1);
    EXPECT_TRUE(quests()._tip_valid_quest->active());
    // Rows 2 and 3 are open. Rows 0 and 1 are claimed and row 4 has no card, so 5 - 2 - 1 = 2.
    EXPECT_EQ(quests()._can_use_quest_count->text(), "2");
    EXPECT_FALSE(quests()._tip_can_get_reward->active());
    EXPECT_FALSE(quests()._tip_inside_point->active());

    // A press on a claimed row says nothing.
    TakeTips();
    Row(0).OnClickGetReward();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());

    // The row already holds one win, so this loop makes one more than it needs; the row must still
    // end up claimable.
    for (int i = 0; i < row._need_enemy_count; ++i) quests().OnEnemyKilled(ToInt(Rare));
    EXPECT_TRUE(row._get_reward_btn->available());
    EXPECT_TRUE(quests()._tip_can_get_reward->active());
    EXPECT_TRUE(quests()._tip_inside_point->active());

    DataControl::SetDailyQuestState(2, true, 0);
    DataControl::SetDailyQuestState(3, true, 0);
    // The two rows above were changed only in the store, so they must be loaded again before the
    // button can be judged. With no open row left, the button fades to half and its badges go out.
    quests().SetupAllQuest();
    EXPECT_FLOAT_EQ(quests()._quest_btn->alpha, 0.5f);
    EXPECT_FALSE(quests()._tip_valid_quest->active());
    EXPECT_FALSE(quests()._tip_can_get_reward->active());
}

// A reward waiting to be claimed lights its badge beside the count of open quests; it does not take the count's place.
TEST_F(DailyQuestsTest, WhileARewardWaitsTheCountOfOpenQuestsStillShows) {
    SetNeeds();
    DataControl::SetDailyQuestState(0, true, 0);
    // Row 1 stands at 1 of 3 and row 2 at 2 of 2, so only row 2 has a reward waiting.
    DataControl::SetDailyQuestState(1, false, 1);
    DataControl::SetDailyQuestState(2, false, 2);
    Open();
    quests().RefreshQuestTip();
    EXPECT_TRUE(quests()._tip_can_get_reward->active());
    EXPECT_TRUE(quests()._tip_inside_point->active());
    EXPECT_FLOAT_EQ(quests()._quest_btn->alpha, 1);
    EXPECT_TRUE(quests()._tip_valid_quest->active());
    // A finished row stays in the count until it is claimed: rows 1, 2 and 3 are open, row 0 is
    // claimed and row 4 has no card.
    EXPECT_EQ(quests()._can_use_quest_count->text(), "3");
}

// A finished, unclaimed card quest shows its note at every accepted time while the card lasts; once the card has run
// out the row closes without one.
TEST_F(DailyQuestsTest, AFinishedCardQuestIsToldOfAtEachTrustedTimeUntilTheCardRunsOut) {
    bool card = true;
    // The check reads the local flag by reference, so changing the flag later makes the card run
    // out without touching the stored card.
    quests()._yueka_valid = [&card] { return card; };
    Trust("2024-03-05 10:00:00");
    TalkManager::Instance()->_facility_asked.Emit(eFacility::DailyChest);
    DataControl::SetDailyQuestState(4, false, Row(4)._need_enemy_count);
    quests().SetupAllQuest();
    // Eight seconds outlast the longest life of a note, 5.6 s, so each count below sees only notes
    // made by the time accepted after it.
    RunFor(8);
    ASSERT_EQ(Tips(), 0);
    Trust("2024-03-05 10:03:00");
    EXPECT_EQ(Tips(), 1);
    RunFor(8);
    Trust("2024-03-05 10:06:00");
    EXPECT_EQ(Tips(), 1);
    RunFor(8);

    card = false;
    // Still the same day, so no reset is involved: the row closes because of the card alone.
    Trust("2024-03-05 10:09:00");
    EXPECT_EQ(Tips(), 0);
    EXPECT_FALSE(Row(4).Vaild());
    EXPECT_FLOAT_EQ(Row(4)._bg->alpha, 0.5f);
    EXPECT_FALSE(Row(4)._get_reward_btn->object().active());
    EXPECT_FALSE(Row(4)._already_get_reward_tip->active());
}

// A stored row such as "0_x" was read with no rule; every malformed row now closes the quest for the day.
TEST_F(DailyQuestsTest, AMalformedStoredRowLoadsAsClaimedWithNoProgress) {
    // Only a flag of 1 means claimed, so "2_1" loads as open with one win. "1_2" is well formed
    // too and keeps its count, whereas the malformed rows load as claimed with 0.
    const struct {
        const char* stored;
        bool claimed;
        int progress;
    } cases[] = {{"0_3", false, 3}, {"1_0", true, 0},   {"0_x", true, 0},  {"0_", true, 0},
                 {"3", true, 0},    {"0_1_2", true, 0}, {"0_-4", true, 0}, {"", true, 0},
                 {"abc", true, 0},  {"2_1", false, 1},  {"1_2", true, 2}};
    DataControl::SetEventState("DailyChest", 1);
    for (const auto& [stored, claimed, progress] : cases) {
        SCOPED_TRACE(stored);
        store::Set("dq_0", std::string(stored));
        quests().SetupAllQuest();
        EXPECT_EQ(Row(0)._is_get_reward, claimed);
        EXPECT_EQ(Row(0)._progress_count, progress);
        EXPECT_EQ(store::Get<std::string>("dq_0"), stored) << "loading writes nothing";
    }
}

// A count stored past the need, as when a need was lowered, draws as finished and tells of itself at once.
TEST_F(DailyQuestsTest, AStoredCountPastTheNeedIsDrawnAtTheNeedAndToldOfAtLoad) {
    SetNeeds();
    // Nine wins stand against a need of five.
    DataControl::SetDailyQuestState(0, false, 9);
    Open();
    EXPECT_EQ(Row(0)._progress_lb->text(), "5/5");
    EXPECT_FLOAT_EQ(Row(0)._progress->value(), 1);
    EXPECT_TRUE(Row(0)._get_reward_btn->available());
    EXPECT_EQ(Tips(), 1);
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_9") << "drawing stores nothing";
}

TEST_F(DailyQuestsTest, AClaimedQuestCountsNoWin) {
    SetNeeds();
    DataControl::SetDailyQuestState(0, true, 0);
    Open();
    // A Boss win would count for this row, which takes any kind, if it were still open.
    quests().OnEnemyKilled(ToInt(Boss));
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "1_0");
    EXPECT_EQ(Tips(), 0);
}

// While the quests are locked neither a win nor a new day touches them; once open, a later time of the last reset's
// day leaves even that time as it was.
TEST_F(DailyQuestsTest, NothingCountsOrResetsWhileLockedNorOnTheSameDay) {
    SetNeeds();
    DataControl::SetDailyQuestState(0, false, 2);
    // One second before midnight, so the time passed below falls on a new day and would reset the
    // rows if they were open.
    DataControl::SetLastDailyChestTime(63845193599);  // 2024-03-04 23:59:59
    quests().SetupAllQuest();
    quests().OnEnemyKilled(ToInt(Normal));
    quests().OnTimeRefresh(63845229600);  // 2024-03-05 10:00
    EXPECT_FALSE(quests().IsValid());
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_2");
    EXPECT_EQ(DataControl::GetLastDailyChestTime(), 63845193599);

    DataControl::SetEventState("DailyChest", 1);
    // The first second of the day: 18:30 is far from it but has the same date, so neither the row
    // nor the stored time changes.
    DataControl::SetLastDailyChestTime(63845193600);  // 2024-03-05 00:00
    quests().SetupAllQuest();
    quests().OnTimeRefresh(63845260200);  // 2024-03-05 18:30
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_2");
    EXPECT_EQ(DataControl::GetLastDailyChestTime(), 63845193600);
    EXPECT_EQ(Tips(), 0);
}

TEST_F(DailyQuestsTest, TheFifthQuestFollowsTheMonthlyCard) {
    bool card = false;
    quests()._yueka_valid = [&card] { return card; };
    Open();
    quests().OnEnemyKilled(ToInt(Normal));
    // Without a card the win is not counted for this row, and it is not made up for when the card
    // arrives: the count further down starts at 1.
    EXPECT_EQ(DataControl::GetDailyQuestState(4), "0_0");
    quests().OnClickOpenDlg();
    EXPECT_TRUE(quests()._get_liufangzhizheng_btn->active());
    quests().OnClickCloseDlg();

    card = true;
    // The card's state is refreshed before the win, so that the row is open when the win arrives.
    quests().RefreshYueKaQuestState();
    quests().OnEnemyKilled(ToInt(Normal));
    EXPECT_EQ(DataControl::GetDailyQuestState(4), "0_1");
    quests().OnClickOpenDlg();
    EXPECT_FALSE(quests()._get_liufangzhizheng_btn->active());
    quests().RefreshQuestTip();
    // With a card and nothing claimed all five rows are open; without one the count would be 4.
    EXPECT_EQ(quests()._can_use_quest_count->text(), "5");

    // The card runs out: the row closes at the next accepted time.
    card = false;
    quests().RefreshYueKaQuestState();
    EXPECT_FALSE(Row(4)._get_reward_btn->object().active());
}

TEST_F(DailyQuestsTest, TheRowsStartAgainOnTheFirstTrustedTimeOfEachNewDayOnly) {
    // This local type hides the Step() that other tests call, so that function cannot be called by
    // its plain name here.
    struct Step {
        const char* now;
        bool reset;
    };
    Trust("2024-12-31 23:58:00");
    TalkManager::Instance()->_facility_asked.Emit(eFacility::DailyChest);
    // Each time is judged against the one stored by the rows before it. The last two are an hour
    // apart yet both reset, because the calendar date decides and not the passing of 24 hours.
    const Step steps[] = {
        {"2024-12-31 23:59:59", false},  // the same day
        {"2025-01-01 00:00:01", true},   // midnight, and a new year
        {"2025-01-01 12:00:00", false},
        {"2024-12-30 08:00:00", false},  // a clock set back: nothing resets, the time is kept
        {"2024-12-30 09:00:00", false},
        {"2025-01-31 23:00:00", true},  // a month's end
        {"2025-02-01 00:00:00", true},
    };
    for (const auto& [now, reset] : steps) {
        SCOPED_TRACE(now);
        // Each round first makes a win and a claim, so that a reset has something to clear and a
        // missing reset shows as "1_0".
        quests().OnEnemyKilled(ToInt(Normal));
        DataControl::SetDailyQuestState(1, true, 0);
        Trust(now);
        EXPECT_EQ(DataControl::GetDailyQuestState(1), reset ? "0_0" : "1_0");
        if (reset) {
            EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_0");
            EXPECT_EQ(ReadLong("lastdailychesttime"), Seconds(now));
        }
    }
}

TEST_F(DailyQuestsTest, OpenedWithoutATrustedTimeTheFirstTrustedTimeOnlyTakesThePlaceOfTheFarFuture) {
    TalkManager::Instance()->_facility_asked.Emit(eFacility::DailyChest);
    // With no accepted time to store, the opening stores a time later than any real one in its
    // place.
    EXPECT_EQ(ReadLong("lastdailychesttime"), trusted_day::FarFuture());
    for (int i = 0; i < 3; ++i) quests().OnEnemyKilled(ToInt(Normal));
    // This time lies before the stored one, so it is handled as a clock set back: it replaces the
    // stored time and the three wins stay.
    Trust("2024-03-05 10:00:00");
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_3");
    EXPECT_EQ(ReadLong("lastdailychesttime"), Seconds("2024-03-05 10:00:00"));
    Trust("2024-03-06 00:00:10");
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_0");
}

TEST_F(DailyQuestsTest, EnteringAMapBeyondTheTenthOpensThemWithoutAResetTimeAndTheNextTimeResets) {
    // Until the event state is set, the signal alone must not open the quests.
    MapControl::Instance()->_daily_chest_opened.Emit();
    EXPECT_FALSE(quests().IsValid());
    DataControl::SetEventState("DailyChest", 1);
    DataControl::SetDailyQuestState(0, false, 7);
    MapControl::Instance()->_daily_chest_opened.Emit();
    EXPECT_TRUE(quests().IsValid());
    // This way of opening stored no reset time, so the first accepted time counts as a new day and
    // clears the seven wins.
    Trust("2024-03-05 10:00:00");
    EXPECT_EQ(DataControl::GetDailyQuestState(0), "0_0");
}

}  // namespace

namespace {

TEST_F(DailyQuestsTest, TheCardsQuestClosesAtTheFirstTrustedTimeAfterTheCardsLastDay) {
    Trust("2024-03-05 23:59:00");
    // Noon has already passed at the accepted 23:59, yet the card still counts: it is valid for
    // the whole of its last day.
    DataControl::SetYueKa(Seconds("2024-03-05 12:00:00"));
    TalkManager::Instance()->_facility_asked.Emit(eFacility::DailyChest);
    quests().OnEnemyKilled(ToInt(Normal));
    EXPECT_EQ(DataControl::GetDailyQuestState(4), "0_1");
    EXPECT_TRUE(Row(4)._get_reward_btn->object().active());
    // Only 90 seconds later, but on the next date, so the card ends and the daily reset happens at
    // the same accepted time.
    Trust("2024-03-06 00:00:30");
    EXPECT_FALSE(Row(4).Vaild());
    EXPECT_FALSE(Row(4)._get_reward_btn->object().active());
    quests().OnEnemyKilled(ToInt(Normal));
    EXPECT_EQ(DataControl::GetDailyQuestState(4), "0_0");  // the new day's reset, and no count without the card
}

}  // namespace
