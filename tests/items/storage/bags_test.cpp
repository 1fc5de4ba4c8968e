/*
 * Checks the bags for equipment, materials and souls together with the store behind them. An item
 * has two places that are chosen separately: a cell in its bag, and a numbered key in the store,
 * whose number it keeps in _save_id. Adding finds a free cell, and DataControl writes the item as
 * JSON under the lowest free key; loading goes back from the keys to the cells. The tests plant
 * texts under keys, restart so that the bags load them, act through a bag or DataControl, and then
 * look at cells, keys, tips, signals and the save version.
 */
#include <map>

#include "items/materials/consume_item.h"
#include "items/storage/storage_test.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre, testing::IsEmpty, testing::SizeIs;

class BagTest : public StorageTest {};

TEST_F(BagTest, AnItemTakesTheFirstFreeCellAndTheLowestFreeKey) {
    // Keys 0, 1 and 3 hold the pieces of cells 1, 2 and 43, so the first free cell is 0 while the
    // lowest free key is 2.
    Plant("bag_item0", Piece(), 1);
    Plant("bag_item1", Piece(), 2);
    Plant("bag_item3", Piece(), 43);
    Restart();
    std::vector<int> changed;
    int announced = 0;
    gear().changed.Connect([&](int pos) { changed.push_back(pos); });
    gear().obtained.Connect([&](const auto&, bool auto_fenjie) { announced += auto_fenjie; });
    const int version = SaveVersion();

    const auto piece = Piece();
    ASSERT_TRUE(gear().AddItem(piece, true, false, true));
    EXPECT_EQ(gear().PosOf(*piece), 0);
    EXPECT_EQ(Stored("bag_item2"), StoredText(*piece));
    EXPECT_TRUE(piece->_isnew);
    EXPECT_EQ(announced, 1);

    // A copy with the same contents does not count as the item: the bag goes by the object itself,
    // and these two calls change neither the store nor the version.
    EXPECT_FALSE(gear().RemoveItem(*piece->Clone()));
    EXPECT_FALSE(gear().RefreshItem(*piece->Clone()));
    EXPECT_TRUE(gear().RemoveItem(*gear().At(43)));
    EXPECT_FALSE(store::Has("bag_item3"));
    EXPECT_THAT(changed, ElementsAre(0, 43));
    EXPECT_EQ(SaveVersion(), version + 2);
}

// Six operations raise the save version: the adds of the three bags and the removes of equipment and materials, each
// only when it changed the store; a rewrite through `UpdateBagEquipment` as well.
TEST_F(BagTest, OnlyAddsRemovesAndEquipmentUpdatesRaiseTheSaveVersion) {
    DataControl& data = *DataControl::Instance();
    const auto piece = Piece();
    const auto stack = Stack(ShouGu, 1);
    const auto soul = Soul();
    const auto box = Stack(Soul_Normal, 1);
    struct Case {
        const char* what;
        std::function<void()> step;
        int raised;
    };
    // The order matters: the adds give the items the ids that later steps use, and a repeated
    // removal meets a slot that the first one freed.
    const Case cases[] = {
        {"AddToBag", [&] { data.AddToBag(*piece); }, 1},
        {"UpdateBagEquipment", [&] { data.UpdateBagEquipment(*piece); }, 1},
        {"RefreshBag", [&] { DataControl::RefreshBag(*piece); }, 0},
        {"AddToMatBag", [&] { data.AddToMatBag(*stack); }, 1},
        {"RefreshMatBag", [&] { DataControl::RefreshMatBag(*stack); }, 0},
        {"AddToMoHunBag", [&] { data.AddToMoHunBag(*soul); }, 1},
        {"RefreshMoHunBag", [&] { DataControl::RefreshMoHunBag(*soul); }, 0},
        {"RemoveFromMoHunBag", [&] { DataControl::RemoveFromMoHunBag(soul->_save_id); }, 0},
        {"RemoveFromMatBag", [&] { data.RemoveFromMatBag(stack->_save_id); }, 1},
        {"RemoveFromMatBag of a free slot", [&] { data.RemoveFromMatBag(stack->_save_id); }, 0},
        {"RemoveFromBag", [&] { data.RemoveFromBag(piece->_save_id); }, 1},
        {"RemoveFromBag of a free slot", [&] { data.RemoveFromBag(piece->_save_id); }, 0},
        {"UpdateBagEquipment of a free slot", [&] { EXPECT_FALSE(data.UpdateBagEquipment(*piece)); }, 0},
        {"SetEquipBagItem", [&] { DataControl::SetEquipBagItem(300, "{}"); }, 0},
        {"SaveSoulMat", [&] { DataControl::SaveSoulMat(1, box.get(), 5); }, 0},
        {"SetForbidAutoUse", [&] { DataControl::SetForbidAutoUse(307, true); }, 0},
        {"ClearBag", [&] { DataControl::ClearBag(); }, 0},
        {"ClearMatBag", [&] { DataControl::ClearMatBag(); }, 0},
        {"ClearMoHunBag", [&] { DataControl::ClearMoHunBag(); }, 0},
    };
    for (const Case& c : cases) {
        const int version = SaveVersion();
        c.step();
        EXPECT_EQ(SaveVersion(), version + c.raised) << c.what;
    }
    // A slot beyond the bag is written, but no bag reads it.
    EXPECT_EQ(Stored("bag_item300"), "{}");
    Restart();
    EXPECT_EQ(gear().GetBagItemCount(), 0);
}

// Slot ids run from 0 to the bag's capacity less one: the last of them is handed out, and none beyond it.
TEST_F(BagTest, SlotIdsStopAtTheBagsCapacity) {
    store::Delete("save_version");
    // The restart makes DataControl forget the version it has loaded, so the first case starts
    // without one, and its add leaves 2.
    Restart();
    ASSERT_FALSE(store::Has("save_version"));
    DataControl& data = *DataControl::Instance();
    const auto stack = Stack(Other_MoCao, 12);
    stack->_star = 0;
    stack->_bag_pos = 5;
    const auto piece = Piece();
    // Ids set beforehand show that a refused add leaves them alone, while the accepted one gives
    // its stack the id 255.
    piece->_save_id = 7;
    const auto soul = Soul();
    soul->_save_id = 7;
    struct Case {
        std::string stem;
        int taken, version;  // version 0: none stored yet
        std::function<bool()> add;
        bool added;
        int version_after;
    };
    // The materials have one id left, 255, and take it. The other two bags are full at 256 and
    // 192, so the next id would be the capacity itself; nothing is written and the version stays.
    const Case cases[] = {
        {"mbag_item", 255, 0, [&] { return data.AddToMatBag(*stack); }, true, 2},
        {"bag_item", 256, 4, [&] { return data.AddToBag(*piece); }, false, 4},
        {"mhbag_item", 192, 3, [&] { return data.AddToMoHunBag(*soul); }, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        for (int id = 0; id < c.taken; ++id) store::Set(c.stem + std::to_string(id), "{}");
        if (c.version > 0) data.SetSaveVersion(c.version);
        EXPECT_EQ(c.add(), c.added);
        EXPECT_EQ(store::Has(c.stem + std::to_string(c.taken)), c.added);
        EXPECT_EQ(store::Get<int>("save_version"), c.version_after);
    }
    EXPECT_EQ(Stored("mbag_item255"), R"({"type":306,"star":0,"count":12,"locked":0,"pos":5})");
    EXPECT_EQ(stack->_save_id, 255);
    EXPECT_EQ(piece->_save_id, 7);
    EXPECT_EQ(soul->_save_id, 7);
}

// A rewrite goes only to a key that is there, and never makes one.
TEST_F(BagTest, ARewriteReplacesAStoredTextAndMakesNoKey) {
    DataControl& data = *DataControl::Instance();
    const auto piece = Piece();
    piece->_save_id = 2;
    const auto stack = Stack(Other_MoCao, 20);
    stack->_star = 0;
    stack->_save_id = 3;
    stack->_bag_pos = 5;
    const auto soul = Soul();
    soul->_save_id = 4;
    // Filled by the first case alone, which runs its rewrite twice: false while the key is
    // missing, true once it holds something.
    std::vector<bool> updated;
    struct Case {
        std::string key, text;
        std::function<void()> rewrite;
    };
    const Case cases[] = {
        {"bag_item2", StoredText(*piece), [&] { updated.push_back(data.UpdateBagEquipment(*piece)); }},
        {"bag_item2", StoredText(*piece), [&] { DataControl::RefreshBag(*piece); }},
        {"mbag_item3", R"({"type":306,"star":0,"count":20,"locked":0,"pos":5})",
         [&] { DataControl::RefreshMatBag(*stack); }},
        {"mhbag_item4", StoredText(*soul), [&] { DataControl::RefreshMoHunBag(*soul); }},
    };
    for (const Case& c : cases) {
        // Each key is tried without a text and then with an old one. The deletion is also needed
        // because the first two cases share a key, which the first leaves filled.
        store::Delete(c.key);
        c.rewrite();
        EXPECT_FALSE(store::Has(c.key)) << c.key;
        store::Set(c.key, "old");
        c.rewrite();
        EXPECT_EQ(Stored(c.key), c.text);
    }
    EXPECT_THAT(updated, ElementsAre(false, true));
}

// A clear empties the slots of its own bag, as many as the bag holds, and leaves the rest.
TEST_F(BagTest, AClearEmptiesItsOwnSlotsUpToTheCapacity) {
    const std::string stems[] = {"bag_item", "mbag_item", "mhbag_item"};
    struct Case {
        int bag, capacity;
        void (*clear)();
    };
    for (const Case& c : {Case{0, 256, [] { DataControl::ClearBag(); }}, Case{1, 256, DataControl::ClearMatBag},
                          Case{2, 192, DataControl::ClearMoHunBag}}) {
        SCOPED_TRACE(stems[c.bag]);
        for (const std::string& stem : stems) {
            // Filled again for all three bags before each clear, with the first slot, the last and
            // one past the end, so that what an earlier case removed cannot pass for the work of
            // this one.
            for (const int id : {0, c.capacity - 1, c.capacity}) store::Set(stem + std::to_string(id), "{}");
        }
        c.clear();
        for (int bag = 0; bag < 3; ++bag) {
            EXPECT_EQ(store::Has(stems[bag] + "0"), bag != c.bag);
            EXPECT_EQ(store::Has(stems[bag] + std::to_string(c.capacity - 1)), bag != c.bag);
            EXPECT_TRUE(store::Has(stems[bag] + std::to_string(c.capacity)));
        }
    }
}

TEST_F(BagTest, ThornsWaitForTheWordOnlyWhenSwitchedOffWithAOne) {
    DataControl::SetForbidAutoUse(307, true);
    EXPECT_EQ(store::Get<int>("item_f_autouse_307"), 1);
    EXPECT_TRUE(DataControl::GetForbidAutoUse(307));
    // Exactly 1 switches the automatic use off; the number 2 or a missing key, as with 318, leaves
    // it on.
    store::Set("item_f_autouse_307", 2);
    EXPECT_FALSE(DataControl::GetForbidAutoUse(307));
    EXPECT_FALSE(DataControl::GetForbidAutoUse(318));
    // Switching it back on writes a 0.
    DataControl::SetForbidAutoUse(307, false);
    EXPECT_TRUE(store::Has("item_f_autouse_307"));
    EXPECT_EQ(store::Get<int>("item_f_autouse_307"), 0);

    auto potion = ConsumeItemGenerator::GetInstance()->GenerateByType(ConsumeItemType::FaLiYaoShui);
    potion->_count = 3;
    DataControl::SaveItem(5, potion.get());
    EXPECT_EQ(Stored("itembag_5"), R"({"type":1,"count":3})");
    DataControl::SaveItem(5, nullptr);
    EXPECT_FALSE(store::Has("itembag_5"));
}

TEST_F(BagTest, TheAutomaticLockDecidesANewcomersLock) {
    // It is on until the player turns it off.
    const auto first = Piece(4);
    gear().AddItem(first, false);
    EXPECT_TRUE(first->_locked);
    struct Case {
        bool auto_lock;
        int quality;
        bool was_locked, force, locked;
    };
    // While the setting is on, quality 4 is locked, and a lower piece keeps the lock it came with.
    // While it is off, a lock brought along is taken away, as in the fourth case, unless the
    // caller forces one, which works even at quality 0.
    for (const Case& c :
         {Case{true, 4, false, false, true}, Case{true, 3, false, false, false}, Case{true, 3, true, false, true},
          Case{false, 4, true, false, false}, Case{false, 0, false, true, true}}) {
        DataControl::SetAutoLock(c.auto_lock);
        const auto piece = Piece(c.quality);
        piece->_locked = c.was_locked;
        gear().AddItem(piece, false, c.force);
        EXPECT_EQ(piece->_locked, c.locked) << piece->_bag_pos;
        EXPECT_FALSE(piece->_isnew);
    }
}

// A stored piece whose cell is taken comes back as a newcomer would: in the first free cell, under the lowest free key
// (its own, deleted first), and locked by the automatic lock if it is good enough, though never unlocked by it.
TEST_F(BagTest, APieceThatLostItsCellAtLoadIsLockedAsANewcomer) {
    struct Case {
        bool auto_lock;
        int quality;
        bool was_locked, locked;
    };
    for (const Case& c : {Case{true, 4, false, true}, Case{true, 3, false, false}, Case{false, 4, true, true},
                          Case{false, 4, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.auto_lock << c.quality << c.was_locked);
        // The previous case leaves two pieces in the store, which would take keys and cells from
        // this one.
        DataControl::ClearBag();
        DataControl::SetAutoLock(c.auto_lock);
        const auto first = Piece(0), second = Piece(c.quality);
        second->_locked = c.was_locked;
        // Both pieces claim cell 5, and the one under the lower key gets it. The other gives up
        // key 1, finds it to be the lowest free key again, and goes to cell 0.
        Plant("bag_item0", first, 5);
        Plant("bag_item1", second, 5);
        Restart();
        ASSERT_EQ(gear().GetBagItemCount(), 2);
        EXPECT_EQ(gear().At(5)->_save_id, 0);
        const auto moved = gear().At(0);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->_save_id, 1);
        EXPECT_EQ(moved->_locked, c.locked);
        EXPECT_FALSE(moved->_isnew);
        EXPECT_EQ(Stored("bag_item1"), StoredText(*moved));
    }
}

// The lowest free key need not be the piece's own.
TEST_F(BagTest, APieceThatLostItsCellAtLoadTakesTheLowestFreeKey) {
    // Key 0 is free from the start, so the displaced piece moves from key 2 to key 0, and its old
    // key disappears.
    Plant("bag_item1", Piece(0), 3);
    Plant("bag_item2", Piece(1), 3);
    const std::string first = Stored("bag_item1");
    Restart();
    EXPECT_EQ(gear().At(3)->_save_id, 1);
    EXPECT_EQ(Stored("bag_item1"), first);
    const auto moved = std::dynamic_pointer_cast<Equipment>(gear().At(0));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->_data._quality, 1);
    EXPECT_EQ(moved->_save_id, 0);
    EXPECT_EQ(Stored("bag_item0"), StoredText(*moved));
    EXPECT_FALSE(store::Has("bag_item2"));
}

// Loading puts a piece back in its own cell as it was: no automatic lock, no new mark, nothing written.
TEST_F(BagTest, APieceLoadedIntoItsOwnCellKeepsItsLockAndMark) {
    // Quality 4 with the setting on would be locked as a newcomer, so an unlocked result shows
    // that loading does not go through the rules for one.
    const auto fine = Piece(4);
    Plant("bag_item4", fine, 37);
    const std::string text = Stored("bag_item4");
    DataControl::SetAutoLock(true);
    const int version = SaveVersion();
    Restart();
    const auto loaded = gear().At(37);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->_locked);
    EXPECT_FALSE(loaded->_isnew);
    EXPECT_EQ(loaded->_save_id, 4);
    EXPECT_EQ(Stored("bag_item4"), text);
    EXPECT_EQ(SaveVersion(), version);
}

TEST_F(BagTest, AFullBagRefusesAllButMoney) {
    for (int i = 0; i < 256; ++i) {
        // True as soon as no more than 2 cells are free: at i = 254 the bag holds 254 of 256.
        EXPECT_EQ(gear().IsFull(2), i >= 254);
        ASSERT_TRUE(gear().AddItem(Piece(), false));
        // The star i keeps the stacks apart; with equal stars they would merge and never fill the
        // bag.
        ASSERT_TRUE(materials().AddItem(Stack(ShouGu, 1, i), false));
        ASSERT_EQ(souls().AddItem(Soul(), false), i < 192);
    }
    EXPECT_THAT(TakeTips(), IsEmpty());
    const auto refused = Piece(4);
    // A position set beforehand shows that the refusal writes nothing to the piece, neither cell
    // nor lock nor new mark.
    refused->_bag_pos = 7;
    const int version = SaveVersion();
    EXPECT_FALSE(gear().AddItem(refused));
    EXPECT_FALSE(refused->_isnew || refused->_locked);
    EXPECT_EQ(refused->_bag_pos, 7);
    EXPECT_EQ(SaveVersion(), version);
    // Throws away the tip of the refusal above, so that the list below holds one for each bag.
    TakeTips();
    EXPECT_FALSE(gear().AddItem(Piece()));
    EXPECT_FALSE(materials().AddItem(Stack(ShouGu, 1)));
    EXPECT_FALSE(souls().AddItem(Soul()));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipbag"), text::Get("tip_max_itembag"),
                                        text::Get("tip_mohun_bag_full")));
    EXPECT_FALSE(gear().AddItem(Piece(), false));
    EXPECT_FALSE(materials().AddItem(Stack(ShouGu, 1), false));
    EXPECT_THAT(TakeTips(), IsEmpty()) << "a quiet add is refused quietly";
    // Even a stack that would only have merged is turned away.
    EXPECT_EQ(materials().At(0)->_count, 1);

    DataControl& data = *DataControl::Instance();
    data.SetGold(0);
    data.SetDiamond(0);
    int announced = 0;
    materials().obtained.Connect([&](const auto&) { ++announced; });
    // Money goes to the balance and needs no cell, so a full bag takes it: 500 from each of two
    // kinds makes 1000 of gold and 1000 of diamond, with no stack stored and none announced.
    for (const auto type : {Other_MoneyBag, RewardGold, Other_DiamondBag, RewardDiamond}) {
        EXPECT_TRUE(materials().AddItem(Stack(type, 500)));
    }
    EXPECT_EQ(data.GetGold(), 1000);
    EXPECT_EQ(data.GetDiamond(), 1000);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(store::Has("mbag_item256"));
}

TEST_F(BagTest, WhatCannotBeStoredIsNotTakenIn) {
    // The keys are filled without reloading the bags, which still count as empty. A cell can be
    // found, then, but no key, and the add has to fail without leaving the item in the bag.
    for (int id = 0; id < 256; ++id) {
        for (const std::string stem : {"bag_item", "mbag_item", "mhbag_item"})
            store::Set(stem + std::to_string(id), "{}");
    }
    EXPECT_FALSE(gear().AddItem(Piece()));
    EXPECT_FALSE(materials().AddItem(Stack(ShouGu, 1)));
    EXPECT_FALSE(souls().AddItem(Soul()));
    EXPECT_EQ(TakeTips(), std::vector<std::string>(3, "Save To Bag Failed!!!"));
    // The failure is told even to a caller that asked for no tip.
    const auto quiet = Piece(4);
    EXPECT_FALSE(gear().AddItem(quiet, false));
    EXPECT_THAT(TakeTips(), ElementsAre("Save To Bag Failed!!!"));
    EXPECT_FALSE(quiet->_isnew);
    EXPECT_EQ(gear().GetBagItemCount() + materials().GetBagItemCount() + souls().GetBagItemCount(), 0);
}

TEST_F(BagTest, MergingStopsAtTheCapAndNeverShrinksAStack) {
    struct Case {
        eEquipMatItemType type;
        int first, added, left;
        bool capped;
    };
    int shown = 0;
    materials().obtained.Connect([&](const auto& item) { shown = item->_count; });
    // Reaching the cap exactly counts as capped, as 990 + 9 = 999 does, while 998 does not. A
    // stack of 1500 that is already above its cap stays at 1500, but thorns are cut from 250 to
    // 199. Adding the largest int to 5 must give 999 and not overflow.
    for (const Case& c :
         {Case{ShouGu, 5, 3, 8, false}, Case{QianNengShi, 9990, 50, 9999, true}, Case{Other_MoCao, 1500, 1, 1500, true},
          Case{XianRenZhangDeCi, 250, 1, 199, true}, Case{ShouPi, 5, std::numeric_limits<int>::max(), 999, true},
          Case{JianJiao, 990, 9, 999, true}, Case{YuanMu, 990, 8, 998, false}}) {
        SCOPED_TRACE(EnumName(c.type));
        materials().AddItem(Stack(c.type, c.first));
        // Read after the first add, which makes a new stack and raises the version; the merge
        // rewrites that stack and raises nothing.
        const int version = SaveVersion();
        EXPECT_TRUE(materials().AddItem(Stack(c.type, c.added)));
        EXPECT_EQ(materials().GetItemCount(c.type), c.left);
        // The announcement carries the amount that was added, even where the cap keeps part of it
        // out.
        EXPECT_EQ(shown, c.added);
        // The flag serves as a length: one tip when capped, none otherwise.
        EXPECT_EQ(TakeTips(), std::vector(c.capped, text::Get("tip_item_max")));
        EXPECT_EQ(SaveVersion(), version);
    }
    const auto before = Contents(materials());
    Restart();
    EXPECT_EQ(Contents(materials()), before);
    EXPECT_EQ(materials().GetBagItemCount(), 7);
}

TEST_F(BagTest, SpendingTakesFromTheRightStack) {
    for (const auto& stack : {Stack(ShouGu, 4, 1), Stack(ShouGu, 3, 2), Stack(YinYangShenShi, 2, 3),
                              Stack(YinYangShenShi, 2, 4), Stack(YeShuiJing, 300)}) {
        materials().AddItem(stack);
    }
    EXPECT_EQ(materials().GetItemCount(ShouGu), 7);
    EXPECT_TRUE(materials().RemoveItem(*Stack(ShouGu, 0, 2), 1));
    EXPECT_EQ(materials().GetItemCount(ShouGu, 2), 2);
    EXPECT_FALSE(materials().RemoveItem(*Stack(ShouGu, 0, 2), 10));
    // A removal by kind takes what there is: 10 are asked for, fewer are held, and it succeeds and
    // leaves none, so the next one fails. The removal from a given stack above refuses to take
    // more than that stack holds.
    EXPECT_TRUE(materials().RemoveItem(ShouGu, 10));
    EXPECT_FALSE(materials().RemoveItem(ShouGu, 1));

    // The stones for ExVit are those of star 4, as the counts after the restart show; no stack
    // held here matches ExStr.
    EXPECT_TRUE(materials().RemoveYinYang(eSuitType::ExVit, 1));
    EXPECT_FALSE(materials().RemoveYinYang(eSuitType::ExStr, 1));
    // One too many is refused with a tip and nothing is taken, so the full 300 can still be spent.
    EXPECT_FALSE(materials().ConsumeYeShuiJing(301));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_yeshuijing")));
    EXPECT_TRUE(materials().ConsumeYeShuiJing(300));

    Restart();
    EXPECT_EQ(materials().GetBagItemCount(), 2);
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi, 3), 2);
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi, 4), 1);
}

TEST_F(BagTest, ThornsAreAnnouncedAndCutToTheirCapWhenSpent) {
    Plant("mbag_item0", Stack(YongYeZhiCi, 250), 0);
    Restart();
    std::vector<int> counts;
    // The handler asks the bag for the count, so the list also shows that the signal comes after
    // the change.
    materials().thorns_changed.Connect([&] { counts.push_back(materials().GetItemCount(YongYeZhiCi)); });
    materials().AddItem(Stack(ShouGu, 1));
    // 250 - 1 = 249 is cut to the cap of 199; the ShouGu added before it announces nothing.
    materials().RemoveItem(YongYeZhiCi, 1);
    materials().RemoveItem(YongYeZhiCi, 199);
    materials().AddItem(Stack(YongYeZhiCi, 3));
    EXPECT_THAT(counts, ElementsAre(199, 0, 3));
}

// Loading keeps a stack of thorns above their cap; a removal by kind cuts what is left back to the cap, and one from an
// equal stack does not.
TEST_F(BagTest, ThornsAboveTheCapAreCutOnlyByARemovalByKind) {
    struct Case {
        const char* what;
        std::function<bool()> remove;
        int left;
    };
    int announced = 0;
    for (const Case& c :
         {Case{"by kind", [] { return materials().RemoveItem(YongYeZhiCi, 10); }, 199},
          Case{"from a stack", [] { return materials().RemoveItem(*Stack(YongYeZhiCi, 1), 10); }, 240}}) {
        SCOPED_TRACE(c.what);
        // Planted again for each case, since the first leaves 199 under the same key.
        Plant("mbag_item0", Stack(YongYeZhiCi, 250), 2);
        const std::string text = Stored("mbag_item0");
        Restart();
        ASSERT_TRUE(materials().At(2));
        EXPECT_EQ(materials().At(2)->_count, 250);
        EXPECT_EQ(Stored("mbag_item0"), text);
        announced = 0;
        materials().thorns_changed.Connect([&] { ++announced; });
        EXPECT_TRUE(c.remove());
        EXPECT_EQ(materials().GetItemCount(YongYeZhiCi), c.left);
        EXPECT_EQ(announced, 1);
        // The second restart checks what was stored, and that loading does not cut the 240 left by
        // the removal from a stack.
        Restart();
        EXPECT_EQ(materials().GetItemCount(YongYeZhiCi), c.left);
    }
}

// Gems of another star lie apart; a star-free kind merges whatever star it comes with.
TEST_F(BagTest, StarsPartGemsButNotStarFreeKinds) {
    materials().AddItem(Stack(Gem_Green, 1, 2));
    materials().AddItem(Stack(YeShuiJing, 10));
    const auto gem = Stack(Gem_Green, 1, 3);
    EXPECT_TRUE(materials().AddItem(gem));
    // Cells 0 and 1 hold the star 2 gem and the crystals, so the star 3 gem goes to cell 2.
    EXPECT_EQ(gem->_bag_pos, 2);
    const auto crystals = Stack(YeShuiJing, 5);
    crystals->_star = 1;
    EXPECT_TRUE(materials().AddItem(crystals));
    EXPECT_EQ(materials().At(1)->_count, 15);
    EXPECT_EQ(materials().GetBagItemCount(), 3);
}

// Other materials lead, higher kinds first and thorns above them all; then yin-yang stones, lower star first; then soul
// gems; gems come last. Only the stacks whose cell changes are written again, under the keys they had.
TEST_F(BagTest, SortingRanksTheKindsAndRewritesOnlyTheStacksThatMove) {
    // Cells and keys agree before the sort. The order wanted takes them as 0, 3, 2, 1, 4, so just
    // the stacks in cells 1 and 3 change places, and the others must keep their text.
    Plant("mbag_item0", Stack(XianRenZhangDeCi, 1), 0);
    Plant("mbag_item1", Stack(HunZhu0, 1, 1), 1);
    Plant("mbag_item2", Stack(YinYangShenShi, 1, 1), 2);
    Plant("mbag_item3", Stack(Other_ExpBook, 1), 3);
    Plant("mbag_item4", Stack(Gem_Red, 1, 2), 4);
    Restart();
    std::map<std::string, std::string> before;
    for (int id = 0; id < 5; ++id) before["mbag_item" + std::to_string(id)] = Stored("mbag_item" + std::to_string(id));
    materials().Sort();

    std::vector<eEquipMatItemType> kinds;
    std::vector<int> keys;
    for (const auto& stack : materials().GetItems()) {
        kinds.push_back(stack->_type);
        keys.push_back(stack->_save_id);
        EXPECT_EQ(Stored("mbag_item" + std::to_string(stack->_save_id)), StoredText(*stack));
    }
    EXPECT_THAT(kinds, ElementsAre(XianRenZhangDeCi, Other_ExpBook, YinYangShenShi, HunZhu0, Gem_Red));
    EXPECT_THAT(keys, ElementsAre(0, 3, 2, 1, 4));
    for (const int unmoved : {0, 2, 4}) {
        const std::string key = "mbag_item" + std::to_string(unmoved);
        EXPECT_EQ(Stored(key), before[key]) << key;
    }
    EXPECT_NE(Stored("mbag_item1"), before["mbag_item1"]);
    EXPECT_NE(Stored("mbag_item3"), before["mbag_item3"]);
}

TEST_F(BagTest, SortingPacksTheCellsAndKeepsTheKeys) {
    Plant("mbag_item0", Stack(Gem_Red, 1), 200);
    Plant("mbag_item1", Stack(ShouGu, 1), 1);
    Plant("mbag_item2", Stack(Other_MoCao, 1), 7);
    Plant("mhbag_item0", Soul(eMoHunType::KuLou, 0, 10), 0);
    Plant("mhbag_item1", Soul(eMoHunType::XueTu, 5, 1), 100);
    Restart();
    std::vector<int> changed;
    materials().changed.Connect([&](int pos) { changed.push_back(pos); });
    materials().Sort();
    souls().Sort();
    // The cells whose content changed, in ascending order: 7 and 200 became empty, 0 and 2 were
    // filled, and cell 1 kept its stack.
    EXPECT_THAT(changed, ElementsAre(0, 2, 7, 200));

    Restart();
    for (int pos = 0; pos < 3; ++pos) EXPECT_EQ(materials().At(pos)->_save_id, 2 - pos);
    EXPECT_EQ(souls().At(0)->_type, eMoHunType::XueTu);
    EXPECT_EQ(souls().At(1)->_save_id, 0);
}

TEST_F(BagTest, SoulsAreCompletedStoredAndFoundByKindAndStar) {
    using enum eMoHunType;
    const auto a = Soul(KuLou), b = Soul(KuLou), c = Soul(XueTu), grown = Soul(KuLou, 3);
    for (const auto& soul : {a, b, c, grown}) souls().AddItem(soul);
    // Adding completes a soul: star 3 calls for two sub kinds, and they are in the stored text as
    // well.
    EXPECT_THAT(grown->_type_subs, SizeIs(2));
    EXPECT_EQ(Stored("mhbag_item3"), StoredText(*grown));

    EXPECT_THAT(souls().GetMoHunByTypeAndStar(KuLou, 0, a.get(), false), ElementsAre(b));
    // None stands for any kind. With the last argument true, one soul of each kind is listed among
    // those with no star, so b is dropped in favour of a.
    EXPECT_THAT(souls().GetMoHunByTypeAndStar(None, 0, nullptr, true), ElementsAre(a, c));
    EXPECT_THAT(souls().GetMoHunOverStar(3), ElementsAre(grown));
    EXPECT_THAT(souls().GetMoHunList(eCharType::Dex), ElementsAre(c));
    EXPECT_THAT(souls().GetMoHunList(eCharType::All), SizeIs(4));

    // Refreshing and removing souls leaves the version alone, yet both reach the store, as the
    // restart shows.
    const int version = SaveVersion();
    c->_level = 9;
    souls().RefreshItem(*c);
    souls().RemoveItem(*a);
    EXPECT_EQ(SaveVersion(), version);
    Restart();
    EXPECT_EQ(souls().At(0), nullptr);
    EXPECT_EQ(souls().At(2)->_level, 9);
}

TEST_F(BagTest, ASoulRefusedByAFullBagIsLeftAsItWas) {
    for (int i = 0; i < 192; ++i) ASSERT_TRUE(souls().AddItem(Soul(), false));
    EXPECT_EQ(souls().At(191)->_save_id, 191);
    const auto refused = Soul(eMoHunType::KuLou, 3);
    // One sub kind where star 3 calls for two: had the soul been completed before the bag was
    // found full, there would be two.
    refused->_type_subs = {eMoHunType::XueTu};
    refused->_bag_pos = 77;
    refused->_save_id = -1;
    const int version = SaveVersion();
    EXPECT_FALSE(souls().AddItem(refused));
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_mohun_bag_full")));
    EXPECT_EQ(refused->_bag_pos, 77);
    EXPECT_EQ(refused->_save_id, -1);
    EXPECT_THAT(refused->_type_subs, SizeIs(1));
    EXPECT_EQ(SaveVersion(), version);
    EXPECT_EQ(souls().GetBagItemCount(), 192);
}

TEST_F(BagTest, OneSoulOfEachKindIsListedOnlyAmongTheStarless) {
    using enum eMoHunType;
    const auto a = Soul(KuLou, 2), b = Soul(KuLou, 2), c = Soul(KuLou, 4);
    for (const auto& soul : {a, b, c}) souls().AddItem(soul, false);
    // Both souls are of one kind, but at star 2 the last argument does not reduce them to one.
    EXPECT_THAT(souls().GetMoHunByTypeAndStar(None, 2, nullptr, true), ElementsAre(a, b));
    EXPECT_THAT(souls().GetMoHunByTypeAndStar(None, 2, b.get(), false), ElementsAre(a));
    EXPECT_THAT(souls().GetMoHunOverStar(4), ElementsAre(c));
    EXPECT_THAT(souls().GetMoHunOverStar(5), IsEmpty());
}

TEST_F(BagTest, EquipmentIsFoundByTypeQualityAndDesign) {
    using enum eEquipmentType;
    const auto plain = Piece(0, Head), fine = Piece(4, Head), boots = Piece(4, Foot);
    const auto hammer = EquipmentGenerator::GenerateFixedEquipment(10, Weapon_Pike, 23, 0, 0, eSuitType::None, 0);
    boots->_data._forge_level = 1;
    for (const auto& piece : {plain, fine, boots, hammer}) gear().AddItem(piece);

    EXPECT_THAT(gear().GetEquipmentByTypes({Head, Foot}, 4), ElementsAre(fine, boots));
    // The excluded piece is `fine`. With the last argument true the list also holds the hammer,
    // which is no head piece.
    EXPECT_THAT(gear().GetEquipmentByTypes({Head}, 0, fine.get(), true), ElementsAre(plain, hammer));
    // Boots and `fine` are both of quality 4; the flag asks for forged pieces, and just the boots
    // were given a forge level.
    EXPECT_THAT(gear().GetEquipmentOverQuality(4, true), ElementsAre(boots));
    // Made as design 23 and found as 123; the type has to match too, so the bow search below finds
    // nothing.
    EXPECT_EQ(gear().GetFixedEquipment(Weapon_Pike, 123), hammer);
    EXPECT_EQ(gear().GetFixedEquipment(Weapon_Bow, 123), nullptr);
}

TEST_F(BagTest, UsingUpAConsumableDeletesNobodyElsesKey) {
    const auto piece = Piece();
    gear().AddItem(piece);
    const auto wine = ConsumeItemGenerator::GetInstance()->GenerateByType(ConsumeItemType::MiJiu);
    wine->_bag_pos = 1;
    // Puts the wine into the equipment bag directly, without storing it under a key. Using it up
    // must take it out of the bag and leave bag_item0, which belongs to the piece.
    gear().Load({piece, wine});
    // A request for two fails and takes nothing, so the wine is still there for the next line.
    EXPECT_FALSE(gear().ConsumeAwakenGem(ConsumeItemType::MiJiu, 2));
    EXPECT_TRUE(gear().ConsumeGeneralItem(ConsumeItemType::MiJiu));
    EXPECT_THAT(gear().GetItems(), ElementsAre(piece));
    EXPECT_TRUE(store::Has("bag_item0"));
}

TEST_F(BagTest, ADevelopersGrantsReachTheBags) {
    const DataControl& data = *DataControl::Instance();
    data.Get12345StarEquip();
    data.GetFixedWeapon();
    data.GetFixedEquip();
    EXPECT_THAT(gear().GetEquipmentOverQuality(4, false), SizeIs(50 + 17 + 90));
    data.GetAllHunZhu();
    // Star 0 asks for all stars: 21 kinds with 5 stars each make 105.
    EXPECT_THAT(materials().GetAllHunZhu(0), SizeIs(105));
    EXPECT_THAT(materials().GetAllHunZhu(3), SizeIs(21));
    EXPECT_EQ(materials().GetItemCount(HunZhuYuanPei), 420);
    data.GetAllConsumeItem();
    EXPECT_THAT(materials().GetConsumeList(), SizeIs(3));
}

}  // namespace
