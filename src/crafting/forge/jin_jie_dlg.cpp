#include "crafting/forge/jin_jie_dlg.h"

#include <fmt/core.h>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/forge/units.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

bool BelowMaxLevel(const EquipmentData& data) {
    return data._level < DataControl::Instance()->_maxEquipLevel;
}

constexpr Color kShort{1, 0.25f, 0.25f};

}  // namespace

void JinJieDlg::OnCreate() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    const auto card = [](Ref<EquipmentItemControl>& control, Ref<Object>& shine, const char* caption) {
        return Column(theme::Caption(caption).TextAlign(Align::Centre),
                      Stack(View::Of<EquipmentItemControl>().Bind(control),
                            Icon(Picture("Theme/Glow")).Cover().Hidden().Bind(shine)))
            .AlignItems(Align::Centre);
    };
    const auto mat_icon = [this] { return Icon({}, 64).Bind(_mat_icons); };
    _dlg = &theme::Dialog(
                "advance", "ui_jinjie_title", [this] { OnClickClose(); },
                theme::Line(card(_equip_orig, _shine_orig, "ui_jinjie_before"),
                            Icon(Picture("Forge/Arrow"), 120).AlignSelf(Align::Centre),
                            card(_equip_result, _shine_result, "ui_jinjie_after"))
                    .Justify(Align::Centre),
                Row(theme::IconButton("advance_help", Picture("Forge/Help"), [this] { OnClickShowHelp(); }), Spacer(),
                    theme::Caption("ui_jinjie_owned"), mat_icon(), theme::Value().Bind(_yushi_count),
                    theme::Caption("ui_jinjie_cost"), mat_icon(), theme::Value().Bind(_jinjie_cost),
                    theme::Button("advance_do", {}, [this] { OnClickJinJie(); })
                        .With<ButtonState>()
                        .Bind(_jinjie_btn)
                        .Bind(_jinjine_btn_lb))
                    .Gap(theme::kGap)
                    .AlignItems(Align::Centre))
                .Build(layer);
    _jinjie_help = &theme::Dialog(
                        "advance_help_panel", "ui_jinjie_title", [this] { OnClickCloseHelp(); },
                        theme::Paragraph("ui_jinjie_help"))
                        .Build(layer);
}

void JinJieDlg::ShowJinJie(EquipmentItemControl& equipment) {
    _asked_by = &equipment;
    ShowJinJie(equipment.GetCurEquipment(), equipment.GetFromType(), equipment.GetHeroIndex(),
               equipment.GetSlotIndex());
}

void JinJieDlg::ShowJinJie(std::shared_ptr<Equipment> equipment, EquipmentItemType from_type, int hero_index,
                           int slot_index) {
    if (!equipment) return;
    Utils::PopupDialog(*_dlg);
    _equipment_orig = std::move(equipment);
    _from_type = from_type;
    _hero_index = hero_index;
    _slot_index = slot_index;
    Refresh();
}

int JinJieDlg::GetJinJieCost(const EquipmentData& equip, bool lv_or_forge_lv) {
    return lv_or_forge_lv ? 1 : equip._forge_level + 1;
}

eEquipMatItemType JinJieDlg::CostMaterial(const EquipmentData& equip) {
    return BelowMaxLevel(equip) ? eEquipMatItemType::YiShiYunTie : eEquipMatItemType::YuanGuYuShi;
}

std::shared_ptr<Equipment> JinJieDlg::GetJinJieEquipment(const Equipment& equip_orig) {
    std::shared_ptr<Equipment> result = equip_orig.Clone();
    result->_data.Forge();
    result->Reinit();
    return result;
}

void JinJieDlg::Refresh() {
    if (!_equipment_orig) return;
    const EquipmentData& data = _equipment_orig->_data;
    const eEquipMatItemType mat = CostMaterial(data);
    for (const auto& icon : _mat_icons) icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(mat, 0)));
    const int owned = forge_units::Owned(mat);
    _yushi_count->SetText(std::to_string(owned));
    const bool level_step = BelowMaxLevel(data);
    if (level_step || data._forge_level < EquipmentData::GetMaxForgeLevel()) {
        const int cost = GetJinJieCost(data, level_step);
        _jinjine_btn_lb->SetText(text::Get(level_step ? "ui_upgradelv" : "ui_jinjie"));
        _jinjie_cost->SetText(fmt::format("x{}", cost));
        _jinjie_cost->SetColor(owned < cost ? kShort : kWhite);
        _jinjie_btn->SetAvailable(owned >= cost);
    } else {
        _jinjine_btn_lb->SetText(text::Get("ui_level_max"));
        _jinjie_cost->SetText("");
        _jinjie_btn->SetAvailable(false);
    }
    _equipment_result = GetJinJieEquipment(*_equipment_orig);
    const auto role = EquipmentItemBottomBtnType::None;
    _equip_orig->Setup(_equipment_orig, data._type, role, _from_type, _hero_index, _slot_index);
    _equip_result->Setup(_equipment_result, data._type, role, _from_type, _hero_index, _slot_index);
}

void JinJieDlg::OnClickJinJie() {
    if (!_equipment_orig) return;
    Equipment& piece = *_equipment_orig;
    const EquipmentData& data = piece._data;
    const bool level_step = BelowMaxLevel(data);
    if (!level_step && data._forge_level >= EquipmentData::GetMaxForgeLevel()) return Tip("tip_jinjie_max");
    const eEquipMatItemType mat = CostMaterial(data);
    const int cost = GetJinJieCost(data, level_step);
    if (forge_units::Owned(mat) < cost) return Tip("tip_no_yushi");
    const bool worn = _from_type == EquipmentItemType::Hero;
    if (level_step && worn) {
        // The hero must reach the level that the piece will have.
        const CharControl* hero = HeroInfoControl::Instance()->GetCurrentHero();
        if (!hero || hero->_charState._level < data.RequireLv() + 1) return Tip("tip_hero_lv_low");
    }
    forge_units::Spend(mat, cost);
    if (!piece.JinJie(worn)) return;
    piece.Reinit();
    if (_asked_by && _asked_by->GetCurEquipment() == _equipment_orig) {
        _asked_by->SaveCurrentEquipment();
        SingleItemShowControl::Instance()->RefreshShow();
    } else if (CharControl* hero = worn ? HeroInfoControl::Instance()->GetCurrentHero() : nullptr) {
        HeroInfoControl::Instance()->Rebuild(*hero);  // opened from elsewhere, the wearer still takes the new level
    } else if (_from_type == EquipmentItemType::Bag) {
        EquipmentBag::Instance()->RefreshItem(piece);
    }
    ShowShine();
    SoundManager::Instance()->PlaySound("Forge");
    Tip("tip_jinjie_success");
}

void JinJieDlg::ShowShine() {
    Start(Flash(_shine_orig));
    Start(Flash(_shine_result));
}

Routine JinJieDlg::Flash(Ref<Object> shine) {
    shine->SetActive(true);
    shine->alpha = 1;
    co_await Seconds(0.3f);
    Refresh();
    tween::FadeTo(*shine, 0, 0.5f);
    co_await Seconds(0.9f);
    shine->SetActive(false);
}

void JinJieDlg::OnClickClose() {
    _dlg->SetActive(false);
}

void JinJieDlg::OnClickShowHelp() {
    Utils::PopupDialog(*_jinjie_help);
}

void JinJieDlg::OnClickCloseHelp() {
    _jinjie_help->SetActive(false);
}
