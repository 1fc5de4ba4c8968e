#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "tour.h"
#include "units/char_control.h"

namespace {

// Puts a helmet that finds gold on the hero, in place of what it wore.
void WearGoldFind(Driver&, Arguments& arguments) {
    const int index = arguments.Int();
    CharControl& hero = *DataControl::Instance()->_heros.at(index);
    auto piece =
        EquipmentGenerator::GenerateEquipment(1, 0, 0, Utils::GetEquipmentTypeBySlotIndex(0, index), -1, 2, 0, 0, 0);
    piece->_data._attrs.assign(1, {._type = eEquipmentAttrType::ExtraGold, ._value1 = 100});
    hero.SetEquipment(0, std::move(piece));
}

const TourSteps kSteps = {
    {"wear-gold-find", WearGoldFind},
};

}  // namespace
