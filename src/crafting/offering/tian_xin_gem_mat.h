#pragma once

#include "crafting/offering/offer_tile.h"

// A stack of star-5 gems in Tian Xin's offering: a tap puts one gem into the first empty slot.
class TianXinGemMat : public OfferTile {
public:
    // Nothing for a tile with nothing left; "tip_toomuch_gem", and no change, when every slot is taken.
    void OnClickAddMat();

private:
    void OnClicked() override { OnClickAddMat(); }
};
