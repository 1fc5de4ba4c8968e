/*
 * Decides which kinds of equipment a hero may wear, and saves an item in the slot where the hero
 * it is shown with wears it.
 */
#include <algorithm>
#include <ranges>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/log.h"
#include "units/char_control.h"

namespace {

// Each main attribute has an offhand of its own.
bool CanHold(eCharType main_attr, eEquipmentType offhand) {
    if (main_attr == eCharType::Str) return offhand == eEquipmentType::Shield;
    if (main_attr == eCharType::Dex) return offhand == eEquipmentType::Offhand;
    // Int takes a Book alone, and a main attribute other than these three takes every offhand.
    return main_attr != eCharType::Int || offhand == eEquipmentType::Book;
}

}  // namespace

bool EquipmentGenerator::CheckHeroValidEquipType(int hero_index, eEquipmentType equip_type) {
    const auto& heroes = DataControl::Instance()->_heros;
    if (hero_index < 0 || hero_index >= std::ssize(heroes)) return false;
    LogDebug("CheckHeroValidEquipType: hero-{}->{}", hero_index, EnumName(equip_type));

    const CharControl& hero = *heroes[hero_index];
    if (IsWeaponType(equip_type)) return std::ranges::count(hero._canuse_weapon_types, equip_type) > 0;
    // What is neither a weapon nor an offhand fits every hero.
    return !IsOffhandType(equip_type) || CanHold(hero._charType, equip_type);
}

void Equipment::SaveWithShownHero() {
    const CharControl* hero = _shown_hero();
    if (!hero) return;
    const CharState& state = hero->_charState;
    for (const auto& [position, worn] : state.GetCurrentEquipments() | std::views::reverse) {
        // Matched by address, not by content, and in the set now in use, so the set index passed
        // on belongs to the set that was searched. An item that is not worn there is not saved.
        if (worn.get() != this) continue;
        DataControl::Instance()->SaveHeroEquipment(hero->_char_index, position, this, state._currentEquipmentsIndex);
        return;
    }
}
