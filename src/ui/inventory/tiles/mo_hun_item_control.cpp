#include "ui/inventory/tiles/mo_hun_item_control.h"

#include "core/global_things.h"
#include "items/souls/hun_zhu.h"
#include "ui/inventory/tiles/tile_actions.h"
#include "ui/theme/theme.h"

namespace {

constexpr int kSocketStar = 5;

}  // namespace

void MoHunItemControl::OnCreate() {
    Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
        .Tint(kSoulTint)
        .Add(Icon({}, 156).Offset(0, -12).Bind(_icon), View::Of<HunZhuUI>().Offset(0, 86).Bind(_stars),
             Icon({}, 44).Offset(-80, -80).Hidden().Bind(_hunzhu_sign),
             theme::WorldText().FontSize(44).Anchor(kBottomRight).Offset(-12, 4).Bind(_type_name))
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
}

void MoHunItemControl::Setup(std::shared_ptr<MoHun> item) {
    _item = std::move(item);
    _icon->SetPicture(_item ? MoHun::GetIcon(_item->_type) : Picture());
    _stars->SetStar(_item ? _item->_star : 0);
    _type_name->SetText(_item ? std::to_string(_item->_level) : "");

    const bool has_socket = _item && _item->_star >= kSocketStar && _item->_hunzhu_info > 0;
    _hunzhu_sign->object().SetActive(has_socket);
    if (!has_socket) return;
    const int gem_star = HunZhu::GetHunZhuStar(_item->_hunzhu_info);
    _hunzhu_sign->SetPicture(GlobalThings::Instance()->_hunzhu_signs.at(gem_star > 0));
    _hunzhu_sign->SetColor(HunZhu::GetColor(gem_star));
}

void MoHunItemControl::OnClicked() {
    if (!_item) return;
    const TileActions& actions = *TileActions::Instance();
    const bool put = _show_type == eMoHunDetailShowType::AddToDock;
    const bool get = _show_type == eMoHunDetailShowType::GetFromDock;
    if (put && actions.direct_put()) {
        actions.add_soul_to_dock.Emit(_item);
    } else if (get && actions.direct_get()) {
        actions.get_soul_from_dock.Emit(_item);
    } else if (put || get) {
        actions.show_dock_soul.Emit(_item, _show_type);
    } else {
        actions.show_soul.Emit(_item);
    }
}
