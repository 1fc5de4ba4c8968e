#pragma once

#include "platform/scene/object.h"
#include "story/chat_info.h"
#include "units/enemy_define.h"
#include "world/enemy_special_type.h"

class ChestControl;
class GateControl;
class GoToMapDefine;
class MapThingControl;
class NPCActionControl;
class PlayerControl;
class UnitHudInfoControl;
enum class eGameProgress : int;

NAMED_ENUM(eEnemyGroupType, Normal = 0, Blue = 1, Rare = 2, Gold = 3, Boss = 4);

// What a designer sets for an enemy group.
struct EnemyGroupRecord {
    static constexpr char kOnlyShow[] = "onlyshow";

    std::string _index;  // its map item id, or `kOnlyShow` when it cannot be fought
    eEnemyGroupType _type = eEnemyGroupType::Normal;
    eEnemySpecialType _s_type = eEnemySpecialType::Normal;
    EnemyLineUp _enemys;
    int _show_index = 0;  // the member that stands for it on the map
    bool _is_fuben = false;
    bool _cannot_escape = false;
    bool _map_attack = true;         // it answers the opening strike
    bool _map_attack_block = false;  // which then does nothing
    bool _npc_event = false;         // a story fight: no opening strike, and the group stays after a win
    bool _is_chest = false;          // a chest monster
    bool _not_saveback = false;      // it comes back, whatever its kind
    float _move_around_distance = 0.5f;
    int _destroy_if_hero_unlocked = -1;
    std::vector<eGameProgress> _only_in_progress;  // empty for always
    std::string _notify_game_progress;             // the story hook of its death
    ChatList _chat_infos;                          // before the fight
    // The names of the things that its death breaks, opens, enables or brings out.
    std::vector<std::string> _released;

    static EnemyGroupRecord Read(const content::Node& node);
};

// A fight that stands on the map.
class EnemyGroupDefine : public Component, public EnemyGroupRecord {
public:
    explicit EnemyGroupDefine(EnemyGroupRecord record) : EnemyGroupRecord(std::move(record)) {}

    // On entering a map: it goes if it has no place there now, and otherwise gets its level and its look.
    void Setup(bool is_fuben, int diff);
    // Both take on the caller's members themselves, not a copy: the levels set here are the caller's too.
    void SetSpecialEnemy(EnemyLineUp& enemys, int target_show_index, int lv, eEnemyGroupType type,
                         eEnemySpecialType special_type);
    void SetDayEnemy(EnemyLineUp& enemys, int lv);
    // Of every member; it also shows the group, with its name plate.
    void SetLevel(int target_lv);
    void RefreshOnlyShow();
    void DestroyShow();

    int GetMaxLevel() const;
    eEnemySpecialType GetSpecialType() const { return _s_type; }
    bool IsFuBen() const { return _is_fuben; }
    PlayerControl* GetSubModel() const { return _sub_model; }
    UnitHudInfoControl* GetHud() const { return _hud; }

    void ShowMapDamage(const std::string& damage_str, bool is_crit);
    // XRZ: cactus, whose thorns can beat a group outright.
    void ShowXRZKill(float delay);
    void ShowMapDead(float delay);
    // Goes without a fight, and releases what it guarded.
    void EnemyDestroy();

    bool _is_dead = false;
    std::vector<Ref<MapThingControl>> _break_others;
    std::vector<Ref<GateControl>> _gates;
    std::vector<Ref<GoToMapDefine>> _portals;
    std::vector<Ref<EnemyGroupDefine>> _summon_enemys;
    std::vector<Ref<ChestControl>> _summon_chest;
    std::vector<Ref<NPCActionControl>> _summon_npc;

private:
    void OnFrame() override;
    void InitEnemy();
    void RollGold();
    int RollLevel() const;
    void KeepShowIndexInRange();
    void ShowMember(int index, float scan_range);
    void ShowPlate(int index);
    void SetDead(bool just_dead);
    void Summon();
    Object* ShowWords(const std::string& words, float delay, bool is_crit);
    Routine ShowMapDeadAsyc(float delay);

    Ref<PlayerControl> _sub_model;
    Ref<UnitHudInfoControl> _hud;
    int _diff = 0;
    float _move_cd = 3;
};
