#include <gmock/gmock.h>

#include <map>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/yinyang/yin_yang_combine_dlg.h"
#include "crafting/yinyang/yin_yang_mat.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/suit.h"
#include "items/my_random.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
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
    // A stack of its own in the next free cell, beside the stacks of its kind that it would otherwise join.
    static void GiveApart(eEquipMatItemType type, int count) {
        const auto others = bag().Select([type](const EquipMatItem& item) { return item._type == type; });
        for (const auto& other : others) other->_type = HanBingJingHua;
        Give(type, count);
        for (const auto& other : others) {
            other->_type = type;
            bag().RefreshItem(*other);
        }
    }
    // The yin-yang stream set to give `kind` and then `suit` next, as residues of the ranges they are drawn in: the
    // first position of a fresh table whose two numbers fall so.
    static int NextDraws(int kind, int suit) {
        constexpr int kSeed = 2027;
        MyRandom::SetSeed3(kSeed);
        Random generator(kSeed + 100001);
        std::vector<int> table(MyRandom::kTableSize);
        for (int& entry : table) entry = generator.Range(100000, 9900000);
        const int range = kind % 10 <= 7 ? 18 : 16;
        for (int at = 0; at + 1 < MyRandom::kTableSize; ++at) {
            if (table[at] % 10 == kind % 10 && table[at + 1] % range == suit % range) {
                MyRandom::SetRyi(at);
                return at;
            }
        }
        ADD_FAILURE() << "no such pair in the table";
        return -1;
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        for (const Ref<YinYangMat>& tile : dlg()._mats) {
            listed.push_back(fmt::format("{}x{}", static_cast<int>(tile->GetMat()->_type), tile->GetMat()->_count));
        }
        return listed;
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

// Only the two elements are listed, each stack as a copy of its own, in the bag's order; without them the list says
// that it is empty.
TEST_F(YinYangCombine, OnlyTheElementsAreListedInBagOrderAndAnEmptyListSaysSo) {
    Give(YinYangShenShi, 2, 3);
    Give(ShouPi, 10, 0);
    Open();
    EXPECT_THAT(dlg()._mats, IsEmpty());
    EXPECT_TRUE(std::ranges::count(probe::VisibleTexts(), text::Get("ui_yinyang_empty")));

    Clear();
    bag().RemoveItem(ShouPi, 10);
    Give(ZhiReRongHe, 300);
    Give(ShouGu, 20, 1);
    Give(ZhiHanBinJing, 150);
    Give(YinYangShenShi, 1, 5);
    GiveApart(ZhiReRongHe, 40);
    Open();
    EXPECT_THAT(Listed(), ElementsAre("325x300", "326x150", "325x40"));
    for (const Ref<YinYangMat>& tile : dlg()._mats) {
        EXPECT_EQ(tile->_mat_count->text(), fmt::format("x{}", tile->GetMat()->_count));
        EXPECT_EQ(tile->left_count(), tile->GetMat()->_count);
        EXPECT_EQ(bag().PosOf(*tile->GetMat()), -1) << "a copy, not the bag's own stack";
    }
    EXPECT_FALSE(std::ranges::count(probe::VisibleTexts(), text::Get("ui_yinyang_empty")));
    for (const Ref<YinYangCombineSlot>& slot : dlg()._mat_slots) EXPECT_FALSE(slot->_mat);
    EXPECT_FALSE(dlg()._combine_btn->available());
}

// A hundred units are placed from a stack that has them, into the empty slot of its kind; a slot counts as filled
// from a hundred units of its copy on.
TEST_F(YinYangCombine, AHundredIsPlacedOnlyFromAStackThatHasItAndOnlyIntoAnEmptySlotOfItsKind) {
    const struct {
        const char* what;
        std::vector<std::pair<eEquipMatItemType, int>> stacks;
        std::vector<int> taps;  // tiles, in the order listed
        std::vector<int> left;
        std::vector<std::string> labels;
        std::vector<std::string> tips;
        std::vector<bool> filled;  // heat, cold
    } cases[] = {
        {"exactly a hundred: nothing is left, and the tile fades",
         {{ZhiReRongHe, 100}, {ZhiHanBinJing, 100}},
         {0, 0},
         {0, 100},
         {"[ff0000](-100)[ffffff]", "x100"},
         {"tip_not_enough_count"},
         {true, false}},
        {"99 are never placed",
         {{ZhiReRongHe, 99}, {ZhiHanBinJing, 100}},
         {0},
         {99, 100},
         {"x99", "x100"},
         {"tip_not_enough_count"},
         {false, false}},
        {"a second stack of the kind finds its slot taken",
         {{ZhiReRongHe, 120}, {ZhiReRongHe, 500}, {ZhiHanBinJing, 100}},
         {0, 1},
         {20, 500, 100},
         {"x20[ff0000](-100)[ffffff]", "x500", "x100"},
         {"tip_toomuch_mat"},
         {true, false}},
        {"the cold slot first, then the heat",
         {{ZhiReRongHe, 100}, {ZhiHanBinJing, 100}},
         {1, 0},
         {0, 0},
         {"[ff0000](-100)[ffffff]", "[ff0000](-100)[ffffff]"},
         {},
         {true, true}},
    };
    for (const auto& [what, stacks, taps, left, labels, tips, filled] : cases) {
        SCOPED_TRACE(what);
        Clear();
        for (const auto& [type, count] : stacks) GiveApart(type, count);
        Open();
        ASSERT_EQ(dlg()._mats.size(), stacks.size());
        TakeTips();
        for (size_t t = 0; t < taps.size(); ++t) {
            dlg()._mats[taps[t]]->OnClickAddMatCombine();
            if (t == 0) {
                EXPECT_FALSE(dlg()._combine_btn->available());
            }
        }
        std::vector<std::string> expected_tips;
        for (const std::string& tip : tips) expected_tips.push_back(text::Get(tip));
        EXPECT_EQ(TakeTips(), expected_tips);
        for (size_t i = 0; i < stacks.size(); ++i) {
            const YinYangMat& tile = *dlg()._mats[i];
            EXPECT_EQ(tile.left_count(), left[i]) << i;
            EXPECT_EQ(tile._mat_count->text(), labels[i]) << i;
            const float alpha = left[i] <= 0 ? 0.5f : 1;
            EXPECT_EQ(tile._icon_mat->object().alpha, alpha) << i;
            EXPECT_EQ(tile._mat_bg->object().alpha, alpha) << i;
        }
        EXPECT_EQ(!dlg()._mat_slots[0]->IsEmpty(), filled[0]);
        EXPECT_EQ(!dlg()._mat_slots[1]->IsEmpty(), filled[1]);
        EXPECT_EQ(dlg()._combine_btn->available(), filled[0] && filled[1]);
        EXPECT_EQ(dlg().CheckSlotState(), filled[0] && filled[1]);
    }

    // A filled slot holds the tile's copy, not the bag's stack, and shows it in its frame's colour.
    const YinYangCombineSlot& heat = *dlg()._mat_slots[0];
    ASSERT_TRUE(heat._mat);
    EXPECT_EQ(heat._mat, dlg()._mats[0]->GetMat());
    EXPECT_NE(heat._mat, bag().GetItemByType(ZhiReRongHe));
    EXPECT_EQ(heat._mat->_count, 100);
    EXPECT_EQ(heat._name->color(), (Color{200 / 255.f, 200 / 255.f, 200 / 255.f}));
    EXPECT_EQ(heat._icon->color(), kWhite);
    EXPECT_EQ(heat._icon_bg->color(), heat._mat->GetFrameColor());

    YinYangCombineSlot slot(ZhiReRongHe);
    for (const auto& [count, empty] : {std::pair{-1, true}, {99, true}, {100, false}, {999, false}}) {
        slot._mat = count < 0 ? nullptr : EquipMatItem::GenerateEquipMatByType(ZhiReRongHe, count, 0);
        EXPECT_EQ(slot.IsEmpty(), empty) << count;
    }
}

// The two draws of the yin-yang stream: the first in ten picks an ordinary suit up to 7 and a hero's from 8, and the
// second which; the stone is of that suit, and the stream's position, stored, moves on by two.
TEST_F(YinYangCombine, TheFirstDrawPicksOrdinaryOrHeroSuitsAndTheSecondTheSuit) {
    const struct {
        int kind, suit_draw, suit;
    } cases[] = {{3, 40, 5},  {9, 0, 101}, {0, 0, 1},    {17, 35, 18}, {8, 35, 104},
                 {10, 18, 1}, {5, 17, 18}, {9, 31, 116}, {19, 32, 101}};
    Give(ZhiReRongHe, 100 * std::size(cases));
    Give(ZhiHanBinJing, 100 * std::size(cases));
    for (const auto& [kind, suit_draw, suit] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", kind, suit_draw));
        const int at = NextDraws(kind, suit_draw);
        Open();
        const int before = bag().GetItemCount(YinYangShenShi, suit);
        PlaceBothAndCombine();
        EXPECT_EQ(bag().GetItemCount(YinYangShenShi, suit), before + 1);
        EXPECT_EQ(Cursor(), at + 2);
    }
    EXPECT_EQ(Count(YinYangShenShi), std::ssize(cases));
    EXPECT_EQ(Count(ZhiReRongHe), 0);
}

// A combine takes a hundred of each kind placed, from the first stacks of the kind as far as they go, and nothing of
// the stacks left unplaced; a stack that reaches nothing leaves the bag and its stored record. At once after, the
// slots are empty, and a second combine takes and draws nothing.
TEST_F(YinYangCombine, ACombineTakesAHundredOfEachKindPlacedAndNothingElse) {
    const struct {
        const char* what;
        std::vector<std::pair<eEquipMatItemType, int>> stacks;
        std::vector<int> taps;
        std::vector<int> after;  // each stack's count, 0 when it has left the bag
    } cases[] = {
        {"stacks of exactly a hundred leave",
         {{ZhiReRongHe, 100}, {ZhiHanBinJing, 100}, {ShouGu, 5}},
         {0, 1},
         {0, 0, 5}},
        {"an unplaced stack stays whole",
         {{ZhiReRongHe, 300}, {ZhiReRongHe, 500}, {ZhiHanBinJing, 100}},
         {0, 2},
         {200, 500, 0}},
        {"a first stack too small to place still gives what it has",
         {{ZhiReRongHe, 50}, {ZhiReRongHe, 200}, {ZhiHanBinJing, 100}},
         {0, 1, 2},
         {0, 150, 0}},
    };
    for (const auto& [what, stacks, taps, after] : cases) {
        SCOPED_TRACE(what);
        Clear();
        bag().RemoveItem(ShouGu, Count(ShouGu));
        std::vector<std::shared_ptr<EquipMatItem>> given;
        for (const auto& [type, count] : stacks) {
            const auto before = bag().GetItems();
            GiveApart(type, count);
            for (const auto& stack : bag().GetItems()) {
                if (!std::ranges::count(before, stack)) given.push_back(stack);
            }
        }
        const int at = NextDraws(9, 0);
        Open();
        for (const int tap : taps) dlg()._mats[tap]->OnClickAddMatCombine();
        dlg().OnClickCombine();
        EXPECT_EQ(Cursor(), at + 2);
        for (size_t i = 0; i < stacks.size(); ++i) {
            EXPECT_EQ(bag().PosOf(*given[i]) >= 0 ? given[i]->_count : 0, after[i]) << i;
        }
        EXPECT_EQ(bag().GetItemCount(YinYangShenShi, 101), 1);

        TakeTips();
        dlg().OnClickCombine();
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_mat")));
        EXPECT_EQ(Cursor(), at + 2);
        EXPECT_EQ(Count(YinYangShenShi), 1);
        RunFor(0.5f);
    }
    // What the last combine took is what is stored.
    const int heat = Count(ZhiReRongHe);
    Restart();
    EXPECT_EQ(Count(ZhiReRongHe), heat);
    EXPECT_EQ(Count(ZhiHanBinJing), 0);
    EXPECT_EQ(Count(YinYangShenShi), 1);
}

// A tile shows its stack by kind: a stone its suit, a gem half size on the frameless ground, a count of nothing in
// red; a piece of equipment shows nothing and is no stack.
TEST_F(YinYangCombine, ATileShowsItsStackByKind) {
    const GlobalThings& things = *GlobalThings::Instance();
    Object& parent = scene::Root().AddChild("tiles");
    const auto make = [&parent](const std::shared_ptr<ItemBase>& item) -> YinYangMat& {
        YinYangMat& tile = *View::Of<YinYangMat>(YinYangMat::Use::Offering).Build(parent).Get<YinYangMat>();
        tile.Setup(item);
        return tile;
    };
    const auto stone = EquipMatItem::GenerateEquipMatByType(YinYangShenShi, 3, 104);
    YinYangMat& stone_tile = make(stone);
    EXPECT_TRUE(stone_tile._yinyang_name->object().active());
    EXPECT_EQ(stone_tile._yinyang_name->text(), Suit::GetName(eSuitType{104}, 0, true));
    EXPECT_EQ(stone_tile._mat_bg->picture(), things._general_bg_frame);
    EXPECT_EQ(stone_tile._icon_mat->object().scale, Vec3(1));
    EXPECT_EQ(stone_tile._mat_count->text(), "x3");
    EXPECT_EQ(stone_tile._mat_count->color(), kWhite);
    EXPECT_EQ(stone_tile.left_count(), 3);

    const auto gem = EquipMatItem::GenerateEquipMatByType(Gem_Red, 1, 2);
    YinYangMat& gem_tile = make(gem);
    EXPECT_EQ(gem_tile._mat_bg->picture(), things._general_bg_no_frame);
    EXPECT_EQ(gem_tile._icon_mat->object().scale, Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(gem_tile._name->text(), gem->_descname);
    EXPECT_EQ(gem_tile._mat_bg->color(), gem->GetFrameColor());
    EXPECT_FALSE(gem_tile._yinyang_name->object().active());

    YinYangMat& none_tile = make(EquipMatItem::GenerateEquipMatByType(ZhiReRongHe, 0, 0));
    EXPECT_EQ(none_tile._mat_count->text(), "x0");
    EXPECT_EQ(none_tile._mat_count->color(), (Color{1, 0, 0}));
    EXPECT_EQ(none_tile.left_count(), 0);
    EXPECT_EQ(none_tile.GetUseMatCount(), 0);

    YinYangMat& piece_tile =
        make(EquipmentGenerator::GenerateEquipment(10, 2, 0, eEquipmentType::None, -1, 2, 0.3f, 0, 0));
    EXPECT_FALSE(piece_tile.GetMat());
    EXPECT_EQ(piece_tile._mat_count->text(), "");
}

}  // namespace
