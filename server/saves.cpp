// The cloud save: the user record with its version check and manual-upload allowance, the day record, and one record
// per hero, bag page and dock. A record's fields are kept as the game sent them and given back the same way. Every
// value reaches SQLite bound.
#include <sodium.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

#include "game_server.h"
#include "platform/base/numbers.h"
#include "secrets.h"

namespace {

// The fields that name the account or the place of a record, which are not stored with it.
const std::set<std::string> kIdentity = {"uuid", "uid", "email", "password", "heroindex", "pid", "dockid", "bagtype"};
// Texts that may look like numbers.
const std::set<std::string> kTexts = {"realname", "sfz", "email", "info"};

void Seed(Store& store) {
    // A device's user id is the one that its account takes when it binds, so that the save and the account agree.
    // The accounts and the players (save version, manual uploads left) are the tables of their own groups.
    store.Execute(
        "CREATE TABLE IF NOT EXISTS cloud_users (uid INTEGER PRIMARY KEY, uuid TEXT UNIQUE NOT NULL, "
        "manual_day TEXT NOT NULL DEFAULT '', fields TEXT)");
    store.Execute(
        "CREATE TABLE IF NOT EXISTS cloud_pieces (uid INTEGER NOT NULL, kind TEXT NOT NULL, place TEXT NOT NULL, "
        "fields TEXT NOT NULL, PRIMARY KEY (uid, kind, place))");
}

std::string Stored(const Form& form) {
    Json fields = Json::MakeObject();
    for (const auto& [name, value] : form.fields) {
        if (!kIdentity.contains(name)) fields.Set(name, value);
    }
    return fields.Dump();
}

// "code" 0 and the stored fields: a whole number in its plain decimal form as a JSON number, all else as text.
Answer Reply(const std::string& stored, std::optional<int64_t> uid = std::nullopt) {
    Json reply = Json::MakeObject().Set("code", 0);
    if (uid) reply.Set("uid", *uid);
    const auto fields = Json::Parse(stored);
    if (!fields) return Answer::Of(reply);
    for (const auto& [name, value] : fields->fields()) {
        const std::string text = value.AsString();
        const auto number = ParseNumber<int64_t>(text);
        if (number && std::to_string(*number) == text && !kTexts.contains(name)) {
            reply.Set(name, *number);
        } else {
            reply.Set(name, text);
        }
    }
    return Answer::Of(reply);
}

int64_t FormNumber(const Form& form, const std::string& name, int64_t fallback = -1) {
    return ParseNumber<int64_t>(form.Get(name)).value_or(fallback);
}

// A run sends some forty pieces with the same e-mail and password; the slow hash is worked out for the first only.
// What is remembered is a keyed digest (the key made at start and held in memory) of the e-mail, the password and the
// stored hash, so a changed password is checked afresh and nothing here gives the password back.
class CheckedPasswords {
public:
    CheckedPasswords() { crypto_generichash_keygen(_key); }

    bool Matches(const std::string& email, const std::string& password, const std::string& salt,
                 const std::string& hash) {
        const std::string digest = Digest(email, password, salt + hash);
        std::lock_guard lock(_mutex);
        if (_known.contains(digest)) return true;
        if (!secrets::SameHash(secrets::Hash(password, salt), hash)) return false;
        if (_known.size() >= 10'000) _known.clear();
        _known.insert(digest);
        return true;
    }

private:
    std::string Digest(const std::string& email, const std::string& password, const std::string& stored) const {
        crypto_generichash_state state;
        crypto_generichash_init(&state, _key, sizeof _key, 32);
        for (const std::string* part : {&email, &password, &stored}) {
            const uint64_t size = part->size();
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part->data()), part->size());
        }
        unsigned char out[32];
        crypto_generichash_final(&state, out, sizeof out);
        return std::string(reinterpret_cast<const char*>(out), sizeof out);
    }

    unsigned char _key[crypto_generichash_KEYBYTES];
    std::mutex _mutex;
    std::set<std::string> _known;
};

CheckedPasswords& Checked() {
    static CheckedPasswords checked;
    return checked;
}

// Once an account is bound to a save, its e-mail and password must come with every save and load.
bool MayUse(Store& store, int64_t uid, const std::string& uuid, const Form& form) {
    const auto rows =
        store.Query("SELECT email, salt, hash FROM accounts WHERE uid = ? OR (uuid = ? AND uuid <> '')", {uid, uuid});
    for (const auto& row : rows) {
        if (Store::Text(row[0]) != form.Get("email") ||
            !Checked().Matches(form.Get("email"), form.Get("password"), Store::Text(row[1]), Store::Text(row[2]))) {
            return false;
        }
    }
    return true;
}

// The refusal of a save or load whose e-mail or password is not the account's, in the words that the game shows.
Answer WrongAccount() {
    return Answer::Of(
        Json::MakeObject().Set("code", 3).Set("info", "账号或密码错误 / The e-mail or password is wrong"));
}

std::optional<int64_t> UidOfUuid(Store& store, const std::string& uuid) {
    const auto rows = store.Query("SELECT uid FROM cloud_users WHERE uuid = ?", {uuid});
    if (rows.empty()) return std::nullopt;
    return Store::Number(rows[0][0]);
}

// The day's allowance of manual uploads, from the server's settings.
std::atomic<int64_t> manual_uploads_per_day{2};

std::string Day() {
    return GameServer::NowText().substr(0, 10);
}

Answer SaveUserInfo(Store& store, const Form& form, int64_t per_day) {
    const std::string uuid = form.Get("uuid");
    if (uuid.empty()) return Answer::Code(1);
    const std::optional<int64_t> uid = DeviceUid(store, uuid);
    if (!uid) return Answer::Code(1);
    if (!MayUse(store, *uid, uuid, form)) return WrongAccount();
    // A player whom the check-in has not seen yet starts with the day's allowance.
    store.Execute("INSERT OR IGNORE INTO players (uuid, save_count) VALUES (?, ?)", {uuid, per_day});
    RefreshManualUploads(store, uuid);
    const auto row = store.Query("SELECT save_v, save_time, save_count FROM players WHERE uuid = ?", {uuid})[0];
    const int64_t save_v = FormNumber(form, "save_v", 0);
    if (save_v < Store::Number(row[0])) {
        return Answer::Of(Json::MakeObject()
                              .Set("code", 10001)
                              .Set("svr_save_v", Store::Number(row[0]))
                              .Set("svr_save_time", Store::Text(row[1])));
    }
    int64_t left = Store::Number(row[2]);
    if (FormNumber(form, "save_type") == 2) {
        if (left <= 0) {
            return Answer::Of(Json::MakeObject()
                                  .Set("code", 10002)
                                  .Set("info", "今天的手动上传次数已用完 / No manual uploads are left today")
                                  .Set("save_count", int64_t{0}));
        }
        --left;
    }
    store.Execute("UPDATE players SET save_v = ?, save_time = ?, save_count = ? WHERE uuid = ?",
                  {save_v, GameServer::NowText(), left, uuid});
    store.Execute("UPDATE cloud_users SET fields = ? WHERE uid = ?", {Stored(form), *uid});
    return Answer::Of(Json::MakeObject().Set("code", 0).Set("uid", *uid).Set("save_count", left));
}

// The place of a record within the save: a hero, a page of a bag, a dock, or the one day record.
using PlaceOf = std::function<std::string(const Form&)>;

PlaceOf Field(const std::string& name, const std::string& prefix = {}) {
    return [name, prefix](const Form& form) {
        const auto number = ParseNumber<int64_t>(form.Get(name));
        return number && *number >= 0 && *number < 1000 ? prefix + std::to_string(*number) : std::string();
    };
}

Answer SavePiece(Store& store, const Form& form, const std::string& kind, const PlaceOf& place_of) {
    const int64_t uid = FormNumber(form, "uid", 0);
    const std::string place = place_of(form);
    if (uid <= 0 || place.empty()) return Answer::Code(1);
    const auto rows = store.Query("SELECT uuid FROM cloud_users WHERE uid = ?", {uid});
    if (rows.empty()) return Answer::Code(1);
    if (!MayUse(store, uid, Store::Text(rows[0][0]), form)) return WrongAccount();
    store.Execute("INSERT OR REPLACE INTO cloud_pieces (uid, kind, place, fields) VALUES (?, ?, ?, ?)",
                  {uid, kind, place, Stored(form)});
    return Answer::Code(0);
}

Answer LoadPiece(Store& store, const Form& form, std::optional<int64_t> uid, const std::string& kind,
                 const std::string& place) {
    if (place.empty()) return Answer::Code(1);
    if (!uid) return Answer::Code(0);  // never uploaded
    const auto users = store.Query("SELECT uuid, fields FROM cloud_users WHERE uid = ?", {*uid});
    if (users.empty()) return Answer::Code(0);
    if (!MayUse(store, *uid, Store::Text(users[0][0]), form)) return WrongAccount();
    if (kind == "user") {
        const std::string fields = Store::Text(users[0][1]);
        return fields.empty() ? Answer::Code(0) : Reply(fields, *uid);
    }
    const auto rows =
        store.Query("SELECT fields FROM cloud_pieces WHERE uid = ? AND kind = ? AND place = ?", {*uid, kind, place});
    return rows.empty() ? Answer::Code(0) : Reply(Store::Text(rows[0][0]));
}

}  // namespace

void RefreshManualUploads(Store& store, const std::string& uuid) {
    const auto rows = store.Query("SELECT uid, manual_day FROM cloud_users WHERE uuid = ?", {uuid});
    if (rows.empty() || Store::Text(rows[0][1]) == Day()) return;
    store.Execute("UPDATE players SET save_count = ? WHERE uuid = ?", {manual_uploads_per_day.load(), uuid});
    store.Execute("UPDATE cloud_users SET manual_day = ? WHERE uid = ?", {Day(), Store::Number(rows[0][0])});
}

std::optional<int64_t> DeviceUid(Store& store, const std::string& uuid) {
    if (uuid.empty()) return std::nullopt;
    if (const auto uid = UidOfUuid(store, uuid)) return uid;
    // A device bound before it uploaded keeps its account's number; any other takes the next free one of both.
    const auto bound = store.Query("SELECT uid FROM accounts WHERE uuid = ?", {uuid});
    const int64_t uid = !bound.empty()
                            ? Store::Number(bound[0][0])
                            : Store::Number(store.Query("SELECT MAX(COALESCE((SELECT MAX(uid) FROM cloud_users), 0), "
                                                        "COALESCE((SELECT MAX(uid) FROM accounts), 0)) + 1")[0][0]);
    store.Execute("INSERT OR IGNORE INTO cloud_users (uid, uuid) VALUES (?, ?)", {uid, uuid});
    return UidOfUuid(store, uuid);
}

void AddSaves(GameServer& server, int manual_uploads_per_day_setting) {
    if (sodium_init() < 0) throw std::runtime_error("the password hashes cannot be checked");
    Store& store = server.store();
    Seed(store);
    const int64_t per_day = manual_uploads_per_day_setting;
    manual_uploads_per_day = per_day;
    server.Signed("SaveUserInfo", [&store, per_day](const Form& form) { return SaveUserInfo(store, form, per_day); });
    const PlaceOf day = [](const Form&) { return std::string("day"); };
    const struct {
        const char* name;
        const char* kind;
        PlaceOf place;
    } saves[] = {
        {"SaveDayInfo", "day", day},
        {"SaveHero", "hero", Field("heroindex")},
        {"SaveEquipBag", "bag", Field("pid", "0.")},
        {"SaveItemBag", "bag", Field("pid", "1.")},
        {"SaveMoHunBag", "bag", Field("pid", "2.")},
        {"SaveDock", "dock", Field("dockid")},
    };
    for (const auto& save : saves) {
        server.Signed(save.name, [&store, kind = std::string(save.kind), place = save.place](const Form& form) {
            return SavePiece(store, form, kind, place);
        });
    }
    const auto by_uuid = [&store](const Form& form) { return UidOfUuid(store, form.Get("uuid")); };
    server.Signed("LoadUserInfo", [&store, by_uuid](const Form& form) {
        return LoadPiece(store, form, by_uuid(form), "user", "user");
    });
    server.Signed("LoadHeroInfo", [&store, by_uuid](const Form& form) {
        return LoadPiece(store, form, by_uuid(form), "hero", Field("heroindex")(form));
    });
    server.Signed("LoadBag", [&store, by_uuid](const Form& form) {
        const int64_t type = FormNumber(form, "bagtype");
        const std::string place = type >= 0 && type <= 2 ? Field("pid", std::to_string(type) + ".")(form) : "";
        return LoadPiece(store, form, by_uuid(form), "bag", place);
    });
    server.Signed("LoadDock", [&store, by_uuid](const Form& form) {
        return LoadPiece(store, form, by_uuid(form), "dock", Field("dockid")(form));
    });
    server.Signed("LoadDayInfo", [&store](const Form& form) {
        const int64_t uid = FormNumber(form, "uid", 0);
        return LoadPiece(store, form, uid > 0 ? std::optional<int64_t>(uid) : std::nullopt, "day", "day");
    });
}
