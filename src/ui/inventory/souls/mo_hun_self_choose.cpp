/*
 * Shows a soul as a cell with a tick and a dimming mask. A tap only opens a preview in the soul
 * pop-up; the choice itself is made through `SetSelected`, which clears the other cells and
 * reports the chosen one.
 */
#include "ui/inventory/souls/mo_hun_self_choose.h"

#include "core/global_things.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

void MoHunSelfChoose::OnCreate() {
    const View tile =
        Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
            .Tint(kSoulTint)
            .Add(Icon({}, 156).Bind(_icon),
                 Icon(Picture("Theme/Rounded")).Tint(kBlack.WithAlpha(0.5f)).Cover().Bind(_mask),
                 Icon(Picture("Theme/Tick"), 64).Tint(theme::kGood).Anchor(kTopRight).Hidden().Bind(_selected));
    Column(tile, theme::Caption().TextAlign(Align::Centre).Width(kBagTileSize).Bind(_name))
        .Gap(theme::kSmallGap)
        .OnClick([this] { OnClickSelect(); })
        .BuildInto(object());
}

void MoHunSelfChoose::Setup(eMoHunType type) {
    _type = type;
    _icon->SetPicture(MoHun::GetIcon(type));
    _name->SetText(MoHun::GetName(type, true));
}

void MoHunSelfChoose::OnClickSelect() {
    // The preview gets a soul of its own, generated at each tap.
    SingleMoHunShow::Instance()->Show(MoHun::GenerateMoHunBuType(_type), eMoHunDetailShowType::SelfChoose, false,
                                      false);
}

void MoHunSelfChoose::SetSelected(bool is_sel) {
    _is_sel = is_sel;
    _mask->SetActive(!is_sel);
    _selected->SetActive(is_sel);
    _name->SetColor(is_sel ? kWhite : Color{0.25f, 0.25f, 0.25f});
    // The calls made to the siblings below end here, so they neither recurse nor emit the signal.
    if (!is_sel) return;
    for (Object* sibling : object().parent()->children()) {
        auto* cell = sibling->Get<MoHunSelfChoose>();
        // Siblings without this component are skipped.
        if (cell && cell != this) cell->SetSelected(false);
    }
    SingleMoHunShow::Instance()->_cell_selected.Emit(*this);
}
