#pragma once

#include <map>

#include "core/map_type.h"
#include "core/singleton.h"
#include "world/minimap/map_chart.h"
#include "world/minimap/map_fog.h"

class ChestControl;
class GoToMapDefine;
class JiTanControl;
class Label;
class MapThingDefine;
class MapWidget;
class NPCActionControl;
class PlayerControl;
class Sprite;
class TransportControl;

// The current map under its fog, small in a corner of the screen and large in a dialog. It also fetches back a team
// that has strayed off the map.
class MiniMap : public Singleton<MiniMap> {
public:
    // Saves the fog of the map before, and sets both views up for the one just built.
    void LoadMiniMap(const std::string& map_index, int fb_diff);
    // Kulou: a skull for each step of a dungeon's difficulty.
    void RefreshDiffKulou(int fb_diff, eMapType map_type);
    Vec3 PositionWorldToMap(Vec3 world_pos) const { return {-_scale * world_pos.x, -_scale * world_pos.z, 0}; }

    // `range` is in fog cells.
    void LightMapMask(Vec3 target_point, float range);
    void SaveMaskInfo();
    void ResetMapSaveCD();
    // Forgets the fog of the story's maps.
    static void ClearMaskInfo();
    static std::string GetMaskFilePath(const std::string& map_index);
    const MapFog& fog() const { return _fog; }

    void NotifyChestStateChanged(ChestControl& chest);
    void NotifyJiTanStateChanged(JiTanControl& jitan);
    void NotifyTransportStateChanged(TransportControl& transport);
    void NotifyEnemyKilled();
    void NotifyNPCChanged(NPCActionControl& npc);
    // The signs of the obstacle with that id.
    void UpdateWidgetState(const std::string& key, bool show_or_hide);

    void OnClickOpenLargeMap();
    void OnClickCloseLargeMap();

    const float _scale = chart::kScale;
    const float _mask_range = 1.6f;

private:
    using Widgets = std::vector<Ref<MapWidget>>;

    void OnCreate() override;
    void OnFixedStep() override;
    void OnPause(bool paused) override;
    void OnQuit() override { SaveMaskInfo(); }

    void BuildSmallView();
    void BuildLargeView();
    View Sheet(Ref<Object>& widget_parent);
    View HeroMark();
    void ListenToMap();
    void LeaveMap();

    void PlaceSigns(const MapThingDefine& map);
    // The legend names the signs that this map shows, and no others.
    void ShowLegendOf(const std::vector<Picture>& signs);
    void PlaceExit(const GoToMapDefine& exit);
    // Each of these puts a sign in both views.
    std::vector<Ref<Object>> Place(const View& sign, const Object& at, bool turned);
    void Follow(const View& sign, Object& target, Widgets& widgets);
    void RefreshChestCount();

    void ShowHero(const PlayerControl& hero);
    void RescueIfAstray(const PlayerControl& hero);

    std::string _map_index;
    MapFog _fog;
    int _refresh_map_mask_cd = 2, _save_map_mask_cd = 360;  // fixed steps
    Vec3 _pre_pos{0};

    Ref<Object> _minimap, _largemap, _largemap_dlg, _largemap_player;
    Ref<Object> _small_view;  // the small view's window, which Heaven and the arena go without
    Ref<Object> _widget_p, _widget_large_p;
    std::vector<Ref<Object>> _player_marks;
    std::vector<Ref<Sprite>> _minimap_draws, _lines;
    std::map<std::string, std::vector<Ref<Object>>> _widgets;  // of the obstacles, by id
    Widgets _boss_widgets, _chest_widgets, _jitan_widgets, _transport_widgets, _npc_widgets;
    Ref<Label> _lb_chest_count, _lb_enemy_count;
    Ref<Object> _diff_kulou_p, _zhoumu_show, _lianhun_show;
    struct LegendLine {
        Picture sign;
        Ref<Object> line;
    };
    std::vector<LegendLine> _legend;
};
