/*
 * Ties a purchase together from payment to grant. PayFlow pays through PluginManager and passes
 * receipts to PayCheck, whose success signal comes back to PayFlow::OnBuySuccess; goods are given
 * by the store through _grant. The title's login, the monthly card and the redeem codes are wired
 * to the same objects.
 */
#include "app/pay_wiring.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/utils.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/checkin/pay_check.h"
#include "online/cloud/cloud_sync.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "platform/system/settings.h"
#include "shop/daily/daily_chest_new.h"
#include "shop/pay/pay_flow.h"
#include "shop/pay/plugin_manager.h"
#include "shop/pay/sandbox/pay_sandbox.h"
#include "shop/redeem/dui_huan_control.h"
#include "shop/redeem/gift_card_check.h"
#include "shop/store/buy_diamond_dlg.h"
#include "shop/yue_ka_manager.h"
#include "story/title_control.h"

void ConnectPay() {
    // Only the exact text "true" passes true; any other value of the setting passes false.
    PaySandbox::Install(settings::Get("pay_sandbox") == "true");

    PayFlow& flow = *PayFlow::Instance();
    PluginManager& plugin = *PluginManager::Instance();
    BuyDiamondDlg& store = *BuyDiamondDlg::Instance();
    PayCheck& pay_check = *PayCheck::Instance();
    CloudSave& cloud = *CloudSave::Instance();

    flow._pay = [&plugin](const std::string& item, const std::string& title, int cost, int pay_type) {
        plugin.OnPay(item, title, cost, pay_type);
    };
    // Paid goods and check-in gifts both end in BuyDiamondDlg::Grant, so a change there affects
    // the two paths alike.
    flow._grant = [&store](catalogue::eGrant grant) { store.Grant(grant); };
    flow._receipt_due.Connect(pay_check, [&pay_check](const std::string& receipt) { pay_check.AddReceipt(receipt); });
    flow._paid.Connect(store, [&store] { store.RefreshTotalPayRewards(); });
    CloudSync& sync = *CloudSync::Instance();
    flow._upload_due.Connect(sync, [&sync](int save_type) { sync.SaveAll(save_type); });
    // A new card opens its row of the daily quests.
    DailyChestNew& quests = *DailyChestNew::Instance();
    store._yueka_bought.Connect(quests, [&quests] { quests.SetupAllQuest(); });

    // PayCheck works from an id alone and gets the title and the price from the catalogue through
    // these two callbacks.
    pay_check._pay_title = [](const std::string& id) { return catalogue::GetPayTitle(id); };
    pay_check._pay_price = [](const std::string& id) { return catalogue::GetPayPrice(id); };
    pay_check._prepay_finished.Connect(plugin, [&plugin](const PayCheck::Prepay& p) {
        // The eight elements are passed by position, so their order in Prepay must match the
        // parameters of FinishPrepay.
        plugin.FinishPrepay(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    });
    pay_check._buy_succeeded.Connect(flow, [&flow](const std::string& id) { flow.OnBuySuccess(id); });
    CheckInCall::Instance()->_grant_purchase.Connect(store, [&store](const std::string& name) {
        // A gift name for which the catalogue has no grant gives the player nothing here and
        // raises no error.
        if (const auto grant = catalogue::GrantForGiftName(name)) store.Grant(*grant);
    });

    // Reads the flag at each call, so the plugin sees the game server go offline or come back.
    plugin._svr_offline = [&cloud] { return cloud._svr_offline; };
    plugin._check_pay = [&pay_check] { pay_check.CheckPay(); };
    plugin._wx_prepay = [&pay_check](const std::string& id, const std::string& title, int cost) {
        pay_check.GetWXPrepay(id, title, cost);
    };
    AccountManager& accounts = *AccountManager::Instance();
    plugin._login_or_bind = [&plugin, &accounts](const std::string& email, const std::string& password) {
        // The result of the account call is handed straight to plugin.Start rather than dropped
        // here.
        plugin.Start(accounts.LoginOrBindAsyc(email, password));
    };
    plugin._go_home = [] { OptionControl::Instance()->OnClickHome(); };
    TitleControl& title = *TitleControl::Instance();
    // The title and the plugin call each other: the title asks for the channel login check below,
    // and the plugin starts play through this callback.
    plugin._play_game = [&title] { title.RealPlayGame(); };
    plugin._show_waiting_panel = [](bool shown) { Utils::ShowWaiting(shown); };
    title._check_channel_login = [&plugin] { plugin.CheckLoginInfo(); };
    DataControl::Instance()->_role_reported.Connect(plugin, [](const RoleDataReport& report) {
        // A report is sent only when there is a current channel and this is a channel build;
        // otherwise it is dropped.
        if (Channel* channel = Channel::Current(); channel && PluginManager::IsChannelBuild()) {
            channel->SubmitGameData(report);
        }
    });

    YueKaManager& yueka = *YueKaManager::Instance();
    // The card's reward can be asked for by the title here or by the clock below. Once it is
    // taken, the store refreshes its buy state.
    title._yueka_reward_due.Connect(yueka, [&yueka] { yueka.GetYueKaReward(); });
    yueka._reward_taken.Connect(store, [&store] { store.RefreshYueKaBuyState(); });
    title._review_mode_set.Connect(store, [&store](bool review) { store.SetShenHe(review); });
    OfflineManager& clock = *OfflineManager::Instance();
    clock._yueka_buy_state_refresh = [&store] { store.RefreshYueKaBuyState(); };
    clock._yueka_reward = [&yueka] { yueka.GetYueKaReward(); };

    DuiHuanControl& redeem = *DuiHuanControl::Instance();
    store._redeem_asked.Connect(redeem, [&redeem] { redeem.OnClickDuiHuan(); });
    // Without a redeem service the options' entry says at once that codes cannot be redeemed.
    if (gift_card::HasService()) OptionControl::Instance()->_check_gift_card = gift_card::CheckGiftCardCode;
}
