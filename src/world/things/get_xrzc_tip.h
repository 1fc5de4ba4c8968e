#pragma once

#include "platform/ui/widgets/sprite.h"
#include "world/popups/map_popups.h"

// The thorns of one cactus, which rise from it as gold does from a heap.
class GetXRZCTip : public GetGoldTip {
public:
    void Setup(int count, Object& target, float delay, bool is_yongye) {
        _icon->SetPicture(Picture(is_yongye ? "EquipMat/YongYeZhiCi" : "EquipMat/XianRenZhangDeCi"));
        GetGoldTip::Setup(count, target, delay);
    }
};
