#include <httplib.h>

#include "core/data_control.h"
#include "online/account/account_manager.h"
#include "online/frame/cloud_save.h"
#include "platform/system/settings.h"
#include "tour.h"

namespace {

constexpr const char* kBase = "/rpgServer/public/index.php/index/";

// A signed post to the game server that the game is pointed at, as another device would send it.
std::string PostAsAnotherDevice(const std::string& path, const SignedFormPost& form) {
    const std::string host = settings::Get("game_server");
    if (host.empty()) throw DriveFailure("no game server: start one with local-server first");
    httplib::Client client(host);
    const auto reply =
        client.Post(kBase + path, {{"verify", CloudSave::Verify(form.Body(), settings::Get("game_server_sign_key"))}},
                    form.Body(), "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200) throw DriveFailure("the game server did not answer {}", path);
    return reply->body;
}

// An account that another device has bound on the game server, with an ID number registered when one is given.
void ServerAccount(Driver&, Arguments& arguments) {
    const std::string email = arguments.Word(), password = arguments.Word();
    const std::string sfz = arguments.empty() ? "" : arguments.Word();
    const std::string device = "another-device-" + email;
    const std::string bound = PostAsAnotherDevice(
        "usergameinfo/Bind", SignedFormPost().Add("uuid", device).Add("email", email).Add("password", password));
    if (bound.find("\"code\":0") == std::string::npos) throw DriveFailure("the bind was refused: {}", bound);
    if (sfz.empty()) return;
    PostAsAnotherDevice("sfzauth/checksfz_u8",
                        SignedFormPost().Add("uuid", device).Add("realname", "赵云").Add("sfz", sfz));
}

// The account that this device stores: an e-mail and a password, or "none".
void ExpectAccount(Driver&, Arguments& arguments) {
    const std::string email = arguments.Word();
    const std::string password = email == "none" ? "" : arguments.Word();
    const std::string stored_email = DataControl::GetEmail(), stored_password = DataControl::GetPassword();
    if (email == "none") {
        if (!stored_email.empty() || !stored_password.empty()) throw DriveFailure("an account is stored");
        return;
    }
    if (stored_email != email) throw DriveFailure("the stored e-mail is '{}'", stored_email);
    if (stored_password != password) throw DriveFailure("another password is stored");
}

// The developer's hooks, which no button reaches.
void AccountHook(Driver&, Arguments& arguments) {
    AccountManager& accounts = *AccountManager::Instance();
    const std::string hook = arguments.Word();
    if (hook == "bind") return accounts.TestBind();
    if (hook == "login-or-bind") return accounts.TestLoginOrBind();
    throw DriveFailure("no hook '{}': bind or login-or-bind", hook);
}

// Backspace, as often as told, on the field that takes the typing.
void Erase(Driver& driver, Arguments& arguments) {
    for (int count = arguments.Int(); count > 0; --count) {
        input::Post({.kind = input::Event::Kind::Key, .key = input::Event::Key::Backspace});
        driver.Step();
    }
}

const TourSteps kSteps = {
    {"server-account", ServerAccount, TourStep::Kind::SetUp},
    {"expect-account", ExpectAccount},
    {"account-hook", AccountHook},
    {"erase", Erase},
};

}  // namespace
