/*
 * Reads and writes item texts under keys made of a stem and a number. Saving turns an item into
 * JSON text; loading parses each occupied slot and passes its number and fields to the item's own
 * loader. Empty slots are skipped, and a damaged text yields an empty object in place of an error.
 */
#include "items/storage/store_slots.h"

#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"

std::string StoredText(const ItemBase& item) {
    if (const auto* equipment = dynamic_cast<const Equipment*>(&item)) {
        return Equipment::GetEquipmentJson(*equipment).Dump();
    }
    const auto* material = dynamic_cast<const EquipMatItem*>(&item);
    // An item that is neither equipment nor material gives an empty text, which
    // `ShopRecords::SetShopItems` takes as a sign to leave it out.
    return material ? EquipMatItem::Save(*material).Dump() : "";
}

std::string StoredText(const MoHun& mohun) {
    return MoHun::Save(mohun).Dump();
}

Json StoreSlots::Fields(int id) const {
    // Valid JSON that is not an object, such as a bare number, counts as damaged too, so callers
    // can look up fields without checking.
    if (auto json = Json::Parse(Text(id)); json && json->is_object()) return std::move(*json);
    LogWarning("the stored item {} is damaged", Key(_stem, id));
    return Json::MakeObject();
}

void StoreSlots::SetText(int id, std::string_view text) const {
    // An empty text deletes the key, so that the slot does not hold an empty record.
    if (text.empty()) {
        DeleteKey(Key(_stem, id));
    } else {
        WriteString(Key(_stem, id), text);
    }
}

bool StoreSlots::Remove(int id) const {
    if (!Has(id)) return false;
    DeleteKey(Key(_stem, id));
    return true;
}

void StoreSlots::Clear() const {
    for (int id = 0; id < _count; ++id) Remove(id);
}

std::string StoreSlots::Page(int from, int count) const {
    std::vector<std::string> texts;
    // The range is half open: from 20 with a count of 3, slots 20, 21 and 22 are read.
    for (int id = from; id < from + count; ++id) texts.push_back(Text(id));
    return Join(texts, {&_separator, 1});
}

std::optional<int> StoreSlots::FirstFree() const {
    for (int id = 0; id < _count; ++id) {
        if (!Has(id)) return id;
    }
    return std::nullopt;
}

// The list's element type is whatever `load` returns. As the return type is deduced, this
// definition has to stay above the functions that call it.
auto StoreSlots::LoadEach(const auto& load) const {
    std::vector<decltype(load(0, Json()))> items;
    for (int id = 0; id < _count; ++id) {
        if (Has(id)) items.push_back(load(id, Fields(id)));
    }
    return items;
}

std::vector<std::shared_ptr<ItemBase>> StoreSlots::LoadEquipment() const {
    // The return type is spelled out because `LoadEach` builds its list from it; otherwise the
    // result would be a vector of `Equipment` pointers, which does not convert.
    return LoadEach(
        [](int id, const Json& json) -> std::shared_ptr<ItemBase> { return std::make_shared<Equipment>(id, json); });
}

std::vector<std::shared_ptr<EquipMatItem>> StoreSlots::LoadMaterials() const {
    return LoadEach(EquipMatItem::Load);
}

std::vector<std::shared_ptr<MoHun>> StoreSlots::LoadSouls() const {
    return LoadEach(MoHun::Load);
}
