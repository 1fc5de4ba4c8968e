#include <gmock/gmock.h>

#include "items/equipment/equipment.h"
#include "items/storage/equipment_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/daily/daily_test.h"
#include "shop/daily/time_reward_dlg.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "world/map/map_control.h"

namespace {

using testing::ElementsAre;
using enum eEquipMatItemType;

constexpr char kNow[] = "2024-03-05 12:00:00";

class CauldronTest : public DailyTest {
protected:
    static TimeRewardDlg& cauldron() { return *TimeRewardDlg::Instance(); }

    static int Count(const TimeRewardDlg::Collection& got, eEquipMatItemType type) {
        int count = 0;
        for (const auto& stack : got.stacks) count += stack->_type == type ? stack->_count : 0;
        return count;
    }

    static int Goods() { return static_cast<int>(cauldron()._reward_item_p->children().size()); }

    void OpenAfter(int64_t seconds) {
        Trust(kNow);
        DataControl::SetLastRewardTime(Seconds(kNow) - seconds);
        TalkManager::Instance()->_facility_asked.Emit(eFacility::YangYanDing);
        Step();
    }
};

TEST_F(CauldronTest, SegmentsOfFiveMinutesPayByACycleOfTwelveUpToADay) {
    struct Case {
        int64_t seconds;
        int seg;
        int segments, next_seg, gold, books;
    };
    const Case cases[] = {
        {299, 0, 0, 0, 0, 0},
        {900, 0, 3, 3, 1260, 1},
        {1000, 0, 3, 3, 1260, 1},
        {3600, 0, 12, 0, 5040, 1},
        {900, 11, 3, 2, 1260, 0},  // 11, 0 and 1
        {86'400, 0, 288, 0, 288 * 420, 24},
    };
    for (const auto& [seconds, seg, segments, next_seg, gold, books] : cases) {
        SCOPED_TRACE(seconds);
        const auto got = TimeRewardDlg::Collect(seconds, seg, 1);
        EXPECT_EQ(got.segments, segments);
        EXPECT_EQ(got.next_seg, next_seg);
        EXPECT_EQ(Count(got, Other_MoneyBag), gold);
        EXPECT_EQ(Count(got, Other_ExpBook), books);
    }
    // Each level adds 20 gold a segment.
    EXPECT_EQ(Count(TimeRewardDlg::Collect(3600, 0, 3), Other_MoneyBag), 12 * 460);
    // An hour: eight segments of materials, in two stacks of three and two singles (of level 10 and 15).
    const auto hour = TimeRewardDlg::Collect(3600, 0, 1);
    int materials = 0;
    for (const auto& stack : hour.stacks) materials += ToInt(stack->_type) < 10 ? stack->_count : 0;
    EXPECT_EQ(materials, 8);
    // The most valuable first.
    for (size_t i = 1; i < hour.stacks.size(); ++i)
        EXPECT_GE(ItemBase::GetItemValue(hour.stacks[i - 1].get()), ItemBase::GetItemValue(hour.stacks[i].get()));
    // A day: 24 chances of a rune stone or a piece of equipment.
    const auto day = TimeRewardDlg::Collect(86'400, 0, 1);
    int chances = static_cast<int>(day.equipments.size());
    for (const auto& stack : day.stacks) {
        const bool other = ToInt(stack->_type) >= 10 && stack->_type != Other_MoneyBag && stack->_type != Other_ExpBook;
        chances += other ? stack->_count : 0;
    }
    EXPECT_EQ(chances, 48);
}

TEST_F(CauldronTest, AnOpeningPaysWhatHasGatheredAndCarriesTheUnfinishedSegment) {
    const double gold = data().GetGold();
    OpenAfter(1000);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow) - 100);
    EXPECT_EQ(DataControl::GetRewardSegment(), 3);
    EXPECT_EQ(data().GetGold(), gold + 1260);
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 1);
    EXPECT_FALSE(cauldron()._empty_tip->active());
    EXPECT_GE(Goods(), 3);

    // Opened again at once: less than a segment, nothing stored, the clock stays.
    cauldron().OnClickClose();
    cauldron().Setup();
    Step();
    EXPECT_TRUE(cauldron()._empty_tip->active());
    EXPECT_EQ(Goods(), 0);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow) - 100);
    EXPECT_EQ(DataControl::GetRewardSegment(), 3);
}

TEST_F(CauldronTest, MoreThanADayPaysADayAndTheClockJumpsToNow) {
    OpenAfter(3 * 86'400 + 17);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow));
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 24);
    EXPECT_EQ(DataControl::GetRewardSegment(), 0);
}

TEST_F(CauldronTest, TheFirstOpeningAndAClockSetBackStartTheClockAndPayNothing) {
    for (const int64_t last : {int64_t{0}, Seconds(kNow) + 5000}) {
        SCOPED_TRACE(last);
        DataControl::SetLastPlayTime(0);
        Restart();
        Trust(kNow);
        DataControl::SetLastRewardTime(last);
        const double gold = data().GetGold();
        cauldron().Setup();
        Step();
        EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow));
        EXPECT_EQ(data().GetGold(), gold);
        EXPECT_TRUE(cauldron()._empty_tip->active());
    }
}

// Without a trusted time the cauldron keeps its clock, rather than restarting it from the seconds since start, which
// would pay a whole day at the next trusted opening.
TEST_F(CauldronTest, WithoutATrustedTimeItOpensButPaysNothingAndLeavesItsClockAlone) {
    DataControl::SetLastRewardTime(Seconds(kNow) - 600);
    DataControl::SetRewardSegment(5);
    RunFor(3);
    const double gold = data().GetGold();
    cauldron().Setup();
    Step();
    EXPECT_TRUE(cauldron()._dlg->active());
    EXPECT_TRUE(cauldron()._empty_tip->active());
    EXPECT_EQ(data().GetGold(), gold);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow) - 600);
    EXPECT_EQ(DataControl::GetRewardSegment(), 5);

    Trust(kNow);
    cauldron().Setup();
    EXPECT_EQ(data().GetGold(), gold + 2 * 420);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow));
}

// The goods that a full bag cannot take are dropped at the hero's feet, to be gathered once there is room.
TEST_F(CauldronTest, WhatAFullBagRefusesFallsAtTheHerosFeet) {
    Play();
    FillBag();
    const double gold = data().GetGold();
    OpenAfter(3600);
    EXPECT_EQ(data().GetGold(), gold + 5040);  // gold needs no cell
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 0);
    RunFor(0.3f);
    EXPECT_GE(GroundDrops().size(), 2u);
    for (int type = 0; type < 10; ++type) bag().RemoveItem(static_cast<eEquipMatItemType>(type), 1);
    for (int i = 0; i < 20; ++i) bag().RemoveItem(ShouGu, 1);
    MapControl::Instance()->GatherDrops();
    RunFor(3);
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 1);
}

TEST_F(CauldronTest, ASoulBoxGoesIntoAnEmptySlotAndOpensWhenItsTimeIsOut) {
    Play();
    Trust(kNow);
    cauldron().Setup();
    Step();
    TimeMaterialControl& slot = *cauldron()._materials.at(1);
    EXPECT_EQ(slot._icon->picture(), slot._add_tex);
    TakeTips();
    slot.OnClickItem();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_soul")));

    bag().AddItem(EquipMatItem::GenerateEquipMatByType(Soul_Normal, 2), false);
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(Soul_Rare, 1), false);
    slot.OnClickItem();
    Step();
    EXPECT_TRUE(cauldron()._select_soul_dlg->active());
    ASSERT_EQ(cauldron()._soul_p->children().size(), 2u);
    cauldron().OnClickConfirmSoul();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_select_soul")));
    // The dearer box is listed first.
    auto* rare = cauldron()._soul_p->children().front()->Get<RewardItemControl>();
    rare->SetSelected(true);
    cauldron().OnClickConfirmSoul();
    EXPECT_FALSE(cauldron()._select_soul_dlg->active());
    EXPECT_EQ(bag().GetItemCount(Soul_Rare), 0);
    EXPECT_EQ(bag().GetItemCount(Soul_Normal), 2);
    ASSERT_TRUE(DataControl::GetSoulMat(1));
    EXPECT_EQ(DataControl::GetSoulMat(1)->_type, Soul_Rare);
    EXPECT_EQ(DataControl::GetSoulMatInTime(1), Seconds(kNow));
    EXPECT_EQ(slot._icon->picture(), DataControl::GetSoulMat(1)->GetIconTexture());

    // A taken slot takes no second box.
    slot.OnClickItem();
    EXPECT_FALSE(slot.IsReady());
    RunFor(1.1f);
    EXPECT_TRUE(slot.IsReady());
    slot.OnClickItem();
    Step();
    EXPECT_TRUE(GlobalGetRewardDlg::Instance()->_dlg->active());
    EXPECT_FALSE(DataControl::GetSoulMat(1));
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot._icon->picture(), slot._add_tex);
    EXPECT_FALSE(slot._add_tex.empty());

    // Slots come back from the store on the next opening; one stored with no time is shown empty.
    DataControl::SaveSoulMat(0, EquipMatItem::GenerateEquipMatByType(Soul_Normal, 1).get(), Seconds(kNow) - 10);
    DataControl::SaveSoulMat(2, EquipMatItem::GenerateEquipMatByType(Soul_Normal, 1).get(), 0);
    cauldron().Setup();
    EXPECT_TRUE(cauldron()._materials[0]->IsReady());
    EXPECT_TRUE(cauldron()._materials[2]->IsEmpty());
}

}  // namespace

namespace {

// Before any trusted time the clock reads 0 at the start, and a slot stored with time 0 reads as empty: the box was
// lost.
TEST_F(CauldronTest, ABoxPutInBeforeAnyTrustedTimeIsKept) {
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(Soul_Normal, 1), false);
    cauldron().Setup();
    Step();
    cauldron()._materials[0]->OnClickItem();
    Step();
    cauldron()._soul_p->children().front()->Get<RewardItemControl>()->SetSelected(true);
    cauldron().OnClickConfirmSoul();
    EXPECT_EQ(bag().GetItemCount(Soul_Normal), 0);
    EXPECT_GE(DataControl::GetSoulMatInTime(0), 1);
    cauldron().OnClickClose();
    cauldron().Setup();
    EXPECT_FALSE(cauldron()._materials[0]->IsEmpty());
}

}  // namespace
