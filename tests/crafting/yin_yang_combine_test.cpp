#include <gmock/gmock.h>

#include <map>

#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/yinyang/yin_yang_combine_dlg.h"
#include "crafting/yinyang/yin_yang_mat.h"
#include "items/my_random.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "story/talk_manager.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "units/char_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eEquipMatItemType;

struct YinYangCombine : GameTest {
    static YinYangCombineDlg& dlg() { return *YinYangCombineDlg::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static int Cursor() { return data()._heros[0]->_charState._ryi; }
    static int Count(eEquipMatItemType type, int star = -1) { return bag().GetItemCount(type, star); }

    void Open() {
        dlg().ShowUp();
        RunFor(0.5f);
    }
    // The tile of the first listed stack of the kind.
    static YinYangMat& Tile(eEquipMatItemType type) {
        for (const Ref<YinYangMat>& tile : dlg()._mats) {
            if (tile && tile->GetMat()->_type == type) return *tile;
        }
        throw std::runtime_error("no tile of that kind");
    }
    static void Give(eEquipMatItemType type, int count, int star = 0) {
        bag().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false);
    }
    // Taps each kind once, and combines.
    void PlaceBothAndCombine() {
        Tile(ZhiReRongHe).OnClickAddMatCombine();
        Tile(ZhiHanBinJing).OnClickAddMatCombine();
        dlg().OnClickCombine();
        RunFor(0.5f);
    }
    // Sets a stack's count in the bag, which may be full.
    static void SetCount(eEquipMatItemType type, int count) {
        const auto stack = bag().GetItemByType(type);
        ASSERT_TRUE(stack);
        stack->_count = count;
        bag().RefreshItem(*stack);
    }
    static void Clear() {
        for (const auto type : {ZhiReRongHe, ZhiHanBinJing, YinYangShenShi}) {
            while (const auto stack = bag().GetItemByType(type)) bag().RemoveItem(*stack, stack->_count);
        }
    }
};

TEST_F(YinYangCombine, AHundredUnitsGoIntoTheSlotOfTheirKindAndNoMore) {
    Give(ZhiReRongHe, 300);
    Give(ZhiHanBinJing, 150);
    Open();
    ASSERT_EQ(dlg()._mats.size(), 2u);
    EXPECT_FALSE(dlg()._combine_btn->available());

    YinYangMat& heat = Tile(ZhiReRongHe);
    heat.OnClickAddMatCombine();
    EXPECT_EQ(heat.left_count(), 200);
    EXPECT_EQ(heat.GetUseMatCount(), 100);
    EXPECT_EQ(heat._mat_count->text(), "x200[ff0000](-100)[ffffff]");
    heat.OnClickAddMatCombine();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_toomuch_mat")));
    EXPECT_EQ(heat.left_count(), 200);

    YinYangMat& cold = Tile(ZhiHanBinJing);
    cold.OnClickAddMatCombine();
    EXPECT_TRUE(dlg()._combine_btn->available());
    cold.OnClickAddMatCombine();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_enough_count")));
    EXPECT_EQ(cold.left_count(), 50);
    EXPECT_EQ(cold._mat_count->text(), "x50[ff0000](-100)[ffffff]");
    // Placing is not spending.
    EXPECT_EQ(Count(ZhiReRongHe), 300);
    EXPECT_EQ(Count(ZhiHanBinJing), 150);

    // Kept alive by the connection, which outlasts this body.
    const auto heard = std::make_shared<std::vector<std::string>>();
    SoundManager::SoundAsked().Connect(*this, [heard](const std::string& sound) { heard->push_back(sound); });
    std::vector<std::string>& sounds = *heard;
    dlg().OnClickCombine();
    EXPECT_THAT(sounds, ElementsAre("DropEquipEpic"));
    // The panel stays a fifth of a second, then hides.
    RunFor(0.15f);
    EXPECT_TRUE(dlg()._dlg->active());
    RunFor(0.35f);
    EXPECT_EQ(Count(ZhiReRongHe), 200);
    EXPECT_EQ(Count(ZhiHanBinJing), 50);
    EXPECT_EQ(Count(YinYangShenShi), 1);
    EXPECT_FALSE(dlg()._dlg->active());
    EXPECT_THAT(probe::Audit(), IsEmpty());
}

TEST_F(YinYangCombine, WhatCannotBeCombinedIsRefusedAndSpendsNothing) {
    const struct {
        const char* what;
        int heat, cold;
        const char* tip;
    } cases[] = {
        {"nothing in the bag", 0, 0, "tip_notenough_mat"},
        {"a stack of 99 is never placed", 99, 300, "tip_notenough_mat"},
        {"one kind only", 500, 0, "tip_notenough_mat"},
    };
    for (const auto& [what, heat, cold, tip] : cases) {
        SCOPED_TRACE(what);
        Clear();
        if (heat) Give(ZhiReRongHe, heat);
        if (cold) Give(ZhiHanBinJing, cold);
        Open();
        EXPECT_EQ(dlg()._mats.size(), (heat > 0) + (cold > 0));
        for (const Ref<YinYangMat>& tile : dlg()._mats) tile->OnClickAddMatCombine();
        TakeTips();
        const int cursor = Cursor();
        dlg().OnClickCombine();
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get(tip)));
        EXPECT_EQ(Count(ZhiReRongHe), heat);
        EXPECT_EQ(Count(ZhiHanBinJing), cold);
        EXPECT_EQ(Count(YinYangShenShi), 0);
        EXPECT_EQ(Cursor(), cursor);
        EXPECT_TRUE(dlg()._dlg->active());
    }
}

TEST_F(YinYangCombine, ClosingHalfWayDropsThePlacementsAndSpendsNothing) {
    Give(ZhiReRongHe, 250);
    Give(ZhiHanBinJing, 250);
    Open();
    Tile(ZhiReRongHe).OnClickAddMatCombine();
    Tile(ZhiHanBinJing).OnClickAddMatCombine();
    dlg().OnClickClose();
    EXPECT_EQ(Count(ZhiReRongHe), 250);
    Open();
    EXPECT_EQ(Tile(ZhiReRongHe).left_count(), 250);
    EXPECT_EQ(Tile(ZhiHanBinJing)._mat_count->text(), "x250");
    EXPECT_FALSE(dlg()._combine_btn->available());
    dlg().OnClickCombine();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_mat")));
    EXPECT_EQ(Count(ZhiReRongHe), 250);
}

// What was placed and has since left the bag is not taken from anything else, nor made into a stone.
TEST_F(YinYangCombine, PlacedUnitsThatLeftTheBagMakeNoStone) {
    Give(ZhiReRongHe, 150);
    Give(ZhiHanBinJing, 120);
    Open();
    Tile(ZhiReRongHe).OnClickAddMatCombine();
    Tile(ZhiHanBinJing).OnClickAddMatCombine();
    bag().RemoveItem(ZhiHanBinJing, 30);
    TakeTips();
    dlg().OnClickCombine();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_mat")));
    EXPECT_EQ(Count(ZhiReRongHe), 150);
    EXPECT_EQ(Count(ZhiHanBinJing), 90);
    EXPECT_EQ(Count(YinYangShenShi), 0);
}

// The mend for a full bag: the stone needs a cell unless the inputs free one, and nothing is drawn before.
TEST_F(YinYangCombine, AFullBagRefusesBeforeSpendingOrDrawingUnlessAnInputFreesACell) {
    MakeFullSave();
    ASSERT_TRUE(bag().IsFull());
    SetCount(ZhiReRongHe, 300);
    SetCount(ZhiHanBinJing, 300);
    Open();
    const int cursor = Cursor(), stones = Count(YinYangShenShi);
    TakeTips();
    PlaceBothAndCombine();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));
    EXPECT_EQ(Count(ZhiReRongHe), 300);
    EXPECT_EQ(Count(ZhiHanBinJing), 300);
    EXPECT_EQ(Count(YinYangShenShi), stones);
    EXPECT_EQ(Cursor(), cursor);
    EXPECT_TRUE(dlg()._dlg->active());

    // A stack of exactly a hundred leaves its cell to the stone.
    SetCount(ZhiHanBinJing, 100);
    Open();
    PlaceBothAndCombine();
    EXPECT_EQ(Count(ZhiReRongHe), 200);
    EXPECT_EQ(Count(ZhiHanBinJing), 0);
    EXPECT_EQ(Count(YinYangShenShi), stones + 1);
    EXPECT_EQ(Cursor(), cursor + 2);
    EXPECT_TRUE(bag().IsFull());
}

TEST_F(YinYangCombine, TheStoneGoesStraightIntoTheBagAndJoinsOnlyAStackOfItsSuit) {
    Give(ZhiReRongHe, 1000);
    Give(ZhiHanBinJing, 1000);
    for (int i = 0; i < 6; ++i) {
        Open();
        const int cursor = Cursor();
        PlaceBothAndCombine();
        EXPECT_EQ(Cursor(), cursor + 2);
    }
    EXPECT_EQ(Count(ZhiReRongHe), 400);
    EXPECT_EQ(Count(YinYangShenShi), 6);
    // One stack per suit, each as large as the stones of that suit made.
    std::map<int, int> stacks;
    for (const auto& stone : bag().GetAllYinYang()) stacks[stone->_star] += stone->_count;
    for (const auto& [suit, count] : stacks) EXPECT_EQ(bag().GetItemCount(YinYangShenShi, suit), count);
    EXPECT_EQ(bag().GetAllYinYang().size(), stacks.size());
    EXPECT_THAT(GroundDrops(), IsEmpty());
}

// Eight in ten an ordinary suit, two in ten a hero's, every one of them drawn, and the same again from the same seed.
TEST_F(YinYangCombine, TheSuitsFallAsTheOddsSayAndRepeatFromTheSameSeed) {
    constexpr int kDraws = 5000;
    for (const int seed : {7, 99999}) {
        SCOPED_TRACE(seed);
        MyRandom::SetSeed3(seed);
        MyRandom::SetRyi(0);
        std::map<int, int> suits;
        std::vector<int> first;
        for (int i = 0; i < kDraws; ++i) {
            const int suit = YinYangCombineDlg::DrawSuit();
            ++suits[suit];
            if (i < 50) first.push_back(suit);
        }
        int common = 0, hero = 0;
        for (const auto& [suit, count] : suits) {
            const bool is_common = suit >= 1 && suit <= 18, is_hero = suit >= 101 && suit <= 116;
            EXPECT_TRUE(is_common || is_hero) << suit;
            (is_common ? common : hero) += count;
        }
        EXPECT_EQ(suits.size(), 18u + 16u);
        EXPECT_NEAR(common / double(kDraws), 0.8, 0.025);
        EXPECT_NEAR(hero / double(kDraws), 0.2, 0.025);

        MyRandom::SetSeed3(seed);
        MyRandom::SetRyi(0);
        std::vector<int> again;
        for (int i = 0; i < 50; ++i) again.push_back(YinYangCombineDlg::DrawSuit());
        EXPECT_EQ(again, first);
    }
}

TEST_F(YinYangCombine, TheStoneAwayFromTheFireLandOpensCombiningAndEverySuitHasAName) {
    TalkManager::Instance()->Send("OpenHuoYuanShiDlg");
    RunFor(0.5f);
    EXPECT_TRUE(dlg()._dlg && dlg()._dlg->active());
    for (int suit = 1; suit <= 116; suit = suit == 18 ? 101 : suit + 1)
        EXPECT_TRUE(text::Has("Suit_" + EnumName(eSuitType{suit}) + "_name")) << suit;
}

}  // namespace
