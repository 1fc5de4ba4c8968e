// What the game asks without a signature: the time, whether the server is offline, the notice, the review flag,
// the questions players ask most, and whether purchases can be confirmed.
#include "game_server.h"

namespace {

constexpr const char* kWelcome =
    "欢迎来到 Vellmoor！本地服务器已连接，云存档与账号可以使用。\n"
    "Welcome to Vellmoor! The local server is connected: accounts and cloud saves are ready.";

const std::vector<std::pair<std::string, std::string>> kQuestions = {
    {"如何保存我的进度？ How is my progress kept?",
     "游戏随时自动保存；绑定账号后，进度会定时上传到云端。 The game saves as you play; once an account is bound, it "
     "is uploaded to the cloud from time to time."},
    {"换了设备怎么找回存档？ How do I get my save on another device?",
     "在新设备的标题界面用同一邮箱和密码登录即可下载。 Log in on the new device's title screen with the same e-mail "
     "and password, and the save comes down."},
    {"忘记了密码怎么办？ I forgot my password.",
     "在登录窗口选择找回密码，并输入身份证号码的后八位。 Choose password recovery in the login dialog and give the "
     "last eight characters of your ID number."},
};

void Seed(Store& store) {
    store.Execute("CREATE TABLE IF NOT EXISTS notices (platform TEXT PRIMARY KEY, text TEXT NOT NULL)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS faq (position INTEGER PRIMARY KEY, question TEXT NOT NULL, "
        "answer TEXT NOT NULL)");
    store.Execute("CREATE TABLE IF NOT EXISTS flags (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    for (const char* platform : {"android", "ios"}) {
        store.Execute("INSERT OR IGNORE INTO notices (platform, text) VALUES (?, ?)",
                      {std::string(platform), std::string(kWelcome)});
    }
    if (store.Query("SELECT 1 FROM faq LIMIT 1").empty()) {
        int64_t position = 1;
        for (const auto& [question, answer] : kQuestions) {
            store.Execute("INSERT INTO faq (position, question, answer) VALUES (?, ?, ?)",
                          {position++, question, answer});
        }
    }
    store.Execute("INSERT OR IGNORE INTO flags (name, value) VALUES ('offline', 0), ('sh', 0)");
}

int64_t Flag(Store& store, const std::string& name) {
    const auto rows = store.Query("SELECT value FROM flags WHERE name = ?", {name});
    return rows.empty() ? 0 : Store::Number(rows[0][0]);
}

Answer Notice(Store& store, const std::string& platform) {
    const auto rows = store.Query("SELECT text FROM notices WHERE platform = ?", {platform});
    return Answer::Text(rows.empty() ? std::string() : Store::Text(rows[0][0]));
}

}  // namespace

void AddServerServices(GameServer& server) {
    Store& store = server.store();
    Seed(store);
    server.Unsigned("gettime/curTime", [](const Form&) { return Answer::Text(GameServer::NowText()); });
    for (const char* name : {"getsvroffline/IsOffAndroid", "getsvroffline/IsOffIOS"}) {
        server.Unsigned(name, [&store](const Form&) { return Answer::Text(Flag(store, "offline") ? "1" : "0"); });
    }
    server.Unsigned("GetNoticeAndroid", [&store](const Form&) { return Notice(store, "android"); });
    server.Unsigned("GetNoticeIOS", [&store](const Form&) { return Notice(store, "ios"); });
    server.Unsigned("GetSH", [&store](const Form&) {
        return Answer::Of(Json::MakeObject().Set("sh", Flag(store, "sh")).Set("cur_time", GameServer::NowText()));
    });
    server.Unsigned("getstatic/GetFAQ", [&store](const Form&) {
        Json reply = Json::MakeObject();
        const auto rows = store.Query("SELECT question, answer FROM faq ORDER BY position");
        reply.Set("count", static_cast<int64_t>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            reply.Set("q" + std::to_string(i + 1), Store::Text(rows[i][0]));
            reply.Set("a" + std::to_string(i + 1), Store::Text(rows[i][1]));
        }
        return Answer::Of(reply);
    });
    server.Unsigned("receipt/GetSvrValid", [](const Form&) { return Answer::Of(Json::MakeObject().Set("s", 1)); });
    // The parameter server's one question: no store is reviewing this game.
    server.Page("/getparams", [](const httplib::Request&) { return Answer::Of(Json::MakeObject().Set("shenhe", 0)); });
}

void AddReceipts(GameServer& server) {
    Store& store = server.store();
    store.Execute(
        "CREATE TABLE IF NOT EXISTS receipts (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, uuid TEXT NOT NULL, "
        "fields TEXT NOT NULL)");
    for (const char* kind : {"AddReceipt", "AddReceiptData"}) {
        server.Signed(kind, [&store, kind = std::string(kind)](const Form& form) {
            Json fields = Json::MakeObject();
            for (const auto& [name, value] : form.fields) fields.Set(name, value);
            store.Execute("INSERT INTO receipts (kind, uuid, fields) VALUES (?, ?, ?)",
                          {kind, form.Get("uuid"), fields.Dump()});
            return Answer::Code(0);
        });
    }
    server.Signed("sfzauth/dataUpload_u8", [](const Form&) { return Answer::Code(0); });
}
