#pragma once

#include "core/singleton.h"

class ItemBase;
class MoHun;
class ShowGetTip;

// Shows a toast for whatever enters a bag. Those that follow each other closely stack downwards.
class GlobalShowGetItemTip : public Singleton<GlobalShowGetItemTip> {
public:
    // `top_or_center` is true for the top. `auto_fenjie`: it is about to be dismantled automatically.
    void ShowGetItemTip(const ItemBase& item, bool top_or_center, bool auto_fenjie);
    void ShowGetItemTip(const MoHun& item, bool top_or_center);

    // Where the toasts of top placement stand in their own place, on the canvas, however far the column is moved
    // from there; empty without toasts.
    Rect Extent() const;

    // The column of toasts in top placement. Its position is its shift from its own place.
    Ref<Object> _show_getitem_tip_p;

private:
    void OnCreate() override;
    void OnFixedStep() override;
    ShowGetTip& Place(bool top_or_center);

    Template _show_getitem_tip_obj;
    float _reset_pos_cd = 0;
    float _pos_y = 0;
};
