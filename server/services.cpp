// What the game asks without a signature: the time, whether the server is offline, the notice, the review flag,
// the questions players ask most, and whether purchases can be confirmed.
#include "game_server.h"

namespace {

// Each text is kept in Chinese and in English. The game names its language in the Accept-Language header and gets
// that one; a request that names neither gets both, Chinese first. The game shows a question's texts with their
// escapes as they come, so they hold no line breaks.
struct Words {
    const char* zh;
    const char* en;
};

constexpr Words kWelcome = {
    "欢迎来到桃源村！白骨谷的死人又爬起来了，疯王伊斯正在谷底点兵。\n"
    "· 每月签到：每天领一份奖励，累计签到3、7、14、21天另有重礼。\n"
    "· 回村找医女说句话，她就为全队恢复生命与法力；路上见到传送石记得[w]摸一摸[/w]，随时能回村。\n"
    "· 换地图时存档会上传到云端，每半小时至多一次；设置里的“上传存档”可立即上传。绑定账号后，换了设备也能登录取回。",
    "Welcome to Peach Village! The dead of Bone Valley are walking again, and Yisi the Mad King musters them at "
    "the bottom of the valley.\n"
    "· The sign-in calendar gives a reward each day, and more on the 3rd, 7th, 14th and 21st day signed in a month.\n"
    "· Speak to the village healer and she restores the whole team's life and mana; touch every waystone you "
    "pass, and it is a short road back.\n"
    "· Your save goes up to the cloud as you change maps, at most once every half hour, and at once from Upload save "
    "in the options; bind an account, and you can log in on another device and carry on.",
};

// Texts that earlier versions of this server seeded: a store that still holds one of them takes the new one.
const std::vector<std::string> kEarlierWelcomes = {
    "欢迎来到 Vellmoor！本地服务器已连接，云存档与账号可以使用。\n"
    "Welcome to Vellmoor! The local server is connected: accounts and cloud saves are ready.",
};
// Earlier welcomes that were kept in each language as well. The first promised that the healer mends the team as
// soon as it comes home, while she mends it only when spoken to; the second that the save goes up to the cloud only
// once an account is bound, while it goes up bound or not; the third that it goes up at every change of map, while it
// goes up at most once every half hour.
const std::vector<Words> kEarlierWelcomesInEach = {
    {"欢迎来到桃源村！白骨谷的死人又爬起来了，疯王伊斯正在谷底点兵。\n"
     "· 每月签到：每天领一份奖励，累计签到3、7、14、21天另有重礼。\n"
     "· 村里的医女随时为你疗伤，路上见到传送石记得摸一摸，随时能回村。\n"
     "· 绑定账号后存档会上传到云端，换了设备也能登录取回。",
     "Welcome to Peach Village! The dead of Bone Valley are walking again, and Yisi the Mad King musters them at "
     "the bottom of the valley.\n"
     "· The sign-in calendar gives a reward each day, and more on the 3rd, 7th, 14th and 21st day signed in a month.\n"
     "· The village healer mends the team whenever you come home; touch every waystone you pass, and it is a "
     "short road back.\n"
     "· Bind an account and your save goes up to the cloud, to be logged into on any device."},
    {"欢迎来到桃源村！白骨谷的死人又爬起来了，疯王伊斯正在谷底点兵。\n"
     "· 每月签到：每天领一份奖励，累计签到3、7、14、21天另有重礼。\n"
     "· 回村找医女说句话，她就为全队恢复生命与法力；路上见到传送石记得摸一摸，随时能回村。\n"
     "· 绑定账号后存档会上传到云端，换了设备也能登录取回。",
     "Welcome to Peach Village! The dead of Bone Valley are walking again, and Yisi the Mad King musters them at "
     "the bottom of the valley.\n"
     "· The sign-in calendar gives a reward each day, and more on the 3rd, 7th, 14th and 21st day signed in a month.\n"
     "· Speak to the village healer and she restores the whole team's life and mana; touch every waystone you "
     "pass, and it is a short road back.\n"
     "· Bind an account and your save goes up to the cloud, to be logged into on any device."},
    {"欢迎来到桃源村！白骨谷的死人又爬起来了，疯王伊斯正在谷底点兵。\n"
     "· 每月签到：每天领一份奖励，累计签到3、7、14、21天另有重礼。\n"
     "· 回村找医女说句话，她就为全队恢复生命与法力；路上见到传送石记得[w]摸一摸[/w]，随时能回村。\n"
     "· 存档换地图时会上传到云端；绑定账号后，换了设备也能登录取回。",
     "Welcome to Peach Village! The dead of Bone Valley are walking again, and Yisi the Mad King musters them at "
     "the bottom of the valley.\n"
     "· The sign-in calendar gives a reward each day, and more on the 3rd, 7th, 14th and 21st day signed in a month.\n"
     "· Speak to the village healer and she restores the whole team's life and mana; touch every waystone you "
     "pass, and it is a short road back.\n"
     "· Your save goes up to the cloud as you change maps; bind an account, and you can log in on another device and "
     "carry on."},
};
const std::vector<std::string> kEarlierFirstQuestions = {"如何保存我的进度？ How is my progress kept?"};

struct Question {
    Words question, answer;
};

const std::vector<Question> kQuestions = {
    {{"怎样保存进度？", "How is my progress kept?"},
     {"游戏随时自动保存在本机，每隔一段时间换地图时也会上传到云端；设置里的“上传存档”可立即上传。绑定账号后，换了设备也"
      "能取回云端的存档。",
      "The game saves on this device as you play, and sends the save up to the cloud from time to time as you change "
      "maps; Upload save in the options sends it at once. Bind an account, and the cloud save can come down onto "
      "another device too."}},
    {{"换了设备怎么找回存档？", "How do I get my save onto another device?"},
     {"在新设备的绑定窗口填入原来的邮箱，提示邮箱已注册时选“去登录”，再输入密码，云端存档就会下载到本机。",
      "On the new device, enter the same e-mail in the bind dialog; when it says the e-mail is registered, choose "
      "Log in and give the password, and the cloud save comes down onto it."}},
    {{"队伍受伤了怎么办？", "My team is worn out. How do I heal?"},
     {"回桃源村找医女，分文不取就能恢复全部生命与法力。传送石可以随时送你回村，背包里的药水也能在战斗中使用。",
      "Go home to Peach Village: the healer restores all life and mana, free. Any waystone you have touched takes "
      "you home, and the potions in the bag work in battle too."}},
    {{"怎样得到新的英雄？", "How do I get more heroes?"},
     {"刘备和徐庶在白骨谷的路上加入；其余的英雄随故事前来，故事走到那一步后，也可以在村里的召唤祭坛招募。",
      "Liu Bei and Xu Shu join on the road through Bone Valley; the others come as the story goes on, and once it "
      "gets that far the summoning altar in the village hires more."}},
    {{"仙人掌刺有什么用？", "What are cactus thorns for?"},
     {"家园的仙人掌田每小时长出一株，收获得到仙人掌刺。碰到普通敌人时会自动用刺直接取胜，不必开战。",
      "The cactus fields at home grow a cactus an hour; harvest them for thorns. Touching an ordinary foe then "
      "spends thorns to win outright, without a fight."}},
    {{"忘记了密码怎么办？", "I forgot my password."},
     {"在登录窗口选“忘记密码”，输入账号邮箱、实名登记的身份证号后8位和新密码。",
      "Choose Forgot password in the login dialog, and give the account's e-mail, the last 8 characters of the "
      "registered ID number and a new password."}},
};

// The text for a request that names no language, as earlier versions of this server kept it.
std::string Both(const Words& words, const char* between) {
    return std::string(words.zh) + between + words.en;
}

std::string WelcomeInBoth() {
    return Both(kWelcome, "\n\n");
}

void Seed(Store& store) {
    store.Execute("CREATE TABLE IF NOT EXISTS notices (platform TEXT PRIMARY KEY, text TEXT NOT NULL)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS notice_texts (platform TEXT NOT NULL, language TEXT NOT NULL, text TEXT NOT NULL, "
        "PRIMARY KEY (platform, language))");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS faq (position INTEGER PRIMARY KEY, question TEXT NOT NULL, "
        "answer TEXT NOT NULL)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS faq_texts (position INTEGER NOT NULL, language TEXT NOT NULL, "
        "question TEXT NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (position, language))");
    store.Execute("CREATE TABLE IF NOT EXISTS flags (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    for (const char* platform : {"android", "ios"}) {
        const std::string name = platform;
        store.Execute("INSERT OR IGNORE INTO notices (platform, text) VALUES (?, ?)", {name, WelcomeInBoth()});
        for (const std::string& earlier : kEarlierWelcomes) {
            store.Execute("UPDATE notices SET text = ? WHERE platform = ? AND text = ?",
                          {WelcomeInBoth(), name, earlier});
        }
        for (const Words& earlier : kEarlierWelcomesInEach) {
            store.Execute("UPDATE notices SET text = ? WHERE platform = ? AND text = ?",
                          {WelcomeInBoth(), name, Both(earlier, "\n\n")});
            for (const auto& [language, was, now] :
                 {std::tuple{"zh", earlier.zh, kWelcome.zh}, std::tuple{"en", earlier.en, kWelcome.en}}) {
                store.Execute("UPDATE notice_texts SET text = ? WHERE platform = ? AND language = ? AND text = ?",
                              {std::string(now), name, std::string(language), std::string(was)});
            }
        }
        // An operator's own notice stays as it is, for every language, until the operator gives its translations.
        if (!store.Query("SELECT 1 FROM notices WHERE platform = ? AND text = ?", {name, WelcomeInBoth()}).empty()) {
            for (const auto& [language, text] : {std::pair{"zh", kWelcome.zh}, std::pair{"en", kWelcome.en}}) {
                store.Execute("INSERT OR IGNORE INTO notice_texts (platform, language, text) VALUES (?, ?, ?)",
                              {name, std::string(language), std::string(text)});
            }
        }
    }
    // Questions of an operator's own stay; the ones an earlier version seeded give way to these.
    for (const std::string& earlier : kEarlierFirstQuestions) {
        if (!store.Query("SELECT 1 FROM faq WHERE position = 1 AND question = ?", {earlier}).empty()) {
            store.Execute("DELETE FROM faq");
            store.Execute("DELETE FROM faq_texts");
        }
    }
    if (store.Query("SELECT 1 FROM faq LIMIT 1").empty()) {
        int64_t position = 1;
        for (const auto& [question, answer] : kQuestions) {
            store.Execute("INSERT INTO faq (position, question, answer) VALUES (?, ?, ?)",
                          {position++, Both(question, " "), Both(answer, " ")});
        }
    }
    // A store whose questions are still these, kept only in both languages, gets them in each.
    const bool ours =
        !store.Query("SELECT 1 FROM faq WHERE position = 1 AND question = ?", {Both(kQuestions[0].question, " ")})
             .empty();
    if (ours && store.Query("SELECT 1 FROM faq_texts LIMIT 1").empty()) {
        int64_t position = 1;
        for (const auto& [question, answer] : kQuestions) {
            for (const bool chinese : {true, false}) {
                store.Execute(
                    "INSERT INTO faq_texts (position, language, question, answer) VALUES (?, ?, ?, ?)",
                    {position, std::string(chinese ? "zh" : "en"), std::string(chinese ? question.zh : question.en),
                     std::string(chinese ? answer.zh : answer.en)});
            }
            ++position;
        }
    }
    store.Execute("INSERT OR IGNORE INTO flags (name, value) VALUES ('offline', 0), ('sh', 0)");
}

int64_t Flag(Store& store, const std::string& name) {
    const auto rows = store.Query("SELECT value FROM flags WHERE name = ?", {name});
    return rows.empty() ? 0 : Store::Number(rows[0][0]);
}

Answer Notice(Store& store, const std::string& platform, const std::string& language) {
    auto rows = store.Query("SELECT text FROM notice_texts WHERE platform = ? AND language = ?", {platform, language});
    if (rows.empty()) rows = store.Query("SELECT text FROM notices WHERE platform = ?", {platform});
    return Answer::Text(rows.empty() ? std::string() : Store::Text(rows[0][0]));
}

Answer Questions(Store& store, const std::string& language) {
    auto rows = store.Query("SELECT question, answer FROM faq_texts WHERE language = ? ORDER BY position", {language});
    if (rows.empty()) rows = store.Query("SELECT question, answer FROM faq ORDER BY position");
    Json reply = Json::MakeObject();
    reply.Set("count", static_cast<int64_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        reply.Set("q" + std::to_string(i + 1), Store::Text(rows[i][0]));
        reply.Set("a" + std::to_string(i + 1), Store::Text(rows[i][1]));
    }
    return Answer::Of(reply);
}

}  // namespace

void AddServerServices(GameServer& server) {
    Store& store = server.store();
    Seed(store);
    server.Unsigned("gettime/curTime", [](const Form&) { return Answer::Text(GameServer::NowText()); });
    for (const char* name : {"getsvroffline/IsOffAndroid", "getsvroffline/IsOffIOS"}) {
        server.Unsigned(name, [&store](const Form&) { return Answer::Text(Flag(store, "offline") ? "1" : "0"); });
    }
    server.Unsigned("GetNoticeAndroid", [&store](const Form& form) { return Notice(store, "android", form.language); });
    server.Unsigned("GetNoticeIOS", [&store](const Form& form) { return Notice(store, "ios", form.language); });
    server.Unsigned("GetSH", [&store](const Form&) {
        return Answer::Of(Json::MakeObject().Set("sh", Flag(store, "sh")).Set("cur_time", GameServer::NowText()));
    });
    server.Unsigned("getstatic/GetFAQ", [&store](const Form& form) { return Questions(store, form.language); });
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
