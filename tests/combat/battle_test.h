/*
 * Puts a team of heroes and a group of enemies into a running battle and gives them all the same
 * plain sheet, so that a test can name exact figures. Begin builds the group, starts the battle,
 * waits until it runs with no cast under way, and only then copies the enemy list and blanks every
 * unit. Tests then change single fields, cast through CastAndWait and read the outcome with Lost.
 * The battle is reached through the BattleControl singleton, so the helpers act on whichever one
 * is current.
 */
#pragma once

#include <gmock/gmock.h>

#include "combat/battle_control.h"
#include "combat/char_battle_action.h"
#include "support/battle_setup.h"
#include "support/hero_test.h"
#include "units/skills/skill_data.h"

// A battle between blank units whose gauges stand still, so that tuning the content cannot change what tests expect.
class BattleTest : public HeroTest {
protected:
    static BattleControl& battle() { return *BattleControl::Instance(); }
    // The index follows the order at the start: _enemies is a copy, so it still holds when a unit
    // has left the battle's own list.
    CharControl& enemy(int index = 0) const { return *_enemies.at(index); }
    static float& gauge(const CharControl& unit) { return unit.GetBattleAction()->_action_progress; }

    // The enemies stand in slots 1, 0, 2, 4, 3, 5. Everyone has 10,000 life, and strikes for 100 without fail.
    void Begin(const std::vector<int>& heroes, size_t enemies, eEnemyGroupType type = eEnemyGroupType::Normal) {
        Begin(heroes, std::vector<std::string>(enemies, "skeletons/footman"), type);
    }
    // The same with foes of those kinds.
    void Begin(const std::vector<int>& heroes, const std::vector<std::string>& kinds,
               eEnemyGroupType type = eEnemyGroupType::Normal) {
        SetTeam(heroes, 10);
        _group = &StartBattle(MakeGroup(kinds, type), 10);
        // A failed ASSERT leaves only this function; the test that called it runs on.
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
        _enemies = battle()._enemy_list;
        for (CharControl* unit : battle().AllUnits()) Blank(*unit);
    }

    static void Blank(CharControl& unit) {
        CharAttribute& sheet = unit._charAttribute;
        sheet = CharAttribute(unit, unit._bufferManager._battleBuffer, unit._bufferManager._battleLightring);
        sheet.SetLife(10'000);
        sheet._mana = sheet._damage_min = sheet._damage_max = 100;
        // -1 lies below any draw from 0 to 100, so neither happens by chance.
        sheet._crit_rate = sheet._block_rate = -1;
        sheet._attack_Speed = 0;
        unit._passive_runes.clear();
        unit._skills = {Skill(100)};
        unit._charState._equipments0.clear();
        unit.RemoveAllState();
        unit.SetHp(10'000);
        unit.SetMp(100);
        gauge(unit) = 0;
    }

    static std::shared_ptr<SkillData> Skill(float percent, eSkillTarget target = eSkillTarget::EnemyFront) {
        auto skill = std::make_shared<SkillData>();
        // Needs a hero with at least one static skill, so the team must be set first.
        skill->_name = hero().GetStaticSkill().front()._name;
        skill->_actions = {{._target = target, ._value = percent}};
        return skill;
    }

    static void GiveRune(CharControl& unit, eSkillRuneType type, float value) {
        unit._passive_runes.push_back({._type = type, ._value = value, ._grow_value_or_percent = false});
    }

    // To the end of the cast, and of every hit that it issued.
    void CastAndWait(CharControl& caster) {
        const RoutineHandle cast = caster.Start(caster.CastSkill(0));
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); }));
        RunFor(0.3f);
    }

    // Counts from 10,000, so it is right only for a unit that started from there, as Blank leaves
    // it.
    static int64_t Lost(const CharControl& unit) { return 10'000 - unit.GetHP(); }
    [[nodiscard]] bool Ends() {
        return RunUntil([] { return !battle().InBattle(); }, 20);
    }

    Ref<EnemyGroupDefine> _group;
    Units _enemies;
};
