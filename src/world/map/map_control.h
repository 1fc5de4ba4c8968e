#pragma once

#include "core/map_type.h"
#include "core/singleton.h"
#include "platform/base/signal.h"

class Camera;
class CharControl;
class EnemyGroupDefine;
class FixedFollow;
class PlayerControl;
enum class eGiftType : int;

// The map that the team is on, the team's avatars, and the group that it is fighting.
class MapControl : public Singleton<MapControl> {
public:
    MapControl() { inst = this; }

    // The area, from the index "main_sub"; -1 before any map is entered.
    int MapMain() const;
    eMapType GetMapType() const { return _map_type; }
    bool IsInEvenIce() const { return _map_type == eMapType::EvenIce; }
    bool IsInMine() const { return _map_type == eMapType::Mine; }
    bool IsInFireLand() const { return _map_type == eMapType::FireLand; }
    bool IsInHeaven() const { return _map_type == eMapType::Heaven; }
    bool IsInLianHunJJ() const { return _map_type == eMapType::LianHunJJ; }
    // FuBen: a dungeon, the Mine or FireLand. 0 elsewhere, but for Heaven.
    int GetCurFuBenDifficulty() const;

    // The world and its interface, which a battle switches off.
    void Show(bool shown);

    void SetupMapHero();
    void SetMainHero(PlayerControl& hero);
    CharControl* GetMapHeroByIndex(int index) const;
    float GetTeamGiftValue(eGiftType type, bool v1_or_v2) const;

    void AbortMapProcess(bool is_abort_process);
    bool IsAbortMapProcess() const { return _is_abort_process; }
    void SetForbidBattle(float time);
    bool IsForbidBattle() const { return _forbid_battle > 0; }

    void SetCurrentEnemy(EnemyGroupDefine& enemy_group);
    EnemyGroupDefine* GetCurrentEnemy() const { return _cur_enemy_group; }
    void RemoveCurrentEnemy(float delay);
    void LoseBattle(bool retreat_or_defeat);
    void HeroHitBack();
    void JustEndBattle();
    Signal<> _evenice_defeat;

    std::string _cur_map_index;
    eMapType _map_type = eMapType::Normal;
    bool _is_fuben = false;
    std::vector<Ref<CharControl>> _map_heros;  // the leader first
    Ref<PlayerControl> _main_hero;
    Ref<Object> _map_p, _map_ui, _hero_p, _map_thing_p, _cur_pos;

private:
    void OnCreate() override;
    void OnFixedStep() override;

    Ref<Camera> _camera;
    Ref<FixedFollow> _camera_target;
    Ref<EnemyGroupDefine> _cur_enemy_group;
    Vec3 _enemy_pos{0};
    float _forbid_battle = 0;
    bool _is_abort_process = false;
};
