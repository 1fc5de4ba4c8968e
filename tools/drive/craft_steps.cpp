/*
 * Checks, after a craft, that the material bag holds exactly the named count, since a surplus is
 * as wrong as a shortage.
 */
#include "items/storage/material_bag.h"
#include "tour.h"

// What the crafts leave in the material bag.
namespace {

void ExpectMaterial(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipMatItemType>();
    const int count = arguments.Int();
    // Without a star in the tour, -1 is passed to the bag's count in its place.
    const int star = arguments.empty() ? -1 : arguments.Int();
    const int held = MaterialBag::Instance()->GetItemCount(type, star);
    if (held != count) throw DriveFailure("the bag holds {} of {}, not {}", held, EnumName(type), count);
}

// Soul gems of any kind.
void ExpectSoulGems(Driver&, Arguments& arguments) {
    const int star = arguments.Int();
    const int count = arguments.Int();
    int held = 0;
    // Gems of one star may lie in several stacks, so their counts are added up: stacks of 3 and 2
    // make 5.
    for (const auto& stack : MaterialBag::Instance()->GetAllHunZhu(star)) held += stack->_count;
    if (held != count) throw DriveFailure("the bag holds {} soul gems of star {}, not {}", held, star, count);
}

const TourSteps kSteps = {
    {"expect-material", ExpectMaterial},
    {"expect-soul-gems", ExpectSoulGems},
};

}  // namespace
