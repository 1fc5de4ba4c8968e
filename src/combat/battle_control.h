#pragma once

#include <array>
#include <map>

#include "core/singleton.h"
#include "core/widgets/button_state.h"
#include "units/char_control.h"
#include "world/enemies/enemy_group_define.h"

class AutoBattleControl;
class Camera;
class FixedFollow;
class ItemBase;
class Label;
struct SkillActionUnit;

NAMED_ENUM(eBattleState, NoBattle = 0, Prepare = 1, InBattle = 2, End = 3);

using Units = std::vector<Ref<CharControl>>;

// What a battle asks of the story and the special modes, and what it tells them.
struct BattleLinks {
    // Plays the group's lines before the fight.
    std::function<RoutineHandle(EnemyGroupDefine&)> _talk_before = [](EnemyGroupDefine&) { return RoutineHandle(); };
    // Whether cactus thorns beat the group outright; it spends them if so.
    std::function<bool(EnemyGroupDefine&)> _thorns_win = [](EnemyGroupDefine&) { return false; };
    std::function<int()> _evenice_difficulty = [] { return 0; };
    std::function<int()> _yibian_difficulty = [] { return 0; };
    std::function<int()> _evenice_retreats_left = [] { return 0; };
    std::function<int()> _lianhun_difficulty = [] { return 0; };
    // The night crystals and frost crystals that a kind of group drops at a difficulty of the eternal night.
    std::function<int(eEnemyGroupType, int)> _yeshuijing_count = [](eEnemyGroupType, int) { return 0; };
    std::function<int(eEnemyGroupType, int)> _zhihan_count = [](eEnemyGroupType, int) { return 0; };
    // Whether the night's favour doubles the gold of a win by thorns.
    std::function<bool()> _got_yongye_liyu = [] { return false; };

    Signal<> _entering;
    Signal<> _evenice_retreated;
    // For the dummy challenge's records. The time is in hundredths of a second.
    Signal<int> _battle_time_taken;
    Signal<int64_t> _turn_damage_dealt, _single_damage_dealt;
    // The group, the delay before its loot shows, and whether it fell without a fight.
    Signal<EnemyGroupDefine&, float, bool> _reward_earned;
    // The item, where it lands, and when.
    Signal<std::shared_ptr<ItemBase>, Vec3, float> _item_won;
    Signal<> _heaven_won, _lianhun_won;
    Signal<int> _evenice_progress_made;
    Signal<eEnemyGroupType> _enemy_killed;
    Signal<> _battle_left;
    Signal<float> _review_due;  // after so many seconds
};

// The battle director: swaps the battle world in over the map, fills the gauges, hands out turns, and swaps back.
class BattleControl : public Singleton<BattleControl>, public BattleLinks {
public:
    BattleControl() { inst = this; }

    // The caller first makes the group `MapControl`'s current enemy.
    void EnterBattle(EnemyGroupDefine& enemy_group);
    void LeaveBattle(bool win_or_loss, bool show_black, bool direct_win);
    void Win(bool show_black, bool direct_win) { LeaveBattle(true, show_black, direct_win); }
    void Lose(bool retreat_or_defeat);
    void Retreat();
    void ChangeSpeed();

    // True while one is being prepared or taken down too.
    bool InBattle() const { return _state != eBattleState::NoBattle; }
    int GetEnemyCount() const { return static_cast<int>(_enemy_list.size()); }
    bool IsBossEnemy() const { return _boss_group; }

    // MuZhuang, the training dummy, and TZ, its challenge. Set right after `EnterBattle`.
    void SetMuZhuang();
    void SetMuZhuangTZ();
    bool GetMuZhuang() const { return _muzhuang; }
    bool GetMuZhuangTZ() const { return _muzhuang_tz; }

    // Percentages that the team regains after a win.
    float GetTeamBattleHPRecover() const;
    float GetTeamBattleMPRecover() const;
    // The share of damage that the other heroes take off `target`.
    float GetFengXianProtect(const CharControl& target) const;

    // Of a piece that enemies of that level drop.
    static int GetEquipmentLevel(int enemy_lv);
    // Of a piece that drops on this map.
    int GetDropEquipForgeLv() const;
    // Pays the gold and experience of a beaten group, and drops its loot after `delay`.
    void GetBattleReward(EnemyGroupDefine& enemy, float delay, bool direct_win);

    void ShowBattleSlow(Object* last_enemy);
    void ShowSkillTotalDamage(const std::string& prefix);
    // Takes down the total of the cast before, whose caster no longer acts.
    void HideSkillTotalDamage();

    // Turns.
    void OnChooseHeroSkill(int index, bool show_tip);
    void NotifyAutoOn();
    void CheckBattleEnd();
    void CastLeaderSkill(CharControl& caster, const SkillRuneUnit& leader_skill);

    // Sides and targets.
    Units FindTargets(CharControl& unit, const SkillActionUnit& action, const SkillData& skill,
                      bool from_mohun_or_equipment);
    // The whole side when that row is empty.
    Units GetFrontBackUnit(bool hero_or_enemy, bool front_or_back) const;
    CharControl* GetHeroByTeamPos(int team_pos) const;
    CharControl* GetForwardUnit(const CharControl& unit) const;
    CharControl* GetBackwardUnit(const CharControl& unit) const;
    Units& SideOf(const CharControl& unit) { return unit.isPlayer() ? _hero_list : _enemy_list; }
    Units& FoesOf(const CharControl& unit) { return unit.isPlayer() ? _enemy_list : _hero_list; }
    Units AllUnits() const;  // the heroes first, leaving out an empty place
    void RemoveUnit(CharControl& unit);

    // Rolls of `p1` striking `p2`.
    static bool CheckValidHit(const CharControl& p1, const CharControl& p2);
    static bool CheckBlock(const CharControl& p1, const CharControl& p2);
    static bool CheckCrit(const CharControl& p1, const CharControl& p2);

    eBattleState _state = eBattleState::NoBattle;
    Units _hero_list, _enemy_list;  // the living
    // The gauges stand still while a choice is open or a skill is being cast.
    bool _waiting_action = false, _casting_action = false;
    Ref<CharControl> _cur_action_hero;
    int64_t _skill_total_damage = 0;
    float _battle_time = 0;
    Ref<EnemyGroupDefine> _cur_enemy_group;

    // The battle world.
    Ref<Object> _battle_scene, _hero_p, _enemy_p, _item_parent;
    Ref<Object> _enemy_front, _enemy_front_far, _enemy_center, _enemy_center_top, _hero_center, _enemy_back;
    Ref<Object> _turn_ring;  // at the feet of the hero whose choice is open

    // The battle screen fills these in.
    Ref<Object> _battle_ui, _hero_action_dlg, _lose_btn, _escape_btn, _change_spd_btn, _battle_skill_damage_p;
    Ref<Label> _escape_lb, _battle_time_lb;
    // Retreat looks spent once the fight is decided and only winds down: a tap then does nothing.
    Ref<ButtonState> _escape_state;
    Ref<AutoBattleControl> _auto_battle;
    Template _battle_skill_damage_obj;
    Signal<CharControl&> _skills_offered;
    Signal<bool> _speed_shown;  // true when fast

private:
    struct Strike;

    void OnCreate() override;
    void OnFixedStep() override;

    void BuildWorld();
    void ShowWorld(bool battle_or_map);
    void ShowBackdrop();
    void RestCamera();
    // Where the camera rests and how it leans to a hero who chooses, for the fighters of this battle and the screen's
    // shape: as near as it usually stands where they fit, else only as far back as each of them, and his display,
    // needs to stand whole on the screen and clear of the battle screen's controls.
    void FrameCamera();
    void ApplySpeed();
    // As the last foe falls the camera closes on him, as far as every fighter, where he stands now and at his stand,
    // stays whole on the screen and clear of the controls; where none of that can be had it holds back where it
    // rests. Returns where it stands from the foe.
    Vec3 CloseUpOn(const Object& foe) const;
    Routine BattleSlowAsyc(Ref<Object> last_enemy);

    Routine EnterBattleAsyc(Ref<EnemyGroupDefine> enemy_group);
    Routine StrikeOnMap(Ref<CharControl> leader, Ref<EnemyGroupDefine> group, Strike& strike);
    void SwapIn(const EnemyGroupDefine& group);
    void CallOff(bool swapped_in);
    // Returns the group's shown member.
    CharControl* BuildUnits(const EnemyGroupDefine& group);
    void CastCurses();
    Routine CastSoulSkills(Units combine_unit);
    Routine CastCharmSuits(Units combine_unit);

    Routine LeaveBattleAsyc(bool win_or_loss, bool show_black, bool direct_win);
    void CleanUp();
    void HandOverWin(bool show_black, bool direct_win);
    void DropArenaItems();
    Routine ShowMapGetCoin(int gold, float delay);
    static void SaveTeam();
    void Recover();

    void Tick(float delta_time);
    CharControl* ChooseActor() const;
    void ShowReadyAction(CharControl& act_unit);
    void HideChoice();
    Routine UnitAction(int index);
    void EndAction();

    // The clock counts only while the gauges fill; its words are dimmed while it stands.
    void ShowClockRunning(bool running);

    std::map<std::string, Ref<Object>, std::less<>> _backdrops;  // by name, each built when first shown
    bool _clock_running = false;
    Ref<Camera> _battle_cam;
    Ref<FixedFollow> _battle_cam_follow;
    Vec3 _battle_cam_default_position{0};
    Vec2 _framed_for{0};  // the screen's size when the camera was framed
    std::array<Vec3, kFormationSlots> _battle_focus_point;

    RoutineHandle _opening, _turn, _cast;
    float _check_battle_end_cd = 3;
    bool _choice_refused = false;
    bool _boss_group = false;
    bool _muzhuang = false, _muzhuang_tz = false;
    bool _spd_2x = false;
};
