/*
 * Plays out hires at three offering dialogs: the bag is stocked, a dialog opened, its tiles tapped
 * to place single units into three slots, and the hire handler called. Placing a unit only moves
 * it from a tile's remaining count to a slot; the bag keeps its full stacks until a hire succeeds,
 * which takes out just the placed units and unlocks the hero. The dialogs and the bag are
 * singletons that the fixture reaches through static helpers. Stock must be given before a dialog
 * opens, since the tiles are listed at that moment, and tile pointers have to be fetched again
 * after each opening.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/offering/add_pang_tong_dlg.h"
#include "crafting/offering/add_tian_xin_dlg.h"
#include "crafting/offering/add_zhou_yu_dlg.h"
#include "crafting/offering/offer_slot.h"
#include "crafting/offering/tian_xin_gem_mat.h"
#include "crafting/tiles/lianjin_mat.h"
#include "crafting/yinyang/yin_yang_mat.h"
#include "items/equipment/suit.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "units/char_control.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eEquipMatItemType;

// Indices into the _heros list, used by Hired to find the hero that each dialog unlocks.
constexpr int kTianXin = 12, kZhouYu = 13, kPangTong = 15;

struct Offering : GameTest {
    static AddTianXinDlg& tianxin() { return *AddTianXinDlg::Instance(); }
    static AddZhouYuDlg& zhouyu() { return *AddZhouYuDlg::Instance(); }
    static AddPangTongDlg& pangtong() { return *AddPangTongDlg::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    // Reads the unlock flag from the game data, not from a dialog, so the answer still means
    // something after a restart.
    static bool Hired(int hero) { return data()._heros[hero]->_charState._unlocked; }
    // The order is type, count, star, and the last two are easy to swap: Give(Gem_Red, 4, 5) would
    // be four gems of star 5. For stones the third number also picks the suit, as with 116 below.
    static void Give(eEquipMatItemType type, int count, int star) {
        bag().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false);
    }
    // Half a second is run after ShowUp before anything is checked. Calling this on a dialog that
    // is already open lists the bag anew and empties the slots, so no close is needed first.
    void Open(OfferingDlg& dlg) {
        dlg.ShowUp();
        RunFor(0.5f);
    }
    // Returns one pointer per child of the dialog's tile parent, in listing order. Tile must be
    // the type that this dialog puts on its tiles. The pointers describe the current listing only,
    // so call this again after Open.
    template <class Tile>
    static std::vector<Tile*> Tiles(OfferingDlg& dlg) {
        std::vector<Tile*> tiles;
        for (Object* child : dlg._mat_p->children()) tiles.push_back(child->Get<Tile>());
        return tiles;
    }
    // One flag per slot in slot order, true while the slot holds a unit; two units placed in an
    // empty row give true, true, false.
    static std::vector<bool> Filled(const OfferingDlg& dlg) {
        std::vector<bool> filled;
        for (const Ref<OfferSlot>& slot : dlg._mat_slots) filled.push_back(!slot->IsEmpty());
        return filled;
    }
};

TEST_F(Offering, TianXinTakesThreeStarFiveGemsAndTheHireRemovesExactlyThose) {
    Give(Gem_Red, 5, 5);
    Give(Gem_Blue, 1, 5);
    Give(Gem_Red, 4, 4);  // never listed
    Give(Gem_Green, 2, 6);
    Open(tianxin());
    auto tiles = Tiles<TianXinGemMat>(tianxin());
    // An ASSERT ends the test here, so the indexing below can't run past a shorter list. Two tiles
    // means that star 4 and star 6 are both left out: the star must be exactly 5.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->GetMat()->_type, Gem_Red);
    EXPECT_FALSE(tianxin()._hire_btn->available());

    for (int tap = 0; tap < 3; ++tap) tiles[0]->OnClickAddMat();
    // The label shows what is left and then, in red, what is placed: 5 - 3 = 2 gives x2 and (-3).
    EXPECT_EQ(tiles[0]->_mat_count->text(), "x2[ff0000](-3)[ffffff]");
    EXPECT_THAT(Filled(tianxin()), ElementsAre(true, true, true));
    EXPECT_TRUE(tianxin()._hire_btn->available());
    // Drains the tips shown so far, so that the next TakeTips returns only those caused by the
    // taps in between.
    TakeTips();
    // The row is full but both tiles still have units, so each tap is refused with its own tip and
    // the counts stay at 2 and 1.
    tiles[0]->OnClickAddMat();
    tiles[1]->OnClickAddMat();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_toomuch_gem"), text::Get("tip_toomuch_gem")));
    EXPECT_EQ(tiles[0]->left_count(), 2);
    EXPECT_EQ(tiles[1]->_mat_count->text(), "x1");
    // UsedCounts runs parallel to the tiles, with 0 for a stack that gave nothing.
    EXPECT_THAT(tianxin().UsedCounts(), ElementsAre(3, 0));
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 5);

    tianxin().OnClickZhaoLan();
    RunFor(0.5f);
    EXPECT_TRUE(Hired(kTianXin));
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 2);
    EXPECT_EQ(bag().GetItemCount(Gem_Blue, 5), 1);
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 4), 4);
    EXPECT_FALSE(tianxin()._dlg->active());
    EXPECT_TRUE(probe::IsVisible(*tianxin()._joined));
    EXPECT_THAT(probe::Audit(), IsEmpty());
    // Both results of the hire, the unlocked hero and the smaller stack, have to survive a
    // restart.
    Restart();
    EXPECT_TRUE(Hired(kTianXin));
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 2);
}

// The three slots are filled from two stacks, 2 + 1, and each stack must lose its own share
// instead of one paying for all.
TEST_F(Offering, UnitsFromSeveralStacksLeaveEachItsOwn) {
    Give(Gem_Red, 2, 5);
    Give(Gem_Blue, 1, 5);
    Open(tianxin());
    for (TianXinGemMat* tile : Tiles<TianXinGemMat>(tianxin())) {
        while (tile->left_count() > 0) tile->OnClickAddMat();
    }
    EXPECT_THAT(tianxin().UsedCounts(), ElementsAre(2, 1));
    // The tiles have nothing left, and say so faded.
    EXPECT_EQ(Tiles<TianXinGemMat>(tianxin())[1]->_mat_count->text(), "[ff0000](-1)[ffffff]");
    EXPECT_EQ(Tiles<TianXinGemMat>(tianxin())[1]->_icon_mat->object().alpha, 0.5f);
    tianxin().OnClickZhaoLan();
    // Without a star argument GetItemCount adds up every star of the type, so 0 means that no red
    // gem of any kind is left.
    EXPECT_EQ(bag().GetItemCount(Gem_Red), 0);
    EXPECT_EQ(bag().GetItemCount(Gem_Blue), 0);
    EXPECT_TRUE(Hired(kTianXin));
}

TEST_F(Offering, AHireThatCannotBeMadeShowsItsTipAndRemovesNothing) {
    // Nothing that qualifies: no tiles, the empty note, and the button's tip.
    Give(Gem_Red, 9, 4);
    Open(tianxin());
    EXPECT_THAT(Tiles<TianXinGemMat>(tianxin()), IsEmpty());
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(text::Get("ui_tianxin_empty")));
    EXPECT_FALSE(tianxin()._hire_btn->available());
    TakeTips();
    // The handler is called directly although the button is unavailable, which shows that it
    // checks the slots itself and doesn't lean on the button's state.
    tianxin().OnClickZhaoLan();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_gem")));

    // Two of three slots.
    Give(Gem_Red, 2, 5);
    Open(tianxin());
    auto tiles = Tiles<TianXinGemMat>(tianxin());
    ASSERT_EQ(tiles.size(), 1u);
    tiles[0]->OnClickAddMat();
    tiles[0]->OnClickAddMat();
    tiles[0]->OnClickAddMat();  // nothing left: nothing happens
    EXPECT_THAT(Filled(tianxin()), ElementsAre(true, true, false));
    TakeTips();
    tianxin().OnClickZhaoLan();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_gem")));
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 2);
    EXPECT_FALSE(Hired(kTianXin));

    // Closing half-way, and opening again, empties the slots and shows the full counts.
    tianxin().OnClickClose();
    Open(tianxin());
    EXPECT_THAT(Filled(tianxin()), ElementsAre(false, false, false));
    EXPECT_EQ(Tiles<TianXinGemMat>(tianxin())[0]->_mat_count->text(), "x2");
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 2);
}

// The mend: the tiles are copies made at opening, so a hire checks that the bag still holds every unit placed.
TEST_F(Offering, OfferingsSpentMeanwhileRecruitNobodyAndTheRestStays) {
    Give(Gem_Red, 2, 5);
    Give(Gem_Blue, 3, 5);
    Open(tianxin());
    auto tiles = Tiles<TianXinGemMat>(tianxin());
    tiles[0]->OnClickAddMat();
    tiles[0]->OnClickAddMat();
    tiles[1]->OnClickAddMat();
    // The item passed in is freshly made, so the bag finds the stack by type and star and not by
    // identity. One red gem remains while two are placed.
    bag().RemoveItem(*EquipMatItem::GenerateEquipMatByType(Gem_Red, 1, 5), 1);
    TakeTips();
    tianxin().OnClickZhaoLan();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_gem")));
    EXPECT_FALSE(Hired(kTianXin));
    EXPECT_EQ(bag().GetItemCount(Gem_Red, 5), 1);
    // One blue gem was placed and is still in the bag, yet it isn't taken: a refused hire removes
    // nothing, not even the part that could be paid.
    EXPECT_EQ(bag().GetItemCount(Gem_Blue, 5), 3);
}

TEST_F(Offering, ZhouYuTakesStonesOfEverySuitAndItsSlotsNameTheSuitOnlyWhileFilled) {
    Give(YinYangShenShi, 2, 3);
    Give(YinYangShenShi, 1, 116);
    Give(ZhiReRongHe, 300, 0);
    Open(zhouyu());
    auto tiles = Tiles<YinYangMat>(zhouyu());
    ASSERT_EQ(tiles.size(), 2u);
    // The stone's star number doubles as its suit id, so a stone given with 116 shows the name of
    // suit 116.
    EXPECT_EQ(tiles[1]->_yinyang_name->text(), Suit::GetName(eSuitType{116}, 0, true));
    const auto& slots = zhouyu()._mat_slots;
    const auto* first = dynamic_cast<const YinYangSlot*>(slots[0].get());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->_yinyang_name->object().active());

    tiles[1]->OnClickAddMat();
    tiles[1]->OnClickAddMat();  // nothing left
    EXPECT_TRUE(first->_yinyang_name->object().active());
    EXPECT_EQ(first->_yinyang_name->text(), Suit::GetName(eSuitType{116}, 0, true));
    tiles[0]->OnClickAddMat();
    tiles[0]->OnClickAddMat();
    TakeTips();
    // This tile is used up and the row is full as well. No tip appears, so having nothing left is
    // decided before the full row is noticed.
    tiles[0]->OnClickAddMat();
    EXPECT_THAT(TakeTips(), IsEmpty());
    Give(YinYangShenShi, 5, 4);
    Open(zhouyu());
    // The new stack comes third although its star, 4, lies below 116: the tiles follow the order
    // in which the stacks were given, not their stars.
    tiles = Tiles<YinYangMat>(zhouyu());
    // Three taps fill the emptied row and the fourth is refused, which leaves 5 - 3 = 2 on the
    // tile and gives exactly one tip.
    for (int tap = 0; tap < 4; ++tap) tiles[2]->OnClickAddMat();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_toomuch_mat")));
    EXPECT_EQ(tiles[2]->left_count(), 2);
    zhouyu().OnClickZhaoLan();
    EXPECT_TRUE(Hired(kZhouYu));
    // All stars together: 2 + 1 + 5 = 8 stones were given and 3 were used, so 5 remain. The stones
    // placed before the second opening cost nothing.
    EXPECT_EQ(bag().GetItemCount(YinYangShenShi), 5);
    EXPECT_EQ(bag().GetItemCount(YinYangShenShi, 4), 2);
}

// Four stacks are given, but only the two of star 3 get tiles. HunZhu3 also exists at star 2, so
// the hire must match the star as well as the type, or it would take from the wrong stack.
TEST_F(Offering, PangTongTakesSoulGemsOfTheThirdStarOnly) {
    Give(HunZhu3, 2, 3);
    Give(HunZhu3, 5, 2);
    Give(HunZhu5, 1, 4);
    Give(HunZhu7, 3, 3);
    Open(pangtong());
    auto tiles = Tiles<LianJinMat>(pangtong());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->GetMat()->_type, HunZhu3);
    EXPECT_EQ(tiles[1]->GetMat()->_type, HunZhu7);
    const auto* slot = dynamic_cast<const HunZhuSlot*>(pangtong()._mat_slots[0].get());
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->_hunzhu_ui->object().active());

    for (int tap = 0; tap < 2; ++tap) tiles[0]->OnClickAddMatPangTong();
    EXPECT_TRUE(slot->_hunzhu_ui->object().active());
    tiles[1]->OnClickAddMatPangTong();
    TakeTips();
    tiles[1]->OnClickAddMatPangTong();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_toomuch_mat")));
    EXPECT_EQ(tiles[1]->left_count(), 2);
    EXPECT_THAT(pangtong().UsedCounts(), ElementsAre(2, 1));
    pangtong().OnClickZhaoLan();
    EXPECT_TRUE(Hired(kPangTong));
    EXPECT_EQ(bag().GetItemCount(HunZhu3, 3), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu3, 2), 5);
    EXPECT_EQ(bag().GetItemCount(HunZhu7, 3), 2);
    EXPECT_EQ(bag().GetItemCount(HunZhu5, 4), 1);
}

// Units go into the slots in slot order, whichever tile they come from; a full row takes no more, and opening again
// empties it, so the hire must be filled anew.
TEST_F(Offering, SlotsFillInOrderAndOpeningAgainEmptiesThemAll) {
    // A reference, so sounds recorded after this line are visible through it.
    std::vector<std::string>& sounds = Sounds();
    Give(YinYangShenShi, 1, 2);
    Give(YinYangShenShi, 4, 5);
    Open(zhouyu());
    EXPECT_THAT(sounds, testing::Contains("PopWindow"));
    EXPECT_FALSE(zhouyu().CheckSlotState());
    EXPECT_FALSE(zhouyu()._hire_btn->available());
    auto tiles = Tiles<YinYangMat>(zhouyu());
    ASSERT_EQ(tiles.size(), 2u);
    tiles[1]->OnClickAddMat();
    tiles[0]->OnClickAddMat();
    tiles[1]->OnClickAddMat();
    std::vector<int> stars;
    for (const Ref<OfferSlot>& slot : zhouyu()._mat_slots) stars.push_back(slot->mat() ? slot->mat()->_star : -1);
    // The taps went to the second, first and second tile, and the stars 5, 2, 5 repeat that order.
    // An empty slot would show as -1.
    EXPECT_THAT(stars, ElementsAre(5, 2, 5));
    EXPECT_EQ(tiles[0]->_mat_count->text(), "[ff0000](-1)[ffffff]");
    EXPECT_EQ(tiles[1]->_mat_count->text(), "x2[ff0000](-2)[ffffff]");
    EXPECT_TRUE(zhouyu().CheckSlotState());
    EXPECT_TRUE(zhouyu()._hire_btn->available());
    // AddMat reports a full row by returning false, even though this tile still has two units.
    EXPECT_FALSE(zhouyu().AddMat(tiles[1]->GetMat()));

    zhouyu().OnClickClose();
    Open(zhouyu());
    EXPECT_THAT(Filled(zhouyu()), ElementsAre(false, false, false));
    EXPECT_FALSE(zhouyu()._hire_btn->available());
    TakeTips();
    zhouyu().OnClickZhaoLan();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_mat")));
    EXPECT_FALSE(Hired(kZhouYu));
    EXPECT_EQ(bag().GetItemCount(YinYangShenShi, 2), 1);
    EXPECT_EQ(bag().GetItemCount(YinYangShenShi, 5), 4);

    // Placed straight, without a tile.
    const auto stone = EquipMatItem::GenerateEquipMatByType(YinYangShenShi, 1, 4);
    // The bag holds stones of star 2 and 5 but none of star 4, and still AddMat accepts this one
    // three times. It looks only for a free slot; comparing with the bag is left to the hire.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(zhouyu().AddMat(stone)) << i;
    EXPECT_TRUE(zhouyu().CheckSlotState());
    EXPECT_FALSE(zhouyu().AddMat(stone));
}

// A soul-gem tile whose stack is all placed fades its picture, frame and name, and takes no more taps.
TEST_F(Offering, ASoulGemTileAllPlacedFadesAndIgnoresTaps) {
    Give(HunZhu0, 1, 3);
    Give(HunZhu20, 5, 3);
    Open(pangtong());
    auto tiles = Tiles<LianJinMat>(pangtong());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1]->GetMat()->_type, HunZhu20);
    EXPECT_EQ(tiles[1]->_mat_count->text(), "x5");
    // The label's own colour stays white, because the red of a placed count comes from the markup
    // inside the text.
    EXPECT_EQ(tiles[1]->_mat_count->color(), kWhite);
    tiles[0]->OnClickAddMatPangTong();
    EXPECT_EQ(tiles[0]->_mat_count->text(), "[ff0000](-1)[ffffff]");
    // The casts give the sprites and the label one common pointer type, which the braced list
    // needs to be deduced.
    for (const Widget* faded :
         {static_cast<const Widget*>(tiles[0]->_icon_mat.get()), static_cast<const Widget*>(tiles[0]->_mat_bg.get()),
          static_cast<const Widget*>(tiles[0]->_mat_name.get())}) {
        EXPECT_FLOAT_EQ(faded->color().a, 0.5f);
    }
    TakeTips();
    tiles[0]->OnClickAddMatPangTong();
    // Two slots are still free, so it is the used-up tile and not a full row that turns the tap
    // down, and it does so without a tip.
    EXPECT_THAT(Filled(pangtong()), ElementsAre(true, false, false));
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(Offering, TheStoryActionsOpenTheirOfferingsAndAnEmptyGemSlotSaysWhatItWaitsFor) {
    TalkManager::Instance()->Send("ShowAddTianXinDlg");
    RunFor(0.5f);
    // The pointer is tested before active(), and the ASSERT keeps the slot checks below from
    // running on a dialog that never opened.
    ASSERT_TRUE(tianxin()._dlg && tianxin()._dlg->active());
    EXPECT_EQ(tianxin()._mat_slots.size(), 3u);
    EXPECT_EQ(tianxin()._mat_slots[0]->_name->text(), text::Get("ui_tianxin_gemslot_empty"));
    EXPECT_EQ(tianxin()._mat_slots[0]->_icon->picture(), tianxin()._mat_slots[0]->_empty_icon_tex);
    // Send takes the action as a string, and this one isn't simply the dialog's class name with
    // Show in front.
    TalkManager::Instance()->Send("ShowAddZhouYuXinDlg");
    RunFor(0.5f);
    EXPECT_TRUE(zhouyu()._dlg && zhouyu()._dlg->active());
    TalkManager::Instance()->Send("ShowAddPangTongDlg");
    RunFor(0.5f);
    EXPECT_TRUE(pangtong()._dlg && pangtong()._dlg->active());
    TakeTips();
    pangtong().OnClickZhaoLan();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_notenough_mat")));
    EXPECT_FALSE(Hired(kPangTong));
}

// A filled slot names its gem in light grey over the gem's own frame colour, and an emptied one goes back to its
// waiting look; a stone slot keeps its own name and shows the suit only while it holds a stone.
TEST_F(Offering, AFilledSlotShowsItsUnitAndAnEmptiedOneWaitsAgain) {
    const Color light = Color::Bytes(200, 200, 200);
    Give(Gem_Blue, 2, 5);
    Open(tianxin());
    TianXinGemMat& tile = *Tiles<TianXinGemMat>(tianxin()).at(0);
    const auto gem = tile.GetMat();
    EXPECT_EQ(tile._name->text(), gem->_descname);
    EXPECT_EQ(tile._mat_bg->picture(), GlobalThings::Instance()->_general_bg_no_frame);
    EXPECT_EQ(tile._mat_bg->color(), gem->GetFrameColor());
    EXPECT_EQ(tile._icon_mat->object().scale, Vec3(0.5f, 0.5f, 1));
    tile.OnClickAddMat();
    OfferSlot& slot = *tianxin()._mat_slots.at(0);
    EXPECT_EQ(slot._name->text(), gem->_descname);
    EXPECT_EQ(slot._name->color(), light);
    EXPECT_EQ(slot._icon->picture(), gem->GetIconTexture(""));
    EXPECT_EQ(slot._icon_bg->color(), gem->GetFrameColor());
    // Setup(nullptr) empties the slot directly, without going through the dialog, so only the
    // slot's own look is checked here.
    slot.Setup(nullptr);
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot._name->text(), text::Get("ui_tianxin_gemslot_empty"));
    EXPECT_NE(slot._name->color(), light);
    EXPECT_EQ(slot._icon->picture(), slot._empty_icon_tex);

    Give(YinYangShenShi, 1, 3);
    Open(zhouyu());
    // Casting to a reference throws if the slot has another type, so no separate null check is
    // needed.
    auto& stone_slot = dynamic_cast<YinYangSlot&>(*zhouyu()._mat_slots.at(0));
    // Copied before the slot is filled, so the later comparisons are with the waiting text and not
    // with whatever the label shows by then.
    const std::string name = stone_slot._name->text();
    Tiles<YinYangMat>(zhouyu()).at(0)->OnClickAddMat();
    EXPECT_EQ(stone_slot._name->text(), name);
    EXPECT_EQ(stone_slot._name->color(), light);
    EXPECT_TRUE(stone_slot._yinyang_name->object().active());
    stone_slot.Setup(nullptr);
    EXPECT_EQ(stone_slot._name->text(), name);
    EXPECT_FALSE(stone_slot._yinyang_name->object().active());
    EXPECT_EQ(stone_slot._icon->picture(), stone_slot._empty_icon_tex);
}

}  // namespace
