/*
 * Draws one sign and keeps its place, picture and title in step with what it stands for, either a
 * live object or the saved record of a stone. OnCreate must run first, because SetTarget and
 * SetCurrentTransport write to the icon it binds. A sign with a live target moves to it each fixed
 * step, unless its place is fixed, and destroys itself once the target is gone; a sign with a
 * record stays where it was put.
 */
#include "world/minimap/map_widget.h"

#include "core/utils.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"
#include "world/minimap/map_chart.h"
#include "world/minimap/mini_map.h"
#include "world/minimap/transport_dlg.h"

namespace {

struct TitleLook {
    const char *text, *background;
    Color outline, arrow;
};
constexpr Color kGrey{0.5f, 0.5f, 0.5f};
constexpr TitleLook kDestination{"ui_move", "TitleGo", {0, 0.5f, 0.5f}, Color::Bytes(0, 255, 190)};
constexpr TitleLook kHere{"ui_current", "TitleHere", kGrey, kGrey};

}  // namespace

MapWidget::Looks MapWidget::StoneLooks() {
    return {chart::Art("Stone"), chart::Art("StoneOff"), chart::Art("StoneHere")};
}

void MapWidget::OnCreate() {
    chart::Upright(Icon(_square_texs[kUsual], _size)).Bind(_icon).BuildInto(object());
    if (!_titled) return;

    const Action move = [this] { OnClickMove(); };
    TouchTarget::Of(object()).clicked.Connect(move);
    Icon(chart::Art("Pointer"), 24).Anchor(kTop).Offset(0, 20).Bind(_bg_arrow).Build(object());
    Icon()
        .Size(136, 56)
        .Anchor(kTop)
        .Offset(0, 72)
        .OnClick(move)
        .Add(theme::WorldText().FontSize(32).Bind(_title))
        .Bind(_bg)
        .Build(object());
    SetCurrentTransport(false);
}

void MapWidget::OnFixedStep() {
    // A sign made from a record has no live target, so without this early return the next line
    // would destroy it.
    if (_stone) return;
    if (!_target) return Destroy(object());
    if (!_fix_pos) MoveTo(_target->WorldPosition());
}

void MapWidget::MoveTo(Vec3 world_pos) {
    object().position = MiniMap::Instance()->PositionWorldToMap(world_pos);
}

void MapWidget::SetTarget(Object& target) {
    _target = &target;
    // Placed once here even when `_fix_pos` is set, as that flag only stops the later following.
    MoveTo(target.WorldPosition());
    NotifyStateChange();
}

void MapWidget::SetTarget(const TransportRecord& stone) {
    _stone = stone;
    MoveTo(stone._position);
    NotifyStateChange();
}

void MapWidget::NotifyStateChange() {
    if (_stone) return ShowStone(_stone->IsSwitchedOn());
    if (!_target) return;
    // Targets that are neither chest nor stone keep the usual picture given in OnCreate.
    if (const auto* chest = _target->Get<ChestControl>()) {
        _icon->SetPicture(_square_texs[chest->IsOpened() ? kSpent : kUsual]);
    } else if (const auto* stone = _target->Get<TransportControl>()) {
        ShowStone(stone->IsAvailable());
    }
}

void MapWidget::ShowStone(bool available) {
    _is_available = available;
    _icon->SetPicture(_square_texs[available ? kUsual : kSpent]);
    if (!_titled) return;
    _bg->object().SetActive(available);
    _bg_arrow->object().SetActive(available);
}

void MapWidget::SetCurrentTransport(bool is_cur) {
    // Marking a stone as the current one makes it unavailable, so a click on it ends in
    // OnClickMove without a trip.
    _is_available = !is_cur && _stone && _stone->IsSwitchedOn();
    _icon->SetPicture(_square_texs[is_cur ? kCurrent : kUsual]);
    if (!_titled) return;
    const TitleLook& look = is_cur ? kHere : kDestination;
    _title->SetKey(look.text);
    _title->SetOutline(look.outline);
    _bg->SetPicture(chart::Art(look.background));
    _bg_arrow->SetColor(look.arrow);
}

void MapWidget::OnClickMove() {
    // A stone not yet lit says how it is lit, rather than nothing.
    if (_stone && !_stone->IsSwitchedOn()) return Utils::ShowTip(text::Get("tip_stone_unlit"));
    if (!_is_available || !_stone) return;
    MapControl::Instance()->GoToTransport(TransportDlg::Instance()->_cur_map_id, true, *_stone, 0);
}
