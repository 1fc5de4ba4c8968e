#pragma once

#include "items/materials/equip_mat_item_type.h"
#include "platform/scene/component.h"

class ButtonState;
class Label;
class Sprite;

// One row of the cumulative-pay rewards: gold and a material once the server's paid total reaches `_require_pay`.
class TotalPayRewardItem : public Component {
public:
    int _require_pay = 500;
    int _reward_gold = 500000;
    // GemIXBag stands for one star-8 gem of each colour.
    eEquipMatItemType _reward_item_type = eEquipMatItemType::DaKongQi;
    int _reward_item_count = 1;
    bool _is_got = false;

    // Claimable now.
    bool Setup(bool is_got);
    bool RefreshState();
    void OnClickGet();

    Ref<Label> _require_pay_label, _get_btn_text, _reward_gold_label, _reward_item_count_label, _reward_item_desc;
    Ref<ButtonState> _get_btn;
    Ref<Sprite> _reward_item_icon;
    Ref<Object> _already_got;

private:
    void OnCreate() override;
    void OnStart() override;
};
