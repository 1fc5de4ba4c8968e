/*
 * Checks the item tile that alchemy, soul refining and the offering share: what it draws for a
 * stack, a soul or a piece of equipment, and what its taps report. Some tests fill a bag and let a
 * dialog build its tiles, then compare the tile's count with the dialog's score or progress.
 * Others build a tile alone from one of its forms and call Setup, often several times on the same
 * tile, to see that nothing of the former item stays visible. A placement lives in the tile and
 * the dialog; the bag keeps its items throughout.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/utils.h"
#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/equipment_type.h"
#include "items/equipment/suit.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

// The tiles as the two dialogs make them, on the dialogs' first tabs.
struct CraftTiles : GameTest {
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static LianJinDlg& alchemy() { return *LianJinDlg::Instance(); }
    static LianHunDlg& refining() { return *LianHunDlg::Instance(); }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count, int star = 0) {
        return EquipMatItem::GenerateEquipMatByType(type, count, star);
    }
    // The lock is written after generation, so it does not depend on what the generator chose.
    static std::shared_ptr<Equipment> Piece(int quality, bool locked = false) {
        auto piece =
            EquipmentGenerator::GenerateEquipment(40, 0, 0, eEquipmentType::Weapon_Sword, -1, quality, 0, 0, 0);
        piece->_locked = locked;
        return piece;
    }
    // Uses at(), so a list shorter than expected throws and fails the test instead of reading past
    // its end.
    static LianJinMat& Tile(const std::vector<Ref<LianJinMat>>& tiles, size_t index) { return *tiles.at(index); }
    // The text comes with its colour codes, so the expected strings spell out the switch to red
    // and back to white.
    static std::string Count(const LianJinMat& tile) { return tile._mat_count->text(); }
};

TEST_F(CraftTiles, EachTapPlacesOneUnitAndShowsThePlacedCountInRed) {
    bag().AddItem(Stack(ShouGu, 5, 1), false);
    alchemy().ShowLianJin();
    Step();
    LianJinMat& tile = Tile(alchemy()._lianjin_mats, 0);
    ASSERT_TRUE(tile.GetMat());
    EXPECT_EQ(Count(tile), "x5");

    tile.OnClickAddMat();
    tile.OnClickAddMat();
    EXPECT_EQ(Count(tile), "x3[ff0000](-2)[ffffff]");
    EXPECT_EQ(tile.GetUseMatCount(), 2);
    // Alchemy's score grows by one unit's score for each tap, so two taps give twice the score of
    // a single unit.
    EXPECT_EQ(alchemy()._cur_score, 2 * ItemBase::GetItemScore(tile.GetMat().get(), 1));
    EXPECT_FLOAT_EQ(tile._icon_mat->color().a, 1);

    // Three units are left for four taps, and the last tap changes nothing. With the whole stack
    // placed the "x" part disappears from the count, and both icon and ground fade to half.
    for (int i = 0; i < 4; ++i) tile.OnClickAddMat();
    EXPECT_EQ(Count(tile), "[ff0000](-5)[ffffff]");
    EXPECT_EQ(tile.GetUseMatCount(), 5);
    EXPECT_FLOAT_EQ(tile._icon_mat->color().a, 0.5f);
    EXPECT_FLOAT_EQ(tile._mat_bg->color().a, 0.5f);
    // Placing is not spending: the bag holds what it held.
    EXPECT_EQ(bag().GetItemCount(ShouGu), 5);
    EXPECT_EQ(tile.GetMat()->_count, 5);
}

TEST_F(CraftTiles, AnEmptyStackReadsZeroInRedAndAPieceItsLevelThenItsForgeLevel) {
    bag().AddItem(Stack(ShouGu, 1), false);
    alchemy().ShowLianJin();
    Step();
    LianJinMat& tile = Tile(alchemy()._lianjin_mats, 0);
    const auto none = Stack(ShouGu, 1);
    // The stack is emptied after it was made. An empty stack reads "x0" with the whole label red,
    // unlike a fully placed one, which shows just the placed number.
    none->_count = 0;
    tile.Setup(std::static_pointer_cast<ItemBase>(none));
    EXPECT_EQ(Count(tile), "x0");
    EXPECT_EQ(tile._mat_count->color(), Color(1, 0, 0));
    const auto piece = Piece(4);
    piece->_data._level = 37;
    // A forge level of 0 adds nothing to the level; 2 is appended in brackets with its own colour.
    // The same tile is set up twice, so the text has to be replaced as a whole.
    for (const auto& [forge_level, shown] : {std::pair{0, "37"}, std::pair{2, "37 [22eeee](2)"}}) {
        piece->_data._forge_level = forge_level;
        tile.Setup(std::static_pointer_cast<ItemBase>(piece));
        EXPECT_EQ(tile._equip_lv->text(), shown);
    }
}

TEST_F(CraftTiles, AddAllReportsTheRestAtOnceInAlchemyAndDoesNothingInSoulRefining) {
    bag().AddItem(Stack(ShouGu, 6, 1), false);
    alchemy().ShowLianJin();
    Step();
    LianJinMat& tile = Tile(alchemy()._lianjin_mats, 0);
    tile.OnClickAddMat();
    // One unit is already in, so add-all reports the other five. At 4 points a unit the score is 6
    // * 4 = 24, and a second add-all finds nothing left and leaves it there.
    tile.OnClickAddAll();
    EXPECT_EQ(alchemy()._cur_score, 6 * 4);
    EXPECT_EQ(tile.GetUseMatCount(), 6);
    EXPECT_EQ(Count(tile), "[ff0000](-6)[ffffff]");
    tile.OnClickAddAll();
    EXPECT_EQ(alchemy()._cur_score, 6 * 4);
    alchemy().OnClickClose();

    // A soul-refining tile scores one unit a tap: add-all would mark a whole stack used for the points of one.
    bag().AddItem(Stack(HunZhu4, 4, 2), false);
    bag().AddItem(Stack(HunZhu6, 3, 2), false);
    refining().ShowLianHun();
    Step();
    // Choosing one HunZhu4 to raise leaves three of them and the three HunZhu6 as materials, hence
    // two tiles.
    refining().OnSelectTargetDone(bag().Find([](const EquipMatItem& s) { return s._type == HunZhu4; }));
    ASSERT_EQ(refining()._lianjin_mats.size(), 2u);
    for (const Ref<LianJinMat>& each : refining()._lianjin_mats) {
        EXPECT_FALSE(each->_add_all_btn);
        EXPECT_FALSE(each->object().Find("mat_add_all"));
        // The button is absent on these tiles, and calling its handler directly must change
        // nothing either.
        each->OnClickAddAll();
        EXPECT_EQ(each->GetUseMatCount(), 0);
    }
    EXPECT_EQ(refining()._cur_progress, 0);
}

TEST_F(CraftTiles, ALockedPieceIsAskedAboutBeforeItGoesInButNeverBeforeItComesOut) {
    const auto locked = Piece(4, true), plain = Piece(4);
    EquipmentBag::Instance()->AddItem(locked, false);
    EquipmentBag::Instance()->AddItem(plain, false);
    // The locks are set again once both pieces are in the bag and before the dialog lists them,
    // since the order of the tiles and the question both depend on them.
    locked->_locked = true;
    plain->_locked = false;
    alchemy().ShowLianJin();
    // Pieces of equipment are listed on the second tab, so it is selected before their tiles are
    // looked up.
    alchemy().OnSelectedTargetTypes(*alchemy()._target_types.at(1));
    Step();
    // Returns a reference and so has no way to say "not found"; a missing tile throws and ends the
    // test there.
    const auto tile_of = [](const Equipment& piece) -> LianJinMat& {
        for (const Ref<LianJinMat>& tile : alchemy()._lianjin_mats) {
            if (tile->GetEquip().get() == &piece) return *tile;
        }
        throw std::runtime_error("no tile");
    };
    LianJinMat &locked_tile = tile_of(*locked), &plain_tile = tile_of(*plain);
    // Unlocked pieces are listed first.
    EXPECT_EQ(alchemy()._lianjin_mats.front().get(), &plain_tile);
    plain_tile.OnClickAddMat();
    EXPECT_TRUE(plain_tile.IsEquipAdded());
    EXPECT_TRUE(plain_tile._remove_sign->active());
    EXPECT_FALSE(alchemy()._tip_lianjin_dlg->active());

    locked_tile.OnClickAddMat();
    Step();
    EXPECT_TRUE(alchemy()._tip_lianjin_dlg->active());
    EXPECT_FALSE(locked_tile.IsEquipAdded());
    alchemy().OnClickCloseTipLianJin();
    EXPECT_FALSE(locked_tile.IsEquipAdded());
    // Taken while the plain piece is placed and the locked one is not. The score must come back to
    // exactly this when the locked piece is taken out again.
    const int score = alchemy()._cur_score;

    locked_tile.OnClickAddMat();
    Step();
    alchemy().OnClickConfirmTipLianJin();
    EXPECT_TRUE(locked_tile.IsEquipAdded());
    // Confirming answers for this one time. The question is switched off for good only when the
    // skip option was ticked before confirming.
    EXPECT_FALSE(DataControl::GetSkipTipLianJin());
    EXPECT_GT(alchemy()._cur_score, score);
    EXPECT_FLOAT_EQ(locked_tile._icon_equip->color().a, 0.5f);
    // The piece is in, so this tap takes it out. No question comes up, the score falls back and
    // the icon is opaque again.
    locked_tile.OnClickAddMat();
    Step();
    EXPECT_FALSE(alchemy()._tip_lianjin_dlg->active());
    EXPECT_FALSE(locked_tile.IsEquipAdded());
    EXPECT_EQ(alchemy()._cur_score, score);
    EXPECT_FLOAT_EQ(locked_tile._icon_equip->color().a, 1);

    // Told not to ask again, it places at once.
    locked_tile.OnClickAddMat();
    Step();
    alchemy().OnClickSkipTipLianJin();
    alchemy().OnClickConfirmTipLianJin();
    EXPECT_TRUE(DataControl::GetSkipTipLianJin());
    // Confirming has placed the piece, so the first tap takes it out and the second puts it back.
    // The second is the one that would have asked before.
    locked_tile.OnClickAddMat();
    locked_tile.OnClickAddMat();
    Step();
    EXPECT_FALSE(alchemy()._tip_lianjin_dlg->active());
    EXPECT_TRUE(locked_tile.IsEquipAdded());
    // Placing a piece does not take it from the bag, so both are still there.
    EXPECT_EQ(EquipmentBag::Instance()->GetBagItemCount(), 2);
}

TEST_F(CraftTiles, GemsShowHalfSizeOnTheFramelessGroundAndYinYangStonesWearTheirSuit) {
    const GlobalThings& things = *GlobalThings::Instance();
    Object& parent = scene::Root().AddChild("tiles");
    // Builds a fresh alchemy tile under the shared parent for each item, without a dialog behind
    // it.
    const auto make = [&parent](const std::shared_ptr<ItemBase>& item) -> LianJinMat& {
        LianJinMat& tile = *View::Of<LianJinMat>(LianJinMat::Form::Alchemy).Build(parent).Get<LianJinMat>();
        tile.Setup(item);
        return tile;
    };
    LianJinMat& gem = make(Stack(Gem_Red, 2, 3));
    EXPECT_EQ(gem._icon_mat->object().scale, Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(gem._mat_bg->picture(), things._general_bg_no_frame);
    LianJinMat& bone = make(Stack(ShouGu, 2));
    EXPECT_EQ(bone._icon_mat->object().scale, Vec3(1));
    EXPECT_EQ(bone._mat_bg->picture(), things._general_bg_frame);
    EXPECT_FALSE(bone._yinyang_info);

    const auto stone = Stack(YinYangShenShi, 1);
    // The star of such a stone is read as the number of its suit, so 3 must give the name of
    // eSuitType{3}.
    stone->_star = 3;
    LianJinMat& badge = make(stone);
    ASSERT_TRUE(badge._yinyang_info);
    EXPECT_EQ(badge._yinyang_info->position, Vec3(0, 108, 0));
    EXPECT_EQ(badge._yinyang_info->GetBelow<Label>(true)->text(), Suit::GetName(eSuitType{3}, 0, true));
    // Another stone on the same tile relabels the one badge.
    const Object* made = badge._yinyang_info.get();
    // The number of children is noted before the second Setup. A badge added anew each time would
    // raise it, even if the text on top were right.
    const size_t parts = badge.object().children().size();
    stone->_star = 5;
    badge.Setup(std::static_pointer_cast<ItemBase>(stone));
    EXPECT_EQ(badge._yinyang_info.get(), made);
    EXPECT_EQ(badge.object().children().size(), parts);
    EXPECT_EQ(badge._yinyang_info->GetBelow<Label>(true)->text(), Suit::GetName(eSuitType{5}, 0, true));
    // An empty stack says so in red.
    LianJinMat& none = make(Stack(ShouGu, 0));
    EXPECT_EQ(none._mat_count->color(), (Color{1, 0, 0}));
    // With no unit to place, the tap is ignored and the use count stays at 0.
    none.OnClickAddMat();
    EXPECT_EQ(none.GetUseMatCount(), 0);
}

TEST_F(CraftTiles, OnlyASoulOfTheTopStarShowsItsSocketInTheGemsColour) {
    const int gem = HunZhu::GetHunZhuInfo(HunZhu2, 3);
    const struct {
        int star, info;
        bool shown;
    } cases[] = {{5, gem, true}, {5, HunZhu::kEmptySocket, true}, {4, gem, false}, {5, 0, false}};
    for (const auto& [star, info, shown] : cases) {
        auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
        soul->_star = star;
        soul->_hunzhu_info = info;
        SoulBag::Instance()->AddItem(soul, false);
    }
    refining().ShowLianHun();
    Step();
    ASSERT_EQ(refining()._lianjin_mats.size(), std::size(cases));
    for (const auto& [star, info, shown] : cases) {
        SCOPED_TRACE(testing::Message() << star << " " << info);
        // The list is sorted by the dialog and need not follow the order of adding, so each tile
        // is found by its star and socket. The four pairs differ, so each matches one tile.
        const auto found = std::ranges::find_if(refining()._lianjin_mats, [&](const Ref<LianJinMat>& tile) {
            return tile->GetMoHun()->_star == star && tile->GetMoHun()->_hunzhu_info == info;
        });
        ASSERT_NE(found, refining()._lianjin_mats.end());
        // The sign sits inside the socket object, and it is the socket that is switched on or off,
        // so the parent is checked.
        Object& socket = *(*found)->_hunzhu_sign->object().parent();
        EXPECT_EQ(socket.active(), shown);
        if (!shown) continue;
        const int gem_star = HunZhu::GetHunZhuStar(info);
        EXPECT_EQ((*found)->_hunzhu_sign->color(), HunZhu::GetColor(gem_star));
        // The comparison serves as the index: false picks sign 0 for an empty socket, true picks
        // sign 1 for a socket with a gem of star 1 or higher.
        EXPECT_EQ((*found)->_hunzhu_sign->picture(), GlobalThings::Instance()->_hunzhu_signs.at(gem_star > 0));
    }
}

TEST_F(CraftTiles, AnOfferingTileTakesOneGemPerFreeSlotAndOtherwiseTellsThatNoneIsLeft) {
    Object& parent = scene::Root().AddChild("offering");
    LianJinMat& tile = *View::Of<LianJinMat>(LianJinMat::Form::Offering).Build(parent).Get<LianJinMat>();
    tile.Setup(std::static_pointer_cast<ItemBase>(Stack(HunZhu5, 3, 5)));
    EXPECT_FALSE(tile._add_all_btn);
    int free_slots = 2;
    // Stands in for the offering's slots. It answers true at 2 and at 1, then false at 0, so two
    // gems are taken and the third is refused.
    tile._offer_taken = [&free_slots](const std::shared_ptr<EquipMatItem>&) { return free_slots-- > 0; };
    TakeTips();
    for (int i = 0; i < 3; ++i) tile.OnClickAddMatPangTong();
    // Only the third tap gives a tip. One gem is still in the stack then, so the refusal comes
    // from the slots, and the unit must not be counted as placed.
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_toomuch_mat")));
    EXPECT_EQ(tile.GetUseMatCount(), 2);
    EXPECT_EQ(Count(tile), "x1[ff0000](-2)[ffffff]");
    EXPECT_EQ(tile.GetMat()->_count, 3);
}

// A piece bears the ancient mark in its quality's colour, and the primordial ring only at the second grade; a stack
// of soul gems shows its stars, and any other stack none.
TEST_F(CraftTiles, APieceShowsItsGradeAndAGemStackItsStars) {
    Object& parent = scene::Root().AddChild("tiles");
    LianJinMat& piece_tile = *View::Of<LianJinMat>(LianJinMat::Form::Alchemy).Build(parent).Get<LianJinMat>();
    const auto piece = Piece(5);
    // Grade 0 comes last on a tile that has already shown 1 and 2, so the marks have to be
    // switched off again and not merely left off.
    for (const int grade : {1, 2, 0}) {
        piece->_data._yuangu = grade;
        piece_tile.Setup(std::static_pointer_cast<ItemBase>(piece));
        SCOPED_TRACE(grade);
        EXPECT_EQ(piece_tile._yuangu_sign->active(), grade > 0);
        // Without a grade the whole mark is hidden, so its ring and colour are not looked at.
        if (grade == 0) continue;
        EXPECT_EQ(piece_tile._taigu_sign->active(), grade == 2);
        const auto marks = piece_tile._yuangu_sign->GetAllBelow<Sprite>(true);
        EXPECT_TRUE(
            std::ranges::any_of(marks, [](const Sprite* mark) { return mark->color() == Equipment::GetColor(5); }));
    }

    LianJinMat& stack_tile = *View::Of<LianJinMat>(LianJinMat::Form::Offering).Build(parent).Get<LianJinMat>();
    // Reads the stars afresh on each call, so the same check serves before and after the tile
    // changes its item.
    const auto shown = [&stack_tile] {
        std::vector<bool> stars;
        for (const Ref<Object>& star : stack_tile._mat_hunzhu_ui->_stars) stars.push_back(star->active());
        return stars;
    };
    stack_tile.Setup(std::static_pointer_cast<ItemBase>(Stack(HunZhu0, 1, 3)));
    // At least one star beyond the third must exist; otherwise a count of 3 could mean that the
    // tile has no more marks to light.
    ASSERT_GE(shown().size(), 4u);
    EXPECT_EQ(std::ranges::count(shown(), true), 3);
    EXPECT_TRUE(shown()[0] && shown()[1] && shown()[2]);
    // This stack also has star 3, but it is not a soul gem, so the stars lit by the former item
    // must go out.
    stack_tile.Setup(std::static_pointer_cast<ItemBase>(Stack(ShouGu, 1, 3)));
    EXPECT_EQ(std::ranges::count(shown(), true), 0);
}

// A tile reports only what its dialog takes: a soul on an alchemy tile marks itself placed and tells nobody, and a
// tap on a piece of equipment on a soul-refining tile does nothing.
TEST_F(CraftTiles, ATileOfTheOtherDialogsKindTellsNobody) {
    Object& parent = scene::Root().AddChild("tiles");
    // Both totals are read before the tiles are built and compared at the end, so points that
    // reach either dialog by mistake show up.
    const int score = alchemy()._cur_score, progress = refining()._cur_progress;

    LianJinMat& soul_tile = *View::Of<LianJinMat>(LianJinMat::Form::Alchemy).Build(parent).Get<LianJinMat>();
    soul_tile.Setup(MoHun::GenerateMoHunBuType(eMoHunType::KuLou));
    // The tap on the soul leaves it unplaced on this form. DoAddMoHun below is called directly to
    // get past that, and it changes the tile's own state and sign alone.
    soul_tile.OnClickAddMat();
    EXPECT_EQ(soul_tile.left_count(), 1);
    soul_tile.DoAddMoHun(false);
    EXPECT_EQ(soul_tile.left_count(), 0);
    EXPECT_TRUE(soul_tile._remove_sign->active());

    LianJinMat& piece_tile = *View::Of<LianJinMat>(LianJinMat::Form::SoulRefining).Build(parent).Get<LianJinMat>();
    piece_tile.Setup(std::static_pointer_cast<ItemBase>(Piece(4)));
    // A soul-refining tile takes no equipment, so the piece is neither counted as used nor
    // reported.
    piece_tile.OnClickAddMat();
    EXPECT_EQ(piece_tile.left_count(), 1);
    EXPECT_EQ(piece_tile.GetUseMatCount(), 0);

    EXPECT_EQ(alchemy()._cur_score, score);
    EXPECT_EQ(refining()._cur_progress, progress);
}

}  // namespace
