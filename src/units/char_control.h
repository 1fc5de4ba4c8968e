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
#include "platform/scene/component.h"
#include "units/char_attribute.h"
#include "units/char_state.h"
#include "units/skills/skill_rune_unit.h"
#include "units/unit_template.h"

class PlayerControl;
class SkillBase;
class SkillData;
class UnitHudInfoControl;
enum class eEquipMatItemType : int;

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
    void SetDrawColor(Color /*color*/) {}
    Ref<PlayerControl> _map_hero, _battle_hero;
    Ref<UnitHudInfoControl> _unit_hud, _battle_unit_hud;

    // Taking a place in battle.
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

private:
    void OnFixedStep() override;
    void SaveLevelRecord() const;
};
