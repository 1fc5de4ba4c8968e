/*
 * Fills a running game with generated things until nothing more fits. MakeFullSave equips the
 * heroes first, then fills the bags, and last the dock sections, with FinePiece and GrownSoul
 * supplying the goods. Both roll with the shared generator, so the same state of it beforehand
 * matters for a repeatable result.
 */
#include "support/full_save.h"

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/dock_section.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/random.h"
#include "units/char_control.h"
#include "world/enemy_special_type.h"

namespace {

std::shared_ptr<Equipment> FinePiece(eEquipmentType type) {
    const int level = DataControl::Instance()->_maxEquipLevel;
    return EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, Random::Shared().Range(4, 6), 0.5f, 0, 50);
}

// The star is 1 to 4, and the level follows from it: 3 stars give level 35.
std::shared_ptr<MoHun> GrownSoul() {
    auto soul = MoHun::GenerateMoHun(Random::Shared().Value() < 0.5f, eEnemySpecialType::Normal, false);
    soul->_star = Random::Shared().Range(1, 5);
    soul->_level = 10 * soul->_star + 5;
    soul->FillSubType();
    return soul;
}

void HireAndEquipEveryone() {
    using enum eEquipmentType;
    DataControl& data = *DataControl::Instance();
    for (int i = 0; i < std::ssize(data._heros); ++i) {
        data.UnlockHero(i, data._maxLevel);
        CharControl& hero = *data._heros[i];
        // The offhand type is found by counting on from Shield by the hero's type number, so the
        // two enums must keep matching orders.
        const auto offhand = static_cast<eEquipmentType>(ToInt(Shield) + ToInt(hero.GetCharType()));
        // Set 0 comes last, so that each hero is left with it selected.
        for (const int set : {1, 0}) {
            hero.SetEquipmentSetIndex(set);
            int pos = 0;
            // The order of this list gives the slot numbers, 0 for the head to 4 for the offhand.
            for (const auto type : {Head, Chest, Foot, hero._canuse_weapon_types.front(), offhand}) {
                hero.SetEquipment(pos++, FinePiece(type));
            }
            hero.SetMoHun(GrownSoul());
        }
    }
}

// Kind by kind and grade by grade, for equal stacks would merge. No thorns: they would win at once the fights that a
// full save is meant to show.
void FillMaterialBag() {
    MaterialBag& bag = *MaterialBag::Instance();
    for (int star = 1; star <= Gem::GemMaxStar; ++star) {
        for (const auto type : EnumValues<eEquipMatItemType>()) {
            // This range test depends on the order of the enumerators; a kind added between the
            // two ends is taken in as well.
            const bool kept = type >= eEquipMatItemType::ShouGu && type <= eEquipMatItemType::HunZhu20;
            if (!kept || IsThorn(type) || (IsHunZhu(type) && star > HunZhu::GemMaxStar)) continue;
            bag.AddItem(EquipMatItem::GenerateEquipMatByType(type, 10, star), false);
        }
    }
}

template <class Item>
void FillDock(eEquipDockType type, const auto& make) {
    // The section is unlocked to its highest level before it is filled. The loop also ends when an
    // item is refused, so a refusal cannot keep it running forever.
    DataControl::SetDockUnlockLv(ToInt(type), DockSection<Item>::kMaxUnlockLv);
    DockSection<Item> section(type);
    while (!section.IsFull() && section.AddItem(make())) {
    }
}

}  // namespace

void MakeFullSave() {
    HireAndEquipEveryone();
    // The bag's refusal ends the loop, so its capacity need not be known here. The piece that was
    // refused is simply dropped.
    while (EquipmentBag::Instance()->AddItem(FinePiece(eEquipmentType::None), false)) {
    }
    while (SoulBag::Instance()->AddItem(GrownSoul(), false)) {
    }
    FillMaterialBag();
    FillDock<ItemBase>(eEquipDockType::Weapon, [] { return FinePiece(eEquipmentType::Weapon_Pike); });
    FillDock<ItemBase>(eEquipDockType::Offhand, [] { return FinePiece(eEquipmentType::Shield); });
    FillDock<ItemBase>(eEquipDockType::Armor, [] { return FinePiece(eEquipmentType::Chest); });
    FillDock<MoHun>(eEquipDockType::MoHun, GrownSoul);
}
