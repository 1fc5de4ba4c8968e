#pragma once

#include <string>

#include "world/things/hand_get_item_tip.h"

// A heap of gold in the Mine, to be taken once until the Mine is reset.
class ShowMineHud : public Component, public HandGettable {
public:
    static constexpr int kUsualGold = 50000;

    explicit ShowMineHud(std::string goldmine_index, int gold = kUsualGold)
        : _goldmine_index(std::move(goldmine_index)), _add_gold_count(gold) {}

    void SetValid(bool is_valid);
    void OnClickHandGet() override;

    std::string _goldmine_index;  // kept among the Mine's kills
    int _add_gold_count;
    Ref<HandGetItemTip> _hud;

private:
    void OnCreate() override;
    void OnStart() override { SetValid(!IsTaken()); }
    bool IsTaken() const;

    Ref<Object> _show_gold_part;
};
