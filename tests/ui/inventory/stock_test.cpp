/*
 * Checks how pieces of equipment and souls are sorted, sold for materials, unlocked and moved
 * between the bag and the dock. Most tests put items in the bag or straight into the store, drive
 * the controls through their click handlers, and then compare cells, store entries, drops, sounds
 * and labels. Bag, dock and controls are reached as shared instances, so the order of calls
 * matters: a dock section must be shown before its positions are asked for, and frames are stepped
 * before drops are read. Restarting in the middle of a test proves that the result was saved and
 * not just held in memory.
 */
#include <gmock/gmock.h>

#include <map>

#include "core/sound_manager.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "items/storage/store_slots.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/docks/dock_lock_part.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipmentType;
using testing::ElementsAre;

// Tests look pieces up again after a Restart, because a pointer taken before it still refers to
// the object of the earlier run. The bag holds the very objects that Give returns, so a test can
// change a piece in place and compare it by pointer.
struct Stock : GameTest {
    // A piece by kind, level and quality, and what else sets it apart.
    struct Pattern {
        // Patterns are filled by position, so the order of the fields is part of every call:
        // {Weapon_Sword, 20, 4, 0, 1} is level 20, quality 4, forge 0 and yuangu 1. A gem of 1 is
        // an open socket.
        eEquipmentType type;
        int level, quality, forge = 0, yuangu = 0, gem = 0, design = 0;
        bool locked = false;
        std::vector<EquipmentAttr> attrs = {};
    };
    // A base stack as (kind, star, count); shards are told by their count alone, with star -1.
    using Yield = std::tuple<int, int, int>;

    // The constructor takes forge before quality and design before gem, the reverse of the order
    // in Pattern. All of these are plain ints, so a swap here would compile and quietly build
    // another piece.
    static std::shared_ptr<Equipment> Made(const Pattern& s) {
        return std::make_shared<Equipment>(s.type, s.level, s.forge, s.quality, s.yuangu, s.design, s.locked, s.attrs,
                                           0, s.gem, eSuitType::None);
    }
    // Leaves each piece in the store under "bag_item" + its key, in its cell, as an earlier run would, and starts on
    // that store with a hero on the map to drop the yields at.
    void Stored(const std::vector<std::tuple<Pattern, int, int>>& pieces) {
        store::DeleteAll();
        for (const auto& [pattern, cell, key] : pieces) {
            const auto piece = Made(pattern);
            // The cell is part of the stored text, so it has to be set before the piece is
            // written. The key is separate from it: a piece may lie in cell 200 under key 7, which
            // lets tests tell a moved piece from a renamed one.
            piece->_bag_pos = cell;
            store::Set("bag_item" + std::to_string(key), StoredText(*piece));
        }
        // The pieces reach the bag by being loaded here, so they go through the same path as a
        // saved game. The hero is set up afterwards, on the restarted game.
        Restart();
        SetTeam({0}, 1);
        Step(2);
    }
    static int SaveVersion() { return DataControl::Instance()->GetSaveVersion(); }
    // Gives null for an empty cell and for an item that is not equipment, so a test that goes on
    // to use the piece relies on the cell being filled.
    static std::shared_ptr<Equipment> PieceAt(int cell) { return std::dynamic_pointer_cast<Equipment>(bag().At(cell)); }
    // The store keys of the pieces in cell order.
    static std::vector<int> KeysInCellOrder() {
        std::vector<int> keys;
        // Empty cells leave no trace in this list, so it shows the order but not the gaps. Tests
        // that care about packing also check a _bag_pos.
        for (const auto& item : bag().GetItems()) keys.push_back(item->_save_id);
        return keys;
    }
    // What has fallen since the last call, in order; then it is taken away.
    std::vector<Yield> Yields() {
        // The sale only asks for the drops; the frames give them time to reach the ground before
        // they are read.
        Step(3);
        std::vector<Yield> yields;
        for (const auto& item : GroundItems()) {
            // The cast is to a reference, so a drop of another class throws std::bad_cast and
            // fails the test instead of being passed over.
            const auto& stack = dynamic_cast<const EquipMatItem&>(*item);
            const bool shards = stack._type == eEquipMatItemType::YuanGuSuiPian;
            yields.emplace_back(ToInt(stack._type), shards ? -1 : stack._star, stack._count);
        }
        // Without gathering, the next call would count these drops again.
        MapControl::Instance()->GatherDrops();
        Step(3);
        return yields;
    }
    void SetUp() override {
        GameTest::SetUp();
        // Connected after the base set-up, so the list holds what is asked for from here on. Tests
        // call TakeSounds just before the action they check, to drop what the preparation added.
        SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) { _sounds.push_back(sound); });
    }
    // The sounds asked for since the last call.
    std::vector<std::string> TakeSounds() { return std::exchange(_sounds, {}); }

    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static EquipDockDlg& dock() { return *EquipDockDlg::Instance(); }

    // The new piece goes to the first free cell, so in a fresh bag the order of the calls gives
    // the cells 0, 1, 2 and so on. Several tests rely on this.
    static std::shared_ptr<Equipment> Give(eEquipmentType type, int quality = 1, bool locked = false) {
        auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, type, -1, quality, 0, 0, 0);
        // A gem would add a drop of its own and an open socket would change the sort order, so
        // both are ruled out; a test that wants a gem sets it afterwards.
        piece->_data._gem_info = 0;
        bag().AddItem(piece, false, locked);
        return piece;
    }
    // Whether a label of the open dock reads so.
    static bool Reads(const std::string& text) {
        // The price stands in the confirm dialog and the counts in the main one, so both are
        // searched. The whole text has to match, not a part of it.
        for (const Object* dlg : {&*dock()._dlg, &*dock()._confirm_unlock_dlg}) {
            for (const Label* label : dlg->GetAllBelow<Label>()) {
                if (label->text() == text) return true;
            }
        }
        return false;
    }
    // Compares addresses, so an equal copy of the item does not count. Null means that the open
    // dock shows no tile for it, which tests use as proof that a piece is not listed.
    static BagItemControl* TileOf(const ItemBase& item) {
        for (BagItemControl* tile : dock()._dlg->GetAllBelow<BagItemControl>()) {
            if (tile->GetItem().get() == &item) return tile;
        }
        return nullptr;
    }

private:
    std::vector<std::string> _sounds;
};

TEST_F(Stock, SortingPacksTheBagAndIsStored) {
    const auto gap = Give(Foot), staff = Give(Weapon_Staff, 2), helmet = Give(Head, 4), sword = Give(Weapon_Sword, 0);
    // Leaves cell 0 empty, so the sort has to close a gap as well as reorder.
    bag().RemoveItem(*gap);
    // True sorts by quality, best first: 4, 2, 0. False sorts by type, which puts the sword in
    // cell 0, the staff in 1 and the helmet in 2.
    BagControl::DoSort(true);
    EXPECT_THAT(bag().GetItems(), ElementsAre(helmet, staff, sword));
    BagControl::DoSort(false);
    Restart();
    // The pieces are looked up by kind because the restarted bag has loaded objects of its own.
    EXPECT_EQ(bag().GetEquipmentByTypes({Weapon_Sword}).at(0)->_bag_pos, 0);
    EXPECT_EQ(bag().GetEquipmentByTypes({Head}).at(0)->_bag_pos, 2);
}

TEST_F(Stock, APieceYieldsItsShardsAndGemOnlyOnce) {
    SetTeam({0}, 1);
    Step(2);
    const auto piece = Give(Head, 4);
    piece->_data._yuangu = EquipmentData::kPrimordial;
    piece->_data._gem_info = 104;
    EXPECT_TRUE(BagControl::SellEquipment(piece));
    // The second sale of the same pointer has to be refused, although the caller still holds the
    // piece; otherwise its yields could be had twice.
    EXPECT_FALSE(BagControl::SellEquipment(piece));
    Step(3);
    // One drop each for the base stack, the shards and the gem. A second sale that went through
    // would raise the number.
    EXPECT_EQ(GroundDrops().size(), 3u);
    MapControl::Instance()->GatherDrops();
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YuanGuSuiPian), 4);
}

TEST_F(Stock, BatchesMergeYieldsAndKeepToTheirQualities) {
    SetTeam({0}, 1);
    Step(2);
    Give(Weapon_Pike);
    Give(Weapon_Pike);
    // Each of these two is kept from the sale by a different rule: the first has a low enough
    // quality but stays locked, the second gets unlocked but its quality, 4, is above the button's
    // 3.
    const auto locked = Give(Head, 0, true), fine = Give(Head, 4, true);
    BagControl::DoBatUnlock(4);
    BagControl::Instance()->OnClickSellAllQuality3();
    Step(3);
    EXPECT_THAT(bag().GetItems(), ElementsAre(locked, fine));
    // The two pikes share kind and quality, so their yields fall as a single stack.
    EXPECT_EQ(GroundDrops().size(), 1u);
    Restart();
    // The pikes held cells 0 and 1, and selling them does not move the others up, so the heads are
    // still in cells 2 and 3. The unlocking of the second one has been saved too.
    EXPECT_TRUE(bag().At(2)->_locked);
    EXPECT_FALSE(bag().At(3)->_locked);
}

// By type the kind comes first (swords, then staves, then heads); by quality an open socket outweighs everything, then
// quality and ancient grade (worth five qualities), then level.
TEST_F(Stock, SortingByTypeKeepsTheKindsApartAndByQualityPutsSocketsAndGradesFirst) {
    using enum eEquipmentAttrType;
    // These exact values pin the sort key of two pieces with forge, design and attributes set. A
    // change in the weights shows here even where the order in the cases below would survive it.
    EXPECT_EQ(BagControl::GetItemValueByType(Made({Weapon_Sword, 30, 4, 5, 0, 0, 0, false, {{Damage, 109}}}).get()),
              990'470'910);
    EXPECT_EQ(BagControl::GetItemValueByType(Made({Chest, 50, 5, 10, 2, 1, 107, false, {{Armor, 900}}}).get()),
              773'618'807);

    // By type the swords come first, as 3 (open socket), 1 (quality 4) and 0 (quality 2), then
    // staff 2 and head 4. By quality, key 3 still leads despite level 1 and quality 0, the two
    // pieces of quality 5 follow, and then 1 and 0.
    const std::vector<std::tuple<Pattern, int, int>> mixed = {{{Weapon_Sword, 50, 2}, 0, 0},
                                                              {{Weapon_Sword, 30, 4}, 5, 1},
                                                              {{Weapon_Staff, 50, 5, 0, 0, 0, 103}, 9, 2},
                                                              {{Weapon_Sword, 1, 0, 0, 0, 1}, 12, 3},
                                                              {{Head, 50, 5, 0, 0, 0, 101}, 2, 4}};
    // Grade counts as five qualities, so key 2 weighs 5 + 2 * 5 = 15, key 1 weighs 4 + 5 = 9 and
    // key 0 just 5. The levels 1, 20 and 50 run the other way and must not matter.
    const std::vector<std::tuple<Pattern, int, int>> graded = {{{Weapon_Sword, 50, 5, 0, 0, 0, 105}, 0, 0},
                                                               {{Weapon_Sword, 20, 4, 0, 1}, 1, 1},
                                                               {{Weapon_Sword, 1, 5, 0, 2, 0, 100}, 2, 2}};
    struct Case {
        // A reference, so the lists above have to outlive the cases made from them.
        const std::vector<std::tuple<Pattern, int, int>>& pieces;
        bool by_quality;
        std::vector<int> keys;
    };
    for (const auto& [pieces, by_quality, keys] :
         {Case{mixed, false, {3, 1, 0, 2, 4}}, Case{mixed, true, {3, 2, 4, 1, 0}}, Case{graded, true, {2, 1, 0}}}) {
        SCOPED_TRACE(testing::Message() << pieces.size() << " " << by_quality);
        Stored(pieces);
        TakeSounds();
        BagControl& control = *BagControl::Instance();
        // Sorting takes two clicks: the first opens the choice and the second sorts and closes it.
        control.OnClickSortBag();
        Step();
        ASSERT_TRUE(control._sort_type_dlg->active());
        by_quality ? control.OnClickSortByQuality() : control.OnClickSortByType();
        EXPECT_EQ(KeysInCellOrder(), keys);
        // The pieces hold different cells, so if the last one lies at count - 1 there is no gap
        // before it.
        EXPECT_EQ(bag().GetItems().back()->_bag_pos, std::ssize(keys) - 1);
        // Covers both clicks: opening the choice adds no sound of its own.
        EXPECT_THAT(TakeSounds(), ElementsAre("BagSort"));
        EXPECT_FALSE(control._sort_type_dlg->active());
    }
}

// Only the pieces that move are written again, under the keys they had, and the save version stays. Locks and new
// marks stay as they were, whatever the automatic lock says.
TEST_F(Stock, SortingRewritesOnlyThePiecesThatMoveAndKeepsTheirKeysLocksAndNewMarks) {
    for (const bool autolock : {true, false}) {
        SCOPED_TRACE(autolock);
        // The sort takes the pieces from cells 0, 200, 3 and 17 to 0, 1, 2 and 3. The first stays
        // where it is; cell 3 is left by key 2 and taken by key 5.
        Stored({{{Chest, 40, 4}, 0, 0},
                {{Chest, 40, 3, 0, 0, 0, 0, true}, 200, 7},
                {{Chest, 40, 2}, 3, 2},
                {{Chest, 40, 1}, 17, 5}});
        // Set after loading, so that the sort is what runs under this setting.
        DataControl::SetAutoLock(autolock);
        const auto unmoved = PieceAt(0), locked = PieceAt(200), marked = PieceAt(3);
        ASSERT_FALSE(unmoved->_locked);
        marked->_isnew = true;
        // A marker in place of the real text: if the sort wrote the unmoved piece again, the
        // marker would be gone.
        store::Set("bag_item0", "left alone");
        const auto keys = store::Keys();
        const int version = SaveVersion();
        BagControl::DoSort(true);
        EXPECT_EQ(KeysInCellOrder(), (std::vector{0, 7, 2, 5}));
        for (const int cell : {17, 200}) EXPECT_FALSE(bag().At(cell)) << cell;
        // The same keys before and after show that no piece was saved under a new key and no old
        // entry was dropped.
        EXPECT_EQ(store::Keys(), keys);
        EXPECT_EQ(store::Get<std::string>("bag_item0"), "left alone");
        for (const int cell : {1, 2, 3}) {
            const auto& piece = *bag().At(cell);
            // The stored text includes the cell, so this also proves that the new position was
            // saved.
            EXPECT_EQ(store::Get<std::string>("bag_item" + std::to_string(piece._save_id)), StoredText(piece)) << cell;
        }
        EXPECT_EQ(SaveVersion(), version);
        EXPECT_FALSE(unmoved->_locked);
        EXPECT_TRUE(locked->_locked);
        EXPECT_TRUE(marked->_isnew);
    }
}

// The base stack's count takes a draw of -1, 0 or +1 but never falls below 1. An ancient piece adds a shard, an open
// socket gives nothing back, and a lock is for the callers to mind. Each drop sounds.
TEST_F(Stock, ASinglePieceYieldsItsDrawnBaseStackAndItsShards) {
    // The draw is added to a base count. The chest has base 2, giving 1 and 3; the level 5 sword
    // has base 1, so a draw of -1 would make 0 and is raised to 1; the ancient sword has base 3,
    // giving 4. The last piece is locked and still sells.
    struct Case {
        Pattern piece;
        int draw;
        std::vector<Yield> yields;
    };
    for (const auto& [piece, draw, yields] :
         {Case{{Chest, 25, 3}, -1, {{5, 2, 1}}}, Case{{Chest, 25, 3}, 1, {{5, 2, 3}}},
          Case{{Weapon_Sword, 5, 0}, -1, {{0, 0, 1}}},
          Case{{Weapon_Sword, 20, 4, 0, EquipmentData::kAncient, 1}, 1, {{2, 2, 4}, {321, -1, 1}}},
          Case{{Weapon_Sword, 30, 4, 0, 0, 0, 0, true}, 0, {{4, 2, 3}}}}) {
        SCOPED_TRACE(testing::Message() << piece.level << " " << draw);
        Stored({{piece, 10, 6}});
        TakeSounds();
        const int version = SaveVersion();
        // The range is half open, -1 up to but not including 2. The draw is fixed after the
        // loading and right before the sale that is to use it.
        NextIntDraw(-1, 2, draw);
        EXPECT_TRUE(BagControl::SellEquipment(PieceAt(10)));
        EXPECT_FALSE(store::Has("bag_item6"));
        EXPECT_FALSE(bag().At(10));
        // Unlike sorting, a sale raises the save version, by one for the piece.
        EXPECT_EQ(SaveVersion(), version + 1);
        EXPECT_EQ(Yields(), yields);
        // Taken after Yields, whose frames let the drops fall, so sounds made meanwhile are
        // included. They are counted by name, and other sounds in between do no harm.
        const auto sounds = TakeSounds();
        EXPECT_EQ(std::ranges::count(sounds, "EquipFenJie"), 1);
        EXPECT_EQ(std::ranges::count(sounds, "DropItem"), std::ssize(yields));
    }
}

// Yields of one quality merge, by kind and star, into silent stacks; each quality drops its own. A button goes up to
// its quality and no further.
TEST_F(Stock, BatchYieldsMergeWithinOneQualityAndEachButtonStopsAtItsQuality) {
    Stored({{{Weapon_Sword, 15, 1}, 0, 0},
            {{Weapon_Bow, 18, 1}, 1, 1},
            {{Chest, 5, 0, 0, 0, 0, 0, true}, 2, 2},
            {{Weapon_Sword, 30, 4}, 3, 3}});
    // Unlocked by hand so that nothing but its quality can keep it in the bag.
    PieceAt(3)->_locked = false;
    BagControl& control = *BagControl::Instance();
    TakeSounds();
    control.OnClickOpenSellBat();
    Step();
    const int version = SaveVersion();
    // One draw for each of the two pieces to be sold. The first stack stays at 1 and the second
    // becomes 2, which makes the merged count of 3 below.
    ASSERT_TRUE(draws::Next({draws::Int(0, -1, 2), draws::Int(1, -1, 2)}));
    control.OnClickSellAllQuality3();
    EXPECT_FALSE(control._sell_bat_dlg->active());
    EXPECT_FALSE(store::Has("bag_item0") || store::Has("bag_item1"));
    // The version goes up once for each piece sold, even though the yields are merged.
    EXPECT_EQ(SaveVersion(), version + 2);
    EXPECT_EQ(KeysInCellOrder(), (std::vector{2, 3}));
    EXPECT_EQ(Yields(), (std::vector<Yield>{{2, 0, 1 + 2}}));
    const auto sounds = TakeSounds();
    // The sound belongs to the quality and not to the piece: the button goes through qualities 0
    // to 3 and asks for it four times, although just one of them had anything to sell.
    EXPECT_EQ(std::ranges::count(sounds, "EquipFenJie"), 4);
    EXPECT_EQ(std::ranges::count(sounds, "DropItem"), 0);

    Stored({{{Weapon_Sword, 5, 0}, 0, 0}, {{Weapon_Sword, 8, 1}, 1, 1}});
    ASSERT_TRUE(draws::Next({draws::Int(0, -1, 2), draws::Int(0, -1, 2)}));
    BagControl::Instance()->OnClickSellAllQuality1();
    // Both yields have the same kind and star, and they still fall as two stacks because the
    // pieces differ in quality.
    EXPECT_EQ(Yields(), (std::vector<Yield>{{0, 0, 1}, {0, 0, 1}}));
    EXPECT_EQ(bag().GetBagItemCount(), 0);

    Stored({{{Weapon_Sword, 5, 0}, 0, 0},
            {{Weapon_Sword, 5, 1}, 1, 1},
            {{Weapon_Sword, 30, 4}, 2, 2},
            {{Weapon_Sword, 50, 5, 0, 0, 0, 100}, 3, 3}});
    // With all locks off, quality alone decides what the lowest button takes.
    for (const auto& piece : bag().GetItems()) piece->_locked = false;
    BagControl::Instance()->OnClickSellAllQuality0();
    EXPECT_EQ(KeysInCellOrder(), (std::vector{1, 2, 3}));
}

TEST_F(Stock, UnlockingAQualityRewritesItsPiecesAndLeavesTheOthersAlone) {
    Stored({{{Weapon_Sword, 50, 5, 0, 0, 0, 0, true}, 2, 0},
            {{Head, 50, 5}, 6, 1},
            {{Weapon_Sword, 40, 4, 0, 0, 0, 0, true}, 9, 2}});
    BagControl& control = *BagControl::Instance();
    // Marks the piece of quality 4, which the unlocking of quality 5 must not write again.
    store::Set("bag_item2", "left alone");
    const int version = SaveVersion();
    control.OnClickOpenUnlockBat();
    Step();
    control.OnClickUnlockAllEquip5();
    EXPECT_FALSE(control._unlock_bat_dlg->active());
    for (const int cell : {2, 6}) {
        EXPECT_FALSE(bag().At(cell)->_locked);
        EXPECT_EQ(store::Get<std::string>("bag_item" + std::to_string(bag().At(cell)->_save_id)),
                  StoredText(*bag().At(cell)));
    }
    EXPECT_TRUE(bag().At(9)->_locked);
    EXPECT_EQ(store::Get<std::string>("bag_item2"), "left alone");
    // Unlocking, like sorting, changes the stored pieces without raising the version.
    EXPECT_EQ(SaveVersion(), version);
}

TEST_F(Stock, ADockRefusesWhatDoesNotFitAndGivesBackWithTheLock) {
    EquipmentBag::Equipments pikes;
    for (int i = 0; i < 9; ++i) pikes.push_back(Give(Weapon_Pike, 1, true));
    const auto helmet = Give(Head);
    dock().ShowUp(eEquipDockType::Weapon);
    EXPECT_EQ(dock().GetBagEquipmentPos(*helmet), -1);
    // The section starts with eight open cells, so pikes 0 to 7 go in and the ninth is refused
    // with a tip and stays in the bag.
    for (const auto& pike : pikes) dock().AddToDock(pike);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipdock")));

    dock().GetFromDock(pikes[5]);
    // Taking out a piece that is no longer docked does nothing; it gives no tip either, since the
    // next check finds just the one for the full bag.
    dock().GetFromDock(pikes[5]);
    // The moves into the dock left positions 0 to 7 of the bag side empty, and the piece takes the
    // first of them, not its old place.
    EXPECT_EQ(dock().GetBagEquipmentPos(*pikes[5]), 0);
    while (!bag().IsFull()) Give(Foot);
    dock().GetFromDock(pikes[0]);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_bag")));

    Restart();
    // Eight went in and one came out. The refused pike 0 is still docked, so a full bag loses
    // nothing.
    EXPECT_EQ(EquipDockDlg::GetAllEquipment().size(), 7u);
    EXPECT_EQ(bag().GetEquipmentByTypes({Weapon_Pike}).size(), 2u);
    // Pike 5 went back to the first free bag cell, 0, and kept its lock through the dock and the
    // store.
    EXPECT_TRUE(bag().At(0)->_locked);
}

TEST_F(Stock, AnItemStaysPutWhenTheDockHasNoFreeKey) {
    Give(Foot);
    const auto pike = Give(Weapon_Pike);
    dock().ShowUp(eEquipDockType::Weapon);
    // Fills the keys in the store after the dialog has opened, so the dialog still sees free cells
    // and the move gets as far as looking for a key, where it fails.
    for (int key = 0; key < 32; ++key) DataControl::SetDockItem(0, key, "{}");
    dock().AddToDock(pike);
    EXPECT_THAT(TakeTips(), ElementsAre("Save To Bag Failed!!!"));
    // The pike keeps cell 1, behind the boots in 0. The restart below shows that its stored entry
    // was not removed ahead of the failed move.
    EXPECT_EQ(pike->_bag_pos, 1);
    Restart();
    EXPECT_EQ(bag().GetBagItemCount(), 2);
}

TEST_F(Stock, ASoulMovedTwiceIsStillOneSoul) {
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
    SoulBag::Instance()->AddItem(soul, false);
    dock().ShowUp(eEquipDockType::MoHun);
    // The second call passes a soul that has already moved and must change nothing; the same goes
    // for the way back below.
    for (int i = 0; i < 2; ++i) dock().AddMoHunToDock(soul);
    EXPECT_EQ(EquipDockDlg::GetAllMoHun().size(), 1u);
    for (int i = 0; i < 2; ++i) dock().GetMoHunFromDock(soul);
    Restart();
    EXPECT_TRUE(EquipDockDlg::GetAllMoHun().empty());
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 1);
}

TEST_F(Stock, ThreeUnlocksOpenTheWholeSection) {
    data().SetDiamond(2500);
    dock().ShowUp(eEquipDockType::Armor);
    // The unlocks cost 200, 400 and 600, so 2500 - 1200 leaves 1300. The fourth confirmation finds
    // nothing left to open and must not charge.
    for (int i = 0; i < 4; ++i) dock().OnClickConfirmUnlock();
    EXPECT_EQ(dock()._capacity, 32);
    EXPECT_EQ(data().GetDiamond(), 1300);
    dock().ShowUp(eEquipDockType::Weapon);
    // Each section has its own level, so the weapons still have their first eight cells.
    EXPECT_EQ(dock()._capacity, 8);
}

TEST_F(Stock, EachUnlockShowsItsPriceAndOpensEightCellsUntilTheThird) {
    std::vector<std::string>& sounds = Sounds();
    Give(Head);
    // The three unlocks take 1200 and leave 199, one less than the first unlock of the next
    // section costs.
    data().SetDiamond(1399);
    dock().ShowUp(eEquipDockType::Armor);
    EXPECT_THAT(sounds, ElementsAre("BagSort"));
    EXPECT_TRUE(Reads(text::Get("ui_dock_title2")));
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 8)));
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 1, 256)));
    for (const int price : {200, 400, 600}) {
        sounds.clear();
        dock().OnClickLock();
        Step();
        EXPECT_TRUE(Reads("x" + std::to_string(price)));
        EXPECT_TRUE(dock()._confirm_unlock_dlg->active());
        EXPECT_THAT(sounds, ElementsAre("PopWindow"));
        dock().OnClickConfirmUnlock();
        EXPECT_FALSE(dock()._confirm_unlock_dlg->active());
        EXPECT_EQ(DataControl::GetDockUnlockLv(2), price / 200);
        // The product is taken before the division: a price of 200 gives 8 + 1600 / 200 = 16, and
        // 400 and 600 give 24 and 32.
        EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 8 + 8 * price / 200)));
    }
    // Short by one diamond, the first unlock of another section waits open.
    dock().ShowUp(eEquipDockType::Weapon);
    dock().OnClickLock();
    Step();
    TakeTips();
    dock().OnClickConfirmUnlock();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond")));
    // The refused purchase leaves the dialog open and the diamonds as they were, so it takes a
    // cancel to close it.
    EXPECT_TRUE(dock()._confirm_unlock_dlg->active());
    EXPECT_EQ(data().GetDiamond(), 199);
    dock().OnClickCancelUnlock();
    EXPECT_FALSE(dock()._confirm_unlock_dlg->active());

    dock().ShowUp(eEquipDockType::Armor);
    sounds.clear();
    // This section is fully open, so the click shows no dialog and makes no sound, and confirming
    // anyway has no effect.
    dock().OnClickLock();
    Step();
    dock().OnClickConfirmUnlock();
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(dock()._confirm_unlock_dlg->active());
    EXPECT_EQ(DataControl::GetDockUnlockLv(0), 0);
}

TEST_F(Stock, EachSectionListsItsOwnKindsInTheOrderOfTheBag) {
    const auto sword = Give(Weapon_Sword), ring = Give(Acce), gap = Give(Foot), chest = Give(Chest_Dex);
    const auto head = Give(Head), boots = Give(Foot_Int), shield = Give(Shield);
    // Frees cell 2, which the helmet given next takes. It is the newest piece but comes first
    // among the armour, so the list follows the cells and not the order of arrival.
    bag().RemoveItem(*gap);
    const auto late = Give(Head_Int);
    ASSERT_EQ(late->_bag_pos, 2);
    dock().ShowUp(eEquipDockType::Armor);
    std::vector<int> listed;
    for (const auto& piece : {late, chest, head, boots, sword, ring, shield})
        listed.push_back(dock().GetBagEquipmentPos(*piece));
    EXPECT_THAT(listed, ElementsAre(0, 1, 2, 3, -1, -1, -1));
    // The count is of the whole bag, not of what the section lists.
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 7, 256)));
    dock().ShowUp(eEquipDockType::Offhand);
    EXPECT_EQ(dock().GetBagEquipmentPos(*shield), 0);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), -1);
    dock().ShowUp(eEquipDockType::Weapon);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), 0);
    EXPECT_EQ(dock().GetBagEquipmentPos(*ring), -1);
}

TEST_F(Stock, WithDirectPutOnATapMovesAPieceAndOffItOpensThePopUp) {
    // Both switches are off in a new game, so the first change turns direct put on.
    EXPECT_FALSE(dock().IsDirectPut() || dock().IsDirectGet());
    const auto pike = Give(Weapon_Pike), bow = Give(Weapon_Bow);
    pike->_isnew = true;
    dock().ShowUp(eEquipDockType::Weapon);
    dock().OnChangeDirectPut();
    EXPECT_EQ(store::Get<int>("dock_direct_put"), 1);
    TileOf(*pike)->OnClickItem();
    EXPECT_EQ(dock().GetDockEquipmentPos(*pike), 0);
    // Moving a piece by a tap also counts as having seen it, so the new mark goes.
    EXPECT_FALSE(pike->_isnew);
    EXPECT_EQ(bag().PosOf(*pike), -1);
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 1, 8)));
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 1, 256)));

    dock().OnChangeDirectPut();
    EXPECT_EQ(store::Get<int>("dock_direct_put"), 0);
    // With the switch off again, the same tap just opens the pop-up and the bow stays in the bag.
    TileOf(*bow)->OnClickItem();
    Step();
    EXPECT_EQ(dock().GetDockEquipmentPos(*bow), -1);
    EXPECT_TRUE(SingleItemShowControl::Instance()->_equip_control->object().active_in_scene());
}

TEST_F(Stock, ASoulWaitsWhenTheSoulBagOrTheSoulVaultIsFull) {
    SoulBag& souls = *SoulBag::Instance();
    for (int i = 0; i < 9; ++i) souls.AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    dock().ShowUp(eEquipDockType::MoHun);
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 9, 192)));
    // A copy of the list, because each move takes a soul out of the bag while the loop is running.
    const auto moved = souls.GetItems();
    for (const auto& soul : moved) dock().AddMoHunToDock(soul);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_mohundock")));
    // Eight of the nine fit into the vault; the refused one stays in the bag.
    EXPECT_EQ(souls.GetBagItemCount(), 1);
    while (!souls.IsFull()) souls.AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    dock().GetMoHunFromDock(moved[0]);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_mohun_bag_full")));
    // The refused soul is in one place only: it has not entered the bag and still counts among the
    // eight in the vault.
    EXPECT_EQ(souls.PosOf(*moved[0]), -1);
    EXPECT_EQ(EquipDockDlg::GetAllMoHun().size(), 8u);
}

TEST_F(Stock, OnlyASinglePieceGivesBackItsGemAndShardsAndEveryActionSoundsEvenWithNothingToDo) {
    std::vector<std::string>& sounds = Sounds();
    SetTeam({0}, 1);
    Step(2);
    // Runs one action and returns what fell, as pairs of kind and star, or kind and count for
    // shards. The sounds are cleared first but not afterwards, so the caller can still check those
    // of the action.
    const auto yield = [&](const std::function<void()>& act) {
        sounds.clear();
        act();
        Step(3);
        std::vector<std::pair<int, int>> kinds;
        for (const auto& item : GroundItems()) {
            const auto& stack = dynamic_cast<const EquipMatItem&>(*item);
            // Shards have no star worth telling: their count is.
            const bool shards = stack._type == eEquipMatItemType::YuanGuSuiPian;
            kinds.emplace_back(ToInt(stack._type), shards ? stack._count : stack._star);
        }
        MapControl::Instance()->GatherDrops();
        Step(3);
        return kinds;
    };
    const auto primeval = [&] {
        const auto piece = Give(Weapon_Sword, 3);
        // The bag holds this same object, so changes made after Give still apply to the piece that
        // is sold.
        piece->_data._level = 50;
        piece->_data._yuangu = EquipmentData::kPrimordial;
        piece->_data._gem_info = 305;
        return piece;
    };
    const auto single = primeval();
    // Sold alone, the piece gives its base stack, four shards and the gem.
    EXPECT_THAT(yield([&] { BagControl::SellEquipment(single); }),
                ElementsAre(std::pair(8, 2), std::pair(321, 4), std::pair(402, 4)));
    EXPECT_THAT(sounds, testing::Contains("EquipFenJie"));

    const auto batched = primeval();
    batched->_data._quality = 2;
    // The same piece at quality 2, sold by the batch button, gives its base stack and nothing for
    // gem or grade.
    EXPECT_THAT(yield([] { BagControl::Instance()->OnClickSellAllQuality2(); }), ElementsAre(std::pair(8, 1)));
    EXPECT_EQ(bag().PosOf(*batched), -1);

    Give(Head, 4);
    Give(Head, 5);
    // Both heads are above quality 3, so nothing is sold, but each of the four qualities still
    // sounds.
    EXPECT_THAT(yield([] { BagControl::Instance()->OnClickSellAllQuality3(); }), testing::IsEmpty());
    EXPECT_EQ(std::ranges::count(sounds, "EquipFenJie"), 4);
    EXPECT_EQ(bag().GetBagItemCount(), 2);

    // Loading an empty list clears the bag, and sorting it has to work and sound as usual.
    bag().Load({});
    sounds.clear();
    BagControl::Instance()->OnClickSortByQuality();
    EXPECT_THAT(sounds, ElementsAre("BagSort"));
    EXPECT_EQ(bag().GetBagItemCount(), 0);
}

// The Armor section lists helmets, chests and boots of all three kinds in the order of their bag cells, six to a row,
// and neither an accessory nor a weapon.
TEST_F(Stock, TheArmorSectionListsEveryArmourKindSixToARow) {
    // These take the bag cells 0 and 1, so the armour starts at cell 2 but is still listed from 0.
    const auto ring = Give(Acce), sword = Give(Weapon_Sword);
    EquipmentBag::Equipments armour;
    for (const auto type : {Chest, Head_Dex, Foot_Int, Head, Chest_Int, Foot, Head_Int, Chest_Dex, Foot_Dex}) {
        armour.push_back(Give(type));
    }
    dock().ShowUp(eEquipDockType::Armor);
    for (int i = 0; i < std::ssize(armour); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dock().GetBagEquipmentPos(*armour[i]), i);
        ASSERT_TRUE(TileOf(*armour[i]));
        // The columns run from -575 to 575 in steps of 230. The seventh piece, i = 6, starts the
        // second row at (-575, -240).
        EXPECT_EQ(TileOf(*armour[i])->object().position, Vec3(230 * (i % 6) - 575, -240 * (i / 6), 0));
    }
    EXPECT_EQ(dock().GetBagEquipmentPos(*ring), -1);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), -1);
    EXPECT_FALSE(TileOf(*ring) || TileOf(*sword));
}

// A docked piece lies in its own cell, four to a row, and a redraw reaches only the cell that it names.
TEST_F(Stock, ADockedPieceLiesInItsCellAndARedrawReachesOnlyThatCell) {
    // Level 3 opens all 32 cells; without it, cells 13 and 31 would still be covered.
    DataControl::SetDockUnlockLv(0, 3);
    for (const int cell : {0, 13, 31}) {
        const auto piece = Made({Weapon_Sword, 30, 1});
        piece->_bag_pos = cell;
        store::Set("dock0_item" + std::to_string(cell), StoredText(*piece));
    }
    dock().ShowUp(eEquipDockType::Weapon);
    std::map<int, BagItemControl*> docked;
    for (BagItemControl* tile : dock()._dlg->GetAllBelow<BagItemControl>()) {
        // Tiles of the bag side have no dock position and give -1, so they are left out.
        if (const int pos = dock().GetDockEquipmentPos(*tile->GetItem()); pos >= 0) docked[pos] = tile;
    }
    // Stops the test if a tile is missing, since looking up an absent cell in the map would insert
    // a null pointer and the next lines would follow it.
    ASSERT_EQ(docked.size(), 3u);
    EXPECT_EQ(docked[0]->object().position, Vec3(-345, 0, 0));
    // Cell 13 is column 13 % 4 = 1 and row 13 / 4 = 3, which gives x = 230 - 345 = -115 and y =
    // -240 * 3 = -720.
    EXPECT_EQ(docked[13]->object().position, Vec3(-115, -720, 0));
    EXPECT_EQ(docked[31]->object().position, Vec3(345, -1680, 0));

    // The locks are set on the items behind the tiles' backs, so a tile shows its lock only once
    // it has been redrawn. Cell 14 is empty, and redrawing it must not touch its neighbours.
    for (const auto& [pos, tile] : docked) tile->GetItem()->_locked = true;
    dock().RefreshDockEquipment(13);
    dock().RefreshDockEquipment(14);
    EXPECT_TRUE(docked[13]->_lock->active());
    EXPECT_FALSE(docked[0]->_lock->active());
    EXPECT_FALSE(docked[31]->_lock->active());
}

// Every row pair not yet bought is covered, the next to buy set apart from those after it, and the level stored for
// the section decides the open cells; an unlock paid with the last diamonds lifts the next cover.
TEST_F(Stock, TheCoversFollowTheStoredLevelOfTheSection) {
    // The argument makes the search return inactive covers too; all three are expected even when
    // none of them is shown.
    const auto covers = [] { return dock()._dlg->GetAllBelow<DockLockPart>(true); };
    struct Case {
        int level;
        std::vector<bool> shown;
        int capacity;
    };
    for (const Case& c :
         {Case{0, {true, true, true}, 8}, Case{2, {false, false, true}, 24}, Case{3, {false, false, false}, 32}}) {
        SCOPED_TRACE(c.level);
        DataControl::SetDockUnlockLv(1, c.level);
        dock().ShowUp(eEquipDockType::Offhand);
        const auto parts = covers();
        ASSERT_EQ(parts.size(), 3u);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(parts[j]->object().active(), c.shown[j]) << j;
        // The comparison needs two covers that are still shown. At level 2 just one is left, and
        // the index after it would be past the end.
        if (c.level < 2) {
            EXPECT_NE(parts[c.level]->_bg->picture(), parts[c.level + 1]->_bg->picture());
        }
        EXPECT_EQ(dock()._capacity, c.capacity);
        EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, c.capacity)));
    }

    // Exactly the price of the first unlock: a balance that ends at 0 is enough.
    data().SetDiamond(200);
    dock().ShowUp(eEquipDockType::Armor);
    dock().OnClickLock();
    dock().OnClickConfirmUnlock();
    EXPECT_EQ(data().GetDiamond(), 0);
    EXPECT_EQ(DataControl::GetDockUnlockLv(2), 1);
    const auto parts = covers();
    ASSERT_EQ(parts.size(), 3u);
    // The first cover is lifted, and the second now has the look of the next one to buy, different
    // from the third.
    EXPECT_FALSE(parts[0]->object().active());
    EXPECT_TRUE(parts[1]->object().active() && parts[2]->object().active());
    EXPECT_NE(parts[1]->_bg->picture(), parts[2]->_bg->picture());
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 16)));
}

// A piece moved in leaves the bag's store, loses its new mark and takes the first free cell and the lowest free key of
// the section; there, only that very object is found.
TEST_F(Stock, APieceMovedInTakesTheFirstFreeCellAndTheLowestFreeKey) {
    Stored({{{Weapon_Sword, 30, 1}, 7, 12}});
    // Keys 0, 1, 2 and 5 are taken and so are cells 0, 1, 2 and 4, which leaves 3 as both the
    // lowest free key and the first free cell. The last pair shows that key and cell need not
    // agree.
    for (const auto& [key, cell] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, 4}}) {
        const auto docked = Made({Weapon_Bow, 30, 1});
        docked->_bag_pos = cell;
        store::Set("dock0_item" + std::to_string(key), StoredText(*docked));
    }
    const auto sword = PieceAt(7);
    ASSERT_TRUE(sword);
    sword->_isnew = true;
    dock().ShowUp(eEquipDockType::Weapon);
    TakeSounds();
    dock().AddToDock(sword);
    EXPECT_FALSE(store::Has("bag_item12"));
    EXPECT_EQ(bag().PosOf(*sword), -1);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), -1);
    EXPECT_FALSE(sword->_isnew);
    EXPECT_EQ(dock().GetDockEquipmentPos(*sword), 3);
    // The clone has the same contents but is another object, so it is not found.
    EXPECT_EQ(dock().GetDockEquipmentPos(*sword->Clone()), -1);
    // The piece gives up its bag key, 12, for a key of the section, and its stored text has to
    // match its new state.
    EXPECT_EQ(sword->_save_id, 3);
    EXPECT_EQ(store::Get<std::string>("dock0_item3"), StoredText(*sword));
    ASSERT_TRUE(TileOf(*sword));
    EXPECT_EQ(TileOf(*sword)->object().position, Vec3(345, 0, 0));
    EXPECT_THAT(TakeSounds(), ElementsAre("BagSort"));
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 5, 8)));
}

// A piece taken out takes the first free cell of the bag side, a gap left by an earlier move first, and its lock goes
// with it into the bag, quietly; with the first row of six full, the next goes on to the second row.
TEST_F(Stock, APieceTakenOutFillsTheFirstGapOfTheBagSideAndKeepsItsLock) {
    EquipmentBag::Equipments swords;
    for (int i = 0; i < 7; ++i) swords.push_back(Give(Weapon_Sword));
    dock().ShowUp(eEquipDockType::Weapon);
    dock().AddToDock(swords[3]);
    dock().AddToDock(swords[6]);
    // Locked while it is docked, so the lock has to come from the piece itself and not from what
    // the bag knew before.
    swords[3]->_locked = true;
    int told = 0;
    // The bag announces newly obtained items through this signal; a piece coming back from the
    // dock is not new and must not be announced.
    bag().obtained.Connect([&](const auto&, bool) { ++told; });

    dock().GetFromDock(swords[3]);
    // Positions 3 and 6 are both empty at this point, and the lower one is taken.
    EXPECT_EQ(dock().GetBagEquipmentPos(*swords[3]), 3);
    ASSERT_TRUE(TileOf(*swords[3]));
    EXPECT_EQ(TileOf(*swords[3])->object().position, Vec3(115, 0, 0));
    EXPECT_EQ(bag().PosOf(*swords[3]), 3);
    EXPECT_TRUE(swords[3]->_locked);
    EXPECT_FALSE(store::Has("dock0_item0"));

    dock().GetFromDock(swords[6]);
    EXPECT_EQ(dock().GetBagEquipmentPos(*swords[6]), 6);
    ASSERT_TRUE(TileOf(*swords[6]));
    // With the gap at 3 closed, position 6 is the next free one, the first of the second row.
    EXPECT_EQ(TileOf(*swords[6])->object().position, Vec3(-575, -240, 0));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 7, 256)));
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 8)));
}

// What is docked is read from the store, the sections in order and each by key, without the dialog ever opening.
TEST_F(Stock, EverythingDockedIsListedBySectionAndKeyWithoutTheDialog) {
    // Written out of order on purpose: the list must follow section and key, not the order in
    // which the entries were stored.
    const std::tuple<const char*, eEquipmentType, int> stored[] = {{"dock2_item0", Chest, 0},
                                                                   {"dock0_item3", Weapon_Sword, 1},
                                                                   {"dock1_item1", Shield, 0},
                                                                   {"dock0_item1", Weapon_Bow, 0}};
    for (const auto& [key, type, cell] : stored) {
        const auto piece = Made({type, 30, 1});
        piece->_bag_pos = cell;
        store::Set(key, StoredText(*piece));
    }
    // Section 3 holds souls, which are listed on their own and must not appear among the
    // equipment.
    store::Set("dock3_item0", StoredText(*MoHun::GenerateMoHunBuType(eMoHunType::KuLou)));
    Restart();
    std::vector<eEquipmentType> kinds;
    for (const auto& piece : EquipDockDlg::GetAllEquipment()) kinds.push_back(piece->_data._type);
    EXPECT_THAT(kinds, ElementsAre(Weapon_Bow, Weapon_Sword, Shield, Chest));
    EXPECT_EQ(EquipDockDlg::GetAllMoHun().size(), 1u);
    EXPECT_FALSE(dock().IsShowingDock());
}

}  // namespace
