/*
 * Switches a product's buy controls between buyable and bought, and turns a count of purchases
 * left into that same switch; a control that is not bound is skipped.
 */
#include "shop/store/buy_diamond_button.h"

#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"

void BuyDiamondButton::SetValid(bool is_valid) {
    _valid = is_valid;
    if (_soldout) _soldout->SetActive(!is_valid);
    if (_btn) _btn->SetAvailable(is_valid);
    if (_btn_text) _btn_text->SetKey(is_valid ? "ui_buy" : "ui_bought");
    if (_lb_lefttime) _lb_lefttime->object().SetActive(is_valid);
}

void BuyDiamondButton::SetBuyTime(int time) {
    // SetValid hides the count here, so no text is set for it.
    if (time <= 0) return SetValid(false);
    if (_lb_lefttime) _lb_lefttime->SetText(text::Format("ui_left_time", time));
    SetValid(true);
}
