#pragma once

#include <memory>

#include "core/singleton.h"
#include "platform/base/named_enum.h"
#include "platform/base/signal.h"

class EquipMatItem;
class Equipment;
class MoHun;
enum class eMoHunDetailShowType : int;

// The role of a tile: what a tap does, and which buttons its pop-up offers. TuLu is the collection book.
// clang-format off
NAMED_ENUM(EquipmentItemBottomBtnType,
    None = 0, Sell = 1, Buy = 2, Select = 3, Change = 4, Selected = 5, Drop = 6, AddToTuLu = 7, AddToDock = 8,
    GetFromDock = 9, ShowShine = 10, ChooseHunZhu = 11);
// clang-format on

// Where the taps on item tiles go: to the detail pop-ups, the dock and the forge.
class TileActions : public Singleton<TileActions> {
public:
    // A piece in the role `GetFromDock` lies in the dock, and any other in the bag.
    Signal<const std::shared_ptr<Equipment>&, EquipmentItemBottomBtnType> show_equipment;
    Signal<const std::shared_ptr<EquipMatItem>&, EquipmentItemBottomBtnType> show_material;

    // The dock's switches that move a piece without showing it first.
    std::function<bool()> direct_put = [] { return false; };
    std::function<bool()> direct_get = [] { return false; };
    Signal<const std::shared_ptr<Equipment>&> add_to_dock, get_from_dock;
    Signal<const std::shared_ptr<MoHun>&> add_soul_to_dock, get_soul_from_dock;

    // Whether the forge took one of the stack.
    std::function<bool(const EquipMatItem&)> add_to_forge = [](const EquipMatItem&) { return false; };
};
