#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "shop/shops/shop_day.h"

class Label;
class RewardItemControl;

// A shop whose stock is stored and changed by a refresh: free once a trusted day, otherwise for a price of 10, 5 more
// for each refresh paid for that day, up to a cap. The shop builds its page from the parts below and answers for its
// stock and for the payment.
class RefreshingShop : public Component {
public:
    // Where a shop keeps its stock and its day.
    struct Records {
        const char* prefix;  // of the stored stock
        int64_t (*last_refresh)();
        void (*set_last_refresh)(int64_t);
        int (*paid_today)();
        void (*set_paid_today)(int);
        int highest_cost;
    };

    explicit RefreshingShop(const Records& records) : _records(records) {}

    static int RefreshCost(const Records& records);

    virtual void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                             const std::vector<std::shared_ptr<MoHun>>& mohuns) = 0;
    virtual void OnClickRefresh() = 0;
    virtual void OnClickConfirmReset() = 0;
    void SaveItemSoldout();
    // Shows the countdown, or the free-refresh mark once the countdown has run out.
    void RefreshRefreshTime();
    void OnClickCloseConfirmDlg();
    void OnClickClose();

    Ref<Object> _dlg, _confirm_reset_dlg, _refresh_lefttime_show, _free_refresh_show;
    Ref<Object> _free_refresh_part, _cost_diamond_refresh_part;
    Ref<Label> _label_refresh_time, _reset_cost, _yeshuijing_lb;
    std::vector<Ref<RewardItemControl>> _items;
    shop_day::Countdown _refresh_time;
    bool _free_refresh = false;

protected:
    // At opening: the countdown starts, and a new trusted day brings a free refresh.
    void StartDay();
    // Stores and shows a new stock, and stamps the day of the refresh.
    void Restock(const std::vector<std::shared_ptr<ItemBase>>& items, const std::vector<std::shared_ptr<MoHun>>& souls);
    // Fills the refresh question for a free or a paid refresh.
    void AskRefresh();

    // The parts of the page: the countdown to the next free refresh, the mark that one is ready, the refresh button,
    // and the question's rows.
    View NextFree();
    View FreeMark();
    View RefreshButton(std::string name);
    View FreeAsk();
    View PaidAsk(Picture currency);
    View AskButtons(const std::string& name);

    const Records _records;

private:
    void OnFixedStep() override;
};
