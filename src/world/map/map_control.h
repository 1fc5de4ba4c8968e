#pragma once

#include <memory>
#include <optional>

#include "core/map_type.h"
#include "core/singleton.h"
#include "platform/base/signal.h"
#include "world/map/map_index.h"
#include "world/things/map_objects.h"

class Camera;
class CharControl;
class EnemyGroupDefine;
class FixedFollow;
class HuoYanJieJie;
class ItemBase;
class JiTanControl;
class Label;
class MapThingDefine;
class MoHun;
class NPCActionControl;
class PlayerControl;
class ShowHandGetHud;
struct UnitActionList;
enum class eGiftType : int;

// How the cactus field's thorn counters show.
NAMED_ENUM(eShowXRZType, NoShow = 0, ShowNormalXRZ = 1, ShowYongYeXRZ = 2, BothShow = 3);

// What the map tells the minimap, the special modes and the dialogs, and what it asks of them.
struct MapLinks {
    // For the minimap: the map's index and difficulty.
    Signal<const std::string&, int> _map_built;
    Signal<> _map_leaving;
    Signal<int, eMapType> _difficulty_changed;
    Signal<Vec3> _stone_arrived;
    Signal<> _enemy_count_changed;
    Signal<ChestControl&> _chest_changed;
    Signal<JiTanControl&> _jitan_changed;
    Signal<TransportControl&> _transport_changed;
    Signal<const std::string&> _obstacle_broken;  // its id

    // For the teleport dialog: the stone's id and the seconds to wait.
    Signal<const std::string&, float> _stone_touched;
    Signal<> _stone_left;

    // Touched by the hero. The reset point gives the map's index.
    Signal<> _time_reward_touched;
    Signal<HuoYanJieJie&> _fire_barrier_touched;
    Signal<const std::string&> _mine_reset_touched, _fuben_reset_touched;

    // The eternal night, Heaven and the arena set their own maps up.
    std::function<bool()> _evenice_run_complete = [] { return false; };

    std::function<int()> _yibian_difficulty = [] { return 0; };
    Signal<MapThingDefine&, int> _evenice_map_built, _heaven_map_built;  // with the sub index; with the difficulty
    Signal<MapThingDefine&> _lianhun_map_built;
    Signal<bool, int> _heaven_banner_set;
    Signal<bool, bool> _evenice_bar_set;  // shown; at the final boss
    Signal<> _evenice_trader_appeared;
    Signal<eShowXRZType> _thorn_counters_set;
    Signal<bool> _quick_bar_enabled;

    // The cactus fields, by index. A harvest is told which plants are of the eternal night, and gives each one's
    // thorns.
    std::function<int(int)> _ripe_cacti = [](int) { return 0; };
    std::function<std::vector<int>(ShowHandGetHud&, int, const std::vector<bool>&)> _harvest_cacti = [](auto&&...) {
        return std::vector<int>();
    };

    // The quick-use bar, for an obstacle that asks for an item.
    std::function<bool(eEquipMatItemType)> _quick_bar_holds = [](eEquipMatItemType) { return false; };
    Signal<eEquipMatItemType, MapThingControl&> _item_used_on;

    Signal<> _daily_chest_opened;
    Signal<bool> _home_entered;  // false for any other map
    // The map is entered and stored: a moment for the periodic cloud upload, which keeps its own pace.
    Signal<> _cloud_save_due;
};

struct MapState {
    std::string _map_index;

    int GetMapMain() const { return MapIndex::Parse(_map_index).value_or(MapIndex()).main; }
    int GetMapSub() const { return MapIndex::Parse(_map_index).value_or(MapIndex()).sub; }
};

// The map that the team is on, the team's avatars, and the group that it is fighting.
class MapControl : public Singleton<MapControl>, public MapLinks {
public:
    MapControl() { inst = this; }

    // The area; -1 before any map is entered.
    int MapMain() const;
    eMapType GetMapType() const;
    bool IsInEvenIce() const { return GetMapType() == eMapType::EvenIce; }
    bool IsInMine() const { return GetMapType() == eMapType::Mine; }
    bool IsInFireLand() const { return GetMapType() == eMapType::FireLand; }
    bool IsInHeaven() const { return GetMapType() == eMapType::Heaven; }
    bool IsInLianHunJJ() const { return GetMapType() == eMapType::LianHunJJ; }
    // Whether cactus thorns may win a fight here.
    bool CanUseXRZ() const { return GetMapType() == eMapType::Normal || IsInEvenIce(); }
    // FuBen: a dungeon, the Mine or FireLand.
    bool IsFuBen() const;
    // Which of the store's lists this map uses; -1 for the story's.
    int GetCurrentFuBenIndex() const;
    // 0 outside them, but for Heaven.
    int GetCurFuBenDifficulty() const;
    int GetFuBenValidDifficulty() const;
    // Of the loot.
    int GetMapLv() const;
    static std::string GetMapName(int map_main, int map_sub);
    int GetChestCount() const;  // still closed
    int GetEnemyCount() const;  // still standing

    // The world and its interface, which a battle switches off.
    void Show(bool shown);

    void SetupMapHero();
    void RefreshMapRunSpeed();
    void SetMainHero(PlayerControl& hero);
    CharControl* GetMapHeroByIndex(int index) const;
    float GetTeamGiftValue(eGiftType type, bool v1_or_v2) const;

    bool AllowedControl() const { return _allowed_control; }
    void AbortMapProcess(bool is_abort_process);
    bool IsAbortMapProcess() const { return _is_abort_process; }
    void SetForbidBattle(float time);
    bool IsForbidBattle() const { return _forbid_battle > 0; }
    // Whether the player has a screen or a pop-up open over the map, a talk aside. A foe that gives chase meanwhile
    // stands, and one that touches the team waits for it to close: a fight begun under it would have it standing over
    // the battle.
    static bool AScreenStands();
    // For a moment the map screen takes no touch, so that a tap meant for the battle's buttons as the fight ends
    // does not land on the minimap or a button under them.
    void CalmTouches(float real_seconds);
    bool AreTouchesCalmed() const { return _touch_calm_left > 0; }
    // The buttons along the top of the map screen take no touch for a while: those of a battle just over stood
    // there, and a finger on its way to one of them must not open the minimap or the calendar under it.
    void CalmTheTop(float real_seconds);
    // A panel's close mark has just been tapped there (on the canvas): for a moment a second tap at that place reaches
    // none of the map screen's buttons under it, as the finger taps again not knowing that the panel has gone.
    void CalmUnderCloseMark(const Rect& box);
    static constexpr float kCloseCalmSeconds = 0.6f, kCloseCalmMargin = 24;
    static constexpr float kTopCalmDepth = 300;
    // Does nothing.
    void SetPlayerInvisible(bool /*is_invisible*/) {}

    void SetCurrentEnemy(EnemyGroupDefine& enemy_group);
    EnemyGroupDefine* GetCurrentEnemy() const { return _cur_enemy_group; }
    void RemoveCurrentEnemy(float delay);
    void LoseBattle(bool retreat_or_defeat);
    void HeroHitBack();
    void JustEndBattle();

    // Entering and travel (world/map/map_control_travel.cpp)

    // Builds the map at once, unless the team is on it already.
    void MoveToMap(const std::string& map_index, bool force_load);
    // `goto_map` is the exit that the team leaves by, if any; `goto_transport` arrives at a stone when there is one.
    void GoToMap(const std::string& map_index, bool show_black, const GoToMapRecord* goto_map, bool goto_transport,
                 float show_delay, bool force_load);
    void GoToTransport(const std::string& map_index, bool show_black, const TransportRecord& transport, float delay);
    void CloseWhatIsOpen();
    void SetMapPosition(Vec3 pos, Vec3 to_pos);
    void RefreshFuBenDiff(int cur_diff);
    void ReinitAllEnemy();
    void RefreshField();
    void RefreshNPC();
    void RemoveNPC(NPCActionControl& npc);
    void OpenHeavenPortal();
    void NotifyConsumeItemChanged();

    // Drops (world/drops/)

    // Without `pos` it falls at the hero.
    void DropItem(std::shared_ptr<ItemBase> item, std::optional<Vec3> pos, float delay, bool play_sound);
    void DropItem(std::shared_ptr<MoHun> item, std::optional<Vec3> pos, float delay);
    // Offers all that lies about, or has yet to fall, to the bags, and clears the ground.
    void GatherDrops();

    // Plays the map's scene of that number, if it has one.
    void TriggerEvent(int index);
    Routine TriggerEventAsyc(UnitActionList action_list);
    // Whether a scene is playing and holds the controls: the map screen's buttons then take no tap, so that a tap
    // meant for the scene, a hasty one to read on or one as the scene's talk comes up, opens nothing under it.
    bool IsSceneHoldingControls() const { return _scenes_playing > 0 && !_allowed_control; }

    std::vector<MapState> _map_states;  // "0_0" to "5_9"
    std::string _cur_map_index;
    Ref<MapThingDefine> _map_define;
    int _fuben_difficulty = 0;
    std::vector<Ref<CharControl>> _map_heros;  // the leader first
    Ref<PlayerControl> _main_hero;
    Ref<Object> _map_p, _map_ui, _hero_p, _map_thing_p, _cur_pos;
    Ref<Camera> _camera;
    Ref<FixedFollow> _camera_target;
    Ref<Label> _map_title;
    bool _allowed_control = true;  // false while a scene plays
    Ref<Object> _event_black;      // a scene's black screen: fade its alpha
    Ref<Object> _touch_calm;       // covers the map screen while touches are calmed
    Ref<Object> _close_calm;       // where a close mark was, a moment after it closed its panel
    Ref<Object> _top_calm;         // over the top of the map screen, a while after a battle
    Ref<Object> _scene_calm;       // covers the map screen while a scene holds the controls

private:
    void OnCreate() override;
    void OnFixedStep() override;
    void LoadMapState();
    Routine LaterGoToBase();

    MapIndex DrawEvenIceMap();
    void UnlockNpcs(MapIndex entered);
    void ShowArrival(MapIndex index);
    void SetUpMode(int sub);
    void SetUpThings();
    void ApplyFuBenDebuffs();
    Routine GoToMapAsyc(std::string map_index, bool show_black, std::optional<GoToMapRecord> goto_map, float show_delay,
                        bool force_load);
    Routine GoToTransportAsyc(std::string map_index, bool show_black, TransportRecord transport, float delay);

    Ref<EnemyGroupDefine> _cur_enemy_group;
    Vec3 _enemy_pos{0};
    float _forbid_battle = 0;
    float _touch_calm_left = 0, _close_calm_left = 0, _top_calm_left = 0;
    struct ScenePlaying;
    int _scenes_playing = 0;
    void RefreshSceneCalm();
    int _last_evenice_mapindex = -1;
    bool _is_abort_process = false;
};
