/*
 * Turns secrets into salted hex hashes through libsodium and compares them; a failed hash comes
 * back empty, which SameHash never matches.
 */
#include "secrets.h"

#include <sodium.h>

std::string secrets::Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing NUL, dropped below: 16 bytes need 33 characters and
    // leave 32.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

std::string secrets::NewSalt() {
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    return Hex(salt, sizeof salt);
}

std::string secrets::Hash(const std::string& secret, const std::string& salt_hex, Cost cost) {
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t size = 0;
    // A salt that is too short still decodes, so its size is checked too.
    if (sodium_hex2bin(salt, sizeof salt, salt_hex.data(), salt_hex.size(), nullptr, &size, nullptr) != 0 ||
        size != sizeof salt) {
        return {};
    }
    unsigned char out[32];
    // The result holds neither salt nor cost, so changing these limits would stop stored hashes
    // from matching.
    if (crypto_pwhash(out, sizeof out, secret.data(), secret.size(), salt,
                      cost == Cost::Password ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN,
                      cost == Cost::Password ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN,
                      crypto_pwhash_ALG_DEFAULT) != 0) {
        return {};
    }
    return Hex(out, sizeof out);
}

bool secrets::SameText(std::string_view a, std::string_view b) {
    // sodium_memcmp reads the same length from both, so sizes are compared first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool secrets::SameHash(const std::string& a, const std::string& b) {
    return !a.empty() && SameText(a, b);
}
