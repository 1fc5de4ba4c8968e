#pragma once

#include <memory>

#include "core/data/player_store.h"

class ItemBase;
class MoHun;

// What the shops hold between visits. A stock's `prefix` is "" for the gold shop, "dia_" for the diamond shop and "ei_"
// for the night-crystal shop (YSJ). Defined in items/storage/.
class ShopRecords : protected PlayerStore {
public:
    // Of a soul only the kind is kept, and whether it is sold.
    static void SetShopItems(const std::vector<std::shared_ptr<ItemBase>>& items,
                             const std::vector<std::shared_ptr<MoHun>>& mohuns, const std::string& prefix);
    static std::vector<std::shared_ptr<ItemBase>> GetShopItems(const std::string& prefix);
    static std::vector<std::shared_ptr<MoHun>> GetShopMoHuns(const std::string& prefix);

    // For the cloud, which carries a stock's equipment and souls but not its materials.
    static std::string GetShopStateStr(const std::string& prefix) { return ReadString(prefix + "shop_state"); }
    static void SetShopStateStr(const std::string& prefix, std::string_view shop_state);
    static std::string GetShopItemStr(const std::string& prefix);
    static void SetShopItemStr(const std::string& prefix, std::string_view shop_item_str);
    static std::string GetShopMoHunStr(const std::string& prefix);
    static void SetShopMoHunStr(const std::string& prefix, std::string_view shop_mohun_str);

    // How often each of the mist shop's offers can still be bought.
    static std::vector<int> GetMistShopState();
    static void SetMistShopState(const std::vector<int>& states);
    static std::string GetMistShopStateStr() { return ReadString("mistshop_state"); }
    static void SetMistShopStateStr(std::string_view shop_state) { WriteString("mistshop_state", shop_state); }

    static int64_t GetLastRefreshShopTime() { return ReadLong("lastrefreshshop"); }
    static void SetLastRefreshShopTime(int64_t time) { WriteLong("lastrefreshshop", time); }
    static int64_t GetLastRefreshDiamondShopTime() { return ReadLong("lastrefreshdiamondshop"); }
    static void SetLastRefreshDiamondShopTime(int64_t time) { WriteLong("lastrefreshdiamondshop", time); }
    static int64_t GetLastRefreshYSJShopTime() { return ReadLong("lastrefreshysjshop"); }
    static void SetLastRefreshYSJShopTime(int64_t time) { WriteLong("lastrefreshysjshop", time); }
    static int64_t GetLastRefreshMistShopTime() { return ReadLong("lastrefreshmistshop"); }
    static void SetLastRefreshMistShopTime(int64_t time) { WriteLong("lastrefreshmistshop", time); }
    static int64_t GetLastUseBookMatTime() { return ReadLong("lastbookmattime"); }
    static void SetLastUseBookMatTime(int64_t time) { WriteLong("lastbookmattime", time); }

    // How many refreshes have been paid for today.
    static int GetDiamondRefreshTime() { return ReadInt("dia_refreshtime"); }
    static void SetDiamondRefreshTime(int time) { WriteInt("dia_refreshtime", time); }
    static int GetYSJRefreshTime() { return ReadInt("ysj_refreshtime"); }
    static void SetYSJRefreshTime(int time) { WriteInt("ysj_refreshtime", time); }

    // Whether to buy, and to refresh, without being asked.
    static bool GetShopQuickBuy() { return ReadFlag("shop_qb"); }
    static void SetShopQuickBuy(bool is_quick_buy) { WriteFlag("shop_qb", is_quick_buy); }
    static bool GetShopQuickRefresh() { return ReadFlag("shop_qr"); }
    static void SetShopQuickRefresh(bool is_quick_refresh) { WriteFlag("shop_qr", is_quick_refresh); }
    static bool GetYYShopQuickRefresh() { return ReadFlag("yyshop_qr"); }
    static void SetYYShopQuickRefresh(bool is_quick_refresh) { WriteFlag("yyshop_qr", is_quick_refresh); }
};
