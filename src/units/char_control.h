#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/equipment/suit.h"
#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/base/signal.h"
#include "platform/scene/scene.h"
#include "units/char_attribute.h"
#include "units/char_state.h"
#include "units/skills/skill_rune_unit.h"
#include "units/skills/skill_types.h"
#include "units/unit_template.h"

class CharBattleAction;
class CharControl;
class DamageShow;
class PlayerControl;
class SkillBase;
class SkillData;
class UnitHudInfoControl;
enum class eEquipMatItemType : int;
enum class ePlayerAnimState : int;

// How one cast differs from a plain one.
struct CastOptions {
    bool no_move_front = false;
    bool no_move_back = false;
    bool no_cost_mana = false;
    bool from_mohun_or_equipment = false;
};

// Damage on its way to a unit.
struct Hit {
    int64_t damage = 0;
    float duration = 0;  // until it lands
    bool is_crit = false, is_block = false;
    eDamageType damage_type = eDamageType::Physic;
    Ref<CharControl> damage_source;
    bool melee_or_range = false;
    std::string o_prefix;  // shown before the number
    bool direct_attack = true;
};

// Every combatant: a hero of the roster, or an enemy made for one battle. Its members are grouped by topic, and each
// group is defined in the folder that owns the topic.
class CharControl : public Component, public UnitTemplate {
public:
    explicit CharControl(const UnitTemplate& unit_template);

    // Identity.
    bool isPlayer() const;
    bool isEnemy() const;  // an `Enemy_item` is on neither side
    bool isSummon() const;
    bool isItem() const;
    bool isElite() const;
    bool IsBoss() const;  // by its soul, whatever its identity
    std::string GetName() const;
    std::string GetDesc() const;
    std::string GetClass() const;
    eCharType GetCharType() const;
    std::string GetCharTypeStr() const;

    // Growth. Each change is saved.
    struct ExpGain {
        int exp;
        int old_level;
        float old_progress;
        int level;
        float progress;
        float show_delay;
    };
    // Takes the record; an unlocked hero gets its skills and stats.
    void SetupState(CharState state);
    // Tells whether a level was gained.
    bool AddExp(int exp, bool calc_extra_exp, float show_delay);
    float GetExpProgress() const;
    // QianNeng, potential: its levels go to the main attribute, vitality and critical damage in turn.
    int GetQianNengCurIndex() const;
    int GetQianNengLv_MainAttr() const;
    int GetQianNengLv_Vit() const;
    int GetQianNengLv_CritValue() const;
    void AddQianNengLv();
    void SetQianNengLv(int lv);
    Signal<const ExpGain&> exp_gained;

    // Equipment and soul of the active set. Each change is saved; whether the piece fits is the caller's concern.
    void SetEquipmentSetIndex(int index);
    void SetEquipment(int pos, std::shared_ptr<Equipment> equip);
    void RemoveEquipment(int pos);
    void SetMoHun(std::shared_ptr<MoHun> mohun);

    // Stats.
    // Derives the sheet afresh. Every change to what it depends on ends with this.
    void ResetAttribute();
    void CalculateMoHunAttr(eMoHunType type, float value);
    void CalculateSkillPassiveBase(CharAttribute& sheet) const;
    // Talents and the other runes act where they are read, and leave the sheet alone.
    void CalculateSkillPassiveAddition(CharAttribute& /*sheet*/) const {}
    void CalculateGiftBase(CharAttribute& /*sheet*/) const {}
    void CalculateGiftAddition(CharAttribute& /*sheet*/) const {}
    // Turns the primary attributes into damage, armour, resistances, dodge and life.
    void CalculationBasicAttribute();
    void GeneratorGs();
    int GetAvgDamage() const;
    BufferManager _bufferManager;
    CharAttribute _charAttribute;

    // Bonuses that act outside the sheet; 0 for one that the unit lacks.
    float GetMoHunValue(eMoHunType type) const;
    int GetHunZhuValue(eEquipMatItemType type) const;
    float GetSuitValue(eSuitType suit_type) const;
    // Of the first such rune; `eStateType::None` matches any state.
    float GetPassiveValue(eSkillRuneType type, eStateType state_type = eStateType::None) const;
    float GetGiftValue(eGiftType type) const;
    float GetGiftValue2(eGiftType type) const;
    const std::vector<SuitData>& GetSuitList() const { return _suit_data; }
    std::vector<SuitData> _suit_data;

    // An enemy's strength. The battle sets the difficulty, then the identity, and then places the unit.
    void SetMapDifficulty(int diff);
    void SetEvenIceDifficulty(int diff, int diff_yb);
    void SetLianHunJJDiff(int diff);
    void SetEnemyIdentity(eCharIdentity iden) { _charIdentity = iden; }
    float GetEnemyIdentityAddRatioHP() const;
    float GetEnemyIdentityAddRatioDamage() const;
    float _attrHpRatio = 1, _attrAtkRatio = 1;
    bool _bati_halfhp = false;  // turns unstoppable on falling to half its life

    // Skills, runes and talents.
    // Copies the template's skills afresh, at the record's levels; an enemy's stay at level 1.
    void InitSkill();
    void InitPassive();
    const std::vector<SkillData>& GetStaticSkill() const;
    const std::vector<std::shared_ptr<SkillData>>& GetSkillList() const { return _skills; }
    const std::vector<SkillRuneUnit>& GetPassiveList() const { return _passive_runes; }
    bool ShowUpgradeLvOrRune(const SkillBase& /*target_skill*/) const { return true; }
    bool CanUpgradeSkill(const SkillBase& target_skill, bool show_tip) const;
    bool CanUpgradeRuneSkill(const SkillBase* target_skill, int rune_index) const;
    bool CanUpgradeGift(const GiftData& gift, bool show_tip) const;
    // Each takes one of the unit's own skills or talents, and saves. The caller pays for a rune or a talent.
    bool UpgradeSkill(SkillBase& skill);
    bool UpgradeSkillRuneLv(SkillBase& skill, int rune_index);
    void UpgradeGift(const GiftData& target_gift);
    // Takes every skill back to level 1, and drops the materials that its runes have cost.
    void ResetSkillPoint();
    std::vector<std::shared_ptr<SkillData>> _skills;
    std::vector<SkillRuneUnit> _passive_runes;

    // HP, MP and anger. Only `SetHp` and `SetMp` work on a dead unit.
    struct Vitals {
        int64_t hp, hp_max;
        int mp, mp_max;
        int anger;
    };
    // A floating number. The prefix starts with its colour tag.
    struct ShownGain {
        int64_t amount;
        std::string prefix;
        std::string icon;
        float delay;
    };
    bool IsDead() const { return _charState._hp <= 0; }
    int64_t GetHP() const { return _charState._hp; }
    float GetHPPercent() const;
    float GetMPPercent() const;
    void SetHp(int64_t hp);
    void SetMp(float mp);
    // These give the amount after curses and states, even where less of it fitted. A percent is a fraction here.
    int64_t AddHP(int64_t hp, bool save, bool show_hud, float show_hud_delay, std::string prefix = {},
                  bool atleast_1hp = false);
    int64_t AddHPByPercent(float percent, bool save, bool show_hud, float show_hud_delay);
    int AddMP(int mp, bool save, bool show_effect, float show_hud_delay);
    int AddMPByPercent(float percent, bool save, bool show_hud, float show_hud_delay = 0);
    void AddAnger(int anger, eAddAngerSource source);
    void RefreshHudShow();
    Signal<const Vitals&> vitals_changed;
    Signal<const ShownGain&> hp_gain_shown, mp_gain_shown;
    Signal<> anger_gain_shown;

    // The celestial gems of TianXin, held while she has a battle display.
    bool HaveTianXinGem() const;
    void ClearTianXinGem();
    void AddTianXinGem(int type, int count);
    // One gem of those: kept if there is room, and rewarded by her runes either way.
    void GainTianXinGem(int type);
    const std::vector<int>& GetTianXinGemList() const { return _tianxin_gems; }
    int GetTianXinGemCount(int gem_type) const;
    std::vector<int> _tianxin_gems;
    Signal<const std::vector<int>&> tianxin_gems_changed;

    // Formation and team. Without a slot the queries give -1.
    int GetTeamPos() const;
    bool IsLeader() const;
    bool IsFront() const;  // true without a slot too
    int GetLine() const;   // the row
    int GetRow() const;    // the lane
    int GetBackIndex() const;
    int GetForwardIndex() const;
    static std::vector<int> GetLineIndex(int target_pos);
    // Every slot, the nearest first and the unit's own last.
    std::optional<std::array<int, kFormationSlots>> GetNearPoses() const;
    static Vec3 GetBattlePosition(int pos_index, bool player_or_enemy);
    // -1 takes the next free slot of the hero's row. Whoever stood in the slot leaves the team.
    void AddToTeam(int pos);
    void RemoveFromTeam();
    void SetToLeader();

    // Avatars and displays.
    PlayerControl* GetMapHero() const { return _map_hero; }
    UnitHudInfoControl* GetMapHud() const { return _unit_hud; }
    UnitHudInfoControl* GetBattleUnitHud() const { return _battle_unit_hud; }
    CharBattleAction* GetBattleAction() const;
    // As member `index` of the walking team; 0 is the one that the player steers.
    void AddToMapByIndex(int index);
    void ResetMapPosition(int index, Vec3 to_pos);
    void RemoveFromMap();
    void PlayAnim(ePlayerAnimState anim_state);
    void BattleShowMoHun(eMoHunType type);
    // A floating number over the unit, for the caller to set up; null when it has no display.
    DamageShow* HeroShowDamage(float delay);
    // Has whichever displays and bodies the unit has, now or later, follow its vitals and gains.
    void ConnectDisplays();
    void SetDrawColor(Color /*color*/) {}
    Ref<PlayerControl> _map_hero, _battle_hero;
    Ref<UnitHudInfoControl> _unit_hud, _battle_unit_hud;

    // Taking a place in battle.
    // False for a hero without a slot.
    bool AddToBattle();
    void RemoveFromBattle();
    // Readies skills, stats and an enemy's HP before there is a body. False for a hero without a slot.
    bool PrepareForBattle();
    // Resets arrows and celestial gems, once the battle display is there to show them.
    void RestockForBattle();
    bool _revive_phoenix = false;
    int _cur_action_index = 0;
    int _arrow_count = 0;
    int64_t _preview_hp = -1;
    // Damage numbers stack upwards, and start again at the bottom after a pause.
    int _damage_show_pos_index = 0;
    float _reset_damage_show_pos_cd = 0;

    // Turns, and the choice of a skill.
    void BattleUpdate(float delta_time);
    bool CanAddAction() const;
    float GetAttackSpeed() const;
    void AutoAction(int auto_type);
    int GetNextActionIndex(int auto_type);
    void SetActionPriority(const std::vector<int>& actions, bool enable_single, const std::vector<int>& actions_single,
                           bool enable_boss, const std::vector<int>& actions_boss);
    std::vector<int> GetActionPriority() const;
    std::vector<int> GetActionSinglePriority() const;
    std::vector<int> GetActionBossPriority() const;
    bool GetActionSinglePriorityEnable() const;
    bool GetActionBossPriorityEnable() const;
    const SkillRuneUnit* GetLeaderSkill() const;

    // Casting.
    std::shared_ptr<SkillData> GetSkill(int index) const;
    bool CanCastSkill(int index, bool show_tip);
    bool MPEnough(float mp) const { return mp <= static_cast<float>(_charState._mp); }
    bool IsFullAnger() const { return !IsDead() && _charState._anger >= kMaxAnger; }
    Routine CastSkill(int index);
    Routine CastSkillData(std::shared_ptr<const SkillData> skill, CastOptions options);
    float GetAnimDuration(int index, bool pre_or_over) const;
    // Returns the effect's flight time.
    float ShowEffect(const Template& effect, Object* target_pos, float delay);
    Object* ShowJieJieEffect(const Template& effect, Object* target_pos, float delay);
    eDamageType EquipmentForceDamageType() const;
    // The base of damage over time.
    float GetDamageByLv10() const;
    Routine CutEnemyShiQi(int value, float delay);

    // Damage and death.
    static int64_t GetFinalDamage(int64_t orig_damage, CharControl& caster, CharControl& target,
                                  eDamageType damage_type, float pre_mp_percent);
    void TakeDamage(Hit hit);
    // Returns what the shields absorbed.
    int64_t CutHuDunValue(int64_t v, eDamageType d_type);
    void OnDodgeAttack(float delay);
    void Dead();
    // The preview is the HP that will be left once the hits on their way have landed.
    void ResetPreviewHP() { _preview_hp = _charState._hp + GetStateValue(eStateType::HuDun); }
    void CheckPreviewHP(int64_t damage) { _preview_hp -= damage; }
    bool IsPreviewDead() const { return _preview_hp <= 0; }

    // Battle states. They are kept on the battle display; a unit without one has none.
    // `length` is seconds, ticks or uses, by the kind.
    void AddState(eStateType state_type, float amount, float length, float delay);
    // Up to `count` buffs or debuffs, at random.
    void RemoveState(bool buff_or_debuff, int count, float delay);
    void RemoveAllState();
    void RemoveStateByType(eStateType type);
    bool HaveState(eStateType type) const;
    int GetStateValue(eStateType type) const;
    int GetStateUseTime(eStateType type) const;
    int GetStateCount(bool is_buff) const;
    void ReduceStateTime(eStateType type, float delay);
    std::vector<eStateType> GetPassiveEffectStateType(eSkillRuneType type) const;

private:
    Routine TakeDamageAsyc(Hit hit);
    Routine DelayDestroy(float delay);
    Routine AddStateAsyc(eStateType state_type, float amount, float length, float delay);
    Routine RemoveStateAsyc(bool buff_or_debuff, int count, float delay);
    Routine LaterAddPosIndex(Ref<DamageShow> damage_show, float delay);
    void StackNumber(DamageShow& damage_show);
    void OnFixedStep() override;
    void SaveLevelRecord() const;
};
