/*
 * Builds a dialog with a list of map tabs beside a chart, opens it when a stone on the map is
 * touched and closes it when the stone is left. Each opening rebuilds the tabs and then clicks
 * them as a player would: an area's tab calls back into ShowMapMain, a map's tab into ShowMap,
 * which puts up picture, fog and stones. The stone in use and the reach have to be set before
 * those clicks, which read them.
 */
#include "world/minimap/transport_dlg.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "ui/theme/theme.h"
#include "world/avatar/joy_stick_control.h"
#include "world/map/map_control.h"
#include "world/map/map_template.h"
#include "world/minimap/map_widget.h"
#include "world/minimap/mini_map.h"

namespace {

constexpr char kHomeTab[] = "tab_map_0_0";
constexpr Vec2 kChartSize{1540, theme::kPageSize.y};

}  // namespace

void TransportDlg::OnCreate() {
    const View tabs = Column(View::Of<UITabMap>().Name(kHomeTab).Bind(_map_judian)).Gap(theme::kSmallGap);
    const View sheet = Stack(chart::Ground().Bind(_minimap_draw), chart::Fog(_fog), Stack().Bind(_widget_p));
    theme::Page(
        "transport_dlg", "ui_transport", [this] { OnClickClose(); },
        theme::Line(theme::List(tabs.Bind(_tab_map_p)).Bind(_tab_list), chart::Window(kChartSize, sheet.Bind(_sheet)))
            .Grow())
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));

    MapControl& map = *MapControl::Instance();
    map._stone_touched.Connect(*this, std::bind_front(&TransportDlg::ShowTransportDlg, this));
    map._stone_left.Connect(*this, [this] { OnClickClose(); });
}

void TransportDlg::ShowTransportDlg(const std::string& transport_id, float delay) {
    // ShowMap loads its fog from mask files, so the mini map saves its mask before the dialog
    // reads them.
    MiniMap::Instance()->SaveMaskInfo();
    Start(ShowTransportDlgAsyc(transport_id, delay));
}

// The id is taken by value because the routine can still be waiting when the caller's string is
// gone.
Routine TransportDlg::ShowTransportDlgAsyc(std::string transport_id, float delay) {
    if (delay > 0) co_await Seconds(delay);
    _transport_id = std::move(transport_id);
    // Stays 0 when the stored index does not parse; ShowMapMain then unfolds nothing, as its steps
    // start at 1.
    _reach_count = 0;
    if (const auto reach = MapIndex::Parse(DataControl::GetReachMapIndex())) OpenTabs(*reach);
    SoundManager::Instance()->PlaySound("OpenTransport");
    co_await Utils::PopupDialogAsyc(_dlg, true);

    if (UITabMap* shown = TabOf(_cur_map_id)) _tab_list->Reveal(shown->object());
}

void TransportDlg::OnClickClose() {
    StopRoutines();
    JoyStickControl::Instance()->StopControl(false);
    _dlg->SetActive(false);
}

// Keeps the home tab, built once in OnCreate, as step 0 and appends the others in order, so that a
// tab's position in `_map_tabs` is its step.
void TransportDlg::InitAllTab() {
    Utils::ClearChildrenImmediate(*_tab_map_p, kHomeTab);
    _main_map_tabs.clear();
    _map_tabs = {_map_judian};
    for (int main = 0; main < MapIndex::kAreas; ++main) {
        View::Of<UITabMapMain>().Name("tab_area_" + std::to_string(main)).Bind(_main_map_tabs).Build(*_tab_map_p);
        _main_map_tabs.back()->Setup(main);
        for (int sub = 0; sub < MapIndex::kMapsPerArea; ++sub) {
            const MapIndex index{main, sub};
            // Nothing is built for step 0, so `back()` below is still the home tab and names that
            // one.
            if (index.Step() > 0) {
                View::Of<UITabMap>().Name("tab_map_" + index.Text()).Hidden().Bind(_map_tabs).Build(*_tab_map_p);
            }
            _map_tabs.back()->Setup(index.Text(), MapControl::GetMapName(main, sub));
        }
    }
}

void TransportDlg::OpenTabs(MapIndex reach) {
    // Built anew each time, so that the names are in the current language.
    InitAllTab();
    reach.main = std::min(reach.main, MapIndex::kAreas - 1);
    reach.sub = std::min(reach.sub, MapIndex::kMapsPerArea - 1);
    _reach_count = reach.Step();

    const MapControl& map = *MapControl::Instance();
    const int open_area = map._cur_map_index == MapIndex::kHome ? reach.main : map.MapMain();
    for (int main = 0; main < MapIndex::kAreas; ++main) {
        _main_map_tabs[main]->object().SetActive(main <= reach.main);
        // A click toggles, and the tabs are new and unselected, so this one unfolds the area.
        if (main == open_area) _main_map_tabs[main]->OnClickTab();
    }
    // Comes after the area's click, which has selected the first map there, so that the player's
    // own map wins if it has a tab.
    if (UITabMap* current = TabOf(map._cur_map_index)) current->OnClickTab();
}

UITabMap* TransportDlg::TabOf(const std::string& map_index) const {
    const auto found = std::ranges::find_if(_map_tabs, [&](const UITabMap* tab) { return tab->_key == map_index; });
    return found == _map_tabs.end() ? nullptr : found->get();
}

void TransportDlg::ShowMapMain(int map_main, bool is_sel) {
    UITabMap* first = nullptr;
    // Starting at 1 leaves the home tab in view whatever is folded. With 5 maps to an area, step 7
    // falls in area 7 / 5 = 1, and a reach of 6 would keep it hidden.
    for (int step = 1; step < std::ssize(_map_tabs); ++step) {
        const bool shown = is_sel && step / MapIndex::kMapsPerArea == map_main && step <= _reach_count;
        _map_tabs[step]->object().SetActive(shown);
        if (shown && !first) first = _map_tabs[step];
    }
    if (first) first->OnClickTab();
}

void TransportDlg::ShowMap(const std::string& key) {
    _cur_map_id = key;
    _minimap_draw->SetPicture(chart::PictureOf(key));
    chart::Fit(*_sheet, key);
    // Loaded before the stones are added, because ShowStone lights the surroundings of switched-on
    // stones in this fog.
    _fog.Load(MiniMap::GetMaskFilePath(key));

    Utils::ClearChildrenImmediate(*_widget_p);
    if (const MapTemplate* map = MapTemplate::Find(key)) {
        for (const TransportRecord& stone : map->_transports) ShowStone(stone);
    }
}

void TransportDlg::ShowStone(const TransportRecord& stone) {
    auto& widget = _widget_p->AddChild("stone_" + stone._id).Add<MapWidget>(MapWidget::StoneLooks(), 64, true);
    widget.SetTarget(stone);
    if (stone._id == _transport_id) widget.SetCurrentTransport(true);
    if (stone.IsSwitchedOn()) LightMapMask(stone._position, 2 * MiniMap::Instance()->_mask_range);
}

void TransportDlg::LightMapMask(Vec3 target_point, float range) {
    _fog.Light(MiniMap::Instance()->PositionWorldToMap(target_point), range);
}
