// The local server's accounts, spoken to as the game speaks: signed form posts over loopback.
#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>

#include "online/frame/cloud_save.h"
#include "platform/text/json.h"
#include "support/local_server.h"
#include "support/sandbox.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Each test starts its own server process on an empty temporary folder, so accounts, numbers and
// files never carry over from one test to the next. The helpers build a form, sign its body with
// the server's key and hand back either the whole JSON reply or just its code. Tests first bind
// the accounts they need, then try the refused calls, and make the call that succeeds last,
// because it changes the state the refusals rely on. Logins afterwards show which password each
// account really holds, and a scan of the folder shows what reached the disk.
class AccountServer : public testing::Test {
protected:
    AccountServer() : _server(_folder.path()) {}

    // The signature covers the exact body text that is sent, so both come from the same form. No
    // connection, a status other than 200 and unreadable JSON all end in an empty object; callers
    // then read the code with -1 as fallback, so that a missing code cannot pass for 0, which
    // means success.
    Json Post(const std::string& name, const SignedFormPost& form) {
        httplib::Client client(_server.host());
        const auto reply = client.Post("/rpgServer/public/index.php/index/usergameinfo/" + name,
                                       {{"verify", CloudSave::Verify(form.Body(), ServerProcess::kKey)}}, form.Body(),
                                       "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) return Json::MakeObject();
        return Json::Parse(reply->body).value_or(Json::MakeObject());
    }
    // A check for "not 0" also accepts the -1 given here for a missing code, so the calls expected
    // to return 0 are what prove that the server answers.
    int Code(const std::string& name, const SignedFormPost& form) {
        const Json reply = Post(name, form);
        return reply.Has("code") ? reply["code"].AsInt() : -1;
    }
    Json Bind(const std::string& uuid, const std::string& email, const std::string& password) {
        return Post("Bind", SignedFormPost().Add("uuid", uuid).Add("email", email).Add("password", password));
    }
    int Login(const std::string& email, const std::string& password) {
        return Code("Login", SignedFormPost().Add("email", email).Add("password", password));
    }
    // Posts to another controller than the one fixed in Post, hence its own client call. The reply
    // is dropped: a failure here shows only later, when a reset or deletion that needs the stored
    // number is refused.
    void RealName(const std::string& uuid, const std::string& sfz) {
        httplib::Client client(_server.host());
        const SignedFormPost form = SignedFormPost().Add("uuid", uuid).Add("realname", "赵云").Add("sfz", sfz);
        client.Post("/rpgServer/public/index.php/index/sfzauth/checksfz_u8",
                    {{"verify", CloudSave::Verify(form.Body(), ServerProcess::kKey)}}, form.Body(),
                    "application/x-www-form-urlencoded");
    }
    // Joins the raw bytes of every regular file under the folder, read as binary so that text
    // inside a database file is found as well.
    std::string DataFiles() {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    // Must stay declared before the server: members are built in this order and destroyed in
    // reverse, so the folder exists before the server starts and outlasts it.
    TempFolder _folder;
    ServerProcess _server;
};

// Eighteen characters, of which the last eight are "1231002X"; the capital X matters in the reset
// cases.
constexpr const char* kSfz = "11010519491231002X";

TEST_F(AccountServer, BindsLogsInAndRefusesWrongPasswordsAndTakenAddresses) {
    ASSERT_GT(_server.port(), 0);
    const Json first = Bind("dev-1", "zhao@shu.cn", "Yunzi123");
    EXPECT_EQ(first["code"].AsInt(-1), 0);
    // Numbers count up from 1 in a fresh folder. Other tests rely on this when they write "1" for
    // the first account bound and "2" for the second.
    EXPECT_EQ(first["uid"].AsInt(), 1);
    EXPECT_EQ(Bind("dev-2", "guan@shu.cn", "Changsheng8")["uid"].AsInt(), 2);

    // The same e-mail again, from another device; a device already bound under another e-mail; bad forms.
    EXPECT_EQ(Bind("dev-3", "zhao@shu.cn", "other999")["code"].AsInt(-1), 2);
    // The address is new, so only the device can be the reason: code 1 here, against 2 for a taken
    // address.
    EXPECT_EQ(Bind("dev-1", "new@shu.cn", "other999")["code"].AsInt(-1), 1);
    EXPECT_EQ(Bind("dev-4", "short@shu.cn", "abc")["code"].AsInt(-1), 1);
    EXPECT_EQ(Bind("", "nouuid@shu.cn", "abcdef1")["code"].AsInt(-1), 1);

    const Json login = Post("Login", SignedFormPost().Add("email", "zhao@shu.cn").Add("password", "Yunzi123"));
    EXPECT_EQ(login["code"].AsInt(-1), 0);
    EXPECT_EQ(login["uuid"].AsString(), "dev-1");
    EXPECT_EQ(login["uid"].AsInt(), 1);
    EXPECT_NE(Login("zhao@shu.cn", "Yunzi124"), 0);
    EXPECT_NE(Login("zhao@shu.cn", ""), 0);
    EXPECT_NE(Login("nobody@shu.cn", "Yunzi123"), 0);
    // Another account's password does not open this one.
    EXPECT_NE(Login("zhao@shu.cn", "Changsheng8"), 0);

    // Neither the passwords nor their hashes' inputs lie on disk or in the log.
    for (const char* secret : {"Yunzi123", "Changsheng8", "other999"}) {
        // "other999" was sent only in refused binds, so a refused request must not leave its
        // password behind either.
        EXPECT_THAT(DataFiles(), Not(HasSubstr(secret)));
        EXPECT_THAT(_server.Log(), Not(HasSubstr(secret)));
    }
}

TEST_F(AccountServer, LoginOrBindBindsANewChannelUserOnceAndThenLogsIn) {
    // The e-mail field is the same in each call, so only the first can bind; the later ones meet
    // an existing account.
    const auto call = [&](const std::string& uuid, const std::string& password) {
        return Post("LoginOrBind",
                    SignedFormPost().Add("uuid", uuid).Add("email", "tap-778").Add("password", password));
    };
    const Json bound = call("dev-9", "chanPass1");
    EXPECT_EQ(bound["code"].AsInt(-1), 0);
    EXPECT_EQ(bound["just_bind"].AsInt(), 1);
    const Json again = call("dev-10", "chanPass1");
    EXPECT_EQ(again["code"].AsInt(-1), 0);
    EXPECT_FALSE(again.Has("just_bind"));
    // The account keeps the device it was bound with: dev-10 asks and is told dev-9.
    EXPECT_EQ(again["uuid"].AsString(), "dev-9");
    EXPECT_NE(call("dev-10", "wrongPass")["code"].AsInt(-1), 0);
}

TEST_F(AccountServer, PasswordChangeNeedsTheOldPasswordAndTheAccountsOwnNumber) {
    Bind("dev-1", "zhao@shu.cn", "Yunzi123");
    Bind("dev-2", "guan@shu.cn", "Changsheng8");
    const auto modify = [&](const std::string& uid, const std::string& email, const std::string& old_password) {
        return Code("ModifyPassword", SignedFormPost()
                                          .Add("uid", uid)
                                          .Add("email", email)
                                          .Add("password", old_password)
                                          .Add("newpassword", "Zilong456"));
    };
    EXPECT_NE(modify("1", "zhao@shu.cn", "wrong123"), 0);
    // Guan's number with Zhao's e-mail and password, and the reverse: one account never changes another.
    EXPECT_NE(modify("2", "zhao@shu.cn", "Yunzi123"), 0);
    EXPECT_NE(modify("1", "guan@shu.cn", "Changsheng8"), 0);
    // Guan's old password still works, so neither crossed attempt above took effect.
    EXPECT_EQ(Login("guan@shu.cn", "Changsheng8"), 0);
    EXPECT_EQ(modify("1", "zhao@shu.cn", "Yunzi123"), 0);
    EXPECT_NE(Login("zhao@shu.cn", "Yunzi123"), 0);
    EXPECT_EQ(Login("zhao@shu.cn", "Zilong456"), 0);
}

TEST_F(AccountServer, ResetTakesTheLastEightCharactersOfTheAccountsOwnIdNumber) {
    Bind("dev-1", "zhao@shu.cn", "Yunzi123");
    Bind("dev-2", "guan@shu.cn", "Changsheng8");
    RealName("dev-1", kSfz);
    // Differs from Zhao's number only in the last two characters, so a comparison that stopped
    // early would take one for the other.
    RealName("dev-2", "110105194912310037");
    const auto reset = [&](const std::string& email, const std::string& sfz, const std::string& password) {
        return Code("ResetPassword", SignedFormPost().Add("email", email).Add("sfz", sfz).Add("newpassword", password));
    };
    // The rows run in order against the same accounts. Code 1 is an unknown e-mail, 2 is wrong
    // characters (another's, a lower-case x, or seven instead of eight) and 3 is a refused new
    // password sent with the right characters.
    struct Case {
        const char *email, *sfz, *password;
        int code;
    } const cases[] = {
        {"nobody@shu.cn", "1231002X", "Fresh111", 1},
        {"zhao@shu.cn", "12310037", "Fresh111", 2},  // Guan's eight characters
        {"zhao@shu.cn", "1231002x", "Fresh111", 2},
        {"zhao@shu.cn", "231002X", "Fresh111", 2},
        {"zhao@shu.cn", "1231002X", "bad!", 3},
        {"zhao@shu.cn", "1231002X", "Fresh111", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(reset(c.email, c.sfz, c.password), c.code) << c.email << " " << c.sfz;
    EXPECT_EQ(Login("zhao@shu.cn", "Fresh111"), 0);
    EXPECT_EQ(Login("guan@shu.cn", "Changsheng8"), 0);
    EXPECT_THAT(DataFiles(), Not(HasSubstr(kSfz)));
    // These eight characters are all that a reset asks for, so they must not be readable on disk
    // any more than the whole number.
    EXPECT_THAT(DataFiles(), Not(HasSubstr("1231002X")));
}

TEST_F(AccountServer, DeletionNeedsTheWholeIdNumberAndTheAccountsOwnNumberAndPassword) {
    Bind("dev-1", "zhao@shu.cn", "Yunzi123");
    Bind("dev-2", "guan@shu.cn", "Changsheng8");
    RealName("dev-1", kSfz);
    // The password defaults to Zhao's, so a call can vary the number, e-mail or ID and leave the
    // rest right.
    const auto unreg = [&](const std::string& uid, const std::string& email, const std::string& sfz,
                           const std::string& password = "Yunzi123") {
        return Post("UnregAccount",
                    SignedFormPost().Add("uid", uid).Add("email", email).Add("sfz", sfz).Add("password", password));
    };
    // The eight characters that are enough for a reset are not enough here.
    const Json refused = unreg("1", "zhao@shu.cn", "1231002X");
    EXPECT_EQ(refused["code"].AsInt(-1), 1);
    EXPECT_FALSE(refused["info"].AsString().empty());
    EXPECT_NE(unreg("2", "zhao@shu.cn", kSfz)["code"].AsInt(-1), 0);
    EXPECT_NE(unreg("2", "guan@shu.cn", kSfz)["code"].AsInt(-1), 0);
    // Everything else right, without the account's password.
    EXPECT_EQ(unreg("1", "zhao@shu.cn", kSfz, "Yunzi124")["code"].AsInt(-1), 1);
    EXPECT_EQ(unreg("1", "zhao@shu.cn", kSfz, "")["code"].AsInt(-1), 1);
    // Built by hand because the lambda always adds a password field: a missing one must be refused
    // just as an empty one is.
    EXPECT_EQ(
        Post("UnregAccount", SignedFormPost().Add("uid", "1").Add("email", "zhao@shu.cn").Add("sfz", kSfz))["code"]
            .AsInt(-1),
        1);
    // Has to come before the accepted deletion, as it shows that none of the refusals removed the
    // account.
    EXPECT_EQ(Login("zhao@shu.cn", "Yunzi123"), 0);

    EXPECT_EQ(unreg("1", "zhao@shu.cn", kSfz)["code"].AsInt(-1), 0);
    EXPECT_NE(Login("zhao@shu.cn", "Yunzi123"), 0);
    EXPECT_EQ(Login("guan@shu.cn", "Changsheng8"), 0);
    // The e-mail is free again.
    EXPECT_EQ(Bind("dev-5", "zhao@shu.cn", "Yunzi123")["code"].AsInt(-1), 0);
}

TEST_F(AccountServer, FindsAnEmailOnlyWithTheOrderAndTheIdCharacters) {
    Bind("dev-1", "zhao@shu.cn", "Yunzi123");
    RealName("dev-1", kSfz);
    // The ID characters are the right ones, so the unknown order alone causes the refusal, and the
    // reply must not give the address away.
    const Json unknown = Post("CheckEmail", SignedFormPost().Add("order", "no-such").Add("sfz", "1231002X"));
    EXPECT_EQ(unknown["code"].AsInt(-1), 1);
    EXPECT_FALSE(unknown["info"].AsString().empty());
    EXPECT_FALSE(unknown.Has("email"));
}

}  // namespace
