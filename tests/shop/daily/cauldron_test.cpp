#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "core/widgets/button_state.h"
#include "items/equipment/equipment.h"
#include "items/storage/equipment_bag.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/daily/daily_test.h"
#include "shop/daily/time_reward_dlg.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "ui/theme/palette.h"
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

// Materials come in stacks of three of level 10h + 10 for each three material segments and singles of level
// 15h + 15 for the rest, h = (level - 1) / 2; the kinds 5 and 11 are each a rune stone or a piece of equipment.
TEST_F(CauldronTest, TheMaterialsOfACollectionComeInThreesAndSinglesOfTheCauldronsGrade) {
    struct Case {
        int64_t seconds;
        int seg, lv;
        int next_seg, gold;
        int three_lv, threes, single_lv, singles, chances;
    };
    const Case cases[] = {
        {300, 0, 1, 1, 420, 10, 0, 15, 1, 0},           {900, 10, 1, 1, 1260, 10, 0, 15, 2, 1},  // 10, 11 and 0
        {2100, 5, 1, 0, 2940, 10, 3, 15, 1, 2},                                                  // 5 to 11
        {86'400, 0, 1, 0, 120'960, 10, 192, 15, 0, 48}, {3600, 0, 1, 0, 12 * 420, 10, 6, 15, 2, 2},
        {3600, 0, 2, 0, 12 * 440, 10, 6, 15, 2, 2},     {3600, 0, 3, 0, 12 * 460, 20, 6, 30, 2, 2},
        {3600, 0, 4, 0, 12 * 480, 20, 6, 30, 2, 2},     {3600, 0, 5, 0, 12 * 500, 30, 6, 45, 2, 2},
    };
    // Forging materials come two kinds to a band of ten levels.
    const auto in_band = [](const EquipMatItem& stack, int lv) {
        const int band = (lv - 1) / 10;
        return ToInt(stack._type) == 2 * band || ToInt(stack._type) == 2 * band + 1;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s from kind " << c.seg << " at level " << c.lv);
        const auto got = TimeRewardDlg::Collect(c.seconds, c.seg, c.lv);
        EXPECT_EQ(got.next_seg, c.next_seg);
        EXPECT_EQ(Count(got, Other_MoneyBag), c.gold);
        int threes = 0, singles = 0, chances = static_cast<int>(got.equipments.size()), books = 0;
        for (const auto& stack : got.stacks) {
            if (ToInt(stack->_type) < 10) {
                threes += in_band(*stack, c.three_lv) ? stack->_count : 0;
                singles += in_band(*stack, c.single_lv) ? stack->_count : 0;
                EXPECT_TRUE(in_band(*stack, c.three_lv) || in_band(*stack, c.single_lv)) << ToInt(stack->_type);
            } else if (stack->_type == Other_ExpBook) {
                ++books;
            } else if (stack->_type != Other_MoneyBag) {
                chances += stack->_count;
            }
        }
        EXPECT_EQ(threes, c.threes);
        EXPECT_EQ(singles, c.singles);
        EXPECT_EQ(chances, c.chances);
        EXPECT_LE(books, 1);  // the books of a collection are one stack
    }
}

// A roll of at most a quarter makes the chance a piece of equipment of level 10h + 1 to 10h + 10, else a rune stone.
TEST_F(CauldronTest, AQuarterOfTheChancesArePiecesOfTheCauldronsGrade) {
    const struct { int lv, low, high; } levels[] = {{1, 1, 10}, {2, 1, 10}, {3, 11, 20}, {4, 11, 20}, {5, 21, 30}};
    for (const auto& [lv, low, high] : levels) {
        SCOPED_TRACE(lv);
        std::set<int> seen;
        for (int seed = 0; seed < 600; ++seed) {
            Random::Shared().Seed(seed);
            const float roll = Random(Random::Shared()).Value();
            const auto got = TimeRewardDlg::Collect(300, 5, lv);
            ASSERT_EQ(got.equipments.size(), roll <= 0.25f ? 1u : 0u) << roll;
            EXPECT_EQ(got.stacks.size(), roll <= 0.25f ? 1u : 2u);  // the gold, and a rune stone
            if (got.equipments.empty()) continue;
            const int level = got.equipments.front()->_data._level;
            EXPECT_GE(level, low);
            EXPECT_LE(level, high);
            seen.insert(level);
        }
        EXPECT_TRUE(seen.contains(low) && seen.contains(high));
    }
}

// What is stored and shown on opening, after so many seconds (negative: the stored time is ahead of now).
TEST_F(CauldronTest, AnOpeningStoresTheClockAndTheCycleAndShowsTheTimeGathered) {
    const struct {
        int64_t seconds;
        int seg;
        int64_t clock;  // stored, from now
        int next_seg, gold;
        std::string shown;
    } cases[] = {
        {299, 5, -299, 5, 0, "00:04:59"},       {300, 0, 0, 1, 420, "00:05:00"},
        {1000, 0, -100, 3, 1260, "00:16:40"},   {86'400, 7, 0, 7, 120'960, "24:00:00"},
        {86'700, 7, 0, 7, 120'960, "24:00:00"}, {200'000, 7, 0, 7, 120'960, "24:00:00"},
        {-500, 4, 0, 4, 0, "00:00:00"},
    };
    Trust(kNow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        DataControl::SetLastRewardTime(Seconds(kNow) - c.seconds);
        DataControl::SetRewardSegment(c.seg);
        const double gold = data().GetGold();
        cauldron().Setup();
        EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow) + c.clock);
        EXPECT_EQ(DataControl::GetRewardSegment(), c.next_seg);
        EXPECT_EQ(data().GetGold(), gold + c.gold);
        EXPECT_EQ(cauldron()._label_duration->text(), c.shown);
        EXPECT_EQ(cauldron()._empty_tip->active(), c.gold == 0);
        if (c.gold == 0) {
            EXPECT_EQ(Goods(), 0);
        }
        cauldron().OnClickClose();
    }
}

// The cells show the stacks, dearest first, and then the pieces.
TEST_F(CauldronTest, TheGoodsAreShownStacksByValueAndThenThePieces) {
    Random::Shared().Seed(3);
    OpenAfter(86'400);
    const auto& cells = cauldron()._reward_item_p->children();
    ASSERT_FALSE(cells.empty());
    bool pieces = false;
    int64_t last_value = std::numeric_limits<int64_t>::max();
    int stacks = 0;
    for (const auto& cell : cells) {
        const auto& item = cell->Get<RewardItemControl>()->GetItem();
        const bool piece = std::dynamic_pointer_cast<Equipment>(item) != nullptr;
        EXPECT_TRUE(piece || !pieces) << "a stack after a piece";
        pieces = pieces || piece;
        if (piece) continue;
        ++stacks;
        EXPECT_LE(ItemBase::GetItemValue(item.get()), last_value);
        last_value = ItemBase::GetItemValue(item.get());
    }
    EXPECT_TRUE(pieces);
    EXPECT_GE(stacks, 4);
}

// The time shown goes on counting, by the real clock and not the game's, up to two days.
TEST_F(CauldronTest, TheTimeShownCountsOnByTheRealClockUpToTwoDays) {
    OpenAfter(1000);
    const double shown = cauldron()._duration_show;
    timing::SetScale(2.5f);
    RunFor(2);
    EXPECT_NEAR(cauldron()._duration_show - shown, 2, 0.05);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow) - 100);

    cauldron()._duration_show = 172'799.5;
    RunFor(2);
    EXPECT_EQ(cauldron()._duration_show, 172'800);
    EXPECT_EQ(cauldron()._label_duration->text(), "48:00:00");
    timing::SetScale(1);
}

// A box waits its second on the game's clock, red with the seconds left, and then shows ready in green.
TEST_F(CauldronTest, ASoulBoxWaitsItsSecondOnTheGameClock) {
    Trust(kNow);
    cauldron().Setup();
    TimeMaterialControl& slot = *cauldron()._materials.at(0);
    for (const int64_t put_in : {Seconds(kNow), Seconds(kNow) + 100}) {
        SCOPED_TRACE(put_in - Seconds(kNow));
        slot.Setup(EquipMatItem::GenerateEquipMatByType(Soul_Normal, 1), put_in, false);
        EXPECT_EQ(slot._left_time, 1);
        EXPECT_EQ(slot._time->text(), "00:00:01");
        EXPECT_EQ(slot._time->color(), kWhite);
        EXPECT_EQ(slot._progress->value(), 1);
        EXPECT_EQ(slot._frame->color(), theme::kBad);
        timing::SetScale(2);
        RunFor(0.25f);
        EXPECT_NEAR(slot._left_time, 0.5f, 0.03f);
        EXPECT_NEAR(slot._progress->value(), 0.5f, 0.03f);
        EXPECT_EQ(slot._frame->color(), theme::kBad);
        RunFor(0.3f);
        timing::SetScale(1);
        EXPECT_TRUE(slot.IsReady());
        EXPECT_EQ(slot._time->text(), text::Get("ui_time_ready"));
        EXPECT_EQ(slot._time->color(), theme::kGood);
        EXPECT_EQ(slot._progress->value(), 0);
        EXPECT_EQ(slot._frame->color(), theme::kGood);
        const float left = slot._left_time;
        RunFor(0.1f);
        EXPECT_EQ(slot._left_time, left);
    }
}

// The choice lists only the soul boxes of the bag, with nothing picked; a confirm without a pick keeps it open.
TEST_F(CauldronTest, TheSoulChoiceListsOnlyBoxesAndStartsWithNothingPicked) {
    Play();
    Trust(kNow);
    cauldron().Setup();
    TimeMaterialControl& slot = *cauldron()._materials.at(2);
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(static_cast<eEquipMatItemType>(0), 5), false);
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(Other_ExpBook, 3), false);
    TakeTips();
    slot.OnClickItem();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_soul")));
    Step();
    EXPECT_FALSE(cauldron()._select_soul_dlg->active());
    EXPECT_TRUE(cauldron()._soul_p->children().empty());

    bag().AddItem(EquipMatItem::GenerateEquipMatByType(Soul_Normal, 2), false);
    cauldron()._cur_sel_soul = EquipMatItem::GenerateEquipMatByType(Soul_Rare, 1);
    cauldron().ShowSelectSoul(slot);
    Step();
    EXPECT_EQ(cauldron()._cur_soul_mat.get(), &slot);
    EXPECT_EQ(cauldron()._soul_p->children().size(), 1u);
    EXPECT_FALSE(cauldron()._soul_sel_btn->available());
    EXPECT_FALSE(cauldron()._cur_sel_soul);
    cauldron().OnClickConfirmSoul();
    EXPECT_TRUE(cauldron()._select_soul_dlg->active());
    EXPECT_FALSE(DataControl::GetSoulMat(2));
    EXPECT_EQ(bag().GetItemCount(Soul_Normal), 2);
    cauldron()._soul_p->children().front()->Get<RewardItemControl>()->SetSelected(true);
    EXPECT_TRUE(cauldron()._soul_sel_btn->available());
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
    DataControl::SetRewardSegment(4);
    OpenAfter(3600);
    EXPECT_EQ(ReadLong("lastrewardtime"), Seconds(kNow));
    EXPECT_EQ(DataControl::GetRewardSegment(), 4);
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
