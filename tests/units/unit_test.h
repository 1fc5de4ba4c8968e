/*
 * Gives tests a fixture that builds heroes, enemies, equipment, souls and runes from fixed
 * numbers. Units start under the scene root with their attributes worked out but without HP, so a
 * test that needs a living one calls SetHp first.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "units/unit_surroundings.h"

// Units and items made on the spot, so that tuning the content cannot change what the tests expect.
class UnitTest : public GameTest {
protected:
    // Changing these numbers shifts expectations in other tests: the last two, 110 and 2.5, add up
    // to the 112.5 mana that the vitals tests count on at level 1.
    static CharControl& MakeHero(int level = 1, int index = 5) {
        UnitTemplate hero;
        hero._char_index = index;
        hero._charState._level = level;
        hero._charBasicAttribute = {12.5f, 3.3f, 8, 1.7f, 6, 1.1f, 15, 2.9f, 1.05f, 110, 2.5f};
        CharControl& unit = hero.MakeUnit(scene::Root());
        unit.ResetAttribute();
        return unit;
    }

    // Starts from the same attributes as a hero, so differences in a result come from the soul and
    // the identity.
    static CharControl& MakeEnemy(eMoHunType soul, int level = 1) {
        CharControl& enemy = MakeHero(level, -1);
        enemy._enemy_mohun = soul;
        enemy.SetEnemyIdentity(eCharIdentity::Enemy);
        return enemy;
    }

    // Of quality 4, at level 60 and forge level 7.
    static std::shared_ptr<Equipment> Piece(eEquipmentType type, std::vector<EquipmentAttr> attrs,
                                            eSuitType suit = eSuitType::None) {
        return std::make_shared<Equipment>(type, 60, 7, 4, 0, 0, false, std::move(attrs), 0, 0, suit);
    }

    static std::shared_ptr<MoHun> Soul(eMoHunType type, int level, std::vector<eMoHunType> subs = {}) {
        return std::make_shared<MoHun>(MoHun{._type = type, ._type_subs = std::move(subs), ._level = level});
    }

    static SkillRuneUnit Rune(eSkillRuneType type, float value, eStateType state = eStateType::None) {
        return {._type = type, ._value = value, ._state = state, ._grow_value_or_percent = false};
    }

    // One shared instance: a hook replaced here is seen by all units of the test, not by one.
    static UnitSurroundings& surroundings() { return *UnitSurroundings::Instance(); }
};
