// The redeem service: a JSON POST with the code ("card", with its prefix), the system and the device. A known code
// that has not been used answers its card type, once; every other answer is "DATA_FAIL".
#include "game_server.h"

namespace {

void MakeTables(Store& store) {
    store.Execute(
        "CREATE TABLE IF NOT EXISTS redeem_codes (card TEXT PRIMARY KEY, cardtype TEXT NOT NULL, "
        "used_by TEXT)");
}

Answer Redeem(Store& store, const std::string& body) {
    const std::optional<Json> request = Json::Parse(body);
    const auto fail = [] { return Answer::Of(Json::MakeObject().Set("rsp_code", "DATA_FAIL")); };
    if (!request || !request->Has("card") || !(*request)["card"].is_string()) return fail();
    const std::string card = (*request)["card"].AsString();
    const std::string device =
        request->Has("devnum") && (*request)["devnum"].is_string() ? (*request)["devnum"].AsString() : std::string();
    if (!card.starts_with("zpw")) return fail();
    const auto rows = store.Query("SELECT cardtype FROM redeem_codes WHERE card = ? AND used_by IS NULL", {card});
    if (rows.empty()) return fail();
    store.Execute("UPDATE redeem_codes SET used_by = ? WHERE card = ?", {device, card});
    return Answer::Of(Json::MakeObject().Set("rsp_code", "DATA_SUCCESS").Set("cardtype", Store::Text(rows[0][0])));
}

}  // namespace

void AddRedeem(GameServer& server, const std::vector<std::string>& codes) {
    Store& store = server.store();
    MakeTables(store);
    for (const std::string& entry : codes) {
        const size_t colon = entry.rfind(':');
        if (colon == std::string::npos || colon == 0) continue;
        store.Execute("INSERT OR IGNORE INTO redeem_codes (card, cardtype) VALUES (?, ?)",
                      {entry.substr(0, colon), entry.substr(colon + 1)});
    }
    server.JsonPost("/index.php/index/act", [&store](const std::string& body) { return Redeem(store, body); });
}
