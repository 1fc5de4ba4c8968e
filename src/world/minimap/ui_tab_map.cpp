/*
 * Draws the two kinds of tab in the teleport dialog's list and passes their clicks on to the
 * dialog. A map's tab shows its map and stays selected when clicked again, while an area's tab
 * toggles. In both, the selected tab unselects its siblings through the dialog's lists, so a tab
 * has to be in its list for that to reach it.
 */
#include "world/minimap/ui_tab_map.h"

#include "ui/theme/theme.h"
#include "world/map/map_index.h"
#include "world/minimap/map_chart.h"
#include "world/minimap/transport_dlg.h"

namespace {

constexpr Color kUnselected = Color::Bytes(140, 140, 140), kSelectedMap = Color::Bytes(255, 180, 0);

View TabRow(const char* face, Action click) {
    return Icon(Picture(face)).Flowing(Flow::Row).Padding(28, 8).Gap(28).Height(theme::kTouchSize).OnClick(click);
}

View TabTitle() {
    return theme::Body().FontSize(38).OneLine().Outline(theme::kInk);
}

}  // namespace

void UITabMap::OnCreate() {
    TabRow("Theme/Card", [this] { OnClickTab(); })
        .Bind(_bg)
        .Add(Icon({}, 48).Bind(_icon), TabTitle().MaxWidth(500).Bind(_title))
        .BuildInto(object());
    SetSelected(false);
}

void UITabMap::Setup(std::string key, std::string name) {
    _key = std::move(key);
    _title->SetText(std::move(name));
    _icon->SetPicture(chart::Art(_key == MapIndex::kHome ? "Home" : "Place"));
}

void UITabMap::OnClickTab() {
    TransportDlg::Instance()->ShowMap(_key);
    SetSelected(true);
}

void UITabMap::SetSelected(bool is_sel) {
    _title->SetColor(is_sel ? kSelectedMap : kUnselected);
    _icon->SetColor(_title->color());
    _title->object().scale = Vec3(is_sel ? 1.1f : 1);
    _bg->SetAlpha(is_sel ? 1 : 0.5f);
    // Siblings are called with false and return here, so the calls go one level deep. OnCreate
    // also stops here, without asking for the dialog, which may itself still be building its home
    // tab.
    if (!is_sel) return;
    for (UITabMap* other : TransportDlg::Instance()->_map_tabs) {
        if (other != this) other->SetSelected(false);
    }
}

void UITabMapMain::OnCreate() {
    TabRow("Theme/Lacquer", [this] { OnClickTab(); })
        .Bind(_bg)
        .Add(Icon(chart::Art("Area"), 56).Bind(_icon), TabTitle().Grow().Bind(_title),
             Icon(chart::Art("Pointer"), 32).Bind(_arrow))
        .BuildInto(object());
    SetSelected(false);
}

void UITabMapMain::Setup(int map_main) {
    _map_main = map_main;
    _title->SetKey("map_name_" + std::to_string(map_main));
}

void UITabMapMain::OnClickTab() {
    // Flips the state first, so that the dialog gets the new one: true unfolds this area's maps,
    // false folds them in and leaves the chart as it was.
    SetSelected(!_is_sel);
    TransportDlg::Instance()->ShowMapMain(_map_main, _is_sel);
}

void UITabMapMain::SetSelected(bool is_sel) {
    _is_sel = is_sel;
    _title->SetColor(is_sel ? kWhite : kUnselected);
    _icon->SetColor(_title->color());
    _bg->SetAlpha(is_sel ? 1 : 0.5f);
    // A negative scale turns the pointer upside down while the area is folded.
    _arrow->scale.y = is_sel ? 1 : -1;
    if (!is_sel) return;
    for (UITabMapMain* other : TransportDlg::Instance()->_main_map_tabs) {
        if (other != this) other->SetSelected(false);
    }
}
