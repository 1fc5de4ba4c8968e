/*
 * Exercises how bags and dock sections are read from a key-value store and written back to it.
 * Tests put item texts under numbered keys, then either call Restart to reload the bags or
 * construct a DockSection, which reads its section's keys at that moment. DataControl's dock calls
 * work on the same keys slot by slot. An item thus has two numbers: its slot, which is the number
 * in its key and in _save_id, and its cell, the position it takes in the grid. Many of the checks
 * depend on keeping the two apart.
 */
#include <map>

#include "items/storage/dock_section.h"
#include "items/storage/storage_test.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "support/full_save.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre, testing::IsEmpty;

class LoadingTest : public StorageTest {
protected:
    // The text of every item in a bag or the dock, by the key that holds it.
    static std::map<std::string, std::string> Everything() {
        std::map<std::string, std::string> texts;
        const auto note = [&](const std::string& stem, const auto& grid) {
            // The key is rebuilt from _save_id, so an item loaded under another number shows up as
            // a changed entry, and two items sharing a number would collapse into one and lower
            // the map's size.
            for (const auto& item : grid.GetItems()) texts[stem + std::to_string(item->_save_id)] = StoredText(*item);
        };
        note("bag_item", gear());
        note("mbag_item", materials());
        note("mhbag_item", souls());
        for (int d = 0; d < 3; ++d) {
            note("dock" + std::to_string(d) + "_item", DockSection<ItemBase>(static_cast<eEquipDockType>(d)));
        }
        // Section 3 holds souls, which are a different item class, so it cannot share the loop's
        // ItemBase instantiation.
        note("dock3_item", DockSection<MoHun>(eEquipDockType::MoHun));
        return texts;
    }
};

TEST_F(LoadingTest, ItemsWithoutACellMoveOnceAndDisplaceNobody) {
    // Auto lock is off so that the locked flags checked at the end come from the stored texts and
    // not from this setting.
    DataControl::SetAutoLock(false);
    const auto locked = Piece();
    locked->_locked = true;
    // The cells cover a pair claiming the same cell (37), one below the range, one past it, and a
    // valid 0 that comes last. The item with the valid claim must keep cell 0 although the
    // homeless ones are read before it.
    const int cells[] = {37, 37, -1, 9999, 0};
    for (int id = 0; id < std::ssize(cells); ++id) {
        Plant("bag_item" + std::to_string(id + 10), locked, cells[id]);
        Plant("mbag_item" + std::to_string(id), Stack(ShouGu, id + 1), cells[id]);
        Plant("mhbag_item" + std::to_string(id), Soul(), cells[id]);
    }
    Restart();
    EXPECT_THAT(TakeTips(),
                ElementsAre(text::Format("tip_equipmat_repeat", 2, 6), text::Format("tip_mohun_repeat", 2, 6)));

    const auto ids = [](const auto& bag) {
        std::vector<int> found;
        // An empty cell is reported as -1, which no stored item has as its slot number.
        for (const int pos : {0, 1, 2, 3, 37}) found.push_back(bag.At(pos) ? bag.At(pos)->_save_id : -1);
        return found;
    };
    // The second pass sees the bags after another load. The same layout and no tips mean the moves
    // were written back, so they are not repeated at each start.
    for (int run = 0; run < 2; ++run) {
        // Gear was planted in slots 10 to 14. Slot 10 keeps cell 37 and 14 keeps cell 0, while the
        // second claimant of 37 ends in cell 1 with the new slot number 0.
        EXPECT_THAT(ids(gear()), ElementsAre(14, 0, 12, 13, 10));
        EXPECT_THAT(ids(materials()), ElementsAre(4, 1, 2, 3, 0));
        EXPECT_THAT(ids(souls()), ElementsAre(4, 1, 2, 3, 0));
        EXPECT_EQ(gear().GetBagItemCount(), 5);
        // The stacks hold 1 + 2 + 3 + 4 + 5 = 15, so moving them neither merged away nor doubled
        // any count.
        EXPECT_EQ(materials().GetItemCount(ShouGu), 15);
        for (const auto& piece : gear().GetItems()) EXPECT_TRUE(piece->_locked);
        Restart();
        EXPECT_THAT(TakeTips(), IsEmpty());
    }
}

TEST_F(LoadingTest, AStoredPurseIsPaidOutOnce) {
    DataControl::Instance()->SetGold(0);
    Plant("mbag_item0", Stack(Other_MoneyBag, 50'000), 0);
    Restart();
    // The second load would bring the gold to 100,000 if the purse were still stored after the
    // first.
    Restart();
    EXPECT_EQ(DataControl::Instance()->GetGold(), 50'000);
    EXPECT_EQ(materials().GetBagItemCount(), 0);
}

TEST_F(LoadingTest, ADockSectionHoldsWhatItsUnlockLevelAllows) {
    DockSection<ItemBase> dock(eEquipDockType::Armor);
    const int version = SaveVersion();
    // At unlock level 0 the section has 8 cells, so the ninth piece is refused. An accepted piece
    // loses its new mark, while the refused one keeps it.
    for (int i = 0; i < 9; ++i) {
        const auto piece = Piece();
        piece->_isnew = true;
        EXPECT_EQ(dock.AddItem(piece), i < 8);
        EXPECT_EQ(piece->_isnew, i == 8);
    }
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipdock")));
    EXPECT_TRUE(dock.RemoveItem(*dock.At(5)));
    // The pieces went in one after another, so the one in cell 5 also has slot 5.
    EXPECT_FALSE(store::Has("dock2_item5"));
    // Adding to and removing from the dock leaves the save version alone.
    EXPECT_EQ(SaveVersion(), version);

    DataControl::SetDockUnlockLv(2, 1);
    // The cell count follows the unlock level found at construction: 8 cells at level 0, 16 at
    // level 1. Seven items remain, 8 put in less the one removed.
    const DockSection<ItemBase> wider(eEquipDockType::Armor);
    EXPECT_EQ(wider.cell_count(), 16);
    EXPECT_EQ(wider.GetBagItemCount(), 7);
}

TEST_F(LoadingTest, DockedItemsWithoutACellMoveOrWaitForRoom) {
    // Slot 1 claims cell 0, already claimed by slot 0, and slot 8 claims cell 99. Of the 8 cells
    // only cell 1 is free, so slot 1 moves there and slot 8 finds no room.
    for (int id = 0; id < 9; ++id) Plant("dock3_item" + std::to_string(id), Soul(), id == 1 ? 0 : id < 8 ? id : 99);
    DockSection<MoHun> dock(eEquipDockType::MoHun);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_equip_repeat"), text::Get("tip_max_equipdock")));
    EXPECT_EQ(dock.At(1)->_save_id, 1);

    dock.RemoveItem(*dock.At(4));
    // The waiting soul was not dropped from the store: a section built after cell 4 is freed
    // places slot 8 there, this time without a tip.
    EXPECT_EQ(DockSection<MoHun>(eEquipDockType::MoHun).At(4)->_save_id, 8);
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(LoadingTest, AFullSaveSurvivesTheCloudsPages) {
    MakeFullSave();
    const auto before = Everything();
    ASSERT_EQ(before.size(), 256u + 256 + 192 + 4 * 32);

    // The writes are queued because the store has to be emptied between reading the pages and
    // putting them back. Each bind holds its own copy of the slot number and text.
    std::vector<std::function<void()>> restore;
    // Reads slots in pages of four and numbers the parts from the page's first slot. Part 2 of the
    // page starting at 8, counting from 0, is therefore written back to slot 10, which relies on
    // Split keeping the parts in order.
    const auto carry = [&](int slots, char separator, const auto& get, const auto& set) {
        for (int from = 0; from < slots; from += 4) {
            int id = from;
            for (const auto& text : Split(get(from, 4), separator)) restore.push_back(std::bind(set, id++, text));
        }
    };
    carry(256, '|', &DataControl::GetEquipBagPageStr, &DataControl::SetEquipBagItem);
    carry(256, '|', &DataControl::GetItemBagPageStr, &DataControl::SetItemBagItem);
    // Souls are joined with '^' because their own text can contain '|' between subtypes, as in
    // "100|206", and splitting on that would cut a soul in two.
    carry(192, '^', &DataControl::GetMoHunBagPageStr, &DataControl::SetMoHunBagItem);
    for (int d = 0; d < 4; ++d) {
        carry(32, d == 3 ? '^' : '|', std::bind_front(DataControl::GetDockPageStr, d),
              std::bind_front(DataControl::SetDockItem, d));
        // Clearing resets the unlock level to 0, which gives 8 cells. Level 3 has to return before
        // the sections are built again, or the 32 items of each would not fit.
        restore.push_back([d] { DataControl::SetDockUnlockLv(d, 3); });
    }

    DataControl::SetDockDirectPut(true);
    DataControl::Instance()->ClearAllServerData();
    for (const auto& [key, text] : before) ASSERT_FALSE(store::Has(key)) << key;
    EXPECT_EQ(DataControl::GetDockUnlockLv(3), 0);
    EXPECT_TRUE(DataControl::GetDockDirectPut());

    for (const auto& step : restore) step();
    Restart();
    EXPECT_EQ(Everything(), before);
}

TEST_F(LoadingTest, APageHasOnePartForEachSlot) {
    DataControl::SetEquipBagItem(6, "text");
    // Slots 4 to 7 give four parts with three separators. Only slot 6 is filled, so two empty
    // parts come before the text and one after it.
    EXPECT_EQ(DataControl::GetEquipBagPageStr(4, 4), "||text|");
    DataControl::SetEquipBagItem(6, "");
    EXPECT_FALSE(store::Has("bag_item6"));
    // A page of one slot has no separator, and a free slot is the empty text.
    const std::string stack = R"({"type":306,"star":0,"count":12,"locked":0,"pos":5})";
    DataControl::SetItemBagItem(0, stack);
    EXPECT_EQ(DataControl::GetItemBagPageStr(0, 1), stack);
    EXPECT_EQ(DataControl::GetItemBagPageStr(1, 1), "");
    DataControl::SetItemBagItem(0, {});
    EXPECT_FALSE(store::Has("mbag_item0"));
}

TEST_F(LoadingTest, ADockSlotIsTheLowestFreeAndASectionListsBySlot) {
    for (const int id : {0, 1, 2, 3, 4, 6}) Plant("dock0_item" + std::to_string(id), Piece(), id);
    const int version = SaveVersion();
    const auto piece = Piece();
    EXPECT_TRUE(DataControl::AddToDock(0, *piece));
    // Slots 0 to 4 and 6 are taken, so the gap at 5 is used and not 7. The chosen slot is written
    // back into the caller's item.
    EXPECT_EQ(piece->_save_id, 5);
    EXPECT_EQ(Stored("dock0_item5"), StoredText(*piece));
    EXPECT_EQ(SaveVersion(), version);

    Plant("dock1_item7", Piece(), 0);
    Plant("dock1_item2", Piece(), 1);
    std::vector<int> ids;
    for (const auto& item : DataControl::GetEquipDockItems(1)) ids.push_back(item->_save_id);
    // Slot 7 lies in cell 0 and slot 2 in cell 1, so listing by cell would give 7, 2.
    EXPECT_THAT(ids, ElementsAre(2, 7));

    for (const int d : {2, 3}) {
        DataControl::SetDockItem(d, 0, "A");
        DataControl::SetDockItem(d, 2, "B");
    }
    EXPECT_EQ(DataControl::GetDockPageStr(2, 0, 3), "A||B");
    EXPECT_EQ(DataControl::GetDockPageStr(3, 0, 3), "A^^B");
    store::Set("dock_direct_put", 2);
    EXPECT_FALSE(DataControl::GetDockDirectPut());
}

// Copies every key and value in the store, so that comparing two copies shows whether a call
// wrote, changed or removed anything at all.
std::map<std::string, store::Value> Snapshot() {
    std::map<std::string, store::Value> values;
    for (const std::string& key : store::Keys()) values.emplace(key, *store::Find(key));
    return values;
}

TEST_F(LoadingTest, AFullDockSectionRefusesAndEverySectionKeepsToItsOwnSlots) {
    for (int id = 0; id < 32; ++id) Plant("dock2_item" + std::to_string(id), Piece(), id);
    const int version = SaveVersion();
    const auto before = Snapshot();
    const auto piece = Piece();
    piece->_save_id = 99;
    EXPECT_FALSE(DataControl::AddToDock(2, *piece));
    // A refusal leaves the caller's slot number as it was, besides writing nothing to the store.
    EXPECT_EQ(piece->_save_id, 99);
    EXPECT_EQ(Snapshot(), before);

    EXPECT_TRUE(DataControl::AddToDock(1, *piece));
    EXPECT_EQ(piece->_save_id, 0);
    EXPECT_EQ(Stored("dock1_item0"), StoredText(*piece));

    // A soul goes in whole, in its own section, and comes back with the slot it was given.
    const auto soul = Soul(eMoHunType::WangHun, 2, 25);
    soul->_type_subs = {eMoHunType::ShaChong, eMoHunType::WangHun};
    soul->_bag_pos = 14;
    EXPECT_TRUE(DataControl::AddMoHunToDock(3, *soul));
    EXPECT_EQ(soul->_save_id, 0);
    EXPECT_EQ(Stored("dock3_item0"), R"({"type":206,"type_sub":"100|206","star":2,"level":25,"bag_pos":14,"hz":0})");
    store::Set("dock3_item3", R"({"type":0,"type_sub":"","star":1,"level":12,"bag_pos":5,"hz":0})");
    const auto docked = DataControl::GetMoHunDockItems(3);
    ASSERT_EQ(docked.size(), 2u);
    EXPECT_EQ(std::tuple(docked[1]->_save_id, docked[1]->_type, docked[1]->_star, docked[1]->_level,
                         docked[1]->_bag_pos, docked[1]->_hunzhu_info),
              std::tuple(3, eMoHunType::KuLou, 1, 12, 5, 0));
    // An empty type_sub text gives an empty list, not a list with one subtype.
    EXPECT_TRUE(docked[1]->_type_subs.empty());

    // Keys past the last slot are neither listed nor cleared.
    Plant("dock0_item31", Piece(), 0);
    Plant("dock0_item32", Piece(), 1);
    Plant("dock0_item40", Piece(), 2);
    ASSERT_EQ(DataControl::GetEquipDockItems(0).size(), 1u);
    EXPECT_EQ(DataControl::GetEquipDockItems(0)[0]->_save_id, 31);
    for (int d = 0; d < 4; ++d) DataControl::SetDockUnlockLv(d, d + 1);
    DataControl::SetDockDirectGet(true);
    DataControl::SetDockDirectPut(true);
    DataControl::ClearDock();
    for (int d = 0; d < 4; ++d) {
        EXPECT_THAT(DataControl::GetEquipDockItems(d), IsEmpty()) << d;
        EXPECT_FALSE(store::Has("dock_unlocklv_" + std::to_string(d))) << d;
    }
    EXPECT_TRUE(store::Has("dock0_item32"));
    EXPECT_TRUE(store::Has("dock0_item40"));
    EXPECT_TRUE(DataControl::GetDockDirectGet());
    EXPECT_TRUE(DataControl::GetDockDirectPut());
    EXPECT_EQ(SaveVersion(), version);
}

TEST_F(LoadingTest, ADockedItemIsRewrittenOrRemovedOnlyWhereItIsStored) {
    const auto kept = Piece(), absent = Piece();
    ASSERT_TRUE(DataControl::AddToDock(1, *kept));
    ASSERT_TRUE(DataControl::AddToDock(1, *absent));
    // This leaves the item with a slot number whose key is gone, which is the state the refresh
    // below has to cope with.
    DataControl::RemoveFromDock(1, absent->_save_id);
    const int version = SaveVersion();
    const std::string old_text = StoredText(*kept);
    ASSERT_TRUE(kept->_data.Forge());
    // Guards the test itself: if forging left the text unchanged, the rewrite below could not be
    // told from doing nothing.
    ASSERT_NE(StoredText(*kept), old_text);
    DataControl::RefreshDockEquipment(1, *kept);
    // Refreshing an item that is no longer stored must not bring its key back.
    DataControl::RefreshDockEquipment(1, *absent);
    EXPECT_EQ(Stored("dock1_item0"), StoredText(*kept));
    EXPECT_FALSE(store::Has("dock1_item1"));
    const auto before = Snapshot();
    DataControl::RemoveFromDock(1, 5);
    EXPECT_EQ(Snapshot(), before);

    DataControl::SetDockItem(2, 7, old_text);
    EXPECT_EQ(Stored("dock2_item7"), old_text);
    DataControl::SetDockItem(2, 7, {});
    EXPECT_FALSE(store::Has("dock2_item7"));
    DataControl::SetDockItem(0, 0, "");
    EXPECT_FALSE(store::Has("dock0_item0"));
    EXPECT_EQ(DataControl::GetDockPageStr(3, 5, 1), "");
    DataControl::ClearDock();
    EXPECT_EQ(SaveVersion(), version);

    // An unlock level of each section, and the two switches, on only for a stored 1.
    EXPECT_EQ(DataControl::GetDockUnlockLv(2), 0);
    DataControl::SetDockUnlockLv(2, 3);
    EXPECT_EQ(store::Get<int>("dock_unlocklv_2"), 3);
    EXPECT_EQ(DataControl::GetDockUnlockLv(1), 0);
    for (const auto& [stored, on] : {std::pair{1, true}, {2, false}, {0, false}}) {
        store::Set("dock_direct_get", stored);
        EXPECT_EQ(DataControl::GetDockDirectGet(), on) << stored;
        EXPECT_FALSE(DataControl::GetDockDirectPut());
    }
    DataControl::SetDockDirectPut(true);
    DataControl::SetDockDirectGet(false);
    EXPECT_EQ(store::Get<int>("dock_direct_put"), 1);
    // The default of -1 tells a stored 0 from a missing key, so switching off is shown to write a
    // value.
    EXPECT_EQ(store::Get<int>("dock_direct_get", -1), 0);
}

// Returns a cut text, a text with one byte replaced, a number in place of a text, or, in half of
// the six draws, a text with one JSON value swapped. Range has to leave out its upper bound, since
// it also picks the index into wild.
store::Value Damage(std::string text, Random& random) {
    const std::string wild[] = {"-1", "99999999999", "1e308", "-2147483648", "null", "\"\"", "[]", "\xff", "}"};
    const int at = random.Range(0, static_cast<int>(text.size()));
    switch (random.Range(0, 6)) {
        case 0:
            return text.substr(0, at);
        case 1:
            return text.replace(at, 1, 1, static_cast<char>(random.Range(1, 256)));
        case 2:
            return at;
        default:
            // The search starts up to 20 characters before the random point. In
            // {"type":306,"star":0,"count":12} with at = 30 it starts at 10, finds the colon at 18
            // and replaces the 0 at 19. With no colon, npos + 1 wraps to 0 and the replacement
            // starts at the beginning.
            const size_t value = text.find(':', at > 20 ? at - 20 : 0) + 1;
            return text.replace(value, text.find_first_of(",}", value) - value,
                                wild[random.Range(0, std::ssize(wild))]);
    }
}

TEST_F(LoadingTest, DamagedTextsLoadWithoutHarmToTheirNeighbours) {
    MakeFullSave();
    const auto sound = Everything();
    // A damaged text may claim a neighbour's cell, and then the two change places.
    const auto without_cell = [](const std::string& text) {
        Json::Fields fields = Json::Parse(text)->fields();
        std::erase_if(fields, [](const auto& field) { return field.first == "bp" || field.first.ends_with("pos"); });
        return Json::MakeObject(fields).Dump();
    };
    // The fixed seed makes a failing round repeatable.
    Random random(4);
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> spared;
        for (const auto& [key, text] : sound) {
            const bool spare = random.Value() < 0.5f;
            if (spare) spared.push_back(key);
            // Every key is written again from the sound texts, so damage does not pile up from
            // round to round.
            store::Set(key, spare ? text : Damage(text, random));
        }
        Restart();
        // Sorting runs over the damaged items too. It may change cells, which the comparison
        // ignores, but not the slot numbers that the keys are built from.
        materials().Sort();
        souls().Sort();
        auto loaded = Everything();
        // A damaged text still counts as an item in its slot, so none may vanish.
        EXPECT_EQ(loaded.size(), sound.size());
        for (const auto& key : spared) ASSERT_EQ(without_cell(loaded[key]), without_cell(sound.at(key))) << key;
    }
}

TEST_F(LoadingTest, TheCauldronKeepsItsBoxAndWhenItWentIn) {
    // The time is larger than 32 bits can hold, so it has to stay 64 bits wide on its way through
    // the store.
    DataControl::SaveSoulMat(2, Stack(Soul_Rare, 1).get(), 63'900'000'000);
    EXPECT_EQ(Stored("soul_mat2"), R"({"type":201,"star":5,"count":1,"locked":0,"pos":0})");
    // An item in the cauldron belongs to no bag slot, which the -1 shows.
    EXPECT_EQ(DataControl::GetSoulMat(2)->_save_id, -1);
    EXPECT_EQ(DataControl::GetSoulMatInTime(2), 63'900'000'000);
    // A null item empties the box and removes its time as well; the 5 passed along is not kept.
    DataControl::SaveSoulMat(2, nullptr, 5);
    EXPECT_EQ(DataControl::GetSoulMat(2), nullptr);
    EXPECT_FALSE(store::Has("soul_mat2_time"));
    EXPECT_EQ(DataControl::GetSoulMatInTime(2), 0);
}

}  // namespace
