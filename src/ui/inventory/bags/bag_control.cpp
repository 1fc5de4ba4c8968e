/*
 * Puts the equipment bag on a page of the main dialog and answers which pieces fit a hero's slot.
 * OnCreate hands the bag to the base screen, which asks MakeTile for each cell in view. It also
 * builds a second set of currency counters on the map, and both sets are fed by the same two
 * signals. The slot queries are static: they map a slot to equipment types, then filter and rank
 * what the bag holds.
 */
#include "ui/inventory/bags/bag_control.h"

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/map/hud_fade.h"
#include "world/map/map_control.h"

namespace {

constexpr int kWeaponSlot = 3;
constexpr int kHeroesWithWeaponText = 13;

// Slots 0 to 2 accept the same three types for every hero, while the other slots depend on
// hero_index. For the weapon slot the index must exist in the hero list.
std::vector<eEquipmentType> TypesForSlot(int slot, int hero_index) {
    using enum eEquipmentType;
    if (slot == 0) return {Head, Head_Dex, Head_Int};
    if (slot == 1) return {Chest, Chest_Dex, Chest_Int};
    if (slot == 2) return {Foot, Foot_Dex, Foot_Int};
    if (slot == kWeaponSlot) return DataControl::Instance()->_heros.at(hero_index)->_canuse_weapon_types;
    const eEquipmentType offhand = Utils::GetEquipmentTypeBySlotIndex(slot, hero_index);
    // None means the hero has nothing for this slot, and the empty list keeps it from being
    // searched for as a type.
    return offhand == None ? std::vector<eEquipmentType>() : std::vector{offhand};
}

}  // namespace

void BagControl::OnCreate() {
    Object& page = DlgAll::Instance()->AddPage(kTab, "equipment_bag", "ui_bag_equipment", Picture("Bags/Equipment"));
    Build(page, *EquipmentBag::Instance(), BatchButtons(), Counters());
    BuildBatchDialogs();

    Object& map_screen = *MapControl::Instance()->_map_ui;
    // Counters runs once for the page and once here, and each run binds another label into _golds
    // and _diamonds. That is why the setters loop over lists.
    Object& counters = Counters().Name("counters").Anchor(kTop).Offset(0, -36).Build(map_screen);
    counters.tag = HudFade::kStaysWhole;
    Utils::Instance()->_top_coin = counters.children().front();
    theme::RoundButton(
        "open_bag", Picture("Bags/Bag"), [] { DlgAll::Instance()->OnClickOpenDlg(kTab); }, "ui_bag")
        .Anchor(kBottom)
        .Offset(0, 64)
        .Build(*TalkManager::Instance()->_bottom_right_p);

    DataControl& data = *DataControl::Instance();
    data._gold_changed.Connect(*this, [this](double gold) { SetGold(gold); });
    data._diamond_changed.Connect(*this, [this](int diamond) { SetDiamond(diamond); });
}

View BagControl::Counters() {
    return theme::Line(theme::Counter(theme::GoldIcon(), theme::Value().Bind(_golds)).Width(340),
                       theme::Counter(theme::DiamondIcon(), theme::Value().Bind(_diamonds)).Width(340));
}

Object* BagControl::MakeTile(int pos) {
    return BagItemControl::Make(*_item_parent, EquipmentBag::Instance()->At(pos), EquipmentItemBottomBtnType::Sell);
}

void BagControl::SetGold(double gold) {
    for (Label* label : _golds) label->SetText(Utils::GetNumberStr(gold));
}

void BagControl::SetDiamond(int diamond) {
    for (Label* label : _diamonds) label->SetText(Utils::GetNumberStr(diamond));
}

// The weapon slot joins the names of all the types the hero can use, while other slots take the
// name of their first type, so slot 0 is named after Head. If no type fits a non-weapon slot, desc
// keeps what the caller put in it.
EquipmentBag::Equipments BagControl::GetEquipmentBySlotIndex(int type, int charIndex, std::string& desc) {
    const auto types = TypesForSlot(type, charIndex);
    if (type == kWeaponSlot) {
        std::vector<std::string> names;
        for (const eEquipmentType weapon : types) names.push_back(Equipment::GetPartDesc(weapon));
        desc = Join(names, ",");
    } else if (!types.empty()) {
        desc = Equipment::GetPartDesc(types.front());
    }
    auto found = EquipmentBag::Instance()->GetEquipmentByTypes(types);
    // The sort is stable, so equal scores keep the order the bag gave them: 50, 80, 50 becomes 80,
    // then the first 50, then the second.
    std::ranges::stable_sort(found, std::greater(), [](const auto& equip) { return equip->Gs(); });
    return found;
}

std::string BagControl::GetWeaponRequire(int charIndex) {
    // Texts are looked up for indices 0 to 12, and any other index gives an empty string.
    if (charIndex < 0 || charIndex >= kHeroesWithWeaponText) return "";
    return text::Get("ui_equipment_req_hero" + std::to_string(charIndex));
}
