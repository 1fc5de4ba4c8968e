#pragma once

#include <memory>

#include "platform/ui/view.h"

class BagItemControl;
class EquipMatItem;
class Label;
class MoHunItemControl;

// A fixed offer of the night-crystal counter, placed by a scene with its offer number and price. It sells the mist
// shop's pack of that number through the mist shop's confirmation, at the pack's own price.
class YeShuiJingShopItem : public Component {
public:
    static constexpr int kDefaultPrice = 300;

    explicit YeShuiJingShopItem(int index, int price = kDefaultPrice) : _index(index), _price(price) {}

    // Shows the material in the cell's tile, as goods to buy.
    void SetupAsItem(std::shared_ptr<EquipMatItem> item);
    // Equipment and soul offers keep what the scene placed in the cell: nothing to fill in.
    void SetupAsEquipment() {}
    void SetupAsMoHun() {}
    // Asks before buying.
    void OnClicked();

    int _index;
    int _price;
    Ref<Label> _lb_price, _left_buy_time, _lb_name;
    Ref<Object> _sold_out, _lv;
    Ref<BagItemControl> _item;
    Ref<MoHunItemControl> _mohun;

private:
    void OnCreate() override;
};
