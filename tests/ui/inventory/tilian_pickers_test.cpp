/*
 * Opens the equipment pickers and slots of the refine and level-up dialogs and checks what they
 * offer, count, mark and hand back. A typical test fills the bag through Own, opens a picker with
 * part types, a quality floor and sometimes a piece to leave out, calls Step, and then reads the
 * chips from the widget tree and the cards from the picker's own list. The dialogs are singletons,
 * so the picker and the refine dialog act on one another without being wired up in the test. What
 * a chosen piece becomes, target or material, hangs on the refine dialog's
 * _selecting_target_or_mat, which tests set before they confirm a piece.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "crafting/refine/forge_tilian_dlg.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"

namespace {

using enum eEquipmentType;
using testing::ElementsAre;
using testing::IsEmpty;

// Works only as the design argument of Own, which passes a design on at quality kLegendary and
// ignores it otherwise.
constexpr int kHammer = 23;

// The helpers are static and hold no state of their own; what a test builds up lives in the
// singletons and the scene.
struct TiLianPickers : GameTest {
    static ChooseEquipmentTiLianDlg& picker() { return *ChooseEquipmentTiLianDlg::Instance(); }
    static ForgeTiLianDlg& refine() { return *ForgeTiLianDlg::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }

    // The bag keeps the very object that is returned, so a test may alter a piece after adding it
    // and compare cards by pointer. A bag that refuses the piece fails the test but does not stop
    // it, as EXPECT_TRUE carries on.
    static std::shared_ptr<Equipment> Own(eEquipmentType type, int quality, int design = 0) {
        // A legendary piece comes from its design, so two of one type can be told apart by it. At
        // other qualities the design is dropped: Own(Head, 4, 1) would build the same kind of
        // piece as Own(Head, 4).
        auto piece = quality == EquipmentData::kLegendary
                         ? EquipmentGenerator::GenerateFixedEquipment(40, type, design, 0, 0, eSuitType::None, 0)
                         : EquipmentGenerator::GenerateEquipment(40, 0, 0, type, -1, quality, 0, 0, 0);
        EXPECT_TRUE(bag().AddItem(piece, false));
        return piece;
    }
    // Reads the titles as they stand in the tree, so their order is checked too. The result of
    // Find is used without a null check, so "choose_tilian" has to be in the scene before this is
    // called.
    static std::vector<std::string> Chips() {
        std::vector<std::string> titles;
        for (const ChooseEquipType* chip : scene::Root().Find("choose_tilian")->GetAllBelow<ChooseEquipType>())
            titles.push_back(chip->_title->text());
        return titles;
    }
    // Builds the title a chip should bear, with None standing for the chip of all types:
    // Chip(None, 3) is the "equip_All_type" text followed by "(3)".
    static std::string Chip(eEquipmentType type, int count) {
        return fmt::format("{}({})", type == None ? text::Get("equip_All_type") : Equipment::GetPartDesc(type), count);
    }
    // Takes the picker's own list rather than the tree, so it still answers once the picker has
    // closed.
    static std::vector<std::shared_ptr<Equipment>> Cards() {
        std::vector<std::shared_ptr<Equipment>> pieces;
        for (const EquipmentItemControl* card : picker()._choose_equips) pieces.push_back(card->GetCurEquipment());
        return pieces;
    }
};

// Three variants of a part share one chip: Head at 4 and Head_Int at 5 make Head 2, Foot_Dex makes
// Foot 1, and together they make 3 for the chip of all types.
TEST_F(TiLianPickers, ArmourShowsAChipForEachPartCountingItsThreeVariants) {
    Own(Head, 4);
    Own(Head_Int, 5);
    Own(Foot_Dex, 4);
    Own(Chest, 3);  // too low for a target
    // The 4 is a floor and not an exact match, since the Head_Int of quality 5 is offered as well.
    // The nullptr leaves no piece out, and the last false keeps hammers from being offered
    // regardless of type.
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::ArmorTypes(), false, 4, nullptr, false, false));
    Step();
    EXPECT_THAT(Chips(), ElementsAre(Chip(None, 3), Chip(Head, 2), Chip(Foot, 1)));
    EXPECT_EQ(Cards().size(), 3u);
    EXPECT_THAT(probe::Audit(), IsEmpty());
}

TEST_F(TiLianPickers, WeaponChipsFollowTheFamilysOrder) {
    // Added in the reverse of the expected order, so chips that merely followed the bag would
    // fail.
    for (const eEquipmentType type : {Weapon_Staff, Weapon_Pike, Weapon_Bow, Weapon_2Sword, Weapon_Sword}) Own(type, 4);
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::WeaponTypes(), false, 4, nullptr, false, false));
    Step();
    EXPECT_THAT(Chips(), ElementsAre(Chip(None, 5), Chip(Weapon_Sword, 1), Chip(Weapon_2Sword, 1), Chip(Weapon_Bow, 1),
                                     Chip(Weapon_Pike, 1), Chip(Weapon_Staff, 1)));
    // The chips stand a step apart, left to right.
    const auto chips = scene::Root().Find("choose_tilian")->GetAllBelow<ChooseEquipType>();
    EXPECT_FLOAT_EQ(chips[2]->object().position.x - chips[1]->object().position.x, 300);
}

// With the last argument true a hammer is offered whatever types are asked for, while other pieces
// still have to match the type, reach the floor and not be the target.
TEST_F(TiLianPickers, TheBagsMaterialsLeaveOutTheTargetAndTakeInEveryHammer) {
    const auto target = Own(Weapon_Sword, 5, 0);
    const auto other = Own(Weapon_Sword, 5, 1);
    Own(Weapon_Sword, 4);
    const auto hammer = Own(Weapon_Pike, 5, kHammer);
    // Sets the quality by hand, so that the hammer passes the floor of 5 whatever its design gave
    // it.
    hammer->_data._quality = 5;
    // Confirms that the bag finds the hammer as a plain Weapon_Pike of quality 5, so that its
    // turning up among the offhands below can only come from the flag.
    const auto pikes = bag().GetEquipmentByTypes({Weapon_Pike}, 5);
    ASSERT_EQ(pikes.size(), 1u);
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::OffhandTypes(), false, 5, target, false, true));
    Step();
    EXPECT_THAT(Cards(), ElementsAre(hammer));
    // Of the three swords only `other` is left: `target` is the piece to leave out and the third
    // is of quality 4, below the floor of 5.
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::WeaponTypes(), false, 5, target, false, true));
    Step();
    EXPECT_THAT(Cards(), ElementsAre(other, hammer));
    // A target is never a hammer's.
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::WeaponTypes(), false, 4, nullptr, false, false));
    Step();
    // The four are `target`, `other`, the quality 4 sword and the pike, which is offered here
    // through its own type and not through the flag.
    EXPECT_EQ(Cards().size(), 4u);
}

// Each chip counts the offer of its own kinds under the opening's conditions, so that a hammer offered whatever its
// kind counts in every chip; a kind with nothing to offer makes no chip, and the chips after it close up.
TEST_F(TiLianPickers, EachChipCountsItsOwnOfferAndTheNextChipTakesTheNextStep) {
    const auto hammer = Own(Weapon_Pike, 5, kHammer);
    hammer->_data._quality = 5;
    const auto chest = Own(Chest, 4);
    const auto target = Own(Head, 5);
    const auto helm = Own(Head_Dex, 5);
    // Measures from the first chip, so the place of the panel itself does not matter. With no
    // chips the loop never runs and chips[0] is not touched.
    const auto offsets = [] {
        std::vector<float> steps;
        const auto chips = scene::Root().Find("choose_tilian")->GetAllBelow<ChooseEquipType>();
        for (const ChooseEquipType* chip : chips)
            steps.push_back(chip->object().position.x - chips[0]->object().position.x);
        return steps;
    };
    // In the second case the chips add up to more than the first one says. Only the hammer and
    // `helm` are offered, hence 2, but the hammer counts again under Head (2, with `helm`), Chest
    // (1) and Foot (1), although the quality 4 chest piece is below the floor. In the first case
    // Foot has nothing and so no chip.
    const struct {
        std::vector<eEquipmentType> types;
        int quality;
        std::shared_ptr<Equipment> except;
        bool hammers;
        std::vector<std::string> chips;
        std::vector<std::shared_ptr<Equipment>> cards;
    } cases[] = {
        {ForgeTiLianDlg::ArmorTypes(),
         4,
         nullptr,
         false,
         {Chip(None, 3), Chip(Head, 2), Chip(Chest, 1)},
         {chest, target, helm}},
        {ForgeTiLianDlg::ArmorTypes(),
         5,
         target,
         true,
         {Chip(None, 2), Chip(Head, 2), Chip(Chest, 1), Chip(Foot, 1)},
         {hammer, helm}},
        {ForgeTiLianDlg::WeaponTypes(), 4, nullptr, false, {Chip(None, 1), Chip(Weapon_Pike, 1)}, {hammer}},
    };
    for (const auto& [types, quality, except, hammers, chips, cards] : cases) {
        // The number of chips is enough to name the failing case, since the three cases expect 3,
        // 4 and 2.
        SCOPED_TRACE(testing::Message() << chips.size() << " chips");
        ASSERT_TRUE(picker().ShowSelectEquipmentDlg(types, false, quality, except, false, hammers));
        Step();
        EXPECT_THAT(Chips(), testing::ElementsAreArray(chips));
        // Four chips must stand at 0, 300, 600 and 900. A gap left for a kind without a chip would
        // shift those after it, and Pointwise also fails when the lengths differ.
        std::vector<float> steps;
        for (int step = 0; step < std::ssize(chips); ++step) steps.push_back(300.f * step);
        EXPECT_THAT(offsets(), testing::Pointwise(testing::FloatEq(), steps));
        // Compared without order, as this test is about which pieces are offered.
        EXPECT_THAT(Cards(), testing::UnorderedElementsAreArray(cards));
    }
}

TEST_F(TiLianPickers, AChipListsOnlyItsKindsAsCardsToChooseFromTheBag) {
    const auto head = Own(Head, 4), chest = Own(Chest_Dex, 4), helm = Own(Head_Int, 5);
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::ArmorTypes(), false, 4, nullptr, false, false));
    Step();
    ASSERT_EQ(Cards().size(), 3u);
    // A card in the picker stands for a piece in the bag, so it names no hero and no slot, which
    // is what the two -1 say, and one of its labels has to read as the choose button.
    for (const EquipmentItemControl* card : picker()._choose_equips) {
        bool offers_choice = false;
        for (const Label* label : card->object().GetAllBelow<Label>())
            offers_choice |= label->text() == text::Get("ui_equipment_choose");
        EXPECT_TRUE(offers_choice);
        EXPECT_EQ(card->GetFromType(), EquipmentItemType::Bag);
        EXPECT_EQ(std::pair(card->GetHeroIndex(), card->GetSlotIndex()), std::pair(-1, -1));
    }
    const auto chips = scene::Root().Find("choose_tilian")->GetAllBelow<ChooseEquipType>();
    ASSERT_EQ(chips.size(), 3u);
    // Chip 0 is the one for all types, so chip 1 is Head, under which `head` and the Head_Int
    // `helm` fall.
    picker().OnChooseEquipType(*chips[1]);
    Step();
    EXPECT_THAT(Cards(), ElementsAre(head, helm));
    // Counts the cards in the tree as well as in the list, which catches the chest card being
    // dropped from the list but left on the screen.
    EXPECT_EQ(scene::Root().Find("choose_tilian")->GetAllBelow<EquipmentItemControl>().size(), 2u);
}

TEST_F(TiLianPickers, AChosenCardBecomesTheTargetAndThePickerClosesKeepingItsCards) {
    const auto first = Own(Weapon_Sword, 4), second = Own(Weapon_Bow, 4);
    refine().OpenTiLian();
    // True sends the next confirmed piece to the target slot, false to the material slot.
    refine()._selecting_target_or_mat = true;
    ASSERT_TRUE(picker().ShowSelectEquipmentDlg(ForgeTiLianDlg::WeaponTypes(), false, 4, nullptr, false, false));
    Step();
    // Stands in for a press on the card: the picker passes the piece on to the refine dialog and
    // closes itself, but does not clear its list.
    picker().NotifySelect(second);
    EXPECT_EQ(refine().GetTargetEquipment(), second);
    EXPECT_FALSE(picker().IsShown());
    EXPECT_THAT(Cards(), ElementsAre(first, second));
}

TEST_F(TiLianPickers, TheMaterialSlotWaitsForATargetAndTheTargetSlotAsksForTheFamily) {
    const auto target = Own(Weapon_Sword, 5, 1);
    refine().OpenTiLian();
    Step();
    // Throws away tips raised while opening, so that the next TakeTips holds only what the click
    // on the slot brings.
    TakeTips();
    refine()._mat_equip->OnClickSlot();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_tilian_no_target")));
    // Without a target the click ends at the tip; the panel that asks for the material's source
    // stays shut.
    EXPECT_FALSE(refine()._select_mat_source_panel->active());
    refine()._target_equip->OnClickSlot();
    Step();
    EXPECT_TRUE(refine()._choose_type_panel->active());
    // Fills the target straight through the dialog, with no picker in between, so the second click
    // on the material slot differs from the first only by the target being there.
    refine()._selecting_target_or_mat = true;
    refine().ConfirmChooseEquipment(target);
    refine()._mat_equip->OnClickSlot();
    Step();
    EXPECT_TRUE(refine()._select_mat_source_panel->active());
    EXPECT_THAT(TakeTips(), IsEmpty());
}

// The socket mark goes by whether there is a socket, so it shows for an empty one; the suit mark
// goes by the suit alone.
TEST_F(TiLianPickers, ASlotMarksTheSocketAndTheSuitOfItsPiece) {
    refine().OpenTiLian();
    Step();
    ChooseEquipmentLvup& slot = *refine()._target_equip;
    const struct {
        int gem_info;
        eSuitType suit;
        bool socket_mark, suit_mark;
    } cases[] = {{Gem::kEmptySocket, eSuitType::ExStr, true, true},
                 {Gem::kNoSocket, eSuitType::ExStr, false, true},
                 {Gem::kNoSocket, eSuitType::None, false, false}};
    for (const auto& [gem_info, suit, socket_mark, suit_mark] : cases) {
        const auto piece = EquipmentGenerator::GenerateEquipment(40, 0, 0, Weapon_Sword, -1, 4, 0, 0, 0);
        // Written over the generated values before Setup, so the marks depend on the case and not
        // on what the generator chose.
        piece->_data._gem_info = gem_info;
        piece->_data._suit_id = suit;
        slot.Setup(piece);
        EXPECT_EQ(slot._gem_icon->object().active(), socket_mark) << gem_info;
        EXPECT_EQ(slot._suit_icon->active(), suit_mark) << EnumName(suit);
        EXPECT_TRUE(slot._lv->object().active());
        // The level given to GenerateEquipment above, shown as bare digits.
        EXPECT_EQ(slot._lv->text(), "40");
        EXPECT_EQ(slot._name->text(), piece->_descname);
    }
}

TEST_F(TiLianPickers, NothingToOfferSaysSoAndLeavesTheFamilyChoiceOpen) {
    // The bag is not empty, but its one weapon is of quality 3, too low to be a target, so the
    // family has nothing to offer.
    Own(Weapon_Sword, 3);
    refine().OpenTiLian();
    refine().ShowSelectType();
    Step();
    refine().OnClickSelectWeapon();
    // Runs on for longer than one Step, so that a panel closing late would be noticed.
    RunFor(1);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_equip_clear")));
    EXPECT_FALSE(picker().IsShown());
    EXPECT_TRUE(probe::IsVisible(*scene::Root().Find("tilian_family")));
    // The dialog is still choosing a target, so the player can pick another family at once.
    EXPECT_TRUE(refine()._selecting_target_or_mat);
}

TEST_F(TiLianPickers, RemovingTheTargetEmptiesTheMaterialAndTheResult) {
    const auto target = Own(Weapon_Sword, 5, 1), material = Own(Weapon_Sword, 5, 0);
    refine().OpenTiLian();
    Step();
    ChooseEquipmentLvup& target_slot = *refine()._target_equip;
    ChooseEquipmentLvup& material_slot = *refine()._mat_equip;
    // Green marks a slot that can be filled now, grey a material slot still waiting for a target,
    // and white a filled slot. Hence setting the target turns the material slot from grey to
    // green.
    const Color green{0, 1, 0}, grey{0.5f, 0.5f, 0.5f};
    EXPECT_EQ(material_slot._draw->color(), grey);
    EXPECT_EQ(target_slot._draw->color(), green);
    refine().ConfirmChooseEquipment(target);
    EXPECT_EQ(material_slot._draw->color(), green);
    EXPECT_EQ(target_slot._draw->color(), kWhite);
    refine()._selecting_target_or_mat = false;
    refine().ConfirmChooseEquipment(material);
    // The result is there as soon as both slots are filled, with no further call. It follows from
    // them and so has no remove button.
    ASSERT_TRUE(refine()._result_equip->GetEquipment());
    EXPECT_TRUE(target_slot._remove_btn->active());
    EXPECT_FALSE(refine()._result_equip->_remove_btn->active());

    // Clearing the material takes the result along but leaves the target, whereas clearing the
    // target further down empties all three slots.
    material_slot.OnClickRemove();
    EXPECT_FALSE(refine()._result_equip->GetEquipment());
    EXPECT_TRUE(target_slot.GetEquipment());
    // The flag is still false from before, so the piece returns to the material slot.
    refine().ConfirmChooseEquipment(material);
    target_slot.OnClickRemove();
    EXPECT_FALSE(target_slot.GetEquipment());
    EXPECT_FALSE(material_slot.GetEquipment());
    EXPECT_FALSE(refine()._result_equip->GetEquipment());
    EXPECT_EQ(material_slot._draw->color(), grey);
    EXPECT_EQ(material_slot._name->text(), text::Get("ui_tilian_slot_material"));
}

TEST_F(TiLianPickers, TheResultSlotShowsItsPieceInThePopUp) {
    const auto target = Own(Weapon_Sword, 5, 1), material = Own(Weapon_Sword, 5, 0);
    refine().OpenTiLian();
    // The result slot is still empty here, and a click on it must not open the pop-up.
    refine()._result_equip->OnClickSlot();
    Step();
    EXPECT_FALSE(probe::IsVisible(*scene::Root().Find("equipment_popup")));
    refine().ConfirmChooseEquipment(target);
    refine()._selecting_target_or_mat = false;
    refine().ConfirmChooseEquipment(material);
    refine()._result_equip->OnClickSlot();
    Step();
    // Compares with the slot's own piece, so the pop-up must show that one and not merely a
    // similar weapon.
    EXPECT_EQ(SingleItemShowControl::Instance()->_equip_control->GetCurEquipment(),
              refine()._result_equip->GetEquipment());
}

// The third argument of Setup tells a gem in the bag (false) from a socket (true), and a null gem
// with true is an empty socket. It decides the button: "plug" for the stack, "drop" for the gem
// already set, none for the empty socket.
TEST_F(TiLianPickers, AGemCellShowsTheStacksCountOrTheSocketsGemOrAnEmptySocket) {
    Object& holder = scene::Root().AddChild("gem_cells");
    ChooseGemControl& stack = holder.AddChild().Add<ChooseGemControl>();
    ChooseGemControl& socketed = holder.AddChild().Add<ChooseGemControl>();
    ChooseGemControl& empty = holder.AddChild().Add<ChooseGemControl>();
    const auto gems = EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Gem_Red, 3, 2);
    stack.Setup(gems, 3, false, Weapon_Sword);
    socketed.Setup(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Gem_Red, 1, 2), 1, true, Weapon_Sword);
    empty.Setup(nullptr, 0, true, Weapon_Sword);
    EXPECT_TRUE(stack._count_lb->object().active());
    EXPECT_EQ(stack._count_lb->text(), "3");
    EXPECT_EQ(stack._right_btn_lb->text(), text::Get("ui_equipment_plug"));
    // A socket holds one gem, so no count is shown.
    EXPECT_FALSE(socketed._count_lb->object().active());
    EXPECT_EQ(socketed._right_btn_lb->text(), text::Get("ui_equipment_drop"));
    EXPECT_FALSE(socketed._desc->text().empty());
    EXPECT_FALSE(empty._button->active());
    EXPECT_EQ(empty._name->text(), text::Get("ui_empty_slot"));
    EXPECT_EQ(empty._icon->color(), kBlack);
    empty.OnClickSelected();  // does nothing
}

TEST_F(TiLianPickers, TheLevelUpPickerMarksTheChosenCard) {
    const auto first = Own(Weapon_Sword, 2), second = Own(Weapon_Sword, 3);
    ChooseEquipmentLvupDlg& lvup = *ChooseEquipmentLvupDlg::Instance();
    // With no Shield in the bag the call returns false and leaves a tip, as the other picker does
    // when it has nothing to offer.
    EXPECT_FALSE(lvup.ShowSelectEquipmentDlg({Shield}, nullptr, false));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_equip_clear")));
    ASSERT_TRUE(lvup.ShowSelectEquipmentDlg({Weapon_Sword}, nullptr, false));
    // Qualities 2 and 3 are both offered; this picker takes no quality argument and does not apply
    // the refine picker's floor of 4.
    ASSERT_EQ(lvup._choose_equips.size(), 2u);
    lvup.OnSelectEquipment(second);
    EXPECT_FALSE(probe::IsVisible(*scene::Root().Find("choose_lvup")));
    EXPECT_EQ(lvup._slot_index, -1);
}

}  // namespace
