/*
 * Shows one gem with its stars and a button that either takes it out of the socket or puts it in.
 * `Setup` stores the item and the direction, and the tap reads both to call the matching method of
 * the soul pop-up.
 */
#include "ui/inventory/souls/choose_hun_zhu_control.h"

#include "core/global_things.h"
#include "items/materials/equip_mat_item.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/theme/theme.h"

void ChooseHunZhuControl::OnCreate() {
    const View tile =
        Icon(GlobalThings::Instance()->_general_bg_frame, theme::kTileSize)
            .Tint(theme::kFaint)
            .Bind(_bg)
            .Add(Icon({}, 104).Offset(0, -10).Bind(_icon), View::Of<HunZhuUI>().Scale(0.7f).Offset(0, 56).Bind(_stars),
                 theme::WorldText().Anchor(kBottomRight).Offset(-10, 2).Bind(_count_lb));
    theme::Card("soul_gem")
        .Add(tile, Column(theme::Body().Bind(_name), theme::Caption().Bind(_desc)).Justify(Align::Centre).Grow(),
             theme::Button("gem_do", {}, [this] { OnClickSelected(); }).MinSize(200, 0).Bind(_right_btn_lb))
        .BuildInto(object());
}

void ChooseHunZhuControl::Setup(std::shared_ptr<EquipMatItem> item, int count, bool drop_or_plug) {
    _item = std::move(item);
    _drop_or_plug = drop_or_plug;
    // Switching the label's parent hides the button together with its text.
    _right_btn_lb->object().parent()->SetActive(_item != nullptr);
    _right_btn_lb->SetKey(drop_or_plug ? "ui_equipment_drop" : "ui_equipment_plug");
    // A count belongs to a stack in the bag; the socket's own row shows none.
    _count_lb->object().SetActive(_item && !drop_or_plug);
    _count_lb->SetText(std::to_string(count));

    _icon->SetPicture(_item ? _item->GetIconTexture() : GlobalThings::Instance()->_gem_empty);
    _icon->SetColor(_item ? kWhite : kBlack);
    _icon->object().scale = _item ? Vec3(1) : Vec3(0.5f, 0.5f, 1);
    _name->Say(_item ? Verbatim(_item->_descname) : Words("ui_empty_hunzhu_slot"));
    _desc->SetText(_item ? _item->_desc : "");
    _stars->SetStar(_item ? _item->_star : 0);
}

void ChooseHunZhuControl::OnClickSelected() {
    if (!_item) return;
    SingleMoHunShow& popup = *SingleMoHunShow::Instance();
    if (_drop_or_plug) {
        // The socket gives back one gem, built anew from type and star, whereas a plug hands over
        // the stack's own object.
        popup.DropHunZhu(EquipMatItem::GenerateEquipMatByType(_item->_type, 1, _item->_star));
    } else {
        popup.PlugHunZhu(_item);
    }
}
