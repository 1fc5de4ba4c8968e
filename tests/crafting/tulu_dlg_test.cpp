/*
 * Runs the collection book against a live game: the tests write or earn entries, then compare the
 * stored digits, the catalogue, the dialog and the reward ladder. The digits in the store are the
 * record, one string per kind; the catalogue copies them into each design's _tulu_state, and the
 * dialog lists and offers designs from there. Entering a piece goes through AddEquipment() and,
 * unless the skip mark is stored, a confirmation, after which the piece leaves the bag and its
 * materials fall to the ground. The ladder is built by TuLuRewardManager::Init(), so tests that
 * write digits directly call it before reading claimable milestones. Bag, ground, store and
 * catalogue are shared by all steps of a test, so loops reset what they reuse.
 */
#include <gmock/gmock.h>

#include <map>
#include <ranges>

#include "core/dlg_all.h"
#include "core/global_things.h"
#include "crafting/book/tulu_dlg.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "story/even_ice_reward_manager.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipmentType;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The gem cases below put the border at 100: from there on a socket holds a gem, so a piece made
// with this value must drop two stacks, its materials and the gem.
constexpr int kSocketWithGem = 104;

struct CollectionBook : GameTest {
    static TuLuDlg& book() { return *TuLuDlg::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }

    // The design is an index from 0, and the piece's _unique_id is that index plus 100: design 0
    // is checked as 100, design 23 as 123. The same index picks the digit in the kind's string.
    static std::shared_ptr<Equipment> Legendary(eEquipmentType type, int design, int grade = 0, int socket = 0) {
        return EquipmentGenerator::GenerateFixedEquipment(40, type, design, grade, socket, eSuitType::None, 0);
    }
    // Hands back the pointer it was given, so a test can ask the bag for the piece's position
    // after it was entered. A refused add is reported but does not stop the test, as an ASSERT
    // cannot be used in a function that returns a value.
    static std::shared_ptr<Equipment> Own(std::shared_ptr<Equipment> piece) {
        EXPECT_TRUE(bag().AddItem(piece, false));
        return piece;
    }
    // One digit a design, as the store keeps them.
    static void Collect(eEquipmentType type, std::string digits) {
        // Pads to the full fifty digits, so "01" means design 1 collected and the rest not. The
        // whole string of the kind is replaced, which is why an empty argument clears it.
        digits.resize(50, '0');
        DataControl::SetEquipTuLuStateStr(ToInt(type), digits);
        // Has to follow the write: the designs answer from their own _tulu_state, which would
        // otherwise still show the digits from before.
        EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();
    }
    static std::string Digits(eEquipmentType type) { return DataControl::GetEquipTuLuState(ToInt(type)); }
    // Keeps the order of the ground's drops, which the tests rely on: the materials come first and
    // the gem second. Drops that are not material stacks are passed over.
    static std::vector<std::pair<eEquipMatItemType, int>> DroppedStacks() {
        std::vector<std::pair<eEquipMatItemType, int>> stacks;
        for (const MapDropItem* drop : GroundDrops()) {
            if (const auto* stack = dynamic_cast<const EquipMatItem*>(drop->_item.get()))
                stacks.emplace_back(stack->_type, stack->_count);
        }
        return stacks;
    }
    // An armour tab is found by its plain kind, such as Head, and stands for the variants as well.
    // It throws for an unknown kind because a reference has no empty value to return.
    static TuLuEquipTab& Tab(eEquipmentType kind) {
        for (TuLuEquipTab* tab : book()._tabs) {
            if (tab->_equip_type == kind) return *tab;
        }
        throw std::runtime_error("no such tab");
    }
    // An object that is not in the tree and one that is there but hidden both give false, so a
    // test of absence says more beside one that sees the same name shown.
    static bool Shown(const char* name) {
        Object* found = scene::Root().Find(name);
        return found && probe::IsVisible(*found);
    }
};

// Every milestone can be reached, every design can be refined from, and the hammer is where refining looks for it.
TEST_F(CollectionBook, TheCatalogueFillsTheBookAndEachDesignEndsWithAnEpicPower) {
    int designs = 0;
    for (const eEquipmentType type :
         TuLuDlg::Instance()->_tabs | std::views::transform([](TuLuEquipTab* tab) { return tab->_equip_type; })) {
        for (const eEquipmentType kind : TuLuEquipTab::TypesOf(type)) {
            // With nothing collected yet, the missing designs are the whole list of the kind. The
            // last flag is off so that the hammer is not added to lists of other kinds.
            const auto pieces = TuLuDlg::GetEquipmentByType({kind}, false, false);
            // A row of the book has 11 cells and an armour tab gives each of its three variants
            // one row, so a twelfth design of a variant would run into the next one's row. A tab
            // of a single kind may fill all its rows.
            EXPECT_LE(pieces.size(), TuLuEquipTab::TypesOf(type).size() == 1 ? TuLuDlg::kMaxDesigns : 11)
                << EnumName(kind);
            for (const auto& piece : pieces) {
                EXPECT_EQ(EquipmentAttr::GetQuality(piece->_data._attrs.back()._type), eEquipmentAttrQuality::Epic)
                    << piece->_descname;
            }
            designs += static_cast<int>(pieces.size());
        }
    }
    // With 27 milestones ten designs apart, the last asks for 270 entries; a smaller catalogue
    // would leave it out of reach.
    EXPECT_GE(designs, TuLuRewardManager::kMilestones * TuLuRewardManager::kStep);
    EXPECT_EQ(TuLuDlg::Instance()->_tabs.size(), 11u);
    const auto pikes = TuLuDlg::GetEquipmentByType({Weapon_Pike}, false, false);
    // Guards the index below: the hammer is the design at 23, so the list needs at least 24.
    ASSERT_GT(pikes.size(), 23u);
    EXPECT_TRUE(Equipment::IsHammer(pikes[23]->_data));
}

TEST_F(CollectionBook, ADesignCanBeAddedOnlyWhileTheCatalogueHasItAndTheBookLacksIt) {
    Collect(Weapon_Sword, "01");
    // Numbers run from 100 to 100 plus the list's size less one. Swords have 24 designs, so 123 is
    // the last and 124 is past the end; Head_Int has 11, so 110 is the last. 101 is refused
    // because its digit is set, 99 and 3 lie below the range, and None has no list at all.
    const struct {
        eEquipmentType type;
        int unique_id;
        bool can_add;
    } cases[] = {{Weapon_Sword, 100, true},  {Weapon_Sword, 101, false}, {Weapon_Sword, 123, true},
                 {Weapon_Sword, 124, false}, {Weapon_Sword, 99, false},  {Weapon_Sword, 3, false},
                 {None, 100, false},         {Head_Int, 110, true},      {Head_Int, 111, false}};
    for (const auto& [type, unique_id, can_add] : cases) {
        EXPECT_EQ(TuLuDlg::CheckEquipmentCanAdd(type, unique_id), can_add) << EnumName(type) << " " << unique_id;
    }
}

// The book's count takes any digit but '0' of the seventeen kinds it holds; the designs take only '1' and '2'.
TEST_F(CollectionBook, TheStoredDigitsAreTheCollectionAndOnlyTheBooksKindsCount) {
    // Index 50 is one past the last digit. The write must be dropped without lengthening the
    // string; index 49, tried next, is the last that lands.
    DataControl::SetEquipTuLuState(ToInt(Weapon_Sword), 50, 1);
    EXPECT_EQ(Digits(Weapon_Sword), std::string(50, '0'));
    EXPECT_EQ(DataControl::GetTuLuGotCount(), 0);
    DataControl::SetEquipTuLuState(ToInt(Weapon_Sword), 49, 1);
    EXPECT_EQ(Digits(Weapon_Sword), std::string(49, '0') + "1");
    EXPECT_EQ(DataControl::GetTuLuGotCount(), 1);

    Collect(Weapon_Sword, "12");
    Collect(Foot_Int, "2");
    // Neither number is a kind of the book, so their hundred ones add nothing to the two swords
    // and one Foot_Int entered above.
    DataControl::SetEquipTuLuStateStr(30, std::string(50, '1'));
    DataControl::SetEquipTuLuStateStr(6, std::string(50, '1'));
    EXPECT_EQ(DataControl::GetTuLuGotCount(), 3);

    Collect(Foot_Int, "");
    // The '3' separates the two readings: the count takes 1, 2 and 3 as three entries, while
    // design 3 loads as state 0 and can still be added.
    Collect(Weapon_Sword, "1203");
    const auto& designs = EquipmentDefineAll::Instance()->FindDefine(Weapon_Sword)->_fixed_equips_define;
    const std::vector<int> states{designs[0]._tulu_state, designs[1]._tulu_state, designs[2]._tulu_state,
                                  designs[3]._tulu_state};
    EXPECT_THAT(states, ElementsAre(1, 2, 0, 0));
    EXPECT_TRUE(TuLuDlg::CheckEquipmentCanAdd(Weapon_Sword, 103));
    EXPECT_EQ(DataControl::GetTuLuGotCount(), 3);
}

// Should the catalogue list a kind twice, the book goes by the later entry.
TEST_F(CollectionBook, OfTwoEntriesForAKindTheLastDecidesWhatCanBeAdded) {
    auto& defines = EquipmentDefineAll::Instance()->_equips_defines;
    // A copy, so that cutting it to three designs leaves the first entry whole. Number 105 is then
    // in the first entry but not in the later one, and 102 is the last number both have.
    EquipmentDefine later = *EquipmentDefineAll::Instance()->FindDefine(Weapon_Sword);
    later._fixed_equips_define.resize(3);
    defines.push_back(later);
    EXPECT_FALSE(TuLuDlg::CheckEquipmentCanAdd(Weapon_Sword, 105));
    EXPECT_TRUE(TuLuDlg::CheckEquipmentCanAdd(Weapon_Sword, 102));
}

// A pike list of 23 designs has no hammer to add.
TEST_F(CollectionBook, APikeListTooShortForTheHammerAddsNone) {
    EquipmentDefine& pikes = const_cast<EquipmentDefine&>(*EquipmentDefineAll::Instance()->FindDefine(Weapon_Pike));
    // Leaves indices 0 to 22, so the hammer's own index lies just past the end.
    pikes._fixed_equips_define.resize(TuLuDlg::kHammerIndex);
    Collect(Weapon_Sword, "110");
    // Sets the hammer's digit although the design is gone. The lookup must go by the list's length
    // and not by the digit alone, or it would read past the end; the two swords are then all that
    // is listed.
    Collect(Weapon_Pike, std::string(23, '0') + "2");
    EXPECT_EQ(TuLuDlg::GetEquipmentByType({Weapon_Sword}, true, true).size(), 2u);
}

// Only a socket that holds a gem gives one back, as a single gem of its colour and level.
TEST_F(CollectionBook, AnEnteredPiecesGemComesBackOnlyFromAFilledSocket) {
    // With the mark stored, AddEquipment() enters the piece at once, so the loop needs no
    // confirmation.
    DataControl::SetSkipAddTuLu();
    // The star is the last two digits less one: 105 gives 4 and 510 gives 9. At 100 those digits
    // are zero and the star stays 0 instead of falling to -1.
    const struct {
        int socket;
        bool gem_back;
        int star;
    } cases[] = {{0, false, 0}, {1, false, 0}, {99, false, 0}, {100, true, 0}, {105, true, 4}, {510, true, 9}};
    for (const auto& [socket, gem_back, star] : cases) {
        SCOPED_TRACE(socket);
        // Each round enters the same design, which would be refused from the second round on if
        // its digit stayed set. The ground is emptied for the same reason: the stacks are counted
        // and read by index.
        Collect(Weapon_Sword, "");
        Utils::ClearChildrenImmediate(*GlobalThings::Instance()->_map_drop_things_p);
        const auto piece = Own(Legendary(Weapon_Sword, 1));
        // Written straight into the piece, so values such as 1 and 99 reach the book exactly as
        // the table has them.
        piece->_data._gem_info = socket;
        book().AddEquipment(piece);
        std::vector<const EquipMatItem*> stacks;
        for (const MapDropItem* drop : GroundDrops()) {
            if (const auto* stack = dynamic_cast<const EquipMatItem*>(drop->_item.get())) stacks.push_back(stack);
        }
        // The materials make one stack in every case; a returned gem is the second.
        ASSERT_EQ(stacks.size(), gem_back ? 2u : 1u);
        if (!gem_back) continue;
        EXPECT_EQ(stacks[1]->_type, Gem::GetGemMatType(socket));
        EXPECT_EQ(stacks[1]->_star, star);
        EXPECT_EQ(stacks[1]->_count, 1);
    }
}

// What the book shows is built from the digit alone, so the level and gem of the piece once
// entered do not come back: '1' gives a plain design and '2' an ancient one.
TEST_F(CollectionBook, TheBookBuildsItsDesignsAtTheHighestLevelAndAnAncientEntryAsAncient) {
    Collect(Weapon_Sword, "0120");
    const auto got = TuLuDlg::GetEquipmentByType({Weapon_Sword}, true, false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->_data._unique_id, 101);
    EXPECT_EQ(got[0]->_data._yuangu, 0);
    EXPECT_EQ(got[1]->_data._unique_id, 102);
    EXPECT_EQ(got[1]->_data._yuangu, EquipmentData::kAncient);
    for (const auto& piece : got) {
        EXPECT_EQ(piece->_data._level, data()._maxEquipLevel);
        EXPECT_EQ(piece->_data._quality, EquipmentData::kLegendary);
        EXPECT_EQ(piece->_data._gem_info, 0);
        EXPECT_EQ(piece->_data._suit_id, eSuitType::None);
    }
    const auto missing = TuLuDlg::GetEquipmentByType({Weapon_Sword}, false, false);
    EXPECT_EQ(missing.size(), 22u);
    // Here false asks for all designs, 24 swords and 24 bows, whereas in GetEquipmentByType()
    // false asks for the missing ones, 22 of 24 swords above. Swapping one meaning for the other
    // would skew the tabs' share.
    EXPECT_EQ(TuLuDlg::GetEquipmentCountByType({Weapon_Sword, Weapon_Bow}, false), 48);
    EXPECT_EQ(TuLuDlg::GetEquipmentCountByType({Weapon_Sword, Weapon_Bow}, true), 2);
}

// The last argument of GetEquipmentByType() asks for the hammer, which is added only when it is
// collected and the kinds asked for do not already include pikes.
TEST_F(CollectionBook, TheCollectedHammerJoinsAnyListThatLacksPikes) {
    const auto ids = [](const TuLuDlg::Equipments& pieces) {
        std::vector<std::pair<eEquipmentType, int>> found;
        for (const auto& piece : pieces) found.emplace_back(piece->_data._type, piece->_data._unique_id);
        return found;
    };
    EXPECT_THAT(TuLuDlg::GetEquipmentByType({Head}, true, true), IsEmpty());
    // 23 zeros put the '2' at index 23, the hammer's, so it comes back as number 123 and as
    // ancient.
    Collect(Weapon_Pike, std::string(23, '0') + "2");
    const auto armour = TuLuDlg::GetEquipmentByType({Head}, true, true);
    EXPECT_THAT(ids(armour), ElementsAre(std::pair{Weapon_Pike, 123}));
    EXPECT_EQ(armour[0]->_data._yuangu, EquipmentData::kAncient);
    EXPECT_TRUE(Equipment::IsHammer(armour[0]->_data));
    EXPECT_THAT(ids(TuLuDlg::GetEquipmentByType({Head}, true, false)), IsEmpty());
    // Among the pikes it comes once, as one of them.
    EXPECT_THAT(ids(TuLuDlg::GetEquipmentByType({Weapon_Sword, Weapon_Pike}, true, true)),
                ElementsAre(std::pair{Weapon_Pike, 123}));
}

// The share is taken over all designs of a tab, and the mark depends on the bag: the bow is owned
// but not collected, so its tab is marked, while the owned sword is collected already and leaves
// its tab unmarked.
TEST_F(CollectionBook, TabsShowTheShareCollectedAndMarkAMissingDesignInTheBag) {
    Collect(Weapon_Sword, "111111");
    Collect(Head_Dex, "11111111111");
    Own(Legendary(Weapon_Bow, 3));
    Own(Legendary(Weapon_Sword, 0));  // collected already
    Collect(Weapon_Sword, "111111");
    book().Show();
    RunFor(0.5f);
    // Six of 24 swords make a quarter. Eleven Head_Dex entries make a third of the Head tab's 33,
    // since the three variants share one bar. Together they are the 17 in the book's count.
    const struct {
        eEquipmentType kind;
        float fill;
        const char* label;
        bool marked;
    } cases[] = {{Weapon_Sword, 0.25f, "25%", false},
                 {Weapon_Bow, 0, "0%", true},
                 {Head, 1 / 3.f, "33%", false},
                 {Chest, 0, "0%", false}};
    for (const auto& [kind, fill, label, marked] : cases) {
        TuLuEquipTab& tab = Tab(kind);
        EXPECT_FLOAT_EQ(tab._percent_fill->value(), fill) << EnumName(kind);
        EXPECT_EQ(tab._percent->text(), label) << EnumName(kind);
        EXPECT_EQ(tab._tip_new->active(), marked) << EnumName(kind);
    }
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Format("ui_tulu_got_count", 17)));
    EXPECT_THAT(probe::Audit(), IsEmpty());
}

// The share is cut, never rounded: 11 of 24 is 45.8 %, 17 of 33 is 51.5 %.
TEST_F(CollectionBook, TheTabsShareIsItsWholePercent) {
    Collect(Weapon_Bow, std::string(11, '1'));
    Collect(Head, std::string(11, '1'));
    // Six ancient entries join eleven plain ones of another variant, giving 17 of the tab's 33.
    Collect(Head_Dex, "222222");
    book().Show();
    RunFor(0.5f);
    EXPECT_EQ(Tab(Weapon_Bow)._percent->text(), "45%");
    EXPECT_EQ(Tab(Head)._percent->text(), "51%");
}

// Ancient entries count as collected; a milestone is claimable from its tenth design until it is claimed.
TEST_F(CollectionBook, EveryEnteredDesignCountsTowardTheMilestonesAncientOnesToo) {
    TuLuRewardManager& rewards = *TuLuRewardManager::Instance();
    // Claimable is the number of full tens less those claimed: 20 entries give two, or one once
    // the tenth is claimed. The last row reaches ten across two kinds, 1 and 9, with a gap between
    // the bows.
    const struct {
        std::string swords, bows;
        bool tenth_claimed;
        int collected, claimable;
    } cases[] = {{"222211111", "", false, 9, 0},
                 {"2222211111", "", false, 10, 1},
                 {"2222211111", "1111111111", true, 20, 1},
                 {"2222211111", "1111111111", false, 20, 2},
                 {"1", std::string(8, '1') + "0" + "2", false, 10, 1}};
    for (const auto& [swords, bows, tenth_claimed, collected, claimable] : cases) {
        SCOPED_TRACE(swords + " " + bows);
        Collect(Weapon_Sword, swords);
        Collect(Weapon_Bow, bows);
        // Written in every round, as zero too, or the claim made by the third row would still
        // count in the fourth.
        store::Set("tl_reward_10", tenth_claimed ? 1 : 0);
        rewards.Init();
        EXPECT_EQ(DataControl::GetTuLuGotCount(), collected);
        EXPECT_EQ(rewards.ClaimableCount(), claimable);
    }
}

// The book's badge counts the milestones that wait, and is gone while none does.
TEST_F(CollectionBook, TheBadgeShowsTheWaitingMilestonesAndHidesAtNone) {
    Collect(Weapon_Sword, std::string(9, '1'));
    TuLuRewardManager::Instance()->Init();
    book().Show();
    RunFor(0.5f);
    EXPECT_FALSE(Shown("tulu_reward_badge"));
    Collect(Weapon_Sword, std::string(10, '1'));
    TuLuRewardManager::Instance()->Init();
    Step();
    // Stops the test if the badge is missing, because the next line uses the result of Find()
    // without checking it.
    ASSERT_TRUE(Shown("tulu_reward_badge"));
    const auto labels = scene::Root().Find("tulu_reward_badge")->GetAllBelow<Label>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), "1");
}

// Zero collected of zero designs has no quotient; the tab must settle on an empty bar and "0%",
// and opening it must give an empty page.
TEST_F(CollectionBook, AKindWithoutDesignsShowsAnEmptyBarAndNoPercent) {
    auto& defines = EquipmentDefineAll::Instance()->_equips_defines;
    std::erase_if(defines, [](const EquipmentDefine& define) { return define._type == eEquipmentType::Book; });
    book().Show();
    RunFor(0.5f);
    TuLuEquipTab& tab = Tab(eEquipmentType::Book);
    EXPECT_EQ(tab._percent_fill->value(), 0);
    EXPECT_EQ(tab._percent->text(), "0%");
    tab.OnClicked();
    Step();
    EXPECT_THAT(book()._items, IsEmpty());
}

// Browsing the book shows pieces, and leaves the rolls of the game where they were.
TEST_F(CollectionBook, BrowsingTheBookDrawsNothingFromTheGamesRolls) {
    Random::Shared().Seed(11);
    // No frame runs between this reading and the comparison, so a change could come only from the
    // book's own calls. The 33 cells checked afterwards prove that pieces were indeed built in
    // between.
    const Random::State before = Random::Shared().state();
    book().Show();
    Tab(Head).OnClicked();
    EXPECT_EQ(Random::Shared().state(), before);
    EXPECT_EQ(book()._items.size(), 33u);
}

// Cells are numbered along rows of 11, so cell 11 opens the second variant and cell 22 the third.
// Lower rows have a smaller y.
TEST_F(CollectionBook, TheArmourTabsLayTheirThreeVariantsOutARowApart) {
    book().Show();
    RunFor(0.5f);
    Tab(Chest).OnClicked();
    Step();
    ASSERT_EQ(book()._items.size(), 33u);
    EXPECT_TRUE(Tab(Chest)._is_selected);
    EXPECT_FALSE(Tab(Weapon_Sword)._is_selected);
    // Looks the cell up on each call, since opening another tab refills _items.
    const auto at = [](int cell) { return book()._items[cell]->object().position; };
    EXPECT_EQ(book()._items[11]->_equipment->_data._type, Chest_Dex);
    EXPECT_EQ(book()._items[22]->_equipment->_data._type, Chest_Int);
    EXPECT_FLOAT_EQ(at(11).x, at(0).x);
    EXPECT_FLOAT_EQ(at(0).y - at(11).y, TuLuDlg::kCellHeight);
    EXPECT_FLOAT_EQ(at(0).y - at(22).y, 2 * TuLuDlg::kCellHeight);
    EXPECT_FLOAT_EQ(at(10).x - at(0).x, 10 * TuLuDlg::kCellWidth);
    // A weapon's 24 designs take two full rows and two cells of a third.
    Tab(Weapon_Sword).OnClicked();
    Step();
    // Cell 23 is 2 x 11 + 1: the third row, second column.
    EXPECT_FLOAT_EQ(at(23).x - at(0).x, TuLuDlg::kCellWidth);
    EXPECT_FLOAT_EQ(at(0).y - at(23).y, 2 * TuLuDlg::kCellHeight);
}

// Three neighbouring cells cover the cases: design 0 is missing but in the bag, design 1 is
// collected, and design 2 is neither.
TEST_F(CollectionBook, AMissingDesignsCellOffersTheBagsPieceOrSaysThereIsNone) {
    Collect(Weapon_Sword, "01");
    const auto piece = Own(Legendary(Weapon_Sword, 0));
    book().Show();
    RunFor(0.5f);
    TuLuEquipItem& missing = *book()._items[0];
    TuLuEquipItem& collected = *book()._items[1];
    TuLuEquipItem& absent = *book()._items[2];
    EXPECT_TRUE(missing._add_tip->active());
    EXPECT_TRUE(missing._bg_cover->active());
    EXPECT_EQ(missing._name->text(), text::Get("ui_unknown"));
    EXPECT_FALSE(collected._bg_cover->active());
    EXPECT_FALSE(absent._add_tip->active());

    absent.OnClickItem();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_tulu_no_equip")));
    missing.OnClickItem();
    Step();
    // The view must hold the bag's own piece and not the display copy the cell was drawn with, for
    // that piece is the one to be entered.
    EXPECT_EQ(SingleItemShowControl::Instance()->_equip_control->GetCurEquipment(), piece);
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Get("ui_equipment_addtulu")));
    // The mark of a design missing from the book is there in every role, this one too.
    EXPECT_TRUE(Shown("uncollected"));
    SingleItemShowControl::Instance()->Show(piece, EquipmentItemBottomBtnType::Sell, EquipmentItemType::Bag);
    Step();
    EXPECT_TRUE(Shown("uncollected"));
    collected.OnClickItem();
    Step();
    EXPECT_THAT(probe::VisibleTexts(), testing::Not(Contains(text::Get("ui_equipment_addtulu"))));
}

// Only a legendary piece is that design: a lesser piece with the same number is not offered for the book.
TEST_F(CollectionBook, ALesserPieceWithADesignsNumberIsNotOfferedForIt) {
    const auto lesser = Own(EquipmentGenerator::GenerateEquipment(40, 0, 0, Weapon_Sword, -1, 4, 0, 0, 0));
    // Gives it the number of design 3, which is still missing, so that quality is all that keeps
    // it from being offered.
    lesser->_data._unique_id = 103;
    book().Show();
    RunFor(0.5f);
    TuLuEquipItem& missing = *book()._items[3];
    EXPECT_FALSE(missing._add_tip->active());
    EXPECT_FALSE(Tab(Weapon_Sword)._tip_new->active());
    missing.OnClickItem();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_tulu_no_equip")));
    EXPECT_EQ(Digits(Weapon_Sword), std::string(50, '0'));
}

// Nothing may change until the answer: a cancel leaves bag, digits and ground as they were. The
// confirmation then has to update the store, the catalogue and the open page together.
TEST_F(CollectionBook, CancellingTheQuestionKeepsThePieceAndConfirmingEntersItWithItsGemAndMaterials) {
    std::vector<std::string> heard;
    audio::Played().Connect(*this, [&heard](int, std::string_view path) { heard.emplace_back(path); });
    RunFor(3);  // effects are quiet while the game starts
    const auto piece = Own(Legendary(Weapon_Sword, 0, 0, kSocketWithGem));
    book().Show();
    RunFor(0.5f);
    book().AddEquipment(piece);
    Step();
    EXPECT_TRUE(Shown("tulu_confirm"));
    book().OnClickCancelAddTuLu();
    EXPECT_FALSE(Shown("tulu_confirm"));
    EXPECT_GE(bag().PosOf(*piece), 0);
    EXPECT_EQ(Digits(Weapon_Sword)[0], '0');
    EXPECT_THAT(GroundDrops(), IsEmpty());

    // The confirmation follows in the same frame, so it must not depend on the panel having been
    // drawn first.
    book().AddEquipment(piece);
    book().OnClickConfirmAddTuLu();
    RunFor(0.2f);
    // A position below zero means that the piece is no longer in the bag; the test's own pointer
    // keeps it readable for the material check below.
    EXPECT_LT(bag().PosOf(*piece), 0);
    EXPECT_THAT(heard, Contains("sounds/EquipWeapon"));
    EXPECT_EQ(Digits(Weapon_Sword)[0], '1');
    EXPECT_FALSE(TuLuDlg::CheckEquipmentCanAdd(Weapon_Sword, 100));
    EXPECT_FALSE(DataControl::GetSkipAddTuLu());
    const auto stacks = DroppedStacks();
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0].first, piece->GetSellMatType());
    EXPECT_EQ(stacks[1], std::pair(Gem::GetGemMatType(kSocketWithGem), 1));
    EXPECT_EQ(book()._items[0]->_tulu_state, 1);
    EXPECT_EQ(TuLuRewardManager::Instance()->_reward_list.size(), 27u);
}

// A second piece of a design that has just been entered is no longer marked as missing from the book.
TEST_F(CollectionBook, TheOpenBagDropsTheMissingMarkOfADesignOnceItIsEntered) {
    const auto entered = Own(Legendary(Weapon_Sword, 0)), spare = Own(Legendary(Weapon_Sword, 0));
    DlgAll::Instance()->OnClickOpenDlg(BagControl::kTab);
    Step();
    // Searches the tiles anew each time, because the bag may have rebuilt them since.
    const auto marked = [](const std::shared_ptr<Equipment>& piece) {
        for (const auto& [pos, tile] : BagControl::Instance()->_items) {
            const BagItemControl& control = *tile->Get<BagItemControl>();
            if (control.GetItem() == piece) return control._tulu_sign->active();
        }
        // Without this report a missing tile would return false and pass for a tile whose mark is
        // gone.
        ADD_FAILURE() << "no tile for " << piece->_descname;
        return false;
    };
    ASSERT_TRUE(marked(entered) && marked(spare));
    DataControl::SetSkipAddTuLu();
    book().AddEquipment(entered);
    Step();
    EXPECT_LT(bag().PosOf(*entered), 0);
    EXPECT_FALSE(marked(spare));
}

// The tick belongs to the question on screen and reaches the store only through a confirmation.
TEST_F(CollectionBook, TheSkipMarkIsStoredOnlyWhenConfirmingWithItAndThenTheButtonActsAtOnce) {
    const auto first = Own(Legendary(Weapon_Sword, 0)), second = Own(Legendary(Weapon_Sword, 1));
    const auto third = Own(Legendary(Weapon_Sword, 2));
    book().Show();
    book().AddEquipment(first);
    Step();
    book().OnClickSkipAddTuLu();
    // A second click takes the tick back, so this confirmation enters the piece and stores no skip
    // mark.
    book().OnClickSkipAddTuLu();
    book().OnClickConfirmAddTuLu();
    EXPECT_FALSE(DataControl::GetSkipAddTuLu());
    book().AddEquipment(second);
    Step();
    book().OnClickSkipAddTuLu();
    book().OnClickCancelAddTuLu();
    EXPECT_FALSE(DataControl::GetSkipAddTuLu());
    book().AddEquipment(second);
    Step();
    // One click must be enough here. Had the tick of the cancelled question survived, this click
    // would clear it and nothing would be stored, so each question opens unticked.
    book().OnClickSkipAddTuLu();
    book().OnClickConfirmAddTuLu();
    Step();
    EXPECT_TRUE(DataControl::GetSkipAddTuLu());
    book().AddEquipment(third);
    Step();
    EXPECT_FALSE(Shown("tulu_confirm"));
    EXPECT_EQ(Digits(Weapon_Sword).substr(0, 4), "1110");
}

// Both grades are written as '2', since the digit has no value of its own for primordial. The
// grades are 1 and 2, so grade - 1 puts them on designs 0 and 1.
TEST_F(CollectionBook, AnAncientPieceIsRecordedAsAncientAndComesBackAsOne) {
    for (const int grade : {EquipmentData::kAncient, EquipmentData::kPrimordial}) {
        const auto piece = Own(Legendary(Weapon_Bow, grade - 1, grade));
        book().AddEquipment(piece);
        book().OnClickConfirmAddTuLu();
    }
    EXPECT_EQ(Digits(Weapon_Bow).substr(0, 3), "220");
    // Drops what is in memory, so the list below has to come from the stored digits.
    Restart();
    const auto got = TuLuDlg::GetEquipmentByType({Weapon_Bow}, true, false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->_data._yuangu, EquipmentData::kAncient);
    // A primordial piece is kept as ancient, and comes back as no more than that.
    EXPECT_EQ(got[1]->_data._yuangu, EquipmentData::kAncient);
}

// Three refusals, each leaving the bag, the ground and the digits as they were, even after a
// confirmation. The book must check before it takes, or a piece would be lost without an entry.
TEST_F(CollectionBook, APieceThatLeftTheBagOrThatTheBookCannotHoldIsNeverTaken) {
    const auto gone = Legendary(Weapon_Sword, 0);  // never in the bag
    book().AddEquipment(gone);
    book().OnClickConfirmAddTuLu();
    EXPECT_EQ(Digits(Weapon_Sword)[0], '0');
    EXPECT_THAT(GroundDrops(), IsEmpty());

    // A design past the fiftieth has no digit in the store: the piece stays in the bag rather than vanish.
    EquipmentDefine& swords = const_cast<EquipmentDefine&>(*EquipmentDefineAll::Instance()->FindDefine(Weapon_Sword));
    swords._fixed_equips_define.resize(51, swords._fixed_equips_define.back());
    // Clears the states, the copied one included, so design 50 counts as missing and the store's
    // fifty digits are the sole reason to refuse it. Its number is 150, index 50, where the last
    // digit is 49.
    for (auto& design : swords._fixed_equips_define) design._tulu_state = 0;
    const auto far = Own(Legendary(Weapon_Sword, 0));
    far->_data._unique_id = 150;
    book().AddEquipment(far);
    book().OnClickConfirmAddTuLu();
    EXPECT_GE(bag().PosOf(*far), 0);
    EXPECT_THAT(GroundDrops(), IsEmpty());
    EXPECT_EQ(Digits(Weapon_Sword), std::string(50, '0'));

    // A piece that is not legendary is not a design of the book.
    const auto orange = Own(EquipmentGenerator::GenerateEquipment(40, 0, 0, Weapon_Sword, -1, 4, 0, 0, 0));
    // Design 0 is still missing, so its number is free and only the quality stands in the way.
    orange->_data._unique_id = 100;
    book().AddEquipment(orange);
    book().OnClickConfirmAddTuLu();
    EXPECT_GE(bag().PosOf(*orange), 0);
}

// Each of one fewer, as many and one more comes about a third of the time.
TEST_F(CollectionBook, TheDismantledMaterialsAreTheirCountGiveOrTakeOne) {
    constexpr int kDraws = 300;
    std::map<int, int> offsets;
    Random::Shared().Seed(7);
    for (int draw = 0; draw < kDraws; ++draw) {
        const auto piece = Own(Legendary(Weapon_Sword, draw % 24));
        const int count = piece->GetSellMatCount();
        // With at least two, one fewer still leaves a stack on the ground to count.
        ASSERT_GE(count, 2);
        // The 24 designs come round again after 24 draws and would then be refused as collected.
        Collect(Weapon_Sword, "");
        book().AddEquipment(piece);
        book().OnClickConfirmAddTuLu();
        const auto stacks = DroppedStacks();
        ASSERT_EQ(stacks.size(), 1u);
        ++offsets[stacks[0].second - count];
        // Leftover stacks would break the count of one in the next round.
        Utils::ClearChildrenImmediate(*GlobalThings::Instance()->_map_drop_things_p);
    }
    // Checked before the loop, whose operator[] would itself add a missing offset. Three keys also
    // rule out anything beyond one either way.
    ASSERT_EQ(offsets.size(), 3u);
    for (const int offset : {-1, 0, 1}) {
        // Each offset is expected 100 times in 300 draws and may miss by 30. The seed set above
        // makes the tally repeat from run to run.
        EXPECT_NEAR(offsets[offset], kDraws / 3.0, kDraws * 0.1) << offset;
    }
}

// The first rung pays iron, which falls to the ground as a stack, and the second pays diamonds,
// which go straight to the balance, so the two claims are checked in different places.
TEST_F(CollectionBook, EveryTenthDesignIsAMilestoneOfMeteoricIronOrDiamonds) {
    TuLuRewardManager& rewards = *TuLuRewardManager::Instance();
    Collect(Weapon_Sword, std::string(10, '1'));
    rewards.Init();
    ASSERT_EQ(rewards._reward_list.size(), 27u);
    const EvenIceRewardItem& tenth = *rewards._reward_list[0];
    const EvenIceRewardItem& twentieth = *rewards._reward_list[1];
    EXPECT_EQ(tenth._need_clear_lv, 10);
    EXPECT_EQ(tenth._reward_type, eArchiveRewardType::yishiyuntie);
    EXPECT_EQ(tenth._reward_count, 5);
    EXPECT_TRUE(tenth.TipGet());
    EXPECT_EQ(twentieth._reward_type, eArchiveRewardType::diamond);
    EXPECT_EQ(twentieth._reward_count, 100);
    EXPECT_FALSE(twentieth.TipGet());
    EXPECT_EQ(rewards._reward_list.back()->_need_clear_lv, 270);
    EXPECT_EQ(rewards.ClaimableCount(), 1);

    rewards._reward_list[0]->OnClickGetReward();
    Step();
    EXPECT_TRUE(DataControl::GetTuLuRewardGot(10));
    EXPECT_EQ(rewards.ClaimableCount(), 0);
    // Reads the rungs from the list again and not through the references taken before the claim,
    // which a rebuilt list would leave dangling.
    ASSERT_EQ(rewards._reward_list.size(), 27u);
    EXPECT_TRUE(rewards._reward_list[0]->_is_got);
    EXPECT_THAT(DroppedStacks(), ElementsAre(std::pair(eEquipMatItemType::YiShiYunTie, 5)));

    // Ten more entries of another kind make twenty. The tenth is claimed, so just the second rung
    // is waiting.
    Collect(Head, std::string(10, '1'));
    rewards.Init();
    EXPECT_EQ(rewards.ClaimableCount(), 1);
    const double diamonds = data().GetDiamond();
    rewards._reward_list[1]->OnClickGetReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 100);
}

// A rung built as reached still asks the book: with fewer entries by the time of the claim it waits, and it pays the
// book's milestone, never the night's.
TEST_F(CollectionBook, AMilestoneIsPaidOnlyWhileTheBookHoldsItsCount) {
    TuLuRewardManager& rewards = *TuLuRewardManager::Instance();
    Collect(Weapon_Sword, std::string(10, '1'));
    Collect(Head, std::string(10, '1'));
    rewards.Init();
    EvenIceRewardItem& twentieth = *rewards._reward_list.at(1);
    ASSERT_TRUE(twentieth.TipGet());
    // Brings the total to 19 without calling Init(), so the rung still believes it is reached and
    // the claim itself must count again.
    Collect(Head, std::string(9, '1'));
    const double diamonds = data().GetDiamond();
    // Empties the tips gathered so far, so the next check sees the claim's answer alone.
    TakeTips();
    twentieth.OnClickGetReward();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_ei_reward_not_ready")));
    EXPECT_EQ(data().GetDiamond(), diamonds);
    EXPECT_FALSE(DataControl::GetTuLuRewardGot(20));

    Collect(Head, std::string(10, '1'));
    twentieth.OnClickGetReward();
    EXPECT_THAT(TakeTips(), testing::Not(Contains(text::Get("tip_ei_reward_not_ready"))));
    EXPECT_EQ(data().GetDiamond(), diamonds + 100);
    EXPECT_TRUE(DataControl::GetTuLuRewardGot(20));
    // Both ladders use the same kind of rung and may share a number such as 20; the claim must be
    // stored under the book's record and leave the other one open.
    EXPECT_FALSE(DataControl::GetEvenIceRewardGot(20));
}

}  // namespace
