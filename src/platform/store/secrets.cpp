/*
 * Keeps the secrets in one libsodium box, with its random key in a second file beside it. Get, Set
 * and Delete load and open the whole box; a change seals everything again and replaces the file.
 */
#include "platform/store/secrets.h"

#include <sodium.h>

#include "platform/base/log.h"
#include "platform/store/files.h"
#include "platform/text/json.h"

namespace secrets {
namespace {

constexpr size_t kNonce = crypto_secretbox_NONCEBYTES, kMac = crypto_secretbox_MACBYTES;

std::string BoxPath() {
    return files::DataFolder() + "/secrets";
}

std::string KeyPath() {
    return files::DataFolder() + "/secrets.key";
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

std::optional<std::string> ReadKey() {
    // Both Unseal and Save call this first, so libsodium is ready before they use it. Repeated
    // calls to sodium_init do no harm.
    if (sodium_init() < 0) throw FatalError("the system gives no random numbers to protect passwords with");
    auto key = files::Read(KeyPath());
    return key && key->size() == crypto_secretbox_KEYBYTES ? key : std::nullopt;
}

// The box is a nonce, and then the secrets as one sealed JSON object.
std::optional<Json> Unseal(std::string box) {
    auto key = ReadKey();
    // Without the length test the unsigned subtraction below would wrap. A nonce of 24 bytes and a
    // MAC of 16 make 40 the least, which leaves an empty text.
    if (!key || box.size() < kNonce + kMac) return std::nullopt;
    std::string plain(box.size() - kNonce - kMac, '\0');
    if (crypto_secretbox_open_easy(Bytes(plain), Bytes(box) + kNonce, box.size() - kNonce, Bytes(box), Bytes(*key))) {
        return std::nullopt;
    }
    return Json::Parse(plain);
}

Json Load() {
    const auto box = files::Read(BoxPath());
    if (!box) return Json::MakeObject();
    if (auto all = Unseal(*box)) return *all;
    // Moved away so that the next Save does not overwrite it.
    LogWarning("the saved password cannot be read; it is kept as {}", files::SetAside(BoxPath()).value_or(BoxPath()));
    return Json::MakeObject();
}

bool Save(const Json& all) {
    auto key = ReadKey();
    if (!key) {
        // A key file of the wrong length is replaced too. The key is written before the box, so no
        // box is saved under a key that was lost.
        key = RandomBytes(crypto_secretbox_KEYBYTES);
        if (!files::Write(KeyPath(), *key)) return false;
    }
    std::string plain = all.Dump();
    // Each save draws a new nonce, since one must not be used twice with the same key. 100 bytes
    // of JSON make a box of 140.
    std::string box = RandomBytes(kNonce) + std::string(kMac + plain.size(), '\0');
    crypto_secretbox_easy(Bytes(box) + kNonce, Bytes(plain), plain.size(), Bytes(box), Bytes(*key));
    return files::Write(BoxPath(), box);
}

}  // namespace

std::optional<std::string> Get(std::string_view key) {
    const Json all = Load();
    return all.Has(key) ? std::optional(all[key].AsString()) : std::nullopt;
}

bool Set(std::string_view key, std::string_view value) {
    return Save(Load().Set(key, std::string(value)));
}

bool Delete(std::string_view key) {
    Json::Fields fields = Load().fields();
    const bool had = std::erase_if(fields, [key](const auto& field) { return field.first == key; });
    return !had || Save(Json::MakeObject(std::move(fields)));
}

bool DeleteAll() {
    // The key file stays, and the next Save uses it again.
    return files::Delete(BoxPath());
}

}  // namespace secrets
