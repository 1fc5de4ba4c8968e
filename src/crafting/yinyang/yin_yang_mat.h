#pragma once

#include "crafting/offering/offer_tile.h"

// A stack in yin-yang combining, where a tap places a hundred units into the slot of its kind, or a stone in Zhou
// Yu's offering, where a tap places one. A stone shows its suit.
class YinYangMat : public OfferTile {
public:
    enum class Use { Combine, Offering };
    static constexpr int kCombineUnits = 100;

    explicit YinYangMat(Use use) : _use(use) {}

    // "tip_not_enough_count" with fewer than a hundred left; "tip_toomuch_mat" when its slot is taken.
    void OnClickAddMatCombine();
    // Nothing with nothing left; "tip_toomuch_mat" when every slot is taken.
    void OnClickAddMat();

    Ref<Label> _yinyang_name;

private:
    void OnClicked() override;
    View Extra() override;
    void ShowExtra(const EquipMatItem& stack) override;

    Use _use;
};
