#pragma once

#include <functional>
#include <memory>

#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "ui/inventory/tiles/tile_marks.h"

class EquipMatItem;
class Label;
class Sprite;

// The veil that an offer's tile wears once it is sold, hidden until then.
View SoldOutCover(Ref<Object>& veil);

// The one cell of the shops and reward lists: an item (equipment or a stack) or a soul, with its name, count or level
// and marks. As a shop's offer it also shows a price, and is greyed out once sold. Its sold state is the `_locked`
// flag of what it shows, which the shop's stock stores; the cell shares that object with the stock.
class RewardItemControl : public Component, public EquipmentMarks {
public:
    static constexpr float kWidth = 260;

    // `show_or_sel`: a tap opens the details (true) or selects the cell among its siblings (false).
    void Setup(std::shared_ptr<ItemBase> item, bool show_name, bool show_or_sel);
    void Setup(std::shared_ptr<MoHun> mohun, bool show_name, bool show_or_sel);
    void SetupAsGold(int gold_count);
    void SetupAsDiamond(int diamond_count);

    // Makes it an offer priced in that currency, and draws whether the player can pay.
    void SetupToSell(eShopCoinType coin_type);
    // After a purchase: marks it, redraws it, and lets the shop that made it store its stock.
    void SetSoldout(bool soldout);
    void RefreshSoldOut();

    bool IsSoldout() const;
    bool IsItem() const { return _item != nullptr; }
    bool IsOffer() const { return _buy; }
    const std::shared_ptr<ItemBase>& GetItem() const { return _item; }
    const std::shared_ptr<MoHun>& GetMoHun() const { return _mohun; }
    eShopCoinType coin_type() const { return _coin_type; }
    // What the cell shows as its price: the whole stack's value, or a soul's night-crystal price in any currency.
    double Price() const;

    void OnClicked();
    // Of a select cell: marks it, unmarks every other cell below the same parent, and tells `_on_selected`.
    void SetSelected(bool is_sel);
    bool selected() const;

    // Set by the shop that made the cell: stores its stock and re-prices its cells. Cells of the travelling
    // merchant and of reward lists have none.
    std::function<void()> _on_sold;
    // Set by the list whose cells are choices.
    std::function<void(RewardItemControl&)> _on_selected;
    // Whether a tap on a material offer buys it without the pop-up (the gold shop's quick buy).
    static inline std::function<bool()> quick_buy;

    // What a purse of gold and a pouch of diamonds look like in the cell; prices keep the plain currency icons.
    Picture _gold_tex{"EquipMat/Other_MoneyBag"}, _diamond_tex{"EquipMat/Other_DiamondBag"};
    Ref<Sprite> _icon, _icon_bg, _frame, _sell_icon;
    Ref<Label> _name, _lv_count, _sell_value;
    Ref<Object> _sel_sign, _soldout, _price_group, _tulu_sign, _taigu_show;

private:
    void OnCreate() override;
    void ShowItemMarks();
    void ClearMarks();

    std::shared_ptr<ItemBase> _item;
    std::shared_ptr<MoHun> _mohun;
    bool _show_name = true;
    bool _show_or_sel = true;
    bool _buy = false;
    eShopCoinType _coin_type = eShopCoinType::Gold;
};
