/*
 * Shows how many thorns of one kind the bag holds, and whether their automatic use is switched
 * off. `_normal_or_yongye` picks the kind, true for the common one, and must be set before
 * OnCreate chooses the icon.
 */
#include "world/things/xian_ren_zhang_buff_show.h"

#include "core/data_control.h"
#include "items/storage/material_bag.h"
#include "ui/theme/theme.h"

namespace {

constexpr Color kNormalFrame{0.25f, 1, 0}, kYongYeFrame{0.8f, 0.25f, 0.8f}, kUnusedFrame{0.2f, 0.2f, 0.2f};

}  // namespace

void XianRenZhangBuffShow::OnCreate() {
    const Picture thorn(_normal_or_yongye ? "EquipMat/XianRenZhangDeCi" : "EquipMat/YongYeZhiCi");
    Stack(Icon(Picture("Theme/Tile")).Cover().Bind(_xrz_frame), Icon(thorn, 88).Bind(_xrz_icon),
          theme::WorldText().Anchor(kBottomRight).Offset(-10, 4).Bind(_xrz_buff_count))
        .Size(124)
        .BuildInto(object());
}

void XianRenZhangBuffShow::Refresh() {
    const auto kind = _normal_or_yongye ? eEquipMatItemType::XianRenZhangDeCi : eEquipMatItemType::YongYeZhiCi;
    const int count = MaterialBag::Instance()->GetItemCount(kind);
    // With none left the whole display is hidden, so a zero is never seen.
    object().SetActive(count > 0);
    _xrz_buff_count->SetText(std::to_string(count));

    const bool unused = DataControl::GetForbidAutoUse(static_cast<int>(kind));
    // Being switched off comes before the kind: both kinds then get the same dark frame, and the
    // parts are drawn at half strength.
    _xrz_frame->SetColor(unused ? kUnusedFrame : _normal_or_yongye ? kNormalFrame : kYongYeFrame);
    for (Object* part : object().children()) part->alpha = unused ? 0.5f : 1;
}
