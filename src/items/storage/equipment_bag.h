#pragma once

#include <string>

#include "core/singleton.h"
#include "items/item_base.h"
#include "items/storage/item_grid.h"

class Equipment;
enum class ConsumeItemType : int;
enum class eEquipmentType : int;

// The equipment that is neither worn nor docked. Each change is stored at once.
class EquipmentBag : public Singleton<EquipmentBag>, public ItemGrid<ItemBase> {
public:
    using Equipments = std::vector<std::shared_ptr<Equipment>>;

    EquipmentBag() : ItemGrid(8, 8, 4) {}

    // What arrived, when the player is to be told, and whether it is about to be dismantled automatically.
    Signal<const ItemPtr&, bool> obtained;

    // Unless `force_lock` locks it, the automatic-lock option decides the newcomer's lock.
    bool AddItem(const ItemPtr& item, bool show_get_tip = true, bool force_lock = false, bool auto_fenjie = false);
    bool RemoveItem(const ItemBase& item);

    // Whether it would be full with `add_count` more, so that one item beyond those would not fit.
    bool IsFull(int add_count = 0) const { return GetBagItemCount() + add_count >= cell_count(); }

    // `include_forge_hammer` lets the hammer in whatever its type and quality.
    Equipments GetEquipmentByTypes(const std::vector<eEquipmentType>& equip_types, int quality_require = 0,
                                   const Equipment* except_equip = nullptr, bool include_forge_hammer = false) const;
    // `need_plus` asks for pieces that have been forged further.
    Equipments GetEquipmentOverQuality(int quality_min, bool need_plus) const;
    // A legendary of one design, or null.
    std::shared_ptr<Equipment> GetFixedEquipment(eEquipmentType type, int fixed_index) const;

    // Consumables have no key of their own, so their counts change in memory only.
    static bool IsSameConsumeItem(const ItemBase& a, const ItemBase& b);
    int GetConsumeItemCount(ConsumeItemType type) const;
    bool ConsumeGeneralItem(ConsumeItemType type);
    // Takes `count` from the first stack that holds as many.
    bool ConsumeAwakenGem(ConsumeItemType gemtype, int count);

    void Load(const Items& stored);

private:
    void Rewrite(const ItemBase& item) override;
};
