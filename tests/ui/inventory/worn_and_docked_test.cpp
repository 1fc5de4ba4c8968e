/*
 * Works on what a hero wears, the dock and the bags through the pop-ups, and checks that changes
 * reach the save and that nothing is lost or doubled. Tests dress hero 0, bring the hero screen
 * into line with SetupHeroHead, open a pop-up from a slot or tile and tap through it, then often
 * call Restart and read the state anew. Losses are found by comparing a census taken before with
 * one taken after. Several tests switch the hero's set while the screen still shows the other one,
 * so the order of SetEquipmentSetIndex and SetupHeroHead matters throughout.
 */
#include <gmock/gmock.h>

#include "core/sound_manager.h"
#include "items/char_type.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/dock_section.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "support/game_test.h"
#include "support/item_census.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "units/char_control.h"

namespace {

using enum eEquipMatItemType;
using SoulRole = eMoHunDetailShowType;

// Serves both as the key into a set's equipment and as the index of the slot on the hero screen,
// so the two have to agree.
constexpr int kWeaponSlot = 3;
// The value stored in _gem_info once the button "gem_101" has been tapped.
constexpr int kRedGem = 101;

// Pieces and souls that a hero wears or that wait in the dock, and what is done to them through the pop-ups.
struct WornAndDocked : GameTest {
    // Looked up afresh on each call, so it still finds hero 0 after a Restart. A reference kept
    // from before a Restart would not do.
    static CharControl& hero() { return *data()._heros.at(0); }
    static HeroInfoControl& screen() { return *HeroInfoControl::Instance(); }
    static EquipDockDlg& dock() { return *EquipDockDlg::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }

    // Takes the first weapon type hero 0 can use, so that he can wear the piece. The default
    // socket is open and empty, ready for a gem; Weapon(0) has no socket at all.
    static std::shared_ptr<Equipment> Weapon(int socket = Gem::kEmptySocket) {
        return EquipmentGenerator::GenerateFixedEquipment(20, hero()._canuse_weapon_types.front(), 0, 0, socket,
                                                          eSuitType::None, 0);
    }
    // Overwrites the star, level and socket after generating, so that the soul can take a gem
    // whatever the generator chose. Tests that need several souls tell them apart by kind.
    static std::shared_ptr<MoHun> Soul(eMoHunType kind = eMoHunType::KuLou) {
        auto soul = MoHun::GenerateMoHunBuType(kind);
        soul->_star = 5;
        soul->_level = 55;
        soul->_hunzhu_info = HunZhu::kEmptySocket;
        return soul;
    }
    // Hero 0 wears it in that set, and the screen shows him so.
    void Wear(const std::shared_ptr<Equipment>& piece, int set) {
        // The set has to be chosen first, because SetEquipment puts the piece into whichever set
        // is current.
        hero().SetEquipmentSetIndex(set);
        hero().SetEquipment(kWeaponSlot, piece);
        screen().SetupHeroHead();
        Step();
    }
    // Hero 0 wears `current` in set 0 and `aside` in set 1, the screen shows him so, and set 0 is the one worn.
    void WearSouls(const std::shared_ptr<MoHun>& current, const std::shared_ptr<MoHun>& aside) {
        hero().SetEquipmentSetIndex(0);
        hero().SetMoHun(current);
        hero().SetEquipmentSetIndex(1);
        hero().SetMoHun(aside);
        screen().SetupHeroHead();
        Step();
        // Comes after SetupHeroHead and is not followed by another, so the screen goes on showing
        // `aside` while the hero already wears `current`. The tests of a set put aside depend on
        // this mismatch.
        hero().SetEquipmentSetIndex(0);
    }
    // Searches the whole canvas unless given a parent, which is needed where a name such as
    // "card_button" occurs in both the pop-up and the chooser. A failed ASSERT_TRUE leaves only
    // this function; the calling test runs on.
    void Tap(std::string_view name, Object& parent = WholeCanvas()) {
        ASSERT_TRUE(Click(name, parent)) << name;
        Step();
    }
    // For the pop-up, which closes a moment after the chooser opens.
    void Wait() { Step(30); }
    // Calls the slot's handler directly, so it opens the piece the screen shows, which need not
    // belong to the set the hero wears now.
    void TapWeaponSlot() {
        screen()._hero_equip_slots.at(kWeaponSlot)->OnClickSlot();
        Step();
    }
    // Besides counting, fails the test if something turns up in two places. Comparing two of these
    // therefore shows a loss or a gain, while doubling is caught by a single one.
    Census Now() {
        std::vector<std::string> doubles;
        Census census = TakeCensus(doubles);
        EXPECT_THAT(doubles, testing::IsEmpty());
        return census;
    }
    // Reads the set directly, whichever one is current, and gives null for an empty slot. A test
    // that follows the pointer therefore relies on the piece being there.
    static std::shared_ptr<Equipment> Stored(int set) {
        const auto& worn = set == 1 ? hero()._charState._equipments1 : hero()._charState._equipments0;
        return worn.contains(kWeaponSlot) ? worn.at(kWeaponSlot) : nullptr;
    }
};

TEST_F(WornAndDocked, AGemSetOnAWornPieceIsStoredWithItsSet) {
    for (const int set : {0, 1}) {
        // Added in each pass, because the pass before has used up its gem and the check at the end
        // expects none left.
        materials().AddItem(EquipMatItem::GenerateEquipMatByType(Gem_Red, 1, 0), false);
        Wear(Weapon(), set);
        TapWeaponSlot();
        Tap("socket");
        Tap("gem_101");
        // Reloads before checking, so the gem is read from what was saved and not from the object
        // the pop-up changed.
        Restart();
        EXPECT_EQ(Stored(set)->_data._gem_info, kRedGem) << "set " << set;
        EXPECT_EQ(materials().GetItemCount(Gem_Red), 0);
    }
}

TEST_F(WornAndDocked, AGemSetOnAWornPieceCountsForTheWearerAtOnce) {
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(Gem_Green, 1, 0), false);
    Wear(Weapon(), 0);
    const float before = hero()._charAttribute._crit_damage;
    TapWeaponSlot();
    Tap("socket");
    Tap("gem_201");
    ASSERT_EQ(Stored(0)->_data._gem_info, 201);
    // Checked without a Restart or putting the piece on again: setting the gem must itself
    // recompute the wearer's attributes, here by exactly 40.
    EXPECT_EQ(hero()._charAttribute._crit_damage, before + 40);
}

TEST_F(WornAndDocked, ASuitGivenToAWornPieceIsStoredWithItsSetAndCountsForTheWearerAtOnce) {
    // Two are put in so that the count of 1 further down shows that applying the suit uses up
    // exactly one.
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(YinYangShenShi, 2, ToInt(eSuitType::ZhuoYueBaoJi)), false);
    hero().SetEquipmentSetIndex(0);
    // The first piece of the suit, worn in slot 0. The weapon gets the same suit later, which
    // makes two pieces and brings the bonus.
    hero().SetEquipment(
        0, EquipmentGenerator::GenerateFixedEquipment(30, eEquipmentType::Head, 0, 0, 0, eSuitType::ZhuoYueBaoJi, 0));
    const auto piece = Weapon();
    piece->_data._level = 30;
    Wear(piece, 0);
    // Read when both pieces are worn but only the head has the suit, so the difference is the
    // two-piece bonus alone.
    const float before = hero()._charAttribute._crit_damage;
    TapWeaponSlot();
    // A fixed path: each tap brings up the button the next one needs, so the order cannot change.
    for (const char* name : {"strengthen", "get_suit", "suit_ZhuoYueBaoJi", "suit_confirm", "suit_apply"}) Tap(name);
    ASSERT_EQ(Stored(0)->_data._suit_id, eSuitType::ZhuoYueBaoJi);
    // The second piece of the suit brings its two-piece bonus.
    EXPECT_EQ(hero()._charAttribute._crit_damage, before + Suit::GetSuitValue(eSuitType::ZhuoYueBaoJi, 2));
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi), 1);
    Restart();
    EXPECT_EQ(Stored(0)->_data._suit_id, eSuitType::ZhuoYueBaoJi);
}

TEST_F(WornAndDocked, ASocketCutInAWornPieceIsStoredWithItsSet) {
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(DaKongQi, 2), false);
    Wear(Weapon(0), 0);
    TapWeaponSlot();
    // Cuts the socket through the control itself. One of the two DaKongQi is used, and the piece
    // goes from no socket to an empty one.
    SingleItemShowControl::Instance()->_equip_control->OpenSlot();
    EXPECT_EQ(materials().GetItemCount(DaKongQi), 1);
    Restart();
    EXPECT_EQ(Stored(0)->_data._gem_info, Gem::kEmptySocket);
}

// The team screen switches a hero's set while the hero screen still shows the other.
TEST_F(WornAndDocked, ASetPutAsideMeanwhileLosesAndDoublesNothing) {
    // Three things a player may do from a pop-up opened for the set put aside: set a gem, swap the
    // piece for one in the bag, or take it off. Where the chooser is open its "card_button" is
    // looked up below the candidate or the worn card, as the name alone is not unique.
    const std::function<void(WornAndDocked&)> cases[] = {
        [](WornAndDocked& t) {
            t.Tap("socket");
            t.Tap("gem_101");
        },
        [](WornAndDocked& t) {
            t.Tap("card_button");  // change
            t.Wait();
            t.Tap("card_button", *Shown("candidate_0"));
        },
        [](WornAndDocked& t) {
            t.Tap("card_button");
            t.Wait();
            t.Tap("card_button", *Shown("worn"));  // take off
        },
    };
    for (const auto& act : cases) {
        materials().AddItem(EquipMatItem::GenerateEquipMatByType(Gem_Red, 1, 0), false);
        EquipmentBag::Instance()->AddItem(Weapon(), false);
        const auto piece = Weapon();
        // Empties the weapon slot in both sets, since the previous pass left a weapon in set 1 and
        // the checks expect set 0 to be bare.
        for (const int set : {0, 1}) {
            hero().SetEquipmentSetIndex(set);
            hero().RemoveEquipment(kWeaponSlot);
        }
        Wear(piece, 1);
        // Switches back after Wear has set up the screen, so the tap below opens the weapon of set
        // 1 while set 0 is current.
        hero().SetEquipmentSetIndex(0);
        TapWeaponSlot();
        const Census before = Now();
        act(*this);
        const Census after = Now();
        // Has to hold whether the act goes through or is refused; either way the same items must
        // exist afterwards.
        EXPECT_TRUE(before == after) << Describe(before, after);
        Restart();
        const Census reloaded = Now();
        EXPECT_TRUE(after == reloaded) << Describe(after, reloaded);
        // Only the type is compared, as a swap may leave the other weapon there and a Restart
        // replaces the objects. Even after taking off, set 1 still has its weapon and set 0 has
        // gained none.
        EXPECT_EQ(Stored(1)->_data._type, piece->_data._type);
        EXPECT_EQ(Stored(0), nullptr);
    }
}

TEST_F(WornAndDocked, ASoulOfASetPutAsideMeanwhileIsNeitherLostNorDoubled) {
    const auto aside = Soul(eMoHunType::BianFu), current = Soul(eMoHunType::KuLou);
    SoulBag::Instance()->AddItem(Soul(eMoHunType::ShuJing), false);
    WearSouls(current, aside);
    const Census before = Now();
    // The first pass picks the soul offered from the bag, the second presses the button of the
    // soul now worn.
    for (const bool wear : {true, false}) {
        screen()._hero_mohun_slot->OnClickSlot();
        Step();
        Tap("soul_change");
        ChooseMoHunDlg& chooser = *ChooseMoHunDlg::Instance();
        (wear ? chooser._choose_items.at(0) : chooser._cur_item)->OnClickBottomBtn();
        Step();
        const Census after = Now();
        EXPECT_TRUE(before == after) << Describe(before, after);
        // The soul of the current set must be the same object as before, untouched by a choice
        // made for the other set.
        EXPECT_EQ(hero()._charState.GetMoHun(), current);
    }
}

TEST_F(WornAndDocked, AGemGivenToASoulOfASetPutAsideIsStoredWithThatSet) {
    const auto aside = Soul(eMoHunType::BianFu), current = Soul(eMoHunType::KuLou);
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(HunZhu0, 1, 1), false);
    WearSouls(current, aside);
    const Census before = Now();
    screen()._hero_mohun_slot->OnClickSlot();
    Step();
    Tap("soul_socket");
    Tap("gem_do", *Shown("gem_0"));
    const Census after = Now();
    // The gem has moved from the bag into the soul, yet the census matches, so it counts a gem in
    // a soul's socket like a loose one.
    EXPECT_TRUE(before == after) << Describe(before, after);
    EXPECT_EQ(hero()._charState.GetMoHun(), current);
    Restart();
    const Census reloaded = Now();
    EXPECT_TRUE(after == reloaded) << Describe(after, reloaded);
    // _mohun1 belongs to set 1, whose soul the screen was showing, and _mohun to set 0. The gem
    // must be in the first, although set 0 was current when it was given.
    EXPECT_TRUE(HunZhu::HoldsGem(hero()._charState._mohun1->_hunzhu_info));
    EXPECT_EQ(hero()._charState._mohun->_hunzhu_info, HunZhu::kEmptySocket);
}

TEST_F(WornAndDocked, ALockOrAGemOnADockedPieceIsStoredInTheDock) {
    const auto piece = Weapon();
    DockSection<ItemBase>(eEquipDockType::Weapon).AddItem(piece);
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(Gem_Red, 1, 0), false);
    dock().ShowUp(eEquipDockType::Weapon);
    Step();
    dock()._dlg->GetBelow<BagItemControl>(true)->OnClickItem();
    Step();
    Tap("lock");
    // The lock and the gem are changed one after the other in the same pop-up, so the second save
    // must not undo the first.
    SingleItemShowControl::Instance()->ShowPlugGem();
    Tap("gem_101");
    Restart();
    const auto docked = DockSection<ItemBase>(eEquipDockType::Weapon).GetItems();
    ASSERT_EQ(docked.size(), 1u);
    EXPECT_TRUE(docked[0]->_locked);
    // The dock gives back plain items, so the piece is cast to read its gem. The reference cast
    // throws if it is not equipment, which fails the test.
    EXPECT_EQ(dynamic_cast<const Equipment&>(*docked[0])._data._gem_info, kRedGem);
    EXPECT_EQ(materials().GetItemCount(Gem_Red), 0);
}

TEST_F(WornAndDocked, ThePopUpsMoveBetweenTheBagAndTheDock) {
    // Lets one loop serve weapons and souls: how to put one in the bag, how to count that bag, and
    // which button of the pop-up moves the item.
    struct Case {
        eEquipDockType section;
        std::function<void()> own;
        std::function<int()> in_bag;
        const char* button;
    };
    const Case cases[] = {
        {eEquipDockType::Weapon, [] { EquipmentBag::Instance()->AddItem(Weapon(), false, true); },
         [] { return EquipmentBag::Instance()->GetBagItemCount(); }, "card_button"},
        {eEquipDockType::MoHun, [] { SoulBag::Instance()->AddItem(Soul(), false); },
         [] { return SoulBag::Instance()->GetBagItemCount(); }, "soul_role"},
    };
    for (const Case& c : cases) {
        c.own();
        const Census owned = Now();
        // The same button is pressed twice and goes by where the item is: first from the bag into
        // the dock, then back. The bag's count must therefore read 0 and then 1.
        for (const bool into_dock : {true, false}) {
            dock().ShowUp(c.section);
            Step();
            // The bag's side lists its tiles after the dock's.
            const auto equipment = dock()._dlg->GetAllBelow<BagItemControl>(true);
            const auto souls = dock()._dlg->GetAllBelow<MoHunItemControl>(true);
            // There is exactly one tile on either side, of one kind or the other, so whichever
            // list is not empty holds the item to click.
            ASSERT_EQ(equipment.size() + souls.size(), 1u);
            if (!souls.empty()) souls[0]->OnClicked();
            if (!equipment.empty()) equipment[0]->OnClickItem();
            Step();
            const Object* popup = Shown(c.section == eEquipDockType::MoHun ? "soul_popup" : "equipment_popup");
            ASSERT_TRUE(popup);
            Tap(c.button, *const_cast<Object*>(popup));
            EXPECT_FALSE(popup->active());
            EXPECT_EQ(c.in_bag(), into_dock ? 0 : 1) << c.button;
            Restart();
            // The same count again after reloading, so a move that was shown but not saved fails
            // here.
            EXPECT_EQ(c.in_bag(), into_dock ? 0 : 1) << c.button;
            const Census now = Now();
            EXPECT_TRUE(owned == now) << Describe(owned, now);
        }
    }
    // By now the weapon has been to the dock and back and has gone through four restarts; it must
    // be locked.
    EXPECT_TRUE(EquipmentBag::Instance()->GetItems().at(0)->_locked);
}

TEST_F(WornAndDocked, ChangingTheWornSoulLeavesItsPopUpAMomentAfterTheChooserOpens) {
    hero().SetMoHun(Soul(eMoHunType::BianFu));
    SoulBag::Instance()->AddItem(Soul(), false);
    screen().SetupHeroHead();
    Step();
    screen()._hero_mohun_slot->OnClickSlot();
    Step();
    Tap("soul_change");
    // Straight after the tap both are up. The pop-up goes only later, so code that taps right away
    // may still hit its buttons.
    EXPECT_TRUE(ChooseMoHunDlg::Instance()->_dlg->active());
    EXPECT_TRUE(SingleMoHunShow::Instance()->_dlg->active());
    RunFor(0.6f);
    EXPECT_FALSE(SingleMoHunShow::Instance()->_dlg->active());
    EXPECT_TRUE(ChooseMoHunDlg::Instance()->_dlg->active());
}

TEST_F(WornAndDocked, ASoulSoldMeanwhileIsNotWorn) {
    const auto worn = Soul(eMoHunType::BianFu), offered = Soul();
    hero().SetMoHun(worn);
    SoulBag::Instance()->AddItem(offered, false);
    screen().SetupHeroHead();
    Step();
    screen()._hero_mohun_slot->OnClickSlot();
    Step();
    Tap("soul_change");
    ChooseMoHunDlg& chooser = *ChooseMoHunDlg::Instance();
    ASSERT_EQ(chooser._choose_items.size(), 1u);
    // Sold from its pop-up, opened over the chooser.
    chooser._choose_items[0]->OnClicked();
    // The chooser is still open underneath and still lists the soul that is about to be sold.
    Step();
    Tap("soul_sell");
    Tap("soul_sell_yes");
    // Taken after the sale and before the stale card is pressed, so it is the state that press
    // must leave unchanged.
    const Census sold = Now();
    // The card still holds the sold soul. Pressing it has to close the chooser and leave the worn
    // soul in place, without bringing the sold one back.
    chooser._choose_items[0]->OnClickBottomBtn();
    Step();
    EXPECT_FALSE(chooser._dlg->active());
    EXPECT_EQ(hero()._charState.GetMoHun(), worn);
    Restart();
    const Census reloaded = Now();
    EXPECT_TRUE(sold == reloaded) << Describe(sold, reloaded);
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 0);
    // Compared by kind, because the soul is a new object after the Restart.
    EXPECT_EQ(hero()._charState.GetMoHun()->_type, eMoHunType::BianFu);
}

}  // namespace

namespace {

TEST_F(WornAndDocked, ChoosingASoulSendsTheWornOneToTheFirstFreeCell) {
    const auto worn = Soul(eMoHunType::BianFu), chosen = Soul(), other = Soul(eMoHunType::XueTu);
    hero().SetMoHun(worn);
    // The order sets the cells: `chosen` lies in cell 0 and `other` behind it. Once `chosen` is
    // worn, cell 0 is the first free one and `worn` must land there.
    for (const auto& soul : {chosen, other}) SoulBag::Instance()->AddItem(soul, false);
    screen().SetupHeroHead();
    Step();
    // Held as a reference, so it also shows sounds played after this line.
    std::vector<std::string>& sounds = Sounds();
    ChooseMoHunDlg& chooser = *ChooseMoHunDlg::Instance();
    ASSERT_TRUE(chooser.ShowSelectMoHunDlg(worn, eCharType::All, true));
    Step();
    TakeTips();
    chooser.OnSelectMoHun(chosen);
    Step();
    EXPECT_EQ(hero()._charState.GetMoHun(), chosen);
    // A position of -1 means that the soul is no longer in the bag.
    EXPECT_EQ(SoulBag::Instance()->PosOf(*chosen), -1);
    EXPECT_EQ(SoulBag::Instance()->PosOf(*worn), 0);
    EXPECT_FALSE(chooser._dlg->active());
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_THAT(sounds, testing::ElementsAre("EquipMoHun"));

    ASSERT_TRUE(chooser.ShowSelectMoHunDlg(chosen, eCharType::All, true));
    Step();
    // Choosing the soul already worn only closes the chooser. The bag still holds two souls,
    // `worn` and `other`, so nothing was swapped or added.
    chooser.OnSelectMoHun(chosen);
    Step();
    EXPECT_FALSE(chooser._dlg->active());
    EXPECT_EQ(hero()._charState.GetMoHun(), chosen);
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 2);
}

}  // namespace
