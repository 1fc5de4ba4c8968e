/*
 * Adds tour steps that check the equipment bag: how many pieces it holds, and the levels or the
 * rerolled attribute of one piece. The steps read their arguments in the order the tour gives
 * them, compare them with the live bag and throw a DriveFailure on a mismatch, changing nothing in
 * the game.
 */
#include "items/equipment/equipment.h"
#include "items/storage/equipment_bag.h"
#include "tour.h"

namespace {

// Takes the cell number off the arguments, so a step must call it before reading its own. An entry
// that is null or no Equipment ends as a null cast and fails.
const Equipment& PieceAt(Arguments& arguments) {
    const int cell = arguments.Int();
    const auto* piece = dynamic_cast<const Equipment*>(EquipmentBag::Instance()->At(cell).get());
    if (!piece) throw DriveFailure("no piece of equipment in cell {}", cell);
    return *piece;
}

void ExpectPieces(Driver&, Arguments& arguments) {
    const int count = arguments.Int();
    const int owned = EquipmentBag::Instance()->GetBagItemCount();
    if (owned != count) throw DriveFailure("the bag holds {} pieces, not {}", owned, count);
}

void ExpectPiece(Driver&, Arguments& arguments) {
    const EquipmentData& data = PieceAt(arguments)._data;
    const int level = arguments.Int();
    const int forge_level = arguments.Int();
    if (data._level != level || data._forge_level != forge_level)
        throw DriveFailure("the piece is at level {}+{}, not {}+{}", data._level, data._forge_level, level,
                           forge_level);
}

void ExpectRerolled(Driver&, Arguments& arguments) {
    const EquipmentData& data = PieceAt(arguments)._data;
    const int index = arguments.Int();
    // Compared first, so the attribute looked up next is the one that the piece itself names as
    // rerolled.
    if (data._xl_index != index) throw DriveFailure("attribute {} is rerolled, not {}", data._xl_index, index);
    if (data._attrs.at(index)._quality != EquipmentData::kRerolledQuality)
        throw DriveFailure("the rerolled attribute is of quality {}", data._attrs.at(index)._quality);
}

// What the smithy's crafts leave in the bags.
const TourSteps kSteps = {
    {"expect-pieces", ExpectPieces},
    {"expect-piece", ExpectPiece},
    {"expect-rerolled", ExpectRerolled},
};

}  // namespace
