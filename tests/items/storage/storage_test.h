/*
 * Gives the storage tests a common fixture: short access to the three bags, builders for
 * equipment, material stacks and souls with fixed values, and helpers that compare items by their
 * stored text. A test can build an item, put it into a bag or plant its text straight into the
 * store, and then read the cells back with Contents.
 */
#pragma once

#include <gmock/gmock.h>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "items/storage/store_slots.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "support/game_test.h"

class StorageTest : public GameTest {
protected:
    static EquipmentBag& gear() { return *EquipmentBag::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static SoulBag& souls() { return *SoulBag::Instance(); }
    static int SaveVersion() { return DataControl::Instance()->GetSaveVersion(); }
    static std::string Stored(std::string_view key) { return store::Get<std::string>(key); }

    static std::shared_ptr<Equipment> Piece(int quality = 0, eEquipmentType type = eEquipmentType::Head) {
        return EquipmentGenerator::GenerateEquipment(10, 0, 0, type, -1, quality, 0, 0, 0);
    }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count, int star = 0) {
        return EquipMatItem::GenerateEquipMatByType(type, count, star);
    }
    // Star and level are set after the generator has run, so its own values for them do not matter
    // to a test.
    static std::shared_ptr<MoHun> Soul(eMoHunType type = eMoHunType::KuLou, int star = 0, int level = 1) {
        auto soul = MoHun::GenerateMoHunBuType(type);
        soul->_star = star;
        soul->_level = level;
        return soul;
    }

    // Writes the item behind the game's back, as if an earlier run had left it in that cell.
    static void Plant(std::string_view key, const auto& item, int pos) {
        // This changes the caller's own item, which keeps the cell after the call.
        item->_bag_pos = pos;
        store::Set(key, StoredText(*item));
    }

    // The stored text of what is in each cell, empty for a free one.
    static std::vector<std::string> Contents(const auto& grid) {
        std::vector<std::string> texts;
        for (int pos = 0; pos < grid.cell_count(); ++pos)
            texts.push_back(grid.At(pos) ? StoredText(*grid.At(pos)) : "");
        return texts;
    }
};
