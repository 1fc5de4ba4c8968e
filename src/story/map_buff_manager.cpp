/*
 * Keeps the list of icons that stands for the player's blessings and curses: a kind is in force
 * while its icon is in _buff_list. AddMapBuff creates an icon together with its row in the details
 * dialog, the icon counts down and calls RemoveBuff when it ends, and the queries read level and
 * kind from the icon.
 */
#include "story/map_buff_manager.h"

#include "core/utils.h"
#include "platform/text/text.h"
#include "story/map_buff_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

void MapBuffManager::OnCreate() {
    Stack()
        .Name("map_buffs")

        .Anchor(kTopRight)
        .Offset(-600, -100)
        .Bind(_map_buff_parent)
        .Build(*MapControl::Instance()->_map_ui);
    theme::Dialog(
        "map_buff_details", "ui_mapbuff_title", [this] { OnClickCloseDetailDlg(); },
        theme::List(theme::Lines().Bind(_map_buff_detail_parent)).Width(1400).MaxHeight(900))
        .Bind(_map_buff_detail_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

MapBuffControl* MapBuffManager::Find(eMapBuffType type) const {
    for (MapBuffControl* icon : _buff_list) {
        if (icon->_data._type == type) return icon;
    }
    return nullptr;
}

bool MapBuffManager::AddMapBuff(eMapBuffType type, int level, float duration) {
    if (MapBuffControl* standing = Find(type)) {
        // A standing kind keeps its level; only time is added. A negative duration means 300
        // seconds for HuiChun and 600 for the others. With 6600 left, 600 more makes exactly 7200
        // and is accepted; with 6700 left it is refused and the time stays as it was.
        if (duration < 0) duration = MapBuffData::GetDuration(type);
        if (duration + standing->_left_time > MapBuffData::_max_buff_time) {
            Utils::ShowTip(text::Get("tip_buff_time_too_long"), Color{0.5f, 0, 0});
            return false;
        }
        standing->AddDuration(duration);
        return true;
    }
    MapBuffControl& icon = _map_buff_parent->AddChild().Add<MapBuffControl>(false);
    // Setup must come before SetRelativeDetail, which copies the icon's data and time into the
    // row.
    icon.Setup({type, level}, duration);
    icon.SetRelativeDetail(_map_buff_detail_parent->AddChild().Add<MapBuffControl>(true));
    _buff_list.push_back(&icon);
    ResetBuffPosition();
    return true;
}

void MapBuffManager::AddBuffTime(float duration, float limit_duration) {
    for (MapBuffControl* icon : _buff_list) {
        if (icon->_left_time < limit_duration) icon->AddDuration(duration);
    }
}

void MapBuffManager::RemoveBuff(eMapBuffType type) {
    if (MapBuffControl* icon = Find(type)) icon->RemoveBuff();
    // The destroyed icon leaves a null reference in the list. It has to go before
    // ResetBuffPosition, which uses each entry unchecked.
    std::erase(_buff_list, nullptr);
    ResetBuffPosition();
}

void MapBuffManager::RemoveAllBuff() {
    for (MapBuffControl* icon : std::exchange(_buff_list, {})) icon->RemoveBuff();
}

int MapBuffManager::GetBuffLevel(eMapBuffType type) const {
    const MapBuffControl* icon = Find(type);
    return icon ? icon->_data._level : 0;
}

float MapBuffManager::GetBuffValue(eMapBuffType type) const {
    const MapBuffControl* icon = Find(type);
    return icon ? MapBuffData::GetValue(type, icon->_data._level) : 0;
}

// Five icons to a line, filling leftwards and then down: index 7 lands at x -280, y -180.
void MapBuffManager::ResetBuffPosition() {
    for (int a = 0; a < std::ssize(_buff_list); ++a)
        _buff_list[a]->object().position = Vec3(a % 5 * -140, a / 5 * -180, 0);
}

void MapBuffManager::OnClickOpenDetailDlg() {
    Utils::PopupDialog(*_map_buff_detail_dlg);
    Utils::RefreshUIGrid(*_map_buff_detail_parent);
}

void MapBuffManager::OnClickCloseDetailDlg() {
    // Hidden, not destroyed, because the rows live inside it and are updated while it is closed.
    _map_buff_detail_dlg->SetActive(false);
}
