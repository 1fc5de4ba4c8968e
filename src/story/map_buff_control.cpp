/*
 * Shows one blessing or curse, as an icon on the map or as a row in the details dialog, and runs
 * its clock. After Setup, OnFrame takes time off the icon, and each change goes through
 * ResetLeftTime, which rewrites the label and hands the value to the linked row; the row does not
 * count by itself. A player's icon that runs out has MapBuffManager remove it, while an enemy's
 * destroys itself.
 */
#include "story/map_buff_control.h"

#include "combat/battle_control.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "story/map_buff_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eMapBuffType;

namespace {

constexpr float kBlinkFrom = 60;

Color ColorOf(eMapBuffType type) {
    if (type == YongYeZuZhou) return {0.6f, 0, 1};
    if (type == YongYeZuZhou_YB) return Color::Bytes(180, 40, 170);
    if (type == YongYeZhuFu) return Color::Bytes(250, 150, 40);
    return MapBuffData::IsBuffOrDebuff(type) ? Color{0.32f, 1, 0} : Color{0.8f, 0, 0};
}

}  // namespace

void MapBuffControl::OnCreate() {
    const View icon = theme::Tile().Size(110).Bind(_icon);
    if (_is_detail) {
        theme::Line(icon,
                    Column(Row(theme::Heading().Bind(_name_label), Spacer(), theme::Value().Bind(_left_time_label)),
                           theme::Body().Bind(_desc_label))
                        .Grow())
            .BuildInto(object());
    } else {
        icon.Add(theme::WorldText().FontSize(30).Width(230).Bind(_left_time_label).Anchor(kBottom).Offset(0, -40))
            .OnClick([] { MapBuffManager::Instance()->OnClickOpenDetailDlg(); })
            .Name("map_buff")
            .BuildInto(object());
    }
}

// _data is stored first because Timed() reads its type, and ResetLeftTime does nothing for an
// untimed kind. A duration of 0 or less means the default of 600 seconds.
void MapBuffControl::Setup(MapBuffData data, float duration) {
    _data = data;
    const Color color = ColorOf(data._type);
    const std::string title =
        MapBuffData::GetName(data._type) + (data._type < YongYeZuZhou ? std::to_string(data._level) : "");
    _icon->Show(Picture("MapBuff/" + MapBuffData::GetNameBasic(data._type)), color);
    _left_time_label->SetColor(color);
    ResetLeftTime(duration > 0 ? duration : MapBuffData::GetInitDuration(data._type));
    if (_is_detail) {
        _name_label->SetText(title);
        _name_label->SetColor(color);
        _desc_label->SetText(MapBuffData::GetDesc(data._type, data._level));
        return;
    }
    if (!Timed()) _left_time_label->SetText(title);
    // It lands once the new map has faded in.
    object().alpha = 0;
    object().scale = {2.5f, 2.5f, 1};
    tween::ScaleTo(object(), Vec3(1), 1, Ease::OutSine).Delay(2);
    CallLater(2, [this] { tween::FadeTo(object(), 1, 1); });
}

void MapBuffControl::SetRelativeDetail(MapBuffControl& row) {
    _relative_detail = &row;
    row.Setup(_data, _left_time);
}

void MapBuffControl::RefreshRelativeDetail() {
    if (_relative_detail) _relative_detail->ResetLeftTime(_left_time);
}

void MapBuffControl::AddDuration(float duration) {
    ResetLeftTime(_left_time + (duration > 0 ? duration : MapBuffData::GetInitDuration(_data._type)));
}

// Above 60 seconds the label is solid. From 60 down its alpha swings between 0.3 and 1 about once
// a second: 1 with 10 seconds left, 0.3 with 9.5.
void MapBuffControl::ResetLeftTime(float left_time) {
    if (!Timed()) return;
    _left_time = left_time;
    _left_time_label->SetText(GetLeftTimeString(left_time));
    _left_time_label->object().alpha = left_time > kBlinkFrom ? 1 : 0.65f + 0.35f * std::cos(left_time * 6.28f);
    RefreshRelativeDetail();
}

void MapBuffControl::RemoveBuff() {
    if (_relative_detail) DestroyNow(_relative_detail->object());
    DestroyNow(object());
}

// At 60 or less only seconds show. 125 seconds reads as 2 minutes on the icon and as 2 minutes 5
// seconds in the row.
std::string MapBuffControl::GetLeftTimeString(float left_time) const {
    const std::string seconds = text::Get(_is_detail ? "ui_second_cn" : "ui_second");
    if (left_time <= 60) return FixedText(left_time, 0) + seconds;
    const int whole = Truncate(left_time);
    if (!_is_detail) return std::to_string(whole / 60) + text::Get("ui_minute");
    return fmt::format("{}{}{}{}", whole / 60, text::Get("ui_minute_cn"), whole % 60, seconds);
}

// Dividing by the speed undoes its scaling: at speed 2 a delta of 0.04 takes off 0.02. The floor
// of 0.1 avoids a division by zero at speed 0.
void MapBuffControl::CountDown() {
    ResetLeftTime(std::max(0.f, _left_time - timing::Delta() / std::max(0.1f, timing::Scale())));
}

void MapBuffControl::OnFrame() {
    if (_is_detail || !Timed()) return;
    CountDown();
    // This destroys the icon itself, so the function returns at once and touches no member
    // afterwards.
    if (_left_time <= 0) return MapBuffManager::Instance()->RemoveBuff(_data._type);
    if (_data._type == HuiChun && (_effect_time -= timing::Delta()) < 0) HealTeam();
}

// The first heal comes after 3 seconds, later ones 5 seconds apart in game time. In battle the
// timer is held at 0, so the heal is tried again frame by frame until the battle ends.
void MapBuffControl::HealTeam() {
    _effect_time = 0;
    if (BattleControl::Instance()->InBattle()) return;
    for (CharControl* hero : MapControl::Instance()->_map_heros) hero->AddHPByPercent(0.05f, true, false, 0);
    _effect_time = 5;
}

void MapBuffControlEnemy::OnFrame() {
    if (_is_detail) return;
    CountDown();
    if (_left_time <= 0) RemoveBuff();
}
