#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "shop/pay/product_catalogue.h"

class BuyDiamondButton;
class ItemBase;
class Label;
class TotalPayRewardItem;

// The diamond store, a tab of the main dialog: the real-money products with their goods and limits, the purchase's
// start and the pay-choice pop-up, the grants of confirmed purchases, the monthly card's block, the eternal-night
// pack's block, the cumulative-pay rewards and the review-mode layout.
class BuyDiamondDlg : public Singleton<BuyDiamondDlg> {
public:
    BuyDiamondDlg() { inst = this; }

    // The purchase: the spending gate, then the pay-choice pop-up (Android outside the channels) or the pay route.
    void ReadyBuy(const std::string& buy_id);
    void RealBuy();
    void OnClickChooseAliPay();
    void OnClickChooseWXPay();
    void OnClickCloseChoosePayDlg();

    // The store's buttons: each tests its limit first.
    void OnClickBuy(catalogue::eGrant product);
    void OnClickBuyYueKa();

    // What a confirmed purchase, or a gift of the check-in, hands over. None tests a limit.
    void Grant(catalogue::eGrant product);
    void SuccessBuyYueKa();
    void SuccessBuyFirst6();
    void SuccessBuyFirst68();
    void SuccessBuyFirst328();
    void SuccessBuy328_YY();
    void SuccessBuyHD68(int k);
    void SuccessBuyDiamonds(int index);

    void RefreshYueKaBuyState();
    void RefreshYongYeBuyState();
    void RefreshTotalPayRewards();
    void NotifyGetTotalPayReward(TotalPayRewardItem& sender);
    int GetCurTotalPay() const { return _cur_totalpay; }
    void ClickedDiamondTab();
    void SetShenHe(bool is_shenhe);
    void OnClickOpenTotalPayReward();
    void OnClickCloseTotalPayReward();

    // Diamonds of the 12, 30, 68, 328 and 648 yuan products; content sets them.
    std::array<int, 5> _get_diamond_generals{};
    std::vector<Ref<TotalPayRewardItem>> _total_pay_reward_items;

    std::array<Ref<BuyDiamondButton>, 3> _first_buys;
    std::array<Ref<BuyDiamondButton>, 6> _buy_hds;
    Ref<BuyDiamondButton> _yueka_buy, _yongye_buy;
    std::array<Ref<BuyDiamondButton>, 5> _diamond_buys;
    Ref<Label> _yueka_tip, _yongye_tip;
    Ref<Object> _buy_hd, _buy_yueka, _buy_normal, _buy_yongye, _tip_point;
    Ref<Object> _total_pay_reward_dlg, _total_pay_valid_part;
    Ref<Label> _total_pay_already_pay, _total_pay_valid_count;
    Ref<Object> _choose_pay_dlg;
    Ref<Label> _choose_pay_tip_price;
    std::string _ready_buy_id;
    int _cur_totalpay = 0;

    // A card was bought: the daily quests set themselves up again, as their fourth row needs the card.
    Signal<> _yueka_bought;
    // The page's redeem button.
    Signal<> _redeem_asked;

    // The first-buy 6 pack's weapon: the fixed legendary pike, design 14.
    static std::shared_ptr<ItemBase> MakeFirst6Weapon();

private:
    void OnCreate() override;
    void OnStart() override;
    Routine GetYueKaAsyc(bool paid_now);
    void RefreshButtons();
    void HomeFieldRefresh();
    void BuildPage(Object& page);
    void BuildPopups();
};
