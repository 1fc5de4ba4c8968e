#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "core/offline_manager.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "online/checkin/pay_check.h"
#include "online/frame/cloud_save.h"
#include "online/realname/chen_mi_data_manager.h"
#include "platform/system/settings.h"
#include "shop/pay/pay_flow.h"
#include "shop/pay/plugin_manager.h"
#include "shop/pay/sandbox/pay_sandbox.h"
#include "shop/store/buy_diamond_dlg.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"

// The whole purchase against the local server: the store, the pay routes, the sandbox's sheet and notice, the pay
// check. The player is a registered adult on Android, so the spending gate lets every product through.
struct PayScene : GameTest {
    static constexpr const char* kAdult = "990000199005200053";
    static constexpr const char* kMinor = "990000201406010015";

    ServerProcess server{_folder.path()};

    PayScene() {
        settings::Set("game_server_sign_key", ServerProcess::kKey);
        settings::Set("pay_notify_key", ServerProcess::kNotifyKey);
        settings::Set("game_server", server.host());
        settings::Set("redeem_server", server.host());
        settings::Set("game_server_timeout", "2");
        settings::Set("platform", "Android");
        settings::Set("pay_sandbox", "true");
    }
    void SetUp() override {
        GameTest::SetUp();
        Prepare(kAdult);
    }
    // After every start: the account, quick waits, and a trusted time.
    void Prepare(const std::string& id_number) {
        DataControl::SetUUID("dev-1");
        DataControl::SetEmail("player01");
        DataControl::SetPassword("secret01");
        ASSERT_TRUE(ChenMiDataManager::Check(id_number));
        ChenMiDataManager::SetShenFenZheng(id_number);
        PayCheck& check = *PayCheck::Instance();
        check._prepay_wait = 0;
        check._check_wait_min = check._check_wait_max = 0.05f;
        OfflineManager::Instance()->SetCurTime("2024-03-05 07:08:09");
    }

    static CloudSave& cloud() { return *CloudSave::Instance(); }
    static PayFlow& flow() { return *PayFlow::Instance(); }
    static PluginManager& plugin() { return *PluginManager::Instance(); }
    static PaySandbox& sandbox() { return *PaySandbox::Instance(); }
    static BuyDiamondDlg& store() { return *BuyDiamondDlg::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static EquipmentBag& equipment() { return *EquipmentBag::Instance(); }

    // Steps the game, delivering replies as they come, until `done` or the game time is up.
    void Idle(float game_seconds) {
        Settle([] { return false; }, game_seconds);
    }

    // Taps the product's button, picks the route if asked, and pays in the sandbox's sheet.
    bool PayInSandbox(catalogue::eGrant product, int pay_type) {
        store().OnClickBuy(product);
        Step();
        if (store()._choose_pay_dlg->active()) {
            pay_type == 1 ? store().OnClickChooseWXPay() : store().OnClickChooseAliPay();
        }
        if (!Settle([] { return sandbox()._pay_sheet->active(); }, 5)) return false;
        sandbox().OnClickPay();
        return Settle([] { return !sandbox()._pay_sheet->active() && !flow().PurchasePanelShown(); }, 5);
    }

    // What the player owns, as far as the store's goods go. Gems by their star.
    struct Holdings {
        int diamonds;
        double gold;
        int pieces;
        std::map<std::pair<eEquipMatItemType, int>, int> stacks;
    };
    static Holdings Hold() {
        Holdings held{data().GetDiamond(), data().GetGold(), equipment().GetBagItemCount(), {}};
        for (int pos = 0; pos < materials().cell_count(); ++pos) {
            // Only a gem's star is named by the goods; other stacks have the star of their kind.
            if (const auto stack = materials().At(pos)) {
                held.stacks[{stack->_type, IsGem(stack->_type) ? stack->_star : 0}] += stack->_count;
            }
        }
        return held;
    }
};
