/*
 * Builds two kinds of line for a soul's card: a bonus with a coloured mark, and the gem socket.
 * The socket keeps the packed gem value and the soul it belongs to. `Setup` fills it and ends in
 * `RefreshEdit`, which decides whether it can be tapped; a tap asks the soul pop-up to open its
 * gem panel, and `SetShowingPlugGem` shows that state.
 */
#include "ui/inventory/souls/mo_hun_attr.h"

#include "core/global_things.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/hun_zhu.h"
#include "platform/text/text.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/theme/theme.h"

namespace {

constexpr float kBonusSize = 38;

}  // namespace

void MoHunAttr::OnCreate() {
    Row(Icon(Picture("Theme/Disc"), 24).Bind(_icon), theme::Body().FontSize(kBonusSize).Tint(kWhite).Grow().Bind(_desc))
        .Gap(16)
        .BuildInto(object());
}

void MoHunAttr::SetAttrDesc(std::string desc, int level) {
    _desc->SetText(std::move(desc));
    const std::vector<Color>& colors = GlobalThings::Instance()->_mohun_attr_colors;
    // A level outside the palette keeps the former colour: with five colours, only 0 to 4 change
    // it.
    if (level >= 0 && level < std::ssize(colors)) _icon->SetColor(colors[level]);
}

void MoHunAttr::SetAttrBaseColor(Color color) {
    _desc->SetColor(color);
}

int MoHunAttr::GetHeight() const {
    return Truncate<int>(_desc->PrintedSize().y);
}

void MoHunAttrGemSlot::OnCreate() {
    Row(Icon(Picture("Theme/Rounded")).Cover().Bind(_bg),
        Icon(GlobalThings::Instance()->_hunzhu_signs.at(1), 44).Bind(_icon),
        theme::Body().FontSize(kBonusSize).Grow().Bind(_desc), View::Of<HunZhuUI>().Size(200, 40).Bind(_stars),
        Icon(Picture("Souls/Fold"), 44).Tint(theme::kGold).Bind(_edit_sign))
        .Name("soul_socket")
        .Gap(theme::kSmallGap)
        .Padding(16, 8)
        .MinSize(0, 88)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
    SetShowingPlugGem(false);
}

void MoHunAttrGemSlot::Setup(int hunzhu_info, std::shared_ptr<MoHun> own_mohun, bool can_edit) {
    _hunzhu_info = hunzhu_info;
    _own_mohun = std::move(own_mohun);
    const bool filled = HunZhu::HoldsGem(hunzhu_info);
    // An empty socket counts as star 0, and its value is not asked for a star.
    const int star = filled ? HunZhu::GetHunZhuStar(hunzhu_info) : 0;
    _icon->object().SetActive(filled);
    _icon->SetColor(HunZhu::GetColor(star));
    _desc->SetText(filled ? EquipMatItem::GetName(HunZhu::GetHunZhuMatType(hunzhu_info), star)
                          : text::Get("ui_empty_hunzhu_slot"));
    HunZhu::SetStarsState(_stars->_stars, star, false);
    RefreshEdit(can_edit);
}

void MoHunAttrGemSlot::RefreshEdit(bool can_edit) {
    _can_edit = can_edit;
    _edit_sign->SetActive(_own_mohun && can_edit);
    // `active` reflects the line above: a socket that cannot be edited gets a flat dark ground,
    // while an editable one keeps its own.
    if (!_edit_sign->active()) _bg->SetColor(Color::Bytes(20, 20, 20));
}

void MoHunAttrGemSlot::OnClicked() {
    if (_own_mohun && _can_edit) SingleMoHunShow::Instance()->ShowPlugHunZhu();
}

void MoHunAttrGemSlot::SetShowingPlugGem(bool is_showing) {
    _bg->SetColor(is_showing ? Color::Bytes(64, 64, 64) : Color::Bytes(16, 16, 16));
    // A negative scale mirrors the sign, so one picture serves both states.
    _edit_sign->scale.x = is_showing ? 1 : -1;
}

int MoHunAttrGemSlot::GetHeight() const {
    return Truncate<int>(_desc->PrintedSize().y);
}
