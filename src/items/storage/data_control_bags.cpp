/*
 * Carries the saved side of the equipment, material and soul bags, the cauldron and the
 * consumables. Each call builds a short-lived StoreSlots for its section and leaves the reading
 * and writing to that. The load functions then hand the result to the live bag, while the page and
 * text functions work on the stored text alone. Some changes also raise the save version, through
 * AddSaveVersionIf.
 */
#include "core/data_control.h"
#include "items/equipment/equipment.h"
#include "items/materials/consume_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "items/storage/store_slots.h"

namespace {

// Built afresh for each call, so that it has the bag's present cell count. The prefix is part of
// the saved keys, and items saved under an old prefix would no longer be found if it changed.
StoreSlots EquipmentSlots() {
    return {"bag_item", EquipmentBag::Instance()->cell_count()};
}

StoreSlots MaterialSlots() {
    return {"mbag_item", MaterialBag::Instance()->cell_count()};
}

// MoHun::Save puts '|' between sub kinds, so that sign could not also mark where one soul ends on
// a page; hence a separator of its own.
StoreSlots SoulSlots() {
    return {"mhbag_item", SoulBag::Instance()->cell_count(), kSoulPageSeparator};
}

StoreSlots CauldronSlots() {
    return {"soul_mat"};
}

}  // namespace

// Hands the result back so that callers can return it directly. The version stays as it is when
// the slots report no change.
bool DataControl::AddSaveVersionIf(bool changed) {
    if (changed) AddSaveVersion();
    return changed;
}

bool DataControl::AddToBag(ItemBase& item) {
    return AddSaveVersionIf(EquipmentSlots().Add(item));
}

void DataControl::RemoveFromBag(int save_id) {
    AddSaveVersionIf(EquipmentSlots().Remove(save_id));
}

bool DataControl::UpdateBagEquipment(const Equipment& equip) {
    return AddSaveVersionIf(EquipmentSlots().Rewrite(equip));
}

// Rewrites the item as UpdateBagEquipment does, but leaves the save version alone and drops the
// result.
void DataControl::RefreshBag(const ItemBase& item) {
    EquipmentSlots().Rewrite(item);
}

void DataControl::ClearBag() {
    EquipmentSlots().Clear();
}

void DataControl::LoadBag() {
    // The slots ask the bag for its cell count before the bag loads anything, so its size must
    // already be set when this is called.
    EquipmentBag::Instance()->Load(EquipmentSlots().LoadEquipment());
}

bool DataControl::AddToMatBag(ItemBase& item) {
    return AddSaveVersionIf(MaterialSlots().Add(item));
}

void DataControl::RemoveFromMatBag(int save_id) {
    AddSaveVersionIf(MaterialSlots().Remove(save_id));
}

void DataControl::RefreshMatBag(const ItemBase& item) {
    MaterialSlots().Rewrite(item);
}

void DataControl::ClearMatBag() {
    MaterialSlots().Clear();
}

void DataControl::LoadMatBag() {
    MaterialBag::Instance()->Load(MaterialSlots().LoadMaterials());
}

bool DataControl::AddToMoHunBag(MoHun& mohun) {
    return AddSaveVersionIf(SoulSlots().Add(mohun));
}

void DataControl::RemoveFromMoHunBag(int save_id) {
    SoulSlots().Remove(save_id);
}

void DataControl::RefreshMoHunBag(const MoHun& mohun) {
    SoulSlots().Rewrite(mohun);
}

void DataControl::ClearMoHunBag() {
    SoulSlots().Clear();
}

void DataControl::LoadMoHunBag() {
    SoulBag::Instance()->Load(SoulSlots().LoadSouls());
}

std::string DataControl::GetEquipBagPageStr(int from, int count) {
    return EquipmentSlots().Page(from, count);
}

std::string DataControl::GetItemBagPageStr(int from, int count) {
    return MaterialSlots().Page(from, count);
}

std::string DataControl::GetMoHunBagPageStr(int from, int count) {
    return SoulSlots().Page(from, count);
}

void DataControl::SetEquipBagItem(int index, std::string_view data) {
    EquipmentSlots().SetText(index, data);
}

void DataControl::SetItemBagItem(int index, std::string_view data) {
    MaterialSlots().SetText(index, data);
}

void DataControl::SetMoHunBagItem(int index, std::string_view data) {
    SoulSlots().SetText(index, data);
}

// The material and its time live under separate keys and must change together. A null mat blanks
// the text and deletes the time, so that a later material at this index cannot pick up an old one.
void DataControl::SaveSoulMat(int index, const EquipMatItem* mat, int64_t time) {
    CauldronSlots().SetText(index, mat ? StoredText(*mat) : "");
    if (mat) {
        WriteLong(Key("soul_mat", index, "_time"), time);
    } else {
        DeleteKey(Key("soul_mat", index, "_time"));
    }
}

// Gives null for an index that holds nothing. The time saved beside the material is not part of
// the result.
std::shared_ptr<EquipMatItem> DataControl::GetSoulMat(int index) {
    return CauldronSlots().Has(index) ? EquipMatItem::Load(-1, CauldronSlots().Fields(index)) : nullptr;
}

// A null item writes an empty text over whatever was stored at pos.
void DataControl::SaveItem(int pos, const ConsumeItem* item) {
    StoreSlots("itembag_").SetText(pos, item ? ConsumeItemGenerator::GetInstance()->Save(*item, true).Dump() : "");
}
