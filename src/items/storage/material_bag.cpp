/*
 * Keeps the player's materials as stacks, merging what arrives and taking what is spent. Bags of
 * gold or diamonds are turned into currency on arrival or on loading and never take a cell.
 * Spending passes through `Take`, which rewrites a stack that has something left and deletes one
 * that has not. Signals go out after the grid has changed, so listeners can read the new counts.
 */
#include "items/storage/material_bag.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/suit.h"
#include "items/storage/bag_tips.h"
#include "platform/text/text.h"

using enum eEquipMatItemType;

namespace {

auto OfKind(bool (*wanted)(eEquipMatItemType)) {
    return [wanted](const EquipMatItem& item) { return wanted(item._type); };
}

// The predicate holds `other` by reference, so it must be used while that item lives, as the
// searches here do at once.
auto Like(const EquipMatItem& other) {
    return [&other](const EquipMatItem& item) { return item.IsSame(other); };
}

// True means that the item has been credited as currency and must not be placed as well.
bool PayOut(const EquipMatItem& item) {
    if (IsGoldBag(item._type)) DataControl::Instance()->AddGold(item._count);
    if (IsDiamondBag(item._type)) DataControl::Instance()->AddDiamond(item._count);
    return IsGoldBag(item._type) || IsDiamondBag(item._type);
}

}  // namespace

bool MaterialBag::AddItem(const ItemPtr& item, bool show_get_tip) {
    // This comes before the check for room, so currency is credited even when the bag is full, and
    // without an `obtained` signal.
    if (PayOut(*item)) return true;
    if (IsFull()) {
        if (show_get_tip) Utils::ShowTip(text::Get("tip_max_itembag"));
        return false;
    }
    if (const ItemPtr stack = Find(Like(*item))) {
        // The arriving object gets no cell of its own: its count goes to the stack, and
        // `RefreshItem` stores the stack and reports its cell.
        stack->AddItemCount(item->_count);
        RefreshItem(*stack);
    } else if (!AddNewStack(item)) {
        return false;
    }
    if (show_get_tip) obtained.Emit(item);
    if (IsThorn(item->_type)) thorns_changed.Emit();
    return true;
}

bool MaterialBag::AddNewStack(const ItemPtr& item) {
    // Of all new stacks, only thorns are held to their cap.
    if (IsThorn(item->_type)) item->_count = std::min(item->_count, EquipMatItem::GetItemMaxCount(item->_type));
    return PlaceInFreeCell(item, [&] { return bag_tips::CheckStored(DataControl::Instance()->AddToMatBag(*item)); });
}

bool MaterialBag::RemoveItem(eEquipMatItemType type, int count) {
    const ItemPtr stack = GetItemByType(type);
    if (!stack) return false;
    // Thorns beyond their cap go as well.
    const int surplus = IsThorn(type) ? Saturate(int64_t{stack->_count} - EquipMatItem::GetItemMaxCount(type)) : count;
    // If the cap were 100, taking 5 from 120 thorns would take max(5, 20) = 20 and leave 100. From
    // 90, the surplus is -10 and just the 5 go. For other kinds both values equal `count`.
    Take(stack, std::max(count, surplus));
    return true;
}

bool MaterialBag::RemoveItem(const EquipMatItem& like, int count) {
    const ItemPtr stack = Find(Like(like));
    if (!stack) return false;
    // Read before `Take` changes the count. A stack of 3 asked for 5 is used up, and the answer is
    // false.
    const bool enough = stack->_count >= count;
    Take(stack, count);
    return enough;
}

bool MaterialBag::RemoveYinYang(eSuitType suit_type, int count) {
    // For this material `_star` holds the number of the suit, so the suit picks the stack.
    const ItemPtr stack =
        Find([&](const EquipMatItem& item) { return item._type == YinYangShenShi && item._star == ToInt(suit_type); });
    if (stack) Take(stack, count);
    return stack != nullptr;
}

bool MaterialBag::ConsumeYeShuiJing(int price) {
    // Crystals of any star pay, as they all count towards what the player can afford.
    if (GetItemCount(YeShuiJing) < price) {
        Utils::ShowTip(text::Get("tip_no_yeshuijing"));
        return false;
    }
    int left = price;
    // `Select` returns a separate list, so `Take` can empty cells during the loop. A price of 5
    // against stacks of 3 and 4 takes 3 from the first and 2 from the second, which keeps 2.
    for (const ItemPtr& stack : Select([](const EquipMatItem& item) { return item._type == YeShuiJing; })) {
        if (left <= 0) break;
        const int taken = std::min(left, stack->_count);
        Take(stack, taken);
        left -= taken;
    }
    return true;
}

// The caller must pass a pointer of its own and not the grid's cell: removal sets the cell to
// null, and the stack is still read afterwards for the thorn check.
void MaterialBag::Take(const ItemPtr& stack, int count) {
    // The subtraction is done in 64 bits, so it cannot overflow before the result is narrowed.
    stack->_count = Saturate(int64_t{stack->_count} - count);
    if (stack->_count > 0) {
        RefreshItem(*stack);
    } else {
        Remove(*stack, [&] { DataControl::Instance()->RemoveFromMatBag(stack->_save_id); });
    }
    if (IsThorn(stack->_type)) thorns_changed.Emit();
}

int MaterialBag::GetItemCount(eEquipMatItemType type, int star) const {
    // The sum over many stacks may exceed an `int`, so it is kept in 64 bits until the end.
    int64_t count = 0;
    for (const ItemPtr& stack : Select([&](const EquipMatItem& item) { return item._type == type; })) {
        if (star < 0 || stack->_star == star) count += stack->_count;
    }
    return Saturate(count);
}

MaterialBag::ItemPtr MaterialBag::GetItemByType(eEquipMatItemType type) const {
    return Find([&](const EquipMatItem& item) { return item._type == type; });
}

MaterialBag::Items MaterialBag::GetSoulList() const {
    return Select(OfKind(IsSoulBox));
}

MaterialBag::Items MaterialBag::GetAllGem() const {
    return Select(OfKind(IsGem));
}

MaterialBag::Items MaterialBag::GetAllYinYang() const {
    return Select([](const EquipMatItem& item) { return item._type == YinYangShenShi; });
}

MaterialBag::Items MaterialBag::GetConsumeList() const {
    return Select(OfKind(IsPotion));
}

MaterialBag::Items MaterialBag::GetAllHunZhu(int star) const {
    return Select([&](const EquipMatItem& item) { return IsHunZhu(item._type) && (star <= 0 || item._star == star); });
}

void MaterialBag::Sort() {
    // The highest value comes first, and equal values keep their present order because `Arrange`
    // sorts stably. The comparison has to stay strict, as sorting requires.
    Arrange(
        [](const ItemBase& a, const ItemBase& b) { return ItemBase::GetItemValue(&a) > ItemBase::GetItemValue(&b); });
}

void MaterialBag::Load(const Items& stored) {
    Items stacks;
    for (const ItemPtr& item : stored) {
        if (PayOut(*item)) {
            // The key goes as soon as the bag is credited; left in the store, it would be paid out
            // again at the next load.
            DataControl::Instance()->RemoveFromMatBag(item->_save_id);
        } else {
            stacks.push_back(item);
        }
    }
    // The item still carries its old `_bag_pos` when this runs, so the tip can point to the cell
    // that was contested.
    PlaceStored(stacks, [&](const EquipMatItem& item) {
        bag_tips::ShowCellTaken("tip_equipmat_repeat", item._bag_pos, page_size());
    });
    if (Find(OfKind(IsThorn))) thorns_changed.Emit();
    loaded.Emit();
}

void MaterialBag::Rewrite(const EquipMatItem& item) {
    DataControl::RefreshMatBag(item);
}
