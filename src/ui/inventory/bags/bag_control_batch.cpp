/*
 * Carries out the bag's bulk actions: sorting, dismantling and unlocking. The buttons open dialogs
 * built once by BuildBatchDialogs, and each choice runs its action on the shared EquipmentBag and
 * then hides its dialog. Dismantling turns pieces into material stacks that are dropped on the
 * map, either one piece at a time or merged by quality. Sorting reduces each item to one integer,
 * so both orders share a comparator.
 */
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

// Sort keys are built from these offsets. A stack of type 7 gets 1,000,007, which puts it ahead of
// equipment whose score is lower than that in the quality order.
constexpr int kConsumableValue = 1'000'000;
constexpr int kValuePerType = 10'000'000;

std::shared_ptr<EquipMatItem> RollBaseMaterial(const Equipment& equip) {
    // The roll can lower the count, so a piece with a count of 1 and a roll of -1 would yield 0;
    // the maximum raises that to 1.
    const int count = std::max(1, equip.GetSellMatCount() + Random::Shared().Range(-1, 2));
    return EquipMatItem::GenerateEquipMatByType(equip.GetSellMatType(), count, equip.GetSellMatStar());
}

void DropAtHero(std::shared_ptr<ItemBase> stack, bool play_sound) {
    MapControl::Instance()->DropItem(std::move(stack), std::nullopt, 0, play_sound);
}

// The bag's query is narrowed to exactly one quality. The result is a list of its own, so callers
// may remove pieces from the bag while walking it.
EquipmentBag::Equipments PiecesOfQuality(int quality) {
    auto pieces = EquipmentBag::Instance()->GetEquipmentOverQuality(quality, false);
    std::erase_if(pieces, [quality](const auto& equip) { return equip->_data._quality != quality; });
    return pieces;
}

}  // namespace

View BagControl::BatchButtons() {
    return theme::Line(theme::Button("sort_equipment", "ui_bag_sort", [this] { OnClickSortBag(); }),
                       theme::QuietButton("dismantle_all", "ui_bag_dismantle", [this] { OnClickOpenSellBat(); }),
                       theme::QuietButton("unlock_all", "ui_bag_unlock", [this] { OnClickOpenUnlockBat(); }));
}

void BagControl::BuildBatchDialogs() {
    // Binds a member handler to this object, so the dialogs' actions rely on this BagControl still
    // being there.
    const auto act = [this](void (BagControl::*handler)()) { return Action(std::bind_front(handler, this)); };
    const auto choice = [&](const std::string& name, void (BagControl::*handler)()) {
        return theme::Button(name, "ui_bag_" + name, act(handler)).MinSize(640, theme::kTouchSize);
    };
    Object& layer = Canvas::Layer(CanvasLayer::Popups);
    _sort_type_dlg = &theme::Dialog("sort_dialog", "ui_bag_sort", act(&BagControl::OnCancelSortEquip),
                                    choice("sort_by_quality", &BagControl::OnClickSortByQuality),
                                    choice("sort_by_type", &BagControl::OnClickSortByType))
                          .Build(layer);
    _sell_bat_dlg = &theme::Dialog("dismantle_dialog", "ui_bag_dismantle", act(&BagControl::OnClickCloseSellBat),
                                   theme::Message("ui_bag_dismantle_help"),
                                   choice("dismantle_0", &BagControl::OnClickSellAllQuality0),
                                   choice("dismantle_1", &BagControl::OnClickSellAllQuality1),
                                   choice("dismantle_2", &BagControl::OnClickSellAllQuality2),
                                   choice("dismantle_3", &BagControl::OnClickSellAllQuality3))
                         .Build(layer);
    _unlock_bat_dlg = &theme::Dialog("unlock_dialog", "ui_bag_unlock", act(&BagControl::OnCancelUnlockBat),
                                     choice("unlock_4", &BagControl::OnClickUnlockAllEquip4),
                                     choice("unlock_5", &BagControl::OnClickUnlockAllEquip5))
                           .Build(layer);
}

void BagControl::OnClickSortBag() {
    Utils::PopupDialog(*_sort_type_dlg);
}

void BagControl::OnClickOpenSellBat() {
    Utils::PopupDialog(*_sell_bat_dlg);
}

void BagControl::OnClickOpenUnlockBat() {
    Utils::PopupDialog(*_unlock_bat_dlg);
}

int BagControl::GetItemValue(const ItemBase* i) {
    if (const auto* equip = dynamic_cast<const Equipment*>(i)) return equip->Gs();
    const auto* stack = dynamic_cast<const ConsumeItem*>(i);
    // Anything that is neither equipment nor a consumable, a null pointer included, gets 0 and
    // sorts behind items with a positive key.
    return stack ? ToInt(stack->_type) + kConsumableValue : 0;
}

int BagControl::GetItemValueByType(const ItemBase* i) {
    const auto* equip = dynamic_cast<const Equipment*>(i);
    // Lower type numbers come first, and the score decides within a type. Type 3 with score 500
    // gives 97 * 10,000,000 + 500 = 970,000,500. This holds while scores stay below 10,000,000; a
    // larger one would spill into the next type's range. Stacks get no type part.
    return GetItemValue(i) + (equip ? (100 - ToInt(equip->_data._type)) * kValuePerType : 0);
}

void BagControl::DoSort(bool by_quality_or_type) {
    const auto value = by_quality_or_type ? GetItemValue : GetItemValueByType;
    // The comparison must stay strict: with >= two equal items would each claim to precede the
    // other, which is not a valid ordering.
    EquipmentBag::Instance()->Arrange([value](const ItemBase& a, const ItemBase& b) { return value(&a) > value(&b); });
    SoundManager::Instance()->PlaySound("BagSort");
}

void BagControl::SortAndClose(bool by_quality) {
    DoSort(by_quality);
    OnCancelSortEquip();
}

bool BagControl::SellEquipment(std::shared_ptr<Equipment> equipment) {
    // Removal comes first, so a piece that is not in the bag yields nothing. The shared pointer
    // passed by value keeps the piece alive after the bag lets it go, and the data reference below
    // depends on that.
    if (!EquipmentBag::Instance()->RemoveItem(*equipment)) return false;
    const EquipmentData& data = equipment->_data;
    DropAtHero(RollBaseMaterial(*equipment), true);
    if (data._yuangu == EquipmentData::kAncient || data._yuangu == EquipmentData::kPrimordial) {
        // An ancient piece gives 1 shard and a primordial one 4, on top of the base material.
        const int shards = data._yuangu == EquipmentData::kAncient ? 1 : 4;
        DropAtHero(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::YuanGuSuiPian, shards), true);
    }
    // A socketed gem comes back as a single item of its own type and level.
    if (const int gem = data._gem_info; Gem::IsSocketed(gem)) {
        DropAtHero(EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(gem), 1, Gem::GetGemLv(gem)), true);
    }
    SoundManager::Instance()->PlaySound("EquipFenJie");
    return true;
}

void BagControl::SellByQuality(int quality) {
    std::vector<std::shared_ptr<EquipMatItem>> yields;
    for (const auto& equip : PiecesOfQuality(quality)) {
        if (equip->_locked) continue;
        const auto stack = RollBaseMaterial(*equip);
        // Like materials are merged before dropping, so pieces yielding 3 and 4 of the same
        // material leave one stack of 7 rather than two drops.
        const auto same = std::ranges::find_if(yields, [&](const auto& other) { return other->IsSame(*stack); });
        if (same == yields.end()) {
            yields.push_back(stack);
        } else {
            (*same)->_count += stack->_count;
        }
        // The yield is rolled before the piece leaves the bag, and the drops wait until the loop
        // is done.
        EquipmentBag::Instance()->RemoveItem(*equip);
    }
    // The drops are silent because one sound is played for the whole batch.
    for (const auto& stack : yields) DropAtHero(stack, false);
    SoundManager::Instance()->PlaySound("EquipFenJie");
}

void BagControl::SellUpToAndClose(int highest_quality) {
    // A limit of 2 dismantles qualities 0, 1 and 2 in turn. Stacks are merged within a quality,
    // not across them.
    for (int quality = 0; quality <= highest_quality; ++quality) SellByQuality(quality);
    OnClickCloseSellBat();
}

void BagControl::DoBatUnlock(int quality) {
    for (const auto& equip : PiecesOfQuality(quality)) {
        equip->_locked = false;
        // The lock flag is set directly on the piece, so the bag has to be told of the change
        // separately.
        EquipmentBag::Instance()->RefreshItem(*equip);
    }
}

void BagControl::UnlockAndClose(int quality) {
    DoBatUnlock(quality);
    OnCancelUnlockBat();
}
