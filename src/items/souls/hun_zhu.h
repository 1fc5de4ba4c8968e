#pragma once

#include <span>

#include "items/materials/equip_mat_item_type.h"
#include "platform/base/color.h"
#include "platform/base/ref.h"

class Object;

// The rules of soul gems (HunZhu). In the bag a gem is a material stack. In a soul it is a socket code: 0 for no
// socket, 1 for an empty one, and otherwise the gem's kind times ten plus its star.
class HunZhu {
public:
    static constexpr int GemMaxStar = 5;
    static constexpr int kEmptySocket = 1;

    static constexpr bool HoldsGem(int code) { return code > 1000; }
    static int GetHunZhuInfo(eEquipMatItemType type, int star);
    static eEquipMatItemType GetHunZhuMatType(int code);
    static int GetHunZhuStar(int code);

    static int GetHunZhuValue(eEquipMatItemType type, int star);
    // The gold that it costs to take a gem out of its socket.
    static int GetDropHunZhuCost(int star);

    static Color GetColor(int star);
    // Shows the first `star` marks of a row, and can move the row's parent so that those are centred.
    static void SetStarsState(std::span<const Ref<Object>> stars, int star, bool position_center);
};
