#pragma once

#include "core/singleton.h"
#include "world/map/map_index.h"
#include "world/minimap/map_fog.h"
#include "world/minimap/ui_tab_map.h"

class ScrollView;
struct TransportRecord;

// What a teleport stone opens: every map reached so far, with the stones that can be travelled to.
class TransportDlg : public Singleton<TransportDlg> {
public:
    // `transport_id` is the stone in use.
    void ShowTransportDlg(const std::string& transport_id, float delay);
    // Also calls off an opening that is still waiting.
    void OnClickClose();

    void InitAllTab();
    // Folds out the reached maps of one area, or none, and shows the first.
    void ShowMapMain(int map_main, bool is_sel);
    void ShowMap(const std::string& key);
    // Only in what the dialog shows: nothing is stored.
    void LightMapMask(Vec3 target_point, float range);

    std::string _cur_map_id;
    std::vector<Ref<UITabMapMain>> _main_map_tabs;
    std::vector<Ref<UITabMap>> _map_tabs;  // by `MapIndex::Step`

private:
    void OnCreate() override;
    Routine ShowTransportDlgAsyc(std::string transport_id, float delay);
    void OpenTabs(MapIndex reach);
    UITabMap* TabOf(const std::string& map_index) const;
    void ShowStone(const TransportRecord& stone);

    std::string _transport_id;
    int _reach_count = 0;  // the step of the furthest map
    MapFog _fog;

    Ref<Object> _dlg, _tab_map_p, _sheet, _widget_p;
    Ref<ScrollView> _tab_list;
    Ref<UITabMap> _map_judian;  // JuDian: the home base
    Ref<Sprite> _minimap_draw;
};
