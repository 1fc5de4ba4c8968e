/*
 * Provides the chips that the equipment filters are picked from. Filter chips behave like radio
 * buttons: a tap marks one, unmarks the others under the same parent and then notifies the owner.
 * Preference chips only report the tap, and show whatever rank SetOrder gives them. OnCreate binds
 * the labels, so Setup has to come after it.
 */
#include "ui/inventory/chooser/choice_chips.h"

#include "items/equipment/equipment.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"

namespace {

std::string ChipName(eEquipmentChooseSP equip_sp) {
    return fmt::format("chip_{}", EnumName(equip_sp));
}

}  // namespace

void ChoiceChip::OnCreate() {
    theme::Tab("chip", {}, [this] { OnChooseType(); }).Bind(_title).BuildInto(object());
}

void ChoiceChip::Fill(std::optional<std::string> name, int count, std::function<void()> notify) {
    if (name) _title->SetText(fmt::format("{}({})", *name, count));
    _notify = std::move(notify);
}

void ChoiceChip::OnChooseType() {
    if (_is_choosed) return;
    // SetChoosed does not notify, so of all the chips touched here only the tapped one reports,
    // and by then the marks are up to date.
    for (ChoiceChip* chip : object().parent()->GetAllBelow<ChoiceChip>(true)) chip->SetChoosed(chip == this);
    if (_notify) _notify();
}

void ChoiceChip::SetChoosed(bool choosed) {
    _is_choosed = choosed;
    object().Get<theme::Selectable>()->SetSelected(choosed);
}

std::string ChooseEquipAttrType::GetEquipmentSPName(eEquipmentChooseSP equip_sp) {
    const std::string key = fmt::format("EquipSP_{}", EnumName(equip_sp));
    // A speciality without a text gives an empty name.
    return text::Has(key) ? text::Get(key) : "";
}

void ChooseEquipAttrType::Setup(eEquipmentChooseSP equip_sp, std::function<void(ChooseEquipAttrType&)> notify,
                                int count) {
    _equip_sp = equip_sp;
    object().name = ChipName(equip_sp);
    // The base class stores a callback without arguments, so this wrapper adds the chip in its
    // concrete type.
    Fill(GetEquipmentSPName(equip_sp), count, [this, notify] {
        if (notify) notify(*this);
    });
}

void ChooseEquipType::Setup(std::vector<eEquipmentType> equip_types, std::function<void(ChooseEquipType&)> notify,
                            int count) {
    _equip_types = std::move(equip_types);
    // Reads the member, since the parameter has just been moved from. An empty list counts as None
    // for the object's name but leaves the title alone; a list starting with None is titled as all
    // types.
    const eEquipmentType first = _equip_types.empty() ? eEquipmentType::None : _equip_types.front();
    object().name = fmt::format("chip_{}", EnumName(first));
    std::optional<std::string> name;
    if (!_equip_types.empty())
        name = first == eEquipmentType::None ? text::Get("equip_All_type") : Equipment::GetPartDesc(first);
    Fill(std::move(name), count, [this, notify] {
        if (notify) notify(*this);
    });
}

void AutoEquipSelType::OnCreate() {
    theme::Card("chip", [this] { OnClicked(); })
        .Add(theme::Heading().Width(32).Bind(_lb_order), theme::Body().OneLine().Grow().Bind(_title))
        .MinSize(340, theme::kTouchSize)
        .BuildInto(object());
}

void AutoEquipSelType::Setup(eEquipmentChooseSP equip_sp, std::function<void(AutoEquipSelType&)> notify) {
    _equip_sp = equip_sp;
    _notify = std::move(notify);
    object().name = ChipName(equip_sp);
    _title->SetText(ChooseEquipAttrType::GetEquipmentSPName(equip_sp));
    SetOrder(0);
}

// A positive order shows its number and marks the chip; 0 clears both.
void AutoEquipSelType::SetOrder(int order) {
    _order = order;
    _lb_order->SetText(order > 0 ? std::to_string(order) : "");
    object().Get<theme::Selectable>()->SetSelected(order > 0);
}

void AutoEquipSelType::OnClicked() {
    // The chip leaves its own order unchanged, so the receiver has to call SetOrder for a tap to
    // show.
    if (_notify) _notify(*this);
}
