// The check-in, the sandbox payments and the queue behind them. A gift or a purchase is queued with the local
// command (see `QueueForPlayer`) and handed out once: gifts by the next check-in, purchases one at a time by the
// pay check, which adds their price to the player's paid total.
#include <chrono>
#include <random>

#include "game_server.h"
#include "platform/crypto/crypto.h"

namespace {

// Runs both when the server starts and for a queueing command, so each statement has to tolerate
// tables that already exist. IF NOT EXISTS also leaves an existing table as it is: a column added
// here does not reach a data folder made earlier.
void MakeTables(Store& store) {
    store.Execute(
        "CREATE TABLE IF NOT EXISTS players (uuid TEXT PRIMARY KEY, totalpay INTEGER NOT NULL DEFAULT 0, "
        "save_v INTEGER NOT NULL DEFAULT 0, save_time TEXT NOT NULL DEFAULT '', "
        "save_count INTEGER NOT NULL DEFAULT 2)");
    // The growing id is the queue's order: PrepareData and CheckPay both sort by it, so what was
    // queued first goes out first.
    store.Execute(
        "CREATE TABLE IF NOT EXISTS queued_gifts (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, "
        "entry TEXT NOT NULL)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS queued_purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, "
        "buy_item TEXT NOT NULL, price INTEGER NOT NULL)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS prepay_orders (prepayid TEXT PRIMARY KEY, uuid TEXT NOT NULL, "
        "buy_id TEXT NOT NULL, price INTEGER NOT NULL)");
}

// Gives the player a row with the column defaults, or leaves the present one untouched. An UPDATE
// on a missing row changes nothing and reports no error, so this has to come before each of the
// updates below.
void EnsurePlayer(Store& store, const std::string& uuid) {
    store.Execute("INSERT OR IGNORE INTO players (uuid) VALUES (?)", {uuid});
}

std::string RandomHex(size_t length) {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // 16 divides the generator's 2^64 values evenly, so the remainder favours no digit.
    for (size_t i = 0; i < length; ++i) text += kDigits[random() % 16];
    return text;
}

// Builds the check-in reply: the player's totals and save state, then the queued gifts. Without a
// uuid it still answers code 0, with a total of 0, and makes no row.
Answer PrepareData(Store& store, const Form& form) {
    Json reply = Json::MakeObject();
    reply.Set("code", 0).Set("update", 0);
    const std::string uuid = form.Get("uuid");
    if (uuid.empty()) return Answer::Of(reply.Set("totalpay", 0));
    EnsurePlayer(store, uuid);
    // Before the SELECT, since it may change save_count and the reply must carry the renewed
    // number.
    RefreshManualUploads(store, uuid);
    const auto rows = store.Query("SELECT totalpay, save_v, save_time, save_count FROM players WHERE uuid = ?", {uuid});
    // EnsurePlayer has made the row, so at(0) finds one.
    const Store::Row& row = rows.at(0);
    reply.Set("save_v", Store::Number(row[1]));
    reply.Set("svr_save_time", Store::Text(row[2]));
    reply.Set("save_count", Store::Number(row[3]));
    reply.Set("totalpay", Store::Number(row[0]));
    const auto gifts = store.Query("SELECT id, entry FROM queued_gifts WHERE uuid = ? ORDER BY id", {uuid});
    if (!gifts.empty()) {
        std::string list;
        for (const Store::Row& gift : gifts) {
            // Entries "a" and "b" go out as "a|b"; the separator is put before each entry but the
            // first.
            if (!list.empty()) list += "|";
            list += Store::Text(gift[1]);
            // Deleted by id and not by uuid: a gift queued after the query above keeps its row and
            // waits for the next check-in.
            store.Execute("DELETE FROM queued_gifts WHERE id = ?", {Store::Number(gift[0])});
        }
        reply.Set("gift", list);
    }
    return Answer::Of(reply);
}

// Records an order and answers with the fields of a payment request. It queues nothing: CheckPay
// reads queued_purchases, so an order made here does not by itself raise totalpay.
Answer Prepay(Store& store, const Form& form) {
    const std::string uuid = form.Get("uuid"), buy_id = form.Get("buy_id");
    if (uuid.empty() || buy_id.empty()) return Answer::Code(1);
    const std::string prepayid = "wx" + RandomHex(30), noncestr = RandomHex(32);
    const std::string timestamp = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    int64_t price = 0;
    try {
        // stoll reads the leading whole number: "6" and "6.50" both give 6. An absent price, text
        // without a number or one too large for the type throws, and the order is kept with price
        // 0.
        price = std::stoll(form.Get("price"));
    } catch (const std::exception&) {
        price = 0;
    }
    store.Execute("INSERT INTO prepay_orders (prepayid, uuid, buy_id, price) VALUES (?, ?, ?, ?)",
                  {prepayid, uuid, buy_id, price});
    const std::string package = "Sign=WXPay", appid = "vellmoor-sandbox", partnerid = "local";
    // The fields are joined in alphabetical order of their names, and the digest depends on that
    // order. Each value signed here is also sent in the reply below, so both must come from the
    // same variables.
    const std::string sign =
        crypto::Md5Hex("appid=" + appid + "&noncestr=" + noncestr + "&package=" + package + "&partnerid=" + partnerid +
                       "&prepayid=" + prepayid + "&timestamp=" + timestamp);
    return Answer::Of(Json::MakeObject()
                          .Set("code", 0)
                          .Set("appid", appid)
                          .Set("partnerid", partnerid)
                          .Set("prepayid", prepayid)
                          .Set("package", package)
                          .Set("noncestr", noncestr)
                          .Set("timestamp", timestamp)
                          .Set("sign", sign));
}

// Hands out at most one purchase a call. With a total of 30 and purchases of 6 and 12 queued, the
// first call answers the first item and 36, the second the other item and 48, the third no
// buy_item and 48.
Answer CheckPay(Store& store, const Form& form) {
    const std::string uuid = form.Get("uuid");
    if (uuid.empty()) return Answer::Code(1);
    EnsurePlayer(store, uuid);
    Json reply = Json::MakeObject().Set("code", 0);
    const auto queued =
        store.Query("SELECT id, buy_item, price FROM queued_purchases WHERE uuid = ? ORDER BY id LIMIT 1", {uuid});
    if (!queued.empty()) {
        store.Execute("DELETE FROM queued_purchases WHERE id = ?", {Store::Number(queued[0][0])});
        store.Execute("UPDATE players SET totalpay = totalpay + ? WHERE uuid = ?", {Store::Number(queued[0][2]), uuid});
        reply.Set("buy_item", Store::Text(queued[0][1]));
    }
    // Read after the update, so the total already includes the purchase in this reply.
    const auto rows = store.Query("SELECT totalpay FROM players WHERE uuid = ?", {uuid});
    reply.Set("totalpay", rows.empty() ? int64_t{0} : Store::Number(rows[0][0]));
    return Answer::Of(reply);
}

}  // namespace

void AddCheckIn(GameServer& server) {
    Store& store = server.store();
    MakeTables(store);
    // `store` is a reference to the server's own member, so the captured reference stays good
    // after this function returns, for as long as the server lives.
    server.Signed("UserPrepareData", [&store](const Form& form) { return PrepareData(store, form); });
    server.Signed("wxpay2/prepay2", [&store](const Form& form) { return Prepay(store, form); });
    server.Signed("wxpay2/checkpay", [&store](const Form& form) { return CheckPay(store, form); });
}

void QueueForPlayer(Store& store, const QueuedThing& thing) {
    // The queueing command does not call AddCheckIn, so on a new data folder the tables are first
    // made here.
    MakeTables(store);
    EnsurePlayer(store, thing.uuid);
    if (!thing.gift.empty()) {
        store.Execute("INSERT INTO queued_gifts (uuid, entry) VALUES (?, ?)", {thing.uuid, thing.gift});
    }
    // The price travels with the purchase and reaches totalpay only when CheckPay hands it out. A
    // price without a purchase is ignored.
    if (!thing.purchase.empty()) {
        store.Execute("INSERT INTO queued_purchases (uuid, buy_item, price) VALUES (?, ?, ?)",
                      {thing.uuid, thing.purchase, thing.price});
    }
    // 0 is a real version, which is why "leave alone" is a negative number. Setting the version
    // also stamps the save time with the present moment; setting the count below does not.
    if (thing.save_v >= 0) {
        store.Execute("UPDATE players SET save_v = ?, save_time = ? WHERE uuid = ?",
                      {thing.save_v, GameServer::NowText(), thing.uuid});
    }
    if (thing.save_count >= 0) {
        store.Execute("UPDATE players SET save_count = ? WHERE uuid = ?", {thing.save_count, thing.uuid});
    }
}
