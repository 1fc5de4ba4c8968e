// Accounts: an e-mail and a password over a device's account id. Passwords and ID numbers are kept only as salted
// hashes; every value reaches the store bound, never spliced into the SQL.
#include <sodium.h>

#include <stdexcept>

#include "game_server.h"
#include "secrets.h"

namespace {

// Codes the game reads.
constexpr int kRefused = 1, kTaken = 2, kIdWrong = 2;

using secrets::Cost, secrets::Hash, secrets::NewSalt, secrets::SameHash;

// 6 to 20 letters or digits, as the game's forms allow.
bool PasswordAllowed(const std::string& password) {
    if (password.size() < 6 || password.size() > 20) return false;
    for (const char c : password) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

struct Account {
    std::string email, salt, hash, uuid;
    int64_t uid = 0;
};

class Accounts {
public:
    explicit Accounts(Store& store) : _store(store) {
        _store.Execute(
            "CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, salt TEXT NOT NULL, hash TEXT NOT NULL, "
            "uid INTEGER NOT NULL UNIQUE, uuid TEXT NOT NULL)");
        // The ID numbers that the real-name check accepted, by device account id: hashes of the whole number and
        // of its last eight characters.
        _store.Execute(
            "CREATE TABLE IF NOT EXISTS id_numbers (uuid TEXT PRIMARY KEY, salt TEXT NOT NULL, whole TEXT NOT NULL, "
            "last8 TEXT NOT NULL)");
        // Orders by number, for finding an account's e-mail; the payment side fills it.
        _store.Execute("CREATE TABLE IF NOT EXISTS account_orders (order_no TEXT PRIMARY KEY, uuid TEXT NOT NULL)");
    }

    std::optional<Account> ByEmail(const std::string& email) {
        const auto rows = _store.Query("SELECT email, salt, hash, uid, uuid FROM accounts WHERE email = ?", {email});
        if (rows.empty()) return std::nullopt;
        return Account{Store::Text(rows[0][0]), Store::Text(rows[0][1]), Store::Text(rows[0][2]),
                       Store::Text(rows[0][4]), Store::Number(rows[0][3])};
    }
    std::optional<Account> ByUuid(const std::string& uuid) {
        const auto rows = _store.Query("SELECT email FROM accounts WHERE uuid = ?", {uuid});
        if (rows.empty()) return std::nullopt;
        return ByEmail(Store::Text(rows[0][0]));
    }

    static bool PasswordMatches(const Account& account, const std::string& password) {
        return SameHash(Hash(password, account.salt), account.hash);
    }

    int64_t Create(const std::string& email, const std::string& password, const std::string& uuid) {
        // The number that the device's cloud save already has, or a new one that it will have.
        const int64_t uid = DeviceUid(_store, uuid).value_or(0);
        const std::string salt = NewSalt();
        _store.Execute("INSERT INTO accounts (email, salt, hash, uid, uuid) VALUES (?, ?, ?, ?, ?)",
                       {email, salt, Hash(password, salt), uid, uuid});
        return uid;
    }

    void SetPassword(const std::string& email, const std::string& password) {
        const std::string salt = NewSalt();
        _store.Execute("UPDATE accounts SET salt = ?, hash = ? WHERE email = ?", {salt, Hash(password, salt), email});
    }

    void RememberIdNumber(const std::string& uuid, const std::string& sfz) {
        if (uuid.empty() || sfz.size() < 8) return;
        const std::string salt = NewSalt();
        _store.Execute(
            "INSERT OR REPLACE INTO id_numbers (uuid, salt, whole, last8) VALUES (?, ?, ?, ?)",
            {uuid, salt, Hash(sfz, salt, Cost::IdNumber), Hash(sfz.substr(sfz.size() - 8), salt, Cost::IdNumber)});
    }

    // Whether the device's remembered ID number ends in `last8` (`whole` false) or is `sfz` (`whole` true).
    bool IdNumberMatches(const std::string& uuid, const std::string& given, bool whole) {
        const auto rows = _store.Query("SELECT salt, whole, last8 FROM id_numbers WHERE uuid = ?", {uuid});
        if (rows.empty() || given.empty()) return false;
        return SameHash(Hash(given, Store::Text(rows[0][0]), Cost::IdNumber), Store::Text(rows[0][whole ? 1 : 2]));
    }

    std::optional<std::string> UuidOfOrder(const std::string& order) {
        const auto rows = _store.Query("SELECT uuid FROM account_orders WHERE order_no = ?", {order});
        if (rows.empty()) return std::nullopt;
        return Store::Text(rows[0][0]);
    }

    void Delete(const std::string& email, const std::string& uuid) {
        _store.Execute("DELETE FROM accounts WHERE email = ?", {email});
        _store.Execute("DELETE FROM id_numbers WHERE uuid = ?", {uuid});
    }

private:
    Store& _store;
};

Answer Info(int code, const std::string& info) {
    return Answer::Of(Json::MakeObject().Set("code", code).Set("info", info));
}

}  // namespace

void AddAccounts(GameServer& server) {
    if (sodium_init() < 0) throw std::runtime_error("the system gives no random numbers for password salts");
    auto accounts = std::make_shared<Accounts>(server.store());

    server.Signed("Bind", [accounts](const Form& form) {
        const std::string uuid = form.Get("uuid"), email = form.Get("email"), password = form.Get("password");
        if (uuid.empty() || email.empty() || !PasswordAllowed(password)) return Answer::Code(kRefused);
        if (accounts->ByEmail(email)) return Answer::Code(kTaken);
        // A device id that another e-mail holds stays with it.
        if (accounts->ByUuid(uuid)) return Answer::Code(kRefused);
        const int64_t uid = accounts->Create(email, password, uuid);
        return Answer::Of(Json::MakeObject().Set("code", 0).Set("uid", uid));
    });

    server.Signed("Login", [accounts](const Form& form) {
        const auto account = accounts->ByEmail(form.Get("email"));
        if (!account || !Accounts::PasswordMatches(*account, form.Get("password"))) return Answer::Code(kRefused);
        return Answer::Of(Json::MakeObject().Set("code", 0).Set("uuid", account->uuid).Set("uid", account->uid));
    });

    server.Signed("LoginOrBind", [accounts](const Form& form) {
        const std::string uuid = form.Get("uuid"), email = form.Get("email"), password = form.Get("password");
        if (const auto account = accounts->ByEmail(email)) {
            if (!Accounts::PasswordMatches(*account, password)) return Answer::Code(kRefused);
            return Answer::Of(Json::MakeObject().Set("code", 0).Set("uuid", account->uuid).Set("uid", account->uid));
        }
        if (uuid.empty() || email.empty() || password.empty() || accounts->ByUuid(uuid)) {
            return Answer::Code(kRefused);
        }
        const int64_t uid = accounts->Create(email, password, uuid);
        return Answer::Of(Json::MakeObject().Set("code", 0).Set("uuid", uuid).Set("uid", uid).Set("just_bind", 1));
    });

    server.Signed("ModifyPassword", [accounts](const Form& form) {
        const auto account = accounts->ByEmail(form.Get("email"));
        // The account number must be this e-mail's: one account cannot change another's password.
        if (!account || std::to_string(account->uid) != form.Get("uid") ||
            !Accounts::PasswordMatches(*account, form.Get("password")) || !PasswordAllowed(form.Get("newpassword"))) {
            return Answer::Code(kRefused);
        }
        accounts->SetPassword(account->email, form.Get("newpassword"));
        return Answer::Code(0);
    });

    server.Signed("ResetPassword", [accounts](const Form& form) {
        const auto account = accounts->ByEmail(form.Get("email"));
        if (!account) return Answer::Code(kRefused);
        if (form.Get("sfz").size() != 8 || !accounts->IdNumberMatches(account->uuid, form.Get("sfz"), false)) {
            return Answer::Code(kIdWrong);
        }
        if (!PasswordAllowed(form.Get("newpassword"))) return Answer::Code(3);
        accounts->SetPassword(account->email, form.Get("newpassword"));
        return Answer::Code(0);
    });

    server.Signed("CheckEmail", [accounts](const Form& form) {
        const auto uuid = accounts->UuidOfOrder(form.Get("order"));
        const auto account = uuid ? accounts->ByUuid(*uuid) : std::nullopt;
        if (!account || form.Get("sfz").size() != 8 || !accounts->IdNumberMatches(*uuid, form.Get("sfz"), false)) {
            return Info(kRefused, "未找到该订单对应的账号 / No account was found for this order");
        }
        return Answer::Of(Json::MakeObject().Set("code", 0).Set("email", account->email));
    });

    server.Signed("UnregAccount", [accounts](const Form& form) {
        const auto account = accounts->ByEmail(form.Get("email"));
        // The account's own password, besides its number and the whole ID number: a device's word is not enough.
        if (!account || std::to_string(account->uid) != form.Get("uid") ||
            !Accounts::PasswordMatches(*account, form.Get("password")) ||
            !accounts->IdNumberMatches(account->uuid, form.Get("sfz"), true)) {
            return Info(kRefused, "账号信息不符，无法注销 / The account details do not match; nothing was deleted");
        }
        accounts->Delete(account->email, account->uuid);
        return Answer::Code(0);
    });

    // The real-name check remembers the accepted number of this device, for the reset and the deletion. It is
    // registered here so that the number is kept the same way as the passwords.
    server.Signed("sfzauth/checksfz_u8", [accounts](const Form& form) {
        accounts->RememberIdNumber(form.Get("uuid"), form.Get("sfz"));
        return Answer::Code(0);
    });
}
