// The payment providers' side: when a player pays, the provider tells the game server, which queues the purchase for
// the next pay check. A notice is signed as the providers sign theirs (an MD5 over its fields in order and the shared
// key), and each trade is taken once, so a repeated notice queues nothing more.
#include "game_server.h"
#include "platform/crypto/crypto.h"
#include "secrets.h"

namespace {

void MakeTables(Store& store) {
    store.Execute(
        "CREATE TABLE IF NOT EXISTS paid_trades (trade TEXT PRIMARY KEY, uuid TEXT NOT NULL, "
        "buy_item TEXT NOT NULL, price INTEGER NOT NULL)");
}

// Every field but "sign", in the order sent, as "name=value&...", then "&key=" and the key.
bool SignedRight(const Form& form, const std::string& key) {
    std::string joined;
    for (const auto& [name, value] : form.fields) {
        if (name == "sign") continue;
        joined += (joined.empty() ? "" : "&") + name + "=" + value;
    }
    return form.Has("sign") && secrets::SameText(form.Get("sign"), crypto::Md5Hex(joined + "&key=" + key));
}

std::optional<int64_t> Yuan(const std::string& text) {
    if (text.empty() || text.size() > 7) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoll(text);
}

// "uuid^final product id", as the game hands it to the provider.
std::optional<std::pair<std::string, std::string>> PassBack(const std::string& text) {
    const size_t caret = text.find('^');
    if (caret == std::string::npos || caret == 0 || caret + 1 >= text.size()) return std::nullopt;
    return std::pair{text.substr(0, caret), text.substr(caret + 1)};
}

// The providers expect a bare "success" once a notice is taken, and anything else has them send it again.
Answer Take(Store& store, const std::string& trade, const std::string& uuid, const std::string& buy_item,
            int64_t price) {
    if (!store.Query("SELECT 1 FROM paid_trades WHERE trade = ?", {trade}).empty()) return Answer::Text("success");
    store.Execute("INSERT INTO paid_trades (trade, uuid, buy_item, price) VALUES (?, ?, ?, ?)",
                  {trade, uuid, buy_item, price});
    QueueForPlayer(store, {.uuid = uuid, .purchase = buy_item, .price = price});
    return Answer::Text("success");
}

Answer Refuse() {
    return {.status = 400, .body = "fail", .content_type = "text/plain; charset=utf-8"};
}

Answer AlipayNotice(Store& store, const std::string& key, const Form& form) {
    if (!SignedRight(form, key)) return Refuse();
    const auto pass_back = PassBack(form.Get("passback_params"));
    const auto price = Yuan(form.Get("total_amount"));
    const std::string trade = form.Get("out_trade_no");
    if (!pass_back || !price || trade.empty()) return Refuse();
    return Take(store, "alipay:" + trade, pass_back->first, pass_back->second, *price);
}

// WeChat Pay names the prepay order, which holds the player, the product and the price.
Answer WeChatNotice(Store& store, const std::string& key, const Form& form) {
    if (!SignedRight(form, key)) return Refuse();
    const std::string prepayid = form.Get("prepayid");
    const auto order = store.Query("SELECT uuid, buy_id, price FROM prepay_orders WHERE prepayid = ?", {prepayid});
    if (prepayid.empty() || order.empty()) return Refuse();
    return Take(store, "wxpay:" + prepayid, Store::Text(order[0][0]), Store::Text(order[0][1]),
                Store::Number(order[0][2]));
}

Answer ChannelNotice(Store& store, const std::string& key, const Form& form) {
    if (!SignedRight(form, key)) return Refuse();
    const auto pass_back = PassBack(form.Get("extension"));
    const auto price = Yuan(form.Get("price"));
    const std::string trade = form.Get("order_id");
    if (!pass_back || !price || trade.empty()) return Refuse();
    return Take(store, "channel:" + trade, pass_back->first, pass_back->second, *price);
}

}  // namespace

void AddPayNotices(GameServer& server, std::string notify_key) {
    if (notify_key.empty()) {
        std::fprintf(stderr, "vellmoor-server: no pay_notify_key, so no payment notices are taken\n");
        return;
    }
    Store& store = server.store();
    MakeTables(store);
    const auto key = std::make_shared<const std::string>(std::move(notify_key));
    server.Unsigned("alipay/notify", [&store, key](const Form& form) { return AlipayNotice(store, *key, form); });
    server.Unsigned("wxpay2/notify", [&store, key](const Form& form) { return WeChatNotice(store, *key, form); });
    server.Unsigned("wxpay2/u8pay_result",
                    [&store, key](const Form& form) { return ChannelNotice(store, *key, form); });
}
