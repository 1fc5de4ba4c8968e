/*
 * Holds equipment and consumables in one grid and answers searches over it. A newcomer is checked
 * for room, given its lock, stored, placed and then announced, in that order, so that listeners
 * find it already in its cell. Searches narrow the mixed contents by cast and hand out the bag's
 * own objects, not copies. Loading empties the grid before it refills it.
 */
#include "items/storage/equipment_bag.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/materials/consume_item.h"
#include "items/storage/bag_tips.h"
#include "platform/text/text.h"

namespace {

constexpr int kAutoLockQuality = 4;

// The cast drops items of other kinds before `wanted` sees them. Results are in cell order and
// share ownership with the bag, so a change to one of them is a change to the bag's item.
template <class Kind>
std::vector<std::shared_ptr<Kind>> ItemsOf(const EquipmentBag& bag, const auto& wanted) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const auto& item : bag.GetItems()) {
        if (auto kind = std::dynamic_pointer_cast<Kind>(item); kind && wanted(*kind)) found.push_back(std::move(kind));
    }
    return found;
}

// The option has to be on for either condition to count. With it on, a piece of quality 4 locks,
// and one of quality 3 locks only if it was locked already; with it off, the answer is false even
// for a locked piece.
bool LockedOnArrival(const Equipment& equip) {
    return DataControl::IsAutoLock() && (equip._locked || equip._data._quality >= kAutoLockQuality);
}

}  // namespace

bool EquipmentBag::AddItem(const ItemPtr& item, bool show_get_tip, bool force_lock, bool auto_fenjie) {
    if (IsFull()) {
        if (show_get_tip) Utils::ShowTip(text::Get("tip_max_equipbag"));
        return false;
    }
    if (show_get_tip) item->_isnew = true;
    if (const auto* equip = dynamic_cast<const Equipment*>(item.get())) {
        // This has to come before the store call, so that the item is written with its final lock.
        // Items that are not equipment keep the lock they came with.
        item->_locked = force_lock || LockedOnArrival(*equip);
    }
    const auto store = [&] { return bag_tips::CheckStored(DataControl::Instance()->AddToBag(*item)); };
    if (!PlaceInFreeCell(item, store)) return false;
    if (show_get_tip) obtained.Emit(item, auto_fenjie);
    return true;
}

bool EquipmentBag::RemoveItem(const ItemBase& item) {
    return Remove(item, [&] { DataControl::Instance()->RemoveFromBag(item._save_id); });
}

EquipmentBag::Equipments EquipmentBag::GetEquipmentByTypes(const std::vector<eEquipmentType>& equip_types,
                                                           int quality_require, const Equipment* except_equip,
                                                           bool include_forge_hammer) const {
    return ItemsOf<Equipment>(*this, [&](const Equipment& equip) {
        // The excluded piece is tested first, so it stays out even when it is a hammer and hammers
        // are let in. It is recognised by address: an equal piece elsewhere in the bag is still
        // listed.
        if (&equip == except_equip) return false;
        if (include_forge_hammer && Equipment::IsHammer(equip._data)) return true;
        return equip._data._quality >= quality_require && std::ranges::count(equip_types, equip._data._type) > 0;
    });
}

EquipmentBag::Equipments EquipmentBag::GetEquipmentOverQuality(int quality_min, bool need_plus) const {
    return ItemsOf<Equipment>(*this, [&](const Equipment& equip) {
        return equip._data._quality >= quality_min && (!need_plus || equip._data._forge_level > 0);
    });
}

// The type and a quality of at least `kLegendary` narrow the list first, then the first match in
// cell order wins.
std::shared_ptr<Equipment> EquipmentBag::GetFixedEquipment(eEquipmentType type, int fixed_index) const {
    for (const auto& equip : GetEquipmentByTypes({type}, EquipmentData::kLegendary)) {
        if (equip->_data._unique_id == fixed_index) return equip;
    }
    return nullptr;
}

// Both casts must succeed, so anything that is not a consumable is unequal to everything, itself
// included.
bool EquipmentBag::IsSameConsumeItem(const ItemBase& a, const ItemBase& b) {
    const auto* first = dynamic_cast<const ConsumeItem*>(&a);
    const auto* second = dynamic_cast<const ConsumeItem*>(&b);
    return first && second && first->_type == second->_type;
}

int EquipmentBag::GetConsumeItemCount(ConsumeItemType type) const {
    int count = 0;
    for (const auto& stack : ItemsOf<ConsumeItem>(*this, [&](const ConsumeItem& item) { return item._type == type; })) {
        count += stack->_count;
    }
    return count;
}

bool EquipmentBag::ConsumeGeneralItem(ConsumeItemType type) {
    return ConsumeAwakenGem(type, 1);
}

bool EquipmentBag::ConsumeAwakenGem(ConsumeItemType gemtype, int count) {
    // Stacks are not combined: with two stacks of 3, a request for 5 finds none, returns false and
    // takes nothing. A request for 2 leaves the first stack with 1.
    const auto stacks = ItemsOf<ConsumeItem>(
        *this, [&](const ConsumeItem& item) { return item._type == gemtype && item._count >= count; });
    if (stacks.empty()) return false;
    // The pointers in `stacks` keep this reference valid even after `Remove` has emptied the cell.
    ConsumeItem& stack = *stacks.front();
    stack._count -= count;
    // It has no key to delete: its `_save_id` would name a piece of equipment's.
    if (stack._count <= 0) Remove(stack, [] {});
    return true;
}

void EquipmentBag::Load(const Items& stored) {
    // A piece that has lost its cell to another is stored afresh, and locked as a newcomer would be; a lock that the
    // player set stays, whatever the option says.
    PlaceStored(stored, [](ItemBase& item) {
        if (const auto* equip = dynamic_cast<const Equipment*>(&item))
            item._locked = item._locked || LockedOnArrival(*equip);
        DataControl::Instance()->RemoveFromBag(item._save_id);
        // `_bag_pos` still names the taken cell here. `PlaceStored` then looks for a free cell and
        // rewrites the item with that position.
        DataControl::Instance()->AddToBag(item);
    });
}

void EquipmentBag::Rewrite(const ItemBase& item) {
    DataControl::RefreshBag(item);
}
