#pragma once

#include "core/singleton.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/item_grid.h"

enum class eSuitType : int;

// Every stack that the player owns. Each change is stored at once.
class MaterialBag : public Singleton<MaterialBag>, public ItemGrid<EquipMatItem> {
public:
    MaterialBag() : ItemGrid(8, 8, 4) {}

    // What arrived, when the player is to be told. A merged stack carries the count that was added.
    Signal<const ItemPtr&> obtained;
    Signal<> thorns_changed;
    Signal<> loaded;

    // Merges it into an equal stack or gives it the first free cell. A bag of gold or diamonds is paid out instead.
    bool AddItem(const ItemPtr& item, bool show_get_tip = true);

    // Takes from the first stack of the kind, whatever its star, and is true if there is one: ask `GetItemCount` first.
    bool RemoveItem(eEquipMatItemType type, int count);
    // Takes from the stack that `like` would merge with, and is true if that held enough.
    bool RemoveItem(const EquipMatItem& like, int count);
    bool RemoveYinYang(eSuitType suit_type, int count);
    // Pays in night crystals, or tells the player that there are too few.
    bool ConsumeYeShuiJing(int price);

    bool IsFull() const { return GetBagItemCount() >= cell_count(); }
    // A negative star counts them all.
    int GetItemCount(eEquipMatItemType type, int star = -1) const;
    ItemPtr GetItemByType(eEquipMatItemType type) const;
    Items GetSoulList() const;
    Items GetAllGem() const;
    Items GetAllYinYang() const;
    Items GetConsumeList() const;
    // Of one star, or of any for 0.
    Items GetAllHunZhu(int star) const;

    void Sort();
    void Load(const Items& stored);

private:
    void Rewrite(const EquipMatItem& item) override;
    bool AddNewStack(const ItemPtr& item);
    void Take(const ItemPtr& stack, int count);
};
