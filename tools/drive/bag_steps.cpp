/*
 * Hands a tour equipment, materials and souls without its having to earn them. The give steps read
 * their arguments in a fixed order, make the item with a generator and add it to the bag for its
 * kind, while a dropped piece goes to the map instead. Arguments are used up as they are read, so
 * those of the equipment and material steps go into locals first: inside one call, C++ leaves open
 * which argument is evaluated first.
 */
#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "support/full_save.h"
#include "tour.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

namespace {

void GiveEquipment(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipmentType>();
    const int level = arguments.Int();
    const int quality = arguments.Int();
    EquipmentBag::Instance()->AddItem(EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, quality, 0, 0, 0));
}

// A piece of that quality falls beside the hero, to the right of the last one, and lies there with its name.
void DropEquipment(Driver&, Arguments& arguments) {
    static int dropped = 0;
    const auto type = arguments.Enum<eEquipmentType>();
    const int level = arguments.Int();
    const int quality = arguments.Int();
    MapControl& map = *MapControl::Instance();
    // The count lives as long as the process and picks one of six places: z runs from -0.8 to 0.7
    // in steps of 0.3, while x alternates between 0.5 and 0.55. The seventh piece (count 6) gets
    // the first one's offset again.
    const Vec3 at =
        map._main_hero->object().WorldPosition() + Vec3(0.5f + 0.05f * (dropped % 2), 0, 0.3f * (dropped % 6) - 0.8f);
    ++dropped;
    map.DropItem(EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, quality, 0, 0, 0), at, 0, false);
}

void GiveLegendary(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipmentType>();
    const int level = arguments.Int();
    const int grade = arguments.Int();
    const int socket = arguments.Int();
    const auto suit = arguments.Enum<eSuitType>();
    const int design = arguments.empty() ? 0 : arguments.Int();
    EquipmentBag::Instance()->AddItem(
        EquipmentGenerator::GenerateFixedEquipment(level, type, design, grade, socket, suit, 0));
}

void GiveMaterial(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipMatItemType>();
    const int count = arguments.Int();
    const int star = arguments.empty() ? 0 : arguments.Int();
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star));
}

void GiveSoul(Driver&, Arguments& arguments) {
    const auto soul = MoHun::GenerateMoHunBuType(arguments.Enum<eMoHunType>());
    // Star and level come as a pair. Without them the soul keeps what the generator gave it.
    if (!arguments.empty()) {
        soul->_star = arguments.Int();
        soul->_level = arguments.Int();
    }
    SoulBag::Instance()->AddItem(soul);
}

const TourSteps kSteps = {
    {"give-equipment", GiveEquipment}, {"give-legendary", GiveLegendary},
    {"drop-equipment", DropEquipment}, {"give-material", GiveMaterial},
    {"give-soul", GiveSoul},           {"full-save", [](Driver&, Arguments&) { MakeFullSave(); }},
};

}  // namespace
