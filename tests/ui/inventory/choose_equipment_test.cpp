/*
 * Drives the equipment chooser through the real bag, hero screen and scene, then checks what it
 * lists, what its chips offer and what a choice does to hero and bag. A test usually shows a hero,
 * fills the bag, opens the chooser for a slot and reads chips and cards back from the scene. The
 * chooser, the bag and the hero screen are single shared instances, so the order of these steps
 * matters: a choice lands on the hero shown before the opening. A few tests build chips on their
 * own, with no dialog around them. The last test measures the layout on several screen shapes.
 */
#include <gmock/gmock.h>

#include "core/sound_manager.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "support/game_test.h"
#include "support/screen_shapes.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using enum eEquipmentType;
using Attr = eEquipmentAttrType;
using SP = eEquipmentChooseSP;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Slot numbers key the hero's worn equipment and tell the chooser which types fit. The tests below
// also use slot 1 for the chest, 2 for the feet and 3 for the weapon.
constexpr int kHeadSlot = 0;

struct ChooseEquipment : GameTest {
    static ChooseEquipmentDlg& chooser() { return *ChooseEquipmentDlg::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static CharControl& hero(int index) { return *data()._heros.at(index); }

    // Makes a head piece whose generated first line stays and whose further lines are exactly
    // `attrs`. Tests that must control every line use Piece instead, which clears them all.
    static std::shared_ptr<Equipment> Head(int level, std::vector<std::pair<Attr, int>> attrs = {}) {
        auto piece =
            EquipmentGenerator::GenerateFixedEquipment(level, eEquipmentType::Head, 0, 0, 0, eSuitType::None, 0);
        // Cuts the generated lines down to one, so that no extra line can bring up a chip the test
        // did not ask for.
        piece->_data._attrs.resize(1);
        for (const auto& [type, roll] : attrs) {
            piece->_data._attrs.push_back({._type = type, ._value1 = roll, ._level = level, ._quality = 4});
        }
        return piece;
    }
    // Adds without equipping. The ASSERT inside leaves only this helper when a piece is refused;
    // the calling test goes on.
    void Own(std::initializer_list<std::shared_ptr<Equipment>> pieces) {
        for (const auto& piece : pieces) ASSERT_TRUE(bag().AddItem(piece, false));
    }
    // The hero shown on the hero screen, whose head slot is worn by `worn`.
    void ShowHero(int index, std::shared_ptr<Equipment> worn = nullptr) {
        // The level is also written directly below, so it is 30 whatever state the hero was in
        // before.
        data().UnlockHero(index, 30);
        hero(index)._charState._level = 30;
        // Without `worn` the slot is left as it was, not emptied.
        if (worn) hero(index)._charState.GetCurrentEquipments()[kHeadSlot] = worn;
        HeroInfoControl::Instance()->SetupHeroHead();
        HeroInfoControl::Instance()->ShowHero(&hero(index));
        Step();
    }
    // Passes the hero's attribute type but not the hero, so ShowHero has to run first with the
    // same index. Returns false when there is neither a worn piece nor a candidate, and the dialog
    // then stays closed.
    bool Open(std::shared_ptr<Equipment> worn, int index = 0) {
        return chooser().ShowSelectEquipmentDlg(kHeadSlot, std::move(worn), false, hero(index)._charType);
    }
    // A piece with a middling line of each kind, in this order, and nothing else.
    static std::shared_ptr<Equipment> Piece(eEquipmentType type, int level, int forge, int quality,
                                            std::vector<Attr> kinds) {
        auto piece = EquipmentGenerator::GenerateFixedEquipment(level, type, 0, 0, 0, eSuitType::None, 0);
        piece->_data._forge_level = forge;
        piece->_data._quality = quality;
        // Drops even the first generated line, so an empty `kinds` gives a piece that scores by
        // level and forge alone.
        piece->_data._attrs.clear();
        for (const Attr kind : kinds) piece->_data._attrs.push_back({._type = kind, ._value1 = 100, ._level = level});
        return piece;
    }
    // The chips' titles, in order.
    static std::vector<std::string> ChipTitles() {
        std::vector<std::string> titles;
        // The dialog is dereferenced unchecked, here as in Chips and Listed: call them only while
        // it is on screen.
        for (const auto* chip : Shown("choose_equipment")->GetAllBelow<ChooseEquipAttrType>(true)) {
            titles.push_back(chip->_title->text());
        }
        return titles;
    }
    // Builds the title a chip should have: a text "Crit" with a count of 3 gives "Crit(3)".
    static std::string Titled(const char* key, int count) { return fmt::format("{}({})", text::Get(key), count); }
    // Object names such as "chip_CritRate" do not depend on the language, unlike the titles.
    static std::vector<std::string> Chips() {
        std::vector<std::string> names;
        for (const auto* chip : Shown("choose_equipment")->GetAllBelow<ChooseEquipAttrType>(true)) {
            names.push_back(chip->object().name);
        }
        return names;
    }
    // The pieces of the cards listed, in order.
    static ChooseEquipmentDlg::Equipments Listed() {
        ChooseEquipmentDlg::Equipments pieces;
        for (const auto* card : Shown("choose_equipment")->GetAllBelow<EquipmentItemControl>(true)) {
            // The worn piece is drawn with the same kind of card, so it has to be left out by its
            // name.
            if (card->object().name != "worn") pieces.push_back(card->GetCurEquipment());
        }
        return pieces;
    }
};

TEST_F(ChooseEquipment, NothingToShowIsATipAndAWornPieceStillOpensTheDialog) {
    ShowHero(0);
    // A chest piece fills the bag without fitting the head slot, so the list of candidates is
    // empty while the bag is not.
    Own({EquipmentGenerator::GenerateFixedEquipment(10, Chest, 0, 0, 0, eSuitType::None, 0)});
    std::string slot_name;
    // Called only for the name it writes into `slot_name`; the list it returns is not needed.
    BagControl::GetEquipmentBySlotIndex(kHeadSlot, 0, slot_name);
    EXPECT_FALSE(Open(nullptr));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_no_equip", slot_name)));
    EXPECT_FALSE(Shown("choose_equipment"));

    const auto worn = Head(10);
    ShowHero(0, worn);
    // There is still no candidate, but the worn piece is enough to open. The message now stands
    // inside the dialog instead of being a tip.
    ASSERT_TRUE(Open(worn));
    Step();
    EXPECT_TRUE(Chips().empty());
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(text::Format("tip_no_equip", slot_name)));
    EXPECT_EQ(Shown("worn")->Get<EquipmentItemControl>()->GetCurEquipment(), worn);
}

TEST_F(ChooseEquipment, ChipsFollowTheTableForWhatTheCandidatesHaveAndListTheirBestFirst) {
    ShowHero(0);
    // Three different sets of lines, so that the chips can only come from all candidates together:
    // a has Str, b has Str and CritRate, c has CritRate and DodgeRate.
    const auto a = Head(30, {{Attr::Attr_Str, 120}}), b = Head(40, {{Attr::Attr_Str, 100}, {Attr::CritRate, 100}});
    const auto c = Head(20, {{Attr::CritRate, 120}, {Attr::DodgeRate, 100}});
    Own({b, a, c});
    ASSERT_TRUE(Open(nullptr));
    Step();
    // No line passed in is Vit, so that chip rests on what the generated pieces carry themselves.
    // The one DodgeRate line brings both Defense and Dodge.
    EXPECT_THAT(Chips(),
                ElementsAre("chip_All", "chip_CritRate", "chip_MainAttr", "chip_Vit", "chip_Defense", "chip_Dodge"));
    ChooseEquipmentDlg::Equipments best = {a, b, c};
    // The expected order is worked out from the score, highest first, so it holds when the
    // generator's numbers change.
    std::ranges::sort(best, std::greater(), [](const auto& piece) { return piece->Gs(eCharType::Str); });
    EXPECT_THAT(Listed(), ElementsAreArray(best));

    // The chosen chip does nothing more.
    const auto cards = Shown("choose_equipment")->GetAllBelow<EquipmentItemControl>(true);
    ASSERT_TRUE(Click("chip_All"));
    // Compares card pointers, not pieces: a list rebuilt with the same content would fail here.
    EXPECT_EQ(Shown("choose_equipment")->GetAllBelow<EquipmentItemControl>(true), cards);

    ASSERT_TRUE(Click("chip_CritRate"));
    Step();
    // Piece a has no CritRate line and drops out. The rest are ranked by their value for this
    // criterion, not by the overall score.
    ChooseEquipmentDlg::Equipments critical = {b, c};
    std::ranges::sort(critical, std::greater(),
                      [](const auto& piece) { return piece->GetSPValue(SP::CritRate, Attr::Attr_Str); });
    EXPECT_THAT(Listed(), ElementsAreArray(critical));
    // The query by criterion has to agree with the cards on screen, in content and in order.
    EXPECT_THAT(chooser().GetEquipmentBySP(SP::CritRate), ElementsAreArray(critical));
}

TEST_F(ChooseEquipment, ElementalChipsAreOfferedOnlyToTheHeroesWhoDealThem) {
    // One piece carries all five kinds of damage, so a chip that is absent is absent because of
    // the hero and not for want of a candidate.
    const auto piece = Head(20, {{Attr::AddPhysicDamagePercent, 100},
                                 {Attr::FireDamage_Percent, 100},
                                 {Attr::ColdDamage_Percent, 100},
                                 {Attr::ShadowDamage_Percent, 100},
                                 {Attr::LightingDamage_Percent, 100}});
    Own({piece});
    const auto elemental = [] {
        std::vector<std::string> found;
        for (const std::string& chip : Chips()) {
            // Keeps only the damage chips; All, MainAttr and the like are of no interest here.
            if (chip.find("Damage") != std::string::npos) found.push_back(chip);
        }
        return found;
    };
    ShowHero(0);
    ASSERT_TRUE(Open(nullptr, 0));
    EXPECT_THAT(elemental(), ElementsAre("chip_AddPhysicDamage"));
    // Pairs a hero's index with the elemental chips expected for that hero. The chooser is opened
    // anew for each without being closed in between.
    for (const auto& [index, chips] :
         std::vector<std::pair<int, std::vector<std::string>>>{{8, {"chip_AddFireDamage", "chip_AddDarkDamage"}},
                                                               {12, {"chip_AddColdDamage", "chip_AddDarkDamage"}},
                                                               {1, {"chip_AddThunderDamage"}},
                                                               {2, {"chip_AddFireDamage"}}}) {
        ShowHero(index);
        ASSERT_TRUE(Open(nullptr, index));
        std::vector<std::string> expected = chips;
        // Heroes of any type but Int also get the physical chip, and it stands before the
        // elemental ones. An Int hero expects just the chips in the table.
        if (hero(index)._charType != eCharType::Int) expected.insert(expected.begin(), "chip_AddPhysicDamage");
        EXPECT_THAT(elemental(), ElementsAreArray(expected)) << index;
    }
}

TEST_F(ChooseEquipment, ASwapPutsTheOldPieceBackLockedAndATakeOffLeavesAnEmptySlot) {
    const auto worn = Head(20), chosen = Head(25);
    // The chosen piece is the one of lower quality, and the swap must go through all the same.
    worn->_data._quality = 4;
    chosen->_data._quality = 3;
    ShowHero(0, worn);
    Own({chosen});
    ASSERT_TRUE(Open(worn));
    Step();
    chooser().NotifySelect(chosen);
    EXPECT_EQ(hero(0)._charState.GetCurrentEquipments().at(kHeadSlot), chosen);
    // PosOf gives -1 for a piece that is not in the bag.
    EXPECT_EQ(bag().PosOf(*chosen), -1);
    EXPECT_NE(bag().PosOf(*worn), -1);
    EXPECT_TRUE(worn->_locked);
    EXPECT_FALSE(Shown("choose_equipment"));

    // Cleared by hand, so that the last check on the lock shows what taking off does. A swap locks
    // the piece it puts back; taking one off must not.
    chosen->_locked = false;
    ASSERT_TRUE(Open(chosen));
    Step();
    chooser().DropCurrentEquipment();
    // The slot's entry is gone altogether; it does not stay behind holding null.
    EXPECT_FALSE(hero(0)._charState.GetCurrentEquipments().contains(kHeadSlot));
    EXPECT_NE(bag().PosOf(*chosen), -1);
    EXPECT_FALSE(chosen->_locked);
    const EquipmentItemControl& card = *scene::Root().Find("worn")->Get<EquipmentItemControl>();
    EXPECT_EQ(card.GetCurEquipment(), nullptr);
    EXPECT_EQ(card.GetFromType(), EquipmentItemType::Hero);
    EXPECT_EQ(card.object().GetBelow<Label>(true)->text(), text::Get("ui_unequip"));
}

TEST_F(ChooseEquipment, AFullBagStillSwapsButTakesNothingOff) {
    const auto worn = Head(20), chosen = Head(25);
    ShowHero(0, worn);
    // Goes in before the bag is filled up, so that it is sure of a place.
    Own({chosen});
    while (!bag().IsFull()) ASSERT_TRUE(bag().AddItem(Head(1), false));
    ASSERT_TRUE(Open(worn));
    Step();
    // The chosen piece leaves the place that the old one then takes, so a swap needs no free room.
    chooser().NotifySelect(chosen);
    EXPECT_EQ(hero(0)._charState.GetCurrentEquipments().at(kHeadSlot), chosen);
    EXPECT_NE(bag().PosOf(*worn), -1);

    ASSERT_TRUE(Open(chosen));
    Step();
    // Clicking the worn card takes the piece off. That would add one to a bag that the swap left
    // full, so a tip appears and the piece stays on.
    ASSERT_TRUE(Click("card_button", *Shown("worn")));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipbag")));
    EXPECT_EQ(hero(0)._charState.GetCurrentEquipments().at(kHeadSlot), chosen);
    // Freeing one place is enough for the same click to work. The refusal left the dialog open, so
    // it is not opened again.
    bag().RemoveItem(*worn);
    ASSERT_TRUE(Click("card_button", *Shown("worn")));
    EXPECT_FALSE(hero(0)._charState.GetCurrentEquipments().contains(kHeadSlot));
}

TEST_F(ChooseEquipment, AHeroOfEveryAttributeIsJudgedByTheLastOneSingleAndListedByIntelligence) {
    ShowHero(0);
    // Same level, but the Dex roll is higher (120 against 100). If wise still comes first, it is
    // Int that decides.
    const auto agile = Head(20, {{Attr::Attr_Dex, 120}}), wise = Head(20, {{Attr::Attr_Int, 100}});
    Own({agile, wise});
    const auto offers_main_attr = [] { return testing::Matches(testing::Contains("chip_MainAttr"))(Chips()); };
    CharControl& all_round = hero(0);
    // The type is changed on the hero itself, so it is kept here and put back at the end.
    const eCharType own = all_round._charType;
    all_round._charType = eCharType::All;
    ASSERT_TRUE(Open(nullptr));
    // No hero of a single attribute has opened the chooser in this test yet, so there is no main
    // attribute to offer, although the pieces have Dex and Int.
    EXPECT_FALSE(offers_main_attr());
    EXPECT_THAT(Listed(), ElementsAre(wise, agile));
    // Opening once as Dex is what the chooser remembers: agile has a Dex line, so the chip
    // appears.
    all_round._charType = eCharType::Dex;
    ASSERT_TRUE(Open(nullptr));
    EXPECT_TRUE(offers_main_attr());
    all_round._charType = eCharType::All;
    ASSERT_TRUE(Open(nullptr));
    // The chip stays because Dex was the last single type, while the order below is still by Int.
    // The two rules are separate.
    EXPECT_TRUE(offers_main_attr());
    EXPECT_THAT(Listed(), ElementsAre(wise, agile));
    all_round._charType = own;
}

TEST_F(ChooseEquipment, ChipsNameTheirCriterionOrTypeAndCount) {
    EXPECT_EQ(ChooseEquipAttrType::GetEquipmentSPName(SP::None), "");
    // A value outside the table gives an empty name, just as None does.
    EXPECT_EQ(ChooseEquipAttrType::GetEquipmentSPName(static_cast<SP>(99)), "");
    EXPECT_EQ(ChooseEquipAttrType::GetEquipmentSPName(SP::CritRate), text::Get("EquipSP_CritRate"));

    auto& chip = Canvas::Layer(CanvasLayer::Dialogs).AddChild().Add<ChooseEquipType>();
    const auto title = [&] { return chip.object().GetBelow<Label>(true)->text(); };
    // The first type in the list names the chip: None stands for all types, even with head types
    // after it.
    chip.Setup({eEquipmentType::None, Head_Dex, Head_Int}, {}, 7);
    EXPECT_EQ(title(), text::Get("equip_All_type") + "(7)");
    chip.Setup({Chest, Chest_Dex, Chest_Int}, {}, 2);
    EXPECT_EQ(title(), Equipment::GetPartDesc(Chest) + "(2)");
    // With no types the chip keeps its old title and its old count: it stays at 2 and the 5 is
    // ignored.
    chip.Setup({}, {}, 5);
    EXPECT_EQ(title(), Equipment::GetPartDesc(Chest) + "(2)");
}

TEST_F(ChooseEquipment, AnEmptyWeaponSlotWithNothingThatFitsNamesEveryWeaponTheHeroCanUse) {
    ShowHero(3);
    // Fixes the usable types and their order, since the tip joins their names with commas in just
    // this order.
    hero(3)._canuse_weapon_types = {Weapon_Sword, Weapon_Pike};
    // Throws away tips raised so far, so that the next check sees only those of the opening.
    TakeTips();
    Own({Piece(eEquipmentType::Head, 10, 0, 1, {Attr::Attr_Str})});
    EXPECT_FALSE(chooser().ShowSelectEquipmentDlg(3, nullptr, false, hero(3)._charType));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_no_equip", Equipment::GetPartDesc(Weapon_Sword) + "," +
                                                                         Equipment::GetPartDesc(Weapon_Pike))));
    EXPECT_FALSE(Shown("choose_equipment"));
    EXPECT_EQ(bag().GetBagItemCount(), 1);
}

TEST_F(ChooseEquipment, TheCandidatesAreRankedByTheMainAttributeTimesAHundredPlusLevelAndForge) {
    ShowHero(0);
    hero(0)._charState._level = 60;
    // Without strength the score is level and forge: 20, 18 and 19. The bag's own order puts the better quality first.
    const auto strong = Piece(eEquipmentType::Head, 1, 0, 0, {Attr::Attr_Str});
    const auto a = Piece(eEquipmentType::Head, 20, 0, 0, {});
    const auto b = Piece(eEquipmentType::Head, 13, 5, 4, {});
    // Its Dex line is worth nothing to a Str hero. If it counted, c would pass a instead of
    // ranking below it with 19 against 20.
    const auto c = Piece(Head_Dex, 15, 4, 0, {Attr::Attr_Dex});
    Own({a, b, c, strong});
    std::string slot_name;
    // Makes sure that the bag's order differs from the expected one. Without this the ranking
    // below could pass with no sorting at all.
    ASSERT_EQ(BagControl::GetEquipmentBySlotIndex(kHeadSlot, 0, slot_name).front(), b);
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, nullptr, false, eCharType::Str));
    Step();
    // At level 1 and without forging, strong can only lead through its Str line. The others follow
    // by 20, 19 and 18.
    EXPECT_THAT(chooser().GetEquipmentBySP(SP::All), ElementsAre(strong, a, c, b));
    EXPECT_THAT(Listed(), ElementsAre(strong, a, c, b));
    for (const auto* card : Shown("choose_equipment")->GetAllBelow<EquipmentItemControl>(true)) {
        if (card->object().name == "worn") continue;
        // The cards must carry where the piece comes from, which hero is to wear it and in which
        // slot.
        EXPECT_EQ(card->GetFromType(), EquipmentItemType::Bag);
        EXPECT_EQ(card->GetHeroIndex(), 0);
        EXPECT_EQ(card->GetSlotIndex(), kHeadSlot);
    }
}

TEST_F(ChooseEquipment, EachOpeningRemakesTheChipsAndShowsTheNoticeOnlyWhileNothingFits) {
    const auto worn = Piece(Chest, 20, 0, 2, {Attr::Attr_Str});
    ShowHero(0);
    // Set directly because ShowHero can only fill the head slot.
    hero(0)._charState.GetCurrentEquipments()[1] = worn;
    const auto critical = Piece(eEquipmentType::Head, 10, 0, 1, {Attr::Attr_Str, Attr::CritRate});
    const auto suited = Piece(eEquipmentType::Head, 11, 0, 1, {Attr::Attr_Str});
    // The generator was asked for no suit, so the suit is written afterwards to bring up the Suit
    // chip.
    suited->_data._suit_id = eSuitType{3};
    // Two pieces for the head, one for the feet and none for the chest: the three openings below
    // find zero, two and one candidates.
    Own({critical, suited, Piece(Foot, 10, 0, 1, {Attr::Attr_Str})});
    std::string chest;
    BagControl::GetEquipmentBySlotIndex(1, 0, chest);
    const std::string notice = text::Format("tip_no_equip", chest);

    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(1, worn, false, eCharType::Str));
    Step();
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_TRUE(Chips().empty());
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(notice));
    const EquipmentItemControl& card = *Shown("worn")->Get<EquipmentItemControl>();
    EXPECT_EQ(card.GetCurEquipment(), worn);
    EXPECT_EQ(card.GetFromType(), EquipmentItemType::Hero);
    EXPECT_EQ(card.GetSlotIndex(), 1);

    // Opened over the previous one without closing, so anything left from the chest slot would
    // show here.
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, nullptr, false, eCharType::Str));
    Step();
    EXPECT_THAT(Chips(), ElementsAre("chip_All", "chip_CritRate", "chip_Suit", "chip_MainAttr"));
    EXPECT_THAT(probe::VisibleTexts(), testing::Not(testing::Contains(notice)));

    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(2, nullptr, false, eCharType::Str));
    Step();
    // The crit and suit chips of the head slot must be gone, and the counts must be those of the
    // single foot piece.
    EXPECT_THAT(ChipTitles(), ElementsAre(Titled("EquipSP_All", 1), Titled("EquipSP_MainAttr", 1)));
    EXPECT_THAT(Chips(), ElementsAre("chip_All", "chip_MainAttr"));
}

TEST_F(ChooseEquipment, AnAgileHerosMainAttributeChipCountsAgilityAndNotStrength) {
    ShowHero(0);
    const auto strong = Piece(eEquipmentType::Head, 10, 0, 1, {Attr::Attr_Str});
    // Either percent line makes the piece count for agility. It has two of them, yet the chip must
    // say 1: it counts pieces, not lines.
    const auto agile = Piece(Head_Dex, 10, 0, 1, {Attr::Attr_DexPercent, Attr::Attr_DexPercent20});
    Own({strong, agile});
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, nullptr, false, eCharType::Dex));
    Step();
    EXPECT_THAT(chooser().GetEquipmentBySP(SP::MainAttr), ElementsAre(agile));
    EXPECT_THAT(ChipTitles(), testing::Contains(Titled("EquipSP_MainAttr", 1)));
    // Percents are no agility of the first line: both score their level alone.
    EXPECT_THAT(Listed(), ElementsAre(strong, agile));
}

TEST_F(ChooseEquipment, ChipsCountTheirCandidatesInTheTablesOrder) {
    ShowHero(0);
    // Strength is no main attribute of an intelligent hero: the chip for it stays away.
    const auto critical = Piece(eEquipmentType::Head, 10, 0, 1, {Attr::Attr_Str, Attr::CritRate});
    const auto suited = Piece(eEquipmentType::Head, 11, 0, 1, {Attr::Attr_Str});
    suited->_data._suit_id = eSuitType{3};
    const auto dodging = Piece(eEquipmentType::Head, 12, 0, 1, {Attr::Attr_Str, Attr::DodgeRate});
    Own({critical, suited, dodging});
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, nullptr, false, eCharType::Int));
    Step();
    // The dodging piece is counted under both Defense and Dodge, so the counts after All need not
    // add up to the total.
    EXPECT_THAT(ChipTitles(),
                ElementsAre(Titled("EquipSP_All", 3), Titled("EquipSP_CritRate", 1), Titled("EquipSP_Suit", 1),
                            Titled("EquipSP_Defense", 1), Titled("EquipSP_Dodge", 1)));
    // Str adds nothing for an Int hero, so the levels decide: 12, 11, 10.
    EXPECT_THAT(Listed(), ElementsAre(dodging, suited, critical));
}

TEST_F(ChooseEquipment, ChoosingAChipUnchoosesItsSiblingsAndTellsOnce) {
    Object& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild("row");
    std::vector<ChooseEquipAttrType*> chips;
    std::vector<const ChooseEquipAttrType*> told;
    for (const SP sp : {SP::All, SP::CritRate, SP::Suit}) {
        // Each chip sits on a child of the same row, since choosing one unchooses its siblings.
        chips.push_back(&row.AddChild().Add<ChooseEquipAttrType>());
        chips.back()->Setup(
            sp, [&](const ChooseEquipAttrType& chip) { told.push_back(&chip); }, 1);
    }
    chips[0]->OnChooseType();
    // Forgets the report of the first choice, so that only the second is counted.
    told.clear();
    chips[1]->OnChooseType();
    const auto chosen = [](const ChooseEquipAttrType* chip) {
        return chip->object().Get<theme::Selectable>()->selected();
    };
    EXPECT_FALSE(chosen(chips[0]));
    EXPECT_TRUE(chosen(chips[1]));
    EXPECT_FALSE(chosen(chips[2]));
    // The chip that lost the choice must not report; otherwise a listener would hear twice for one
    // tap.
    EXPECT_THAT(told, ElementsAre(chips[1]));
}

TEST_F(ChooseEquipment, AnOrderedChipShowsItsPlaceAndLeavesItToWhoeverHears) {
    auto& chip = Canvas::Layer(CanvasLayer::Dialogs).AddChild().Add<AutoEquipSelType>();
    int heard = 0;
    chip.Setup(SP::CritValue, [&](AutoEquipSelType&) { ++heard; });
    EXPECT_EQ(chip._title->text(), text::Get("EquipSP_CritValue"));
    // A chip without a place shows no number and is not chosen.
    EXPECT_EQ(chip._lb_order->text(), "");
    const auto chosen = [&] { return chip.object().Get<theme::Selectable>()->selected(); };
    EXPECT_FALSE(chosen());
    chip.SetOrder(2);
    EXPECT_EQ(chip._lb_order->text(), "2");
    EXPECT_TRUE(chosen());
    // A place of -1 takes away both the number and the highlight.
    chip.SetOrder(-1);
    EXPECT_EQ(chip._lb_order->text(), "");
    EXPECT_FALSE(chosen());
    chip.OnClicked();
    EXPECT_EQ(heard, 1);
    // A click only tells the listener. The chip does not number itself, so whoever hears it has to
    // call SetOrder.
    EXPECT_EQ(chip._order, -1);
}

TEST_F(ChooseEquipment, ChoosingForAnEmptySlotTakesThePieceFromTheBagAndTheWornPieceChangesNothing) {
    std::vector<std::string>& sounds = Sounds();
    ShowHero(0);
    hero(0)._charState._level = 60;
    const auto chosen = Piece(eEquipmentType::Head, 20, 0, 2, {Attr::Attr_Str});
    Own({chosen});
    // Ten chest pieces that the head slot cannot take: the bag holds 11, and exactly 10 must be
    // left once the chosen one is worn.
    for (int i = 0; i < 10; ++i) Own({Piece(Chest, 5, 0, 1, {Attr::Attr_Str})});
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, nullptr, false, eCharType::Str));
    Step();
    ASSERT_TRUE(Click("card_button", *Shown("candidate_0")));
    EXPECT_EQ(bag().PosOf(*chosen), -1);
    EXPECT_EQ(bag().GetBagItemCount(), 10);
    EXPECT_EQ(hero(0)._charState.GetCurrentEquipments().at(kHeadSlot), chosen);
    EXPECT_FALSE(Shown("choose_equipment"));
    EXPECT_THAT(sounds, ElementsAre("EquipWeapon"));

    // The piece that the slot already wears.
    sounds.clear();
    ASSERT_TRUE(chooser().ShowSelectEquipmentDlg(kHeadSlot, chosen, false, eCharType::Str));
    Step();
    // Choosing the piece already worn must neither copy it into the bag nor take it off.
    chooser().OnSelectEquipment(chosen);
    EXPECT_EQ(hero(0)._charState.GetCurrentEquipments().at(kHeadSlot), chosen);
    EXPECT_EQ(bag().PosOf(*chosen), -1);
    EXPECT_EQ(bag().GetBagItemCount(), 10);
    // Looked up from the scene's root because the dialog has closed by now and Shown finds only
    // what is on screen.
    const EquipmentItemControl& card = *scene::Root().Find("worn")->Get<EquipmentItemControl>();
    EXPECT_EQ(card.GetCurEquipment(), chosen);
    // The card was filled again by the choice and now gives the bag as the source, although the
    // hero wears the piece.
    EXPECT_EQ(card.GetFromType(), EquipmentItemType::Bag);
    EXPECT_FALSE(Shown("choose_equipment"));
    EXPECT_THAT(sounds, ElementsAre("EquipWeapon"));
}

// Only a piece that the chosen chip lists is put on.
TEST_F(ChooseEquipment, OnlyAPieceThatTheChosenChipListsIsPutOn) {
    ShowHero(0);
    const auto critical = Piece(eEquipmentType::Head, 10, 0, 1, {Attr::Attr_Str, Attr::CritRate});
    const auto plain = Piece(eEquipmentType::Head, 12, 0, 1, {Attr::Attr_Str});
    Own({critical, plain});
    ASSERT_TRUE(Open(nullptr));
    Step();
    ASSERT_TRUE(Click("chip_CritRate"));
    Step();
    ASSERT_THAT(Listed(), ElementsAre(critical));
    // Called directly because plain has no card to click while the crit chip is chosen. The dialog
    // closes, but the piece stays in the bag and the slot stays empty.
    chooser().OnSelectEquipment(plain);
    EXPECT_NE(bag().PosOf(*plain), -1);
    EXPECT_FALSE(hero(0)._charState.GetCurrentEquipments().contains(kHeadSlot));
    EXPECT_FALSE(Shown("choose_equipment"));
}

}  // namespace

// The worn piece and two candidates fit the page side by side, each card whole inside the list that holds it, on every
// shape of screen and in both languages.
TEST_F(ChooseEquipment, TheWornPieceAndTwoCandidatesShowWhole) {
    ShowHero(0);
    // Only handed to the chooser, not put on the hero: the layout needs just its card.
    const auto worn = Head(2);
    Own({Head(2, {{Attr::Attr_Vit, 10}}), Head(2, {{Attr::Attr_Vit, 7}})});
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.Name());
        shape.Take();
        ASSERT_TRUE(Open(worn));
        // Gives the opening time to finish, so that the rectangles are measured at rest.
        RunFor(0.5f);
        Object& page = *Shown("choose_equipment");
        // The list of candidates is the taller of the page's two scrolling rows.
        Rect list;
        for (ScrollView* scroll : page.GetAllBelow<ScrollView>(true)) {
            const Rect box = probe::ScreenRect(scroll->object());
            if (box.size().y > list.size().y) list = box;
        }
        const Rect whole = probe::ScreenRect(page);
        auto cards = page.GetAllBelow<EquipmentItemControl>(true);
        // Stops here if a card is missing; otherwise the loop would check fewer cards and still
        // pass.
        ASSERT_EQ(cards.size(), 3u);
        for (const EquipmentItemControl* card : cards) {
            SCOPED_TRACE(card->object().name);
            const Rect box = probe::ScreenRect(card->object());
            // For upright rectangles two opposite corners inside mean that the whole card is
            // inside.
            EXPECT_TRUE(whole.Contains(box.min) && whole.Contains(box.max)) << "within the page";
            // The worn card stands outside the list of candidates, so only the page has to hold
            // it.
            if (card->object().name == "worn") continue;
            EXPECT_TRUE(list.Contains(box.min) && list.Contains(box.max)) << "whole inside the list";
        }
        chooser().OnClickCloseDlg();
        // Lets the closing finish before the next shape is taken.
        RunFor(0.3f);
    }
}
