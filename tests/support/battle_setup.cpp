/*
 * Puts heroes and enemies into a running game so that a test can reach a fight in a few calls.
 * SetTeam prepares the heroes and their formation, MakeGroup turns template paths into a record,
 * and StartBattle consumes that record, places it on the map and enters battle. They work on the
 * shared DataControl, MapControl and BattleControl, so the game's scene has to exist first.
 * EquipAtRandom draws from the shared generator, so its state beforehand decides what the hero
 * gets.
 */
#include "support/battle_setup.h"

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/souls/mo_hun.h"
#include "platform/base/random.h"
#include "world/enemies/enemy_templates.h"
#include "world/map/map_control.h"

namespace {

// Life and mana are read only after the skills and attributes are set up again, so the hero is
// filled to his new totals and not to the former ones.
void Refresh(CharControl& hero) {
    hero.InitSkill();
    hero.ResetAttribute();
    hero.SetHp(hero._charAttribute.Life());
    hero.SetMp(hero._charAttribute.Mana());
}

}  // namespace

void SetTeam(const std::vector<int>& hero_indexes, int level) {
    DataControl& data = *DataControl::Instance();
    for (const int index : hero_indexes) {
        // A wrong index throws here, before the later loops use plain [] with it.
        if (!data._heros.at(index)->_charState._unlocked) data.UnlockHero(index, level);
    }
    std::vector<int> slots(kFormationSlots, -1);
    for (const int index : hero_indexes) {
        CharControl& hero = *data._heros[index];
        const bool front = hero._charState._pos_type == eHeroPositionType::Front;
        // Front heroes fill 1, 2, 0 and then spill over into 4, 5, 3; the others go the opposite
        // way. Three front heroes and one other thus take 1, 2, 0 and 4. A slot is free while it
        // holds -1, and the list must name no more than six heroes.
        const auto order = front ? std::array{1, 2, 0, 4, 5, 3} : std::array{4, 5, 3, 1, 2, 0};
        slots[*std::ranges::find_if(order, [&](int slot) { return slots[slot] < 0; })] = index;
        hero._charState._level = level;
        Refresh(hero);
        // Or the next map, which reads the heroes back, would undo it.
        data.SaveHeroState(index, false);
    }
    data.SetTeamPositions(slots);
    data.SetTeamLeaderHeroIndex(hero_indexes.front());
    MapControl::Instance()->SetupMapHero();
    // One that was on the map already keeps his plate, which shows the level that he had.
    for (const int index : hero_indexes) {
        const CharControl& hero = *data._heros[index];
        if (UnitHudInfoControl* plate = hero.GetMapHud()) plate->SetLv(level, hero.GetExpProgress());
    }
}

EnemyGroupRecord MakeGroup(const std::vector<std::string>& enemies, eEnemyGroupType type) {
    constexpr std::array kSlots = {1, 0, 2, 4, 3, 5};
    EnemyGroupRecord group;
    group._type = type;
    for (const std::string& path : enemies) {
        const auto enemy = FindEnemyTemplate(path);
        if (!enemy) throw std::runtime_error("there is no enemy '" + path + "'");
        // The size before the push picks the slot, so three enemies get 1, 0 and 2. A seventh
        // makes at() throw.
        group._enemys.push_back({kSlots.at(group._enemys.size()), 1, enemy});
    }
    return group;
}

EnemyGroupDefine& StartBattle(EnemyGroupRecord group, int level) {
    MapControl& map = *MapControl::Instance();
    Object& place = map._map_thing_p->AddChild("opponent");
    place.position = map._cur_pos->position + Vec3(0, 0, 0.5f);
    place.rotation.y = 180;
    EnemyGroupDefine& opponent = place.Add<EnemyGroupDefine>(std::move(group));
    opponent.SetLevel(level);
    map.SetCurrentEnemy(opponent);
    BattleControl::Instance()->EnterBattle(opponent);
    return opponent;
}

void EquipAtRandom(CharControl& hero) {
    Random& random = Random::Shared();
    // A hero above the highest equipment level gets pieces of that highest level.
    const int level = std::min(hero._charState._level, DataControl::Instance()->_maxEquipLevel);
    for (int slot = 0; slot < 5; ++slot) {
        const eEquipmentType type = Utils::GetEquipmentTypeBySlotIndex(slot, hero._char_index);
        hero.SetEquipment(
            slot, EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, random.Range(0, 6), 0.3f, 0, 50));
    }
    // All of one suit, so that it acts.
    const auto suits = EnumValues<eSuitType>();
    // The upper end of an integer range is excluded, so the size itself can be passed and the
    // index stays valid.
    const eSuitType suit = suits[random.Range(0, static_cast<int>(suits.size()))];
    for (const auto& [slot, piece] : hero._charState.GetCurrentEquipments()) piece->_data._suit_id = suit;

    const auto souls = EnumValues<eMoHunType>();
    const eMoHunType soul = souls[random.Range(0, static_cast<int>(souls.size()))];
    hero.SetMoHun(MoHun::IsMoHunCanUse(soul) ? MoHun::GenerateMoHunBuType(soul) : MoHun::GenerateMoHunNone());
    for (SkillState& skill : hero._charState._skill_states) {
        // Skill levels come out as 1 to 10 and rune levels as -1 to 5.
        skill._level = random.Range(1, 11);
        for (int rune = 0; rune < 3; ++rune) skill.rune_lv(rune) = random.Range(-1, 6);
    }
    Refresh(hero);
}
